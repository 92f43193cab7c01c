// SPDX-License-Identifier: Apache-2.0
/* tessaro: sending a packet's message (tessaro_send.h). */
#include "tessaro_send.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_call_failure.h"
#include "tessaro_http.h"
#include "tessaro_kept.h"
#include "tessaro_mtom_send.h"
#include "tessaro_pool.h"
#include "tessaro_server.h"
#include "tessaro_wsse_send.h"

/* the room in front of the body for the head, and the body's first room */
#define SEND_HEAD_ROOM 1024
#define SEND_BODY_ROOM 16384
/* a packet's soap_version of SOAP 1.2 (<PROJ>_SOAP_1_2) */
#define SEND_SOAP_1_2 12

#define MEMBER(pk, at, type) ((type *)((char *)(pk) + (at)))

static int send_soap12(const tessaro_packet_layout_t *layout, void *pk)
{
    return *MEMBER(pk, layout->soap_version_at, int) == SEND_SOAP_1_2;
}

/* text up to its end or size bytes, whichever comes first, as it is */
static int send_rawcat(tessaro_cursor_t *out, const char *text, size_t size)
{
    return tessaro_memcat(out, text, strnlen(text, size));
}

int tessaro_sending(tessaro_sending_t *sending, int request, const char *soap_action)
{
    sending->request = request;
    sending->soap_action = soap_action;
    return 0;
}

char *tessaro_send_begin(const tessaro_packet_layout_t *layout, void *pk, tessaro_cursor_t *body)
{
    size_t size = SEND_HEAD_ROOM + SEND_BODY_ROOM;
    char *buffer = tessaro_kept_block_take(&size);
    char *why = MEMBER(pk, layout->decode_error_at, char);
    long mtom = *MEMBER(pk, layout->mtom_at, long);
    int boundary_received = *MEMBER(pk, layout->boundary_received_at, int);
    const char *boundary = MEMBER(pk, layout->boundary_at, char);

    if (buffer == NULL && (buffer = (char *)malloc(size)) == NULL)
        return NULL;
    tessaro_cursor_init(body, buffer + SEND_HEAD_ROOM, size - SEND_HEAD_ROOM);
    body->block = buffer;
    /* a value the encoders refuse says why there */
    why[0] = '\0';
    body->why = why;
    body->why_size = layout->decode_error_size;
    /* a message that also carries an attachment of its own goes as no package */
    if (mtom > 0)
        tessaro_mtom_begin(body, mtom, send_soap12(layout, pk),
                           *MEMBER(pk, layout->attachment_at, char *) != NULL || (!boundary_received && boundary[0] != '\0'));
    else if (!boundary_received)
        send_rawcat(body, boundary, layout->boundary_size);
    return buffer;
}

/* the attachment follows the envelope; it is released once it is in the message */
static void send_attachment(const tessaro_packet_layout_t *layout, void *pk, tessaro_cursor_t *body)
{
    char **attachment = MEMBER(pk, layout->attachment_at, char *);
    int *length = MEMBER(pk, layout->attachment_length_at, int);

    if (*attachment == NULL || tessaro_strcat(body, "\r\n") != 0)
        return;
    if (*length < 0 || tessaro_cursor_fit(body, (size_t)*length) != 0) {
        body->tail = NULL;
        return;
    }
    memcpy(body->tail, *attachment, (size_t)*length);
    body->tail += *length;
    *body->tail = '\0';
    free(*attachment);
    *attachment = NULL;
    *length = 0;
}

/* the head of a message whose body is length bytes: the header lines a read message brought stay
 * behind, those added since go out */
static void send_head(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, tessaro_cursor_t *out,
                      const tessaro_cursor_t *body, size_t length, const char *soap_action, int request)
{
    tessaro_http_fields_t fields;
    int count = *MEMBER(pk, layout->headers_count_at, int);
    int soap12 = send_soap12(layout, pk), typed;

    fields.names = MEMBER(pk, layout->headers_at, char);
    fields.values = fields.names + layout->header_name_size;
    fields.stride = layout->header_stride;
    fields.name_size = layout->header_name_size;
    fields.value_size = layout->header_value_size;
    fields.first = *MEMBER(pk, layout->headers_received_at, int);
    fields.count = count < layout->header_most ? count : layout->header_most;
    typed = tessaro_http_fields_write(out, &fields, body->mtom != NULL);
    tessaro_http_field_write(out, "Authorization", *MEMBER(pk, layout->authorization_at, const char *));
    /* a request through a proxy answers the proxy's challenge */
    if (request)
        tessaro_http_field_write(out, "Proxy-Authorization", trans->proxy_authorization);
    /* a SOAP 1.1 message is XML text, a SOAP 1.2 one has a type of its own; a caller's own type is kept */
    if (body->mtom != NULL)
        tessaro_mtom_content_type(out, soap12, body->mtom, soap_action, request);
    else if (!typed)
        tessaro_http_soap_type(out, soap12, soap_action, request);
    /* a package's binary parts are decoded as they are sent: their bytes are not in the buffer */
    tessaro_http_head_end(out, length + (body->mtom != NULL ? body->mtom->bytes : 0), !soap12 ? soap_action : NULL);
}

/* a large message goes to the server's plain connection it answers on as it is, the server freeing its
 * block once it went: it is not copied again for a client that reads it slowly. 1 when it went so, else
 * 0 (it is sent, and the block stays the caller's) */
static int send_given(tessaro_trans_t *trans, const char *message, size_t length, char *block)
{
    return trans->tls == NULL && !trans->keep_sent && tessaro_server_give_block(trans->socket, message, (tessaro_size_t)length, block);
}

/* the message whole in its block on the transport within usec: a package's binary parts decoded as
 * they go */
static int send_out(tessaro_trans_t *trans, const char *message, size_t length, const char *block,
                    const struct tessaro_mtom_sending_t *mtom, tessaro_usec_t usec)
{
    tessaro_size_t size;

    if (mtom != NULL)
        return tessaro_mtom_send(trans, message, length, block, mtom, usec);
    return tessaro_trans_send(trans, (const void *)message, length, &size, usec);
}

/* a message's block and its package, once it went or will not */
static void send_release(char *block, size_t block_size, struct tessaro_mtom_sending_t *mtom)
{
    tessaro_cursor_t package;

    memset(&package, 0, sizeof(package));
    package.mtom = mtom;
    tessaro_mtom_end(&package);
    tessaro_kept_block_give(block, block_size);
}

void tessaro_send_held_drop(tessaro_trans_t *trans)
{
    tessaro_held_t *held = &trans->held;

    if (held->block != NULL)
        send_release(held->block, held->block_size, held->mtom);
    memset(held, 0, sizeof(*held));
}

int tessaro_send_held(tessaro_trans_t *trans, int timeout)
{
    tessaro_held_t *held = &trans->held;
    int result = -1;

    if (held->block != NULL)
        result = send_out(trans, held->message, held->length, held->block, held->mtom,
                          (tessaro_usec_t)timeout * TESSARO_USEC_PER_SEC);
    tessaro_send_held_drop(trans);
    return result;
}

/* the message (length bytes, a package's binary parts counted) held in the transport with its block
 * and the body's package, which are the transport's from here */
static void send_hold(tessaro_trans_t *trans, const char *message, size_t length, char *block, size_t block_size,
                      tessaro_cursor_t *body)
{
    tessaro_send_held_drop(trans);
    trans->held.block = block;
    trans->held.block_size = block_size;
    trans->held.message = message;
    trans->held.length = length;
    trans->held.mtom = body->mtom;
    body->mtom = NULL;
}

int tessaro_send_end(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, const char *start,
                     tessaro_cursor_t *body, const char *soap_action, int timeout)
{
    char head[SEND_HEAD_ROOM], *message, *buffer;
    char *envelope = body->block + SEND_HEAD_ROOM + (body->mtom != NULL ? body->mtom->head : 0);
    tessaro_cursor_t out;
    tessaro_wsa_view_t wsa;
    size_t length = 0, head_length, block_size, whole;
    tessaro_usec_t usec = (tessaro_usec_t)timeout * TESSARO_USEC_PER_SEC;
    int result = -1, request = strncmp(start, "HTTP/", 5) != 0;

    /* the addressing headers go in first: the Security header is made around the envelope they are in */
    if (*MEMBER(pk, layout->wsa.version_at, int) != 0) {
        tessaro_wsa_view_at(&layout->wsa, pk, &wsa);
        tessaro_wsa_address_body(&wsa, body, envelope);
    }
    if (*MEMBER(pk, layout->wsse_at, const tessaro_wsse_t *) != NULL)
        tessaro_wsse_secure_body(*MEMBER(pk, layout->wsse_at, const tessaro_wsse_t *), body, envelope);
    if (body->mtom != NULL)
        tessaro_mtom_parts(body);
    send_attachment(layout, pk, body);
    /* the body's block is where the buffer went as the body grew */
    buffer = body->block;
    block_size = (size_t)(body->end - buffer) + 1;
    tessaro_cursor_init(&out, head, sizeof(head));
    tessaro_strcat(&out, start);
    if (body->tail != NULL) {
        length = (size_t)(body->tail - (buffer + SEND_HEAD_ROOM));
        send_head(layout, trans, pk, &out, body, length, soap_action, request);
    }
    if (body->tail != NULL && out.tail != NULL) {
        head_length = (size_t)(out.tail - head);
        message = buffer + SEND_HEAD_ROOM - head_length;
        memcpy(message, head, head_length);
        whole = head_length + length + (body->mtom != NULL ? body->mtom->bytes : 0);
        if (trans->keep_sent == TESSARO_SEND_HELD) {
            send_hold(trans, message, whole, buffer, block_size, body);
            buffer = NULL;
            result = 0;
        } else if (body->mtom == NULL && send_given(trans, message, whole, buffer)) {
            buffer = NULL;
            result = 0;
        } else
            result = send_out(trans, message, whole, buffer, body->mtom, usec);
    }
    tessaro_mtom_end(body);
    if (buffer != NULL)
        tessaro_kept_block_give(buffer, block_size);
    return result;
}

int tessaro_send_envelope(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, tessaro_envelope_fn envelope,
                          int timeout)
{
    char start[SEND_HEAD_ROOM];
    tessaro_cursor_t body, line;
    tessaro_sending_t sending = {0, NULL};

    if (tessaro_send_begin(layout, pk, &body) == NULL)
        return -1;
    envelope(&body, pk, &sending);
    if (!sending.request)
        return tessaro_send_end(layout, trans, pk, "HTTP/1.1 200 OK\r\n", &body, sending.soap_action, timeout);
    /* written piece by piece: each request's line, printf's formatting costs more than the rest of its head */
    tessaro_cursor_init(&line, start, sizeof(start));
    tessaro_strcat(&line, "POST ");
    tessaro_strcat(&line, trans->url);
    tessaro_strcat(&line, " HTTP/1.1\r\nHOST:");
    tessaro_strcat(&line, trans->dest_ip);
    tessaro_strcat(&line, ":");
    tessaro_signedcat(&line, (int)trans->dest_port);
    tessaro_strcat(&line, "\r\n");
    /* a request line that does not fit sends nothing */
    if (line.tail == NULL)
        tessaro_refuse(&body);
    return tessaro_send_end(layout, trans, pk, line.tail == NULL ? "" : start, &body, sending.soap_action, timeout);
}

int tessaro_send_http_answer(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, int timeout)
{
    char start[SEND_HEAD_ROOM];
    const char *reason = MEMBER(pk, layout->reason_at, char);
    tessaro_cursor_t body;
    int length;

    /* an answer names no host: the transport that sends it was connected to by its client */
    length = snprintf(start, sizeof(start), "HTTP/1.1 %d %.*s\r\n", *MEMBER(pk, layout->status_at, int),
                      (int)strnlen(reason, layout->reason_size), reason);
    if (length < 0 || length >= (int)sizeof(start))
        return -1;
    /* a status and its text: no SOAP message to go as a XOP package */
    *MEMBER(pk, layout->mtom_at, long) = 0;
    if (tessaro_send_begin(layout, pk, &body) == NULL)
        return -1;
    send_rawcat(&body, MEMBER(pk, layout->text_at, char), layout->text_size);
    return tessaro_send_end(layout, trans, pk, start, &body, NULL, timeout);
}

int tessaro_packet_attach(const tessaro_packet_layout_t *layout, void *pk, const char *attachment, unsigned int length)
{
    char *copy, **held;

    if (pk == NULL)
        return TESSARO_CALL_ERR_ARGUMENT;
    if (attachment == NULL || length == 0)
        return 0;
    if (length > 0x7fffffffu)
        return TESSARO_CALL_ERR_ARGUMENT;
    if ((copy = (char *)malloc(length)) == NULL)
        return TESSARO_CALL_ERR_MEMORY;
    memcpy(copy, attachment, length);
    held = MEMBER(pk, layout->attachment_at, char *);
    free(*held);
    *held = copy;
    *MEMBER(pk, layout->attachment_length_at, int) = (int)length;
    return 0;
}

int tessaro_packet_add_header(const tessaro_packet_layout_t *layout, void *pk, const char *name, const char *value)
{
    int *count;
    char *header;

    if (pk == NULL || name == NULL || value == NULL)
        return TESSARO_CALL_ERR_ARGUMENT;
    count = MEMBER(pk, layout->headers_count_at, int);
    if (*count < 0 || *count >= layout->header_most)
        return TESSARO_CALL_ERR_ARGUMENT;
    if (strlen(name) >= layout->header_name_size || strlen(value) >= layout->header_value_size)
        return TESSARO_CALL_ERR_ARGUMENT;
    if (!tessaro_http_field_ok(name, layout->header_name_size - 1, 1) || !tessaro_http_field_ok(value, layout->header_value_size - 1, 0))
        return TESSARO_CALL_ERR_ARGUMENT;
    header = MEMBER(pk, layout->headers_at + (size_t)*count * layout->header_stride, char);
    strcpy(header, name);
    strcpy(header + layout->header_name_size, value);
    (*count)++;
    return 0;
}

void *tessaro_packet_alloc(const tessaro_packet_layout_t *layout, void *pk, size_t size)
{
    return pk != NULL ? tessaro_pool_alloc(MEMBER(pk, layout->pool_at, struct tessaro_pool_t *), size) : NULL;
}

char *tessaro_packet_strdup(const tessaro_packet_layout_t *layout, void *pk, const char *text)
{
    size_t length;
    char *copy;

    if (text == NULL)
        return NULL;
    length = strlen(text);
    if ((copy = (char *)tessaro_packet_alloc(layout, pk, length + 1)) != NULL)
        memcpy(copy, text, length + 1);
    return copy;
}

void tessaro_packet_release(const tessaro_packet_layout_t *layout, void *pk)
{
    char **attachment, **head;

    if (pk == NULL)
        return;
    tessaro_pool_free(MEMBER(pk, layout->pool_at, struct tessaro_pool_t *));
    attachment = MEMBER(pk, layout->attachment_at, char *);
    free(*attachment);
    *attachment = NULL;
    *MEMBER(pk, layout->attachment_length_at, int) = 0;
    head = MEMBER(pk, layout->http_head_at, char *);
    free(*head);
    *head = NULL;
}

/* the header fields' texts ended at their start, the rest of their room zero; the place behind them */
static size_t packet_headers_empty(const tessaro_packet_layout_t *layout, char *pk)
{
    size_t texts = layout->header_name_size + layout->header_value_size;
    char *field = pk + layout->headers_at;
    int i;

    for (i = 0; i < layout->header_most; i++, field += layout->header_stride) {
        field[0] = '\0';
        field[layout->header_name_size] = '\0';
        if (layout->header_stride > texts)
            memset(field + texts, 0, layout->header_stride - texts);
    }
    return layout->headers_at + (size_t)layout->header_most * layout->header_stride;
}

/* the bytes from done up to the text at zero (texts that touch have none between them), the text
 * ended at its start; the place behind it */
static size_t packet_text_empty(char *pk, size_t done, size_t at, size_t size)
{
    if (at > done)
        memset(pk + done, 0, at - done);
    pk[at] = '\0';
    return at + size;
}

void tessaro_packet_empty(const tessaro_packet_layout_t *layout, void *pk, size_t size)
{
    char *bytes = (char *)pk;
    size_t done;
    int i;

    /* the texts are taken in the order every packet declares them (see tessaro_send.h) */
    if (layout->headers_at > 0)
        memset(bytes, 0, layout->headers_at);
    done = packet_headers_empty(layout, bytes);
    done = packet_text_empty(bytes, done, layout->boundary_at, layout->boundary_size);
    done = packet_text_empty(bytes, done, layout->decode_error_at, layout->decode_error_size);
    for (i = 0; i < TESSARO_WSA_FIELDS; i++)
        done = packet_text_empty(bytes, done, layout->wsa.values_at[i], layout->wsa.size);
    memset(bytes + done, 0, size - done);
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. Sending a packet's message: its buffer,
 * the envelope a project writes into it, the addressing and Security headers, MTOM's package, the
 * attachment and the HTTP head, and the packet functions every project exports (an attachment, a
 * header field, the packet's pool). A project's packet (<proj>_proto_packet_t) has the same members
 * in every project, of sizes its own: the table TESSARO_PACKET_LAYOUT writes tells where they lie. */
#ifndef TESSARO_SEND_H
#define TESSARO_SEND_H

#include <stddef.h>

#include "tessaro_text.h"
#include "tessaro_trans.h"
#include "tessaro_type.h"
#include "tessaro_wsa.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a packet's members lie (offsets from its start) and their sizes. */
typedef struct tessaro_packet_layout_t {
    size_t headers_at, header_stride, header_name_size, header_value_size;
    int header_most; /* the header fields a packet holds */
    size_t headers_count_at, headers_received_at, http_head_at;
    size_t boundary_at, boundary_size, boundary_received_at;
    size_t decode_error_at, decode_error_size;
    size_t attachment_at, attachment_length_at;
    size_t authorization_at, soap_version_at, wsse_at, mtom_at, pool_at;
    tessaro_wsa_place_t wsa; /* from the packet's start */
    /* msg.http_msg: a plain HTTP message's status, its reason and its text */
    size_t status_at, reason_at, reason_size, text_at, text_size;
} tessaro_packet_layout_t;

#define TESSARO_MEMBER_SIZE(type, member) sizeof(((type *)0)->member)
/* The table of a packet of type, whose http_headers hold header_most fields. */
#define TESSARO_PACKET_LAYOUT(type, header_most) {offsetof(type, http_headers), TESSARO_MEMBER_SIZE(type, http_headers[0]), \
    TESSARO_MEMBER_SIZE(type, http_headers[0].name), TESSARO_MEMBER_SIZE(type, http_headers[0].value), header_most, \
    offsetof(type, http_headers_count), offsetof(type, http_headers_received), offsetof(type, http_head), \
    offsetof(type, boundary_part), TESSARO_MEMBER_SIZE(type, boundary_part), offsetof(type, boundary_received), \
    offsetof(type, decode_error), TESSARO_MEMBER_SIZE(type, decode_error), offsetof(type, attachment), \
    offsetof(type, attachment_length), offsetof(type, authorization), offsetof(type, soap_version), offsetof(type, wsse), \
    offsetof(type, mtom), offsetof(type, pool), {offsetof(type, wsa.version), {offsetof(type, wsa.action), \
    offsetof(type, wsa.message_id), offsetof(type, wsa.to), offsetof(type, wsa.reply_to), offsetof(type, wsa.fault_to), \
    offsetof(type, wsa.relates_to)}, TESSARO_MEMBER_SIZE(type, wsa.action)}, offsetof(type, msg.http_msg.err_code), \
    offsetof(type, msg.http_msg.err_code_string), TESSARO_MEMBER_SIZE(type, msg.http_msg.err_code_string), \
    offsetof(type, msg.http_msg.buffer), TESSARO_MEMBER_SIZE(type, msg.http_msg.buffer)}

/* The way a message goes, as its envelope's writer tells it: a request (else a 200 answer), and its
 * soapAction (NULL: none). */
typedef struct tessaro_sending_t {
    int request;
    const char *soap_action;
} tessaro_sending_t;

/* Sets sending; 0, so that an envelope's writer ends by returning it. */
int tessaro_sending(tessaro_sending_t *sending, int request, const char *soap_action);

/* A message's envelope written into body from the packet, the way it goes into sending. */
typedef int (*tessaro_envelope_fn)(tessaro_cursor_t *body, void *pk, tessaro_sending_t *sending);

/* A message's envelope writer of the common shape, "<proj>_<message>_send": the project's envelope
 * start (<proj>_envelope_open), a Body of what the statements (the last argument) write from the
 * packet pk, and the way it goes (request: 1 for a request, 0 for a 200 answer; its soapAction). */
#define TESSARO_SENDER(p, message, request, soap_action, ...) \
static int p##_##message##_send(tessaro_cursor_t *body, void *packet, tessaro_sending_t *sending) \
{ \
    p##_proto_packet_t *pk = (p##_proto_packet_t *)packet; \
    (void)pk; \
    p##_envelope_open(body, packet); \
    tessaro_strcat(body, "<SOAP-ENV:Body>"); \
    __VA_ARGS__ \
    tessaro_strcat(body, "</SOAP-ENV:Body></SOAP-ENV:Envelope>"); \
    return tessaro_sending(sending, request, soap_action); \
}

/* The buffer of one message, the thread's kept one where it has one: the body starts behind room for
 * the head and grows as it needs; MTOM's package or the boundary a read message did not bring opens
 * it. NULL without memory. */
char *tessaro_send_begin(const tessaro_packet_layout_t *layout, void *pk, tessaro_cursor_t *body);
/* Adds the headers, the attachment and the HTTP head behind start (its first line) and sends the
 * message within timeout seconds (holds it unsent in the transport where its keep_sent is
 * TESSARO_SEND_HELD); -1 and nothing sent when a part did not fit. soap_action goes
 * quoted, also when empty, and is left out when NULL: in SOAP 1.1 as the SOAPAction header, in SOAP
 * 1.2 as the action parameter of a request's Content-Type (left out also when empty). */
int tessaro_send_end(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, const char *start,
                     tessaro_cursor_t *body, const char *soap_action, int timeout);
/* The message a send with the transport's keep_sent TESSARO_SEND_HELD held, sent within timeout
 * seconds: 0, or the failure (kept in trans->failure, or -1 without memory or with none held). Its
 * block goes back to the thread either way. */
int tessaro_send_held(tessaro_trans_t *trans, int timeout);
/* The held message let go unsent (nothing when none is held). */
void tessaro_send_held_drop(tessaro_trans_t *trans);
/* The message envelope writes, as a request to the transport's address or a 200 answer. */
int tessaro_send_envelope(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, tessaro_envelope_fn envelope,
                          int timeout);
/* The packet's plain HTTP message: its status and reason, and its text as the body. */
int tessaro_send_http_answer(const tessaro_packet_layout_t *layout, tessaro_trans_t *trans, void *pk, int timeout);

/* The packet functions every project exports (<proj>_set_attachment, _add_http_header, _alloc,
 * _strdup, _release_packet); their failures are a project's (tessaro_call_failure.h). */
int tessaro_packet_attach(const tessaro_packet_layout_t *layout, void *pk, const char *attachment, unsigned int length);
int tessaro_packet_add_header(const tessaro_packet_layout_t *layout, void *pk, const char *name, const char *value);
void *tessaro_packet_alloc(const tessaro_packet_layout_t *layout, void *pk, size_t size);
char *tessaro_packet_strdup(const tessaro_packet_layout_t *layout, void *pk, const char *text);
void tessaro_packet_release(const tessaro_packet_layout_t *layout, void *pk);
/* The packet of size bytes emptied for a message to be read into it: every member zero but the texts
 * the table names (the header fields', the boundary, the decode error, the addressing values), most
 * of its bytes, which are only ended at their start: nothing reads past a text's end. Every packet
 * declares those texts in that order, as the table lists them. */
void tessaro_packet_empty(const tessaro_packet_layout_t *layout, void *pk, size_t size);

#ifdef __cplusplus
}
#endif

#endif

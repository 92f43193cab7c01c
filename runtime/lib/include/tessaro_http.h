// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. HTTP/1.x as every project reads and writes
 * it: one message framed by its Content-Length, its chunks or (an answer) the connection's close, read
 * on a transport (tessaro_trans.h) into a buffer that grows up to its limit, de-chunked; a server's
 * check of whether a request has come whole; the header fields' look-ups and checks. */
#ifndef TESSARO_HTTP_H
#define TESSARO_HTTP_H

#include <stddef.h>
#include <string.h>

#include "tessaro_text.h"
#include "tessaro_trans.h"

#ifdef __cplusplus
extern "C" {
#endif

/* which first line a message read must have: either (a transport whose side is not known), a request
 * line (a server's) or a status line (a client's, connected to an address) */
enum {
    TESSARO_HTTP_EXPECT_EITHER,
    TESSARO_HTTP_EXPECT_REQUEST,
    TESSARO_HTTP_EXPECT_ANSWER
};

/* What the reader's walk of a message's head found, kept for the decoding that follows so that the
 * head is not walked again: where its header block ends (the CR LF CR LF behind its last line; 0: not
 * known, and the decoding walks the head itself) and the value of its first Content-Type line (type_at
 * 0: none), as offsets in the message's text. */
typedef struct tessaro_http_head_found_t {
    size_t end;
    size_t type_at;
    size_t type_len;
} tessaro_http_head_found_t;

/* the bytes of one message as they come: text holds size bytes, the message's and a NUL behind them;
 * it grows (realloc) up to limit, so that a text held elsewhere comes with size and limit equal.
 * refusal: why it could not grow; expect: the message's kind (TESSARO_HTTP_EXPECT_...); head: what
 * tessaro_http_read found of the head of the message it read */
typedef struct tessaro_http_buffer_t {
    char *text;
    size_t size;
    size_t limit;
    int refusal;
    int expect;
    tessaro_http_head_found_t head;
} tessaro_http_buffer_t;

/* why a message is refused for its HTTP form, each with the status that answers a request so refused
 * (tessaro_http_refusal); a request that the server cannot read right is answered and its connection
 * closed */
enum {
    TESSARO_HTTP_REFUSED_NONE,
    TESSARO_HTTP_REFUSED_START_LINE,
    TESSARO_HTTP_REFUSED_NOT_REQUEST,
    TESSARO_HTTP_REFUSED_NOT_ANSWER,
    TESSARO_HTTP_REFUSED_FIELD_LINE,
    TESSARO_HTTP_REFUSED_LENGTH,
    TESSARO_HTTP_REFUSED_BOTH_FRAMINGS,
    TESSARO_HTTP_REFUSED_LAST_CODING,
    TESSARO_HTTP_REFUSED_OTHER_CODING,
    TESSARO_HTTP_REFUSED_CODING_IN_1_0,
    TESSARO_HTTP_REFUSED_NO_LENGTH,
    TESSARO_HTTP_REFUSED_CHUNK,
    TESSARO_HTTP_REFUSED_HEAD_SIZE,
    TESSARO_HTTP_REFUSED_SIZE,
    TESSARO_HTTP_REFUSED_MEMORY,
    TESSARO_HTTP_REFUSED_METHOD,
    TESSARO_HTTP_REFUSED_BODY,
    TESSARO_HTTP_REFUSED_VERSION,
    TESSARO_HTTP_REFUSED_BARE_LF
};

/* what answers a request refused for a reason: its status, reason phrase and why, in words */
typedef struct tessaro_http_refusal_t {
    int status;
    const char *reason;
    const char *why;
} tessaro_http_refusal_t;

/* the ways a message's body is framed */
enum {
    TESSARO_HTTP_BY_LENGTH,
    TESSARO_HTTP_BY_CHUNKS,
    TESSARO_HTTP_BY_CHUNKS_BESIDE_LENGTH, /* a response's chunks, a Content-Length sent with them set aside */
    TESSARO_HTTP_TO_CLOSE                 /* a response framed neither way: its body ends where the connection does */
};

/* where the reading of a chunked body has got to, so that its bytes can come in pieces of any size and
 * each is looked at once */
enum {
    TESSARO_HTTP_CHUNK_SIZE_FIRST, /* the first digit of a size line */
    TESSARO_HTTP_CHUNK_SIZE,       /* its other digits */
    TESSARO_HTTP_CHUNK_SIZE_LF,    /* the LF behind digits that end in a CR */
    TESSARO_HTTP_CHUNK_EXTENSION,  /* the rest of a size line, behind a ';' or blank that ends its digits */
    TESSARO_HTTP_CHUNK_DATA,
    TESSARO_HTTP_CHUNK_DATA_CR, /* the CR LF behind a chunk's data */
    TESSARO_HTTP_CHUNK_DATA_LF,
    TESSARO_HTTP_CHUNK_TRAILER_START, /* the first byte of a trailer line, or of the empty line that ends them */
    TESSARO_HTTP_CHUNK_TRAILER_EMPTY, /* a CR has begun a trailer line: an LF makes it the empty one */
    TESSARO_HTTP_CHUNK_TRAILER,       /* the rest of a trailer line */
    TESSARO_HTTP_CHUNK_DONE
};

typedef struct tessaro_http_chunks_t {
    int phase;
    int cr;       /* in a line, the byte before was a CR */
    size_t size;  /* the size being read, then what is still to come of the chunk's data */
    size_t out;   /* the body's bytes so far */
    size_t limit; /* the bytes the body and a NUL behind it may take */
    size_t spare; /* bytes of extensions, trailers and leading zeros: at most the limit and the data again */
} tessaro_http_chunks_t;

/* offset of the first CR LF in text[from..end), or end (inline: header blocks are walked with it) */
static inline size_t tessaro_http_line_end(const char *text, size_t from, size_t end)
{
    const char *at = text + from, *last = text + end - 1;

    //memchr leaps to each CR: a head is walked line by line several times, and a byte loop was most of it
    while (from + 1 < end && at < last && (at = (const char *)memchr(at, '\r', (size_t)(last - at))) != NULL) {
        if (at[1] == '\n')
            return (size_t)(at - text);
        at++;
    }
    return end;
}

static inline int tessaro_http_lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

/* the value of the first field line named name (any case) among the lines text[from..end), blanks cut
 * off; NULL when none is */
const char *tessaro_http_field_in(const char *text, size_t from, size_t end, const char *name, size_t *value_len);
/* the value of the header field name in the header block text[0..end) (its start line first), blanks
 * cut off; NULL when the field is missing */
const char *tessaro_http_header_value(const char *text, size_t end, const char *name, size_t *value_len);
/* Where the head of the message text[0..end) ends (its first CR LF CR LF), end when it does not; in
 * *value the value of its first field line named name, as tessaro_http_header_value finds it in the
 * head, found in the same walk of its lines. */
size_t tessaro_http_head_field(const char *text, size_t end, const char *name, const char **value, size_t *value_len);
/* whether text[0..len) is word, in any case */
int tessaro_http_is_word(const char *text, size_t len, const char *word);
/* whether text[0..size), up to its end, is a header field's name (a token, name set) or else a field's
 * value (no control character but a tab): a caller's text can neither end the line nor start another */
int tessaro_http_field_ok(const char *text, size_t size, int name);
/* the header lines of the whole message text (its start line and blank line left out), each ended by
 * CR LF, as a copy (malloc); NULL when no memory is left */
char *tessaro_http_head_lines(const char *text);

/* the framing of the message whose header block, start line first, is text[0..end): a refusal
 * (TESSARO_HTTP_REFUSED_...) when its form is wrong or its first line not of the kind expected, else
 * TESSARO_HTTP_REFUSED_NONE with *framing, and *length bytes when that is TESSARO_HTTP_BY_LENGTH */
int tessaro_http_check_head(const char *text, size_t end, int expect, size_t *length, int *framing);
/* reads text[at..end), bytes of a chunked body, on from where chunks has got to: with move, the chunks'
 * data moves to text[chunks->out..) and size lines, CR LFs and trailers are dropped. How many of the
 * bytes belong to the body (all of them unless it ends before end, or a refusal in *refusal stops
 * them) */
size_t tessaro_http_chunks_walk(tessaro_http_chunks_t *chunks, char *text, size_t at, size_t end, int move,
                                int *refusal);
/* tessaro_http_chunks_walk with move */
size_t tessaro_http_chunks_take(tessaro_http_chunks_t *chunks, char *text, size_t at, size_t end, int *refusal);
/* where the first CR LF CR LF in bytes[at..seen) begins, or where the last three bytes looked at begin
 * when there is none (they may begin it) */
size_t tessaro_http_blank_line(const char *bytes, size_t at, size_t seen);

/* One HTTP message framed by its Content-Length, its chunks or (a response) the connection's close,
 * into the buffer, which grows while the message comes up to its limit; timeout (seconds, negative:
 * none) bounds the whole message, not each receive. *length: the bytes the buffer holds already, then
 * the message's. A message whose form is wrong or that passes the limit is refused with -1 and, when
 * refused is given, the reason in *refused. A server's GET or HEAD (a transport with documents) is
 * answered on trans->connection, else into trans->document (trans->document_status tells of either). */
int tessaro_http_read(tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *length, int timeout,
                      int *refused);
/* a whole request a server read for the transport in a heap block of its own becomes the message's
 * room as it is, rather than being copied into another */
void tessaro_http_adopt(tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *length);
/* the message's room once it is read: back to a transport with owned_back as owned when it is still the
 * room it took (its size), else freed */
void tessaro_http_hand_back(tessaro_trans_t *trans, tessaro_http_buffer_t *message);
/* the first line of the message[0..length) a server read, when it is a request line (whatever followed
 * it): a copy (malloc) for the server's access log, else NULL */
char *tessaro_http_request_line(const tessaro_http_buffer_t *message, size_t length);
/* what answers a request refused for refusal (a TESSARO_HTTP_REFUSED_ value) */
const tessaro_http_refusal_t *tessaro_http_refusal(int refusal);

/* A server's framing check (as tessaro_server_frame_fn, the bound given): whether bytes[0..have) hold
 * a whole request of at most most bytes as tessaro_http_read reads it, looking at each byte once over
 * the calls; a head the reader refuses, or one longer than the bound, needs no more to be answered. */
int tessaro_http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t most,
                               tessaro_server_frame_t *state);

/* What that check kept of the head of a request it found whole and framed by its length, so that neither its
 * reader nor a server's dispatch walks the head again: offsets from the request's first byte (an empty line
 * the server hands over before it counted) of where its header block ends (its CR LF CR LF) and of the values
 * of its first Content-Type and its first SOAPAction (_at 0: none), blanks cut off. */
typedef struct tessaro_http_request_head_t {
    size_t end;
    size_t type_at, type_len;
    size_t action_at, action_len;
} tessaro_http_request_head_t;

/* 1 and *head when state, of tessaro_http_frame_request, kept such a head; else 0 (the head is walked). */
int tessaro_http_framed_head(const tessaro_server_frame_t *state, tessaro_http_request_head_t *head);

/* Where the framing of an answer that is coming has got to (all zero before its first byte): its
 * bytes are looked at once each over the calls of tessaro_http_answer_whole. */
typedef struct tessaro_http_answer_frame_t {
    size_t at;   /* bytes looked at: the head's, then the chunks' */
    size_t body; /* where the body begins, 0 before the head is whole */
    size_t end;  /* where an answer framed by its length ends */
    int framing;
    tessaro_http_chunks_t chunks;
    /* once the head passed the reader's check and frames the body by its length within the limit, what
     * the reader would learn of the head again: by_length, and whether the sender keeps the connection */
    unsigned char by_length;
    unsigned char keeps;
    size_t type_at, type_len; /* its Content-Type, as tessaro_http_head_found_t has it */
} tessaro_http_answer_frame_t;

/* A client's framing check: whether the answer's bytes[0..have), of a message that may have at most
 * limit - 1 bytes, are whole as tessaro_http_read reads an answer. closed: the peer has closed the
 * connection (the reader then finds the answer's end or its fault itself); a head the reader refuses
 * needs nothing more either. Given the frame as a transport's answer_framed, tessaro_http_read takes a
 * whole answer framed by its length from the transport's carry without reading its head again. */
int tessaro_http_answer_whole(tessaro_http_answer_frame_t *frame, char *bytes, size_t have, size_t limit, int closed);

/* The header fields a message goes with, as a project's packet holds them: field i's name at
 * names + i * stride (name_size bytes, ended by a NUL within them or by their end), its value at
 * values + i * stride (value_size bytes); the fields from first up to count go. */
typedef struct tessaro_http_fields_t {
    const char *names;
    const char *values;
    size_t stride;
    size_t name_size;
    size_t value_size;
    int first;
    int count;
} tessaro_http_fields_t;

/* The fields as header lines, Content-Length left out (the message's own goes) and Content-Type too
 * with skip_type: whether a Content-Type went. A field that is no name and value of a header line
 * (tessaro_http_field_ok) spends out, so that nothing of the message is sent. */
int tessaro_http_fields_write(tessaro_cursor_t *out, const tessaro_http_fields_t *fields, int skip_type);
/* The header line "name: value", for a value that is neither NULL nor empty; a value that could end the
 * line spends out. */
void tessaro_http_field_write(tessaro_cursor_t *out, const char *name, const char *value);
/* The Content-Type of a SOAP message: SOAP 1.1's text/xml, or SOAP 1.2's own type with a request's
 * soap_action as its action parameter (unless NULL or empty). */
void tessaro_http_soap_type(tessaro_cursor_t *out, int soap12, const char *soap_action, int request);
/* The end of a message's head: its Content-Length, the SOAPAction header of soap_action (quoted, also
 * when empty; none when NULL) and the empty line. */
void tessaro_http_head_end(tessaro_cursor_t *out, size_t length, const char *soap_action);
/* The whole message *message (*length bytes, a malloc block) with its header name's line holding value
 * instead: the line the sender wrote behind the others is taken out where had says there is one, and
 * the new one goes last in the head; *message and *length become the new message's. 0, or -1 when the
 * message has no head or no memory is left (the message stays as it was). */
int tessaro_http_reheader(char **message, tessaro_size_t *length, const char *name, const char *value, int had);

/* The rooms of a project's packet that a message's header fields are read into: field i's name at
 * names + i * stride (name_size bytes), its value at values + i * stride (value_size bytes), room
 * fields in all (tessaro_http_fields.c). */
typedef struct tessaro_http_field_rooms_t {
    char *names;
    char *values;
    size_t stride;
    size_t name_size;
    size_t value_size;
    int room;
} tessaro_http_field_rooms_t;

/* The header lines of the message in buffer after its first line, into the rooms from *count on while
 * there is room: a name or value that does not fit whole is left out, never cut, a value without the
 * blanks around it; a line without a colon ends them. -1 when the message has no first line. */
int tessaro_http_fields_read(const char *buffer, const tessaro_http_field_rooms_t *rooms, int *count);
/* The header fields of the answer to a request refused for its HTTP form (a TESSARO_HTTP_REFUSED_
 * cause): the rooms emptied, then its connection's close, its plain text's type and, for a method
 * refused, the methods allowed. Their count. */
int tessaro_http_refusal_fields(const tessaro_http_field_rooms_t *rooms, int refusal);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. MTOM on sending: a message goes as a XOP
 * package (multipart/related, the envelope in its root part), and each base64Binary value of at least
 * the message's least bytes goes as a binary part of its own, which an xop:Include in its element
 * names. The message holds each part's head alone: its bytes are decoded from the value's text (the
 * caller's until the message is sent) as they are sent. */
#ifndef TESSARO_MTOM_SEND_H
#define TESSARO_MTOM_SEND_H

#include <stddef.h>

#include "tessaro_text.h"
#include "tessaro_trans.h"
#include "tessaro_type.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A value that goes as a part: its Base64 text (at most size bytes), its bytes, and where they go in
 * the message (counted from the block's start). */
typedef struct tessaro_mtom_value_t {
    const char *text;
    size_t size;
    size_t length;
    size_t at;
} tessaro_mtom_value_t;

struct tessaro_mtom_sending_t {
    long least;       /* the bytes a value has at least to go as a part */
    char token[40];   /* the message's own: its boundary and Content-IDs hold it */
    size_t head;      /* the bytes of the root part's head, in front of the envelope */
    size_t bytes;     /* the values' bytes together */
    tessaro_mtom_value_t *values;
    long count;
    long room;
};

/* A Base64 text that tessaro_mtom_decoded_length took, decoded a piece at a time. */
typedef struct tessaro_mtom_decoding_t {
    const char *text;
    size_t left;      /* the characters of the text not read yet */
    unsigned long bits;
    int held;         /* the digits in bits */
} tessaro_mtom_decoding_t;

/* Room for an Include's href: "cid:", a long, ".", the token and "@mtom". */
#define TESSARO_MTOM_HREF_ROOM (4 + 21 + 1 + sizeof(((struct tessaro_mtom_sending_t *)0)->token) + 5 + 1)

/* The bytes the Base64 text (at most size bytes, blanks between its characters aside) stands for;
 * (size_t)-1 when it is no Base64. */
size_t tessaro_mtom_decoded_length(const char *text, size_t size);
/* The next bytes of the decoding into out, at most room (3 or more); 0 once all have come. */
size_t tessaro_mtom_decode_some(tessaro_mtom_decoding_t *decoding, unsigned char *out, size_t room);
/* The href of the Include of the message's value number. */
void tessaro_mtom_href(const struct tessaro_mtom_sending_t *mtom, long number, char *href, size_t size);

/* A base64Binary value (at most size bytes of its text): an xop:Include of a part of its own where the
 * message goes as a package and the value has bytes enough, else its text. */
int tessaro_mtomcat(tessaro_cursor_t *out, const char *text, size_t size);
/* Opens the package of a message whose values of least bytes go as parts (least > 0): the root part's
 * head comes first, its type SOAP 1.2's when soap12 is set. A message that also carries an attachment
 * of its own (attached) is refused. */
void tessaro_mtom_begin(tessaro_cursor_t *body, long least, int soap12, int attached);
/* The binary parts' heads behind the envelope, each with the place its bytes go, and the close
 * delimiter. */
void tessaro_mtom_parts(tessaro_cursor_t *body);
/* Sends the message of length bytes (its values' bytes among them; block: the buffer the places count
 * from) within timeout (usec, negative: none). A transport that keeps what it sends keeps the whole
 * message. */
int tessaro_mtom_send(tessaro_trans_t *trans, const char *message, size_t length, const char *block,
                      const struct tessaro_mtom_sending_t *mtom, tessaro_usec_t timeout);
/* The package's Content-Type line; soap_action as a SOAP 1.2 request's action parameter (unless NULL
 * or empty). */
void tessaro_mtom_content_type(tessaro_cursor_t *out, int soap12, const struct tessaro_mtom_sending_t *mtom, const char *soap_action,
                               int request);
/* Frees what the body's package gathered. */
void tessaro_mtom_end(tessaro_cursor_t *body);

#ifdef __cplusplus
}
#endif

#endif

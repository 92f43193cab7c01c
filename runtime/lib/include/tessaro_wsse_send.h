// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The WS-Security of a message going out:
 * its envelope with the Security header its settings ask for, and its Body encrypted when they name
 * a recipient, after it is signed or before, as their encryption's order says (each step's blocks go
 * first in the one Security header, so that the receiver takes them in the order listed). A package's
 * signature is over its parts' octets, as XOP reads it. */
#ifndef TESSARO_WSSE_SEND_H
#define TESSARO_WSSE_SEND_H

#include "tessaro_text.h"
#include "tessaro_wsse.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The envelope the body holds from its XML on (from: what stands before it, a MIME part's head,
 * stays) secured by the settings (NULL: none), in its place: 0, or -1 with the body spent and why in
 * its reason when it cannot be secured. The values of the body's package (body->mtom) go as parts
 * beside it, so a message with parts is not encrypted. */
int tessaro_wsse_secure_body(const tessaro_wsse_t *settings, tessaro_cursor_t *body, char *from);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The WS-Security of a message read: on a
 * transport with settings (trans->wsse) an encrypted message is decrypted before it is decoded, and
 * its Security header is processed (its Timestamp checked, its signature and UsernameToken when they
 * ask for them) before the message is taken. A package's signature is over its parts' octets, each
 * found by its Content-ID as the message's reader finds it. */
#ifndef TESSARO_WSSE_READ_H
#define TESSARO_WSSE_READ_H

#include "tessaro_decode.h"
#include "tessaro_http.h"
#include "tessaro_mtom.h"
#include "tessaro_trans.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The project's limits on reading a message, and where the check of one goes: the members of the
 * packet it is read into. */
typedef struct tessaro_wsse_read_t {
    const tessaro_decode_limits_t *decode;
    const tessaro_mtom_limits_t *mtom;
    const char *const *sealed_names;   /* the header blocks the WSDL's policy encrypts, "{namespace}name", NULL-ended */
    tessaro_wsse_identity_t *identity; /* who a message that passed comes from */
    int *checked;                      /* set: its signature was checked as it was decrypted */
    int *sealed;                       /* set: its Body came encrypted */
    unsigned char *sealed_headers;     /* one for each of sealed_names: set when none it names came in the clear */
    char *why;                         /* why it failed (why_size bytes) */
    size_t why_size;
    const char **fault;                /* the fault that answers a failure */
} tessaro_wsse_read_t;

/* The envelope of buffer[0..buffer_len) checked against the transport's settings: 0, or -1 with why,
 * the fault that answers it and the check's result in trans->wsse_result. A message without an
 * envelope (plain), a message read without settings, and one whose signature was checked as it was
 * decrypted pass; a fault, or an HTTP answer without an envelope, may come unsigned. */
int tessaro_wsse_check(tessaro_trans_t *trans, const char *buffer, size_t buffer_len, int plain, const tessaro_wsse_read_t *read);

/* The message of message->text[0..*buffer_len) with its envelope decrypted in place when it is
 * encrypted, before it is decoded and its Security header checked, the Security header's blocks taken
 * in the order listed: 0, or -1 with why, the fault that answers it and the result in
 * trans->wsse_result. Any failure to decrypt is one and the same wsse:FailedCheck; an envelope that
 * cannot be read is left to its decoder to refuse. One in the clear is read too when the settings
 * require encryption, or the policy some header blocks, and stays as it came. */
int tessaro_wsse_open(tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *buffer_len, const tessaro_wsse_read_t *read);

#ifdef __cplusplus
}
#endif

#endif

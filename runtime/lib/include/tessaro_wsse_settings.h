// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The WS-Security settings of a client's
 * calls, set one concern at a time: each setter checks its arguments (TESSARO_WSSE_SET_ARGUMENT when
 * they are wrong, nothing changed), reads the files it is given (TESSARO_WSSE_SET_UNREADABLE with why
 * when they cannot be read, nothing changed) and frees what it replaces. */
#ifndef TESSARO_WSSE_SETTINGS_H
#define TESSARO_WSSE_SETTINGS_H

#include <stddef.h>

#include "tessaro_xenc.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TESSARO_WSSE_SET_ARGUMENT	1
#define TESSARO_WSSE_SET_UNREADABLE	2

/* user NULL: no UsernameToken. how: 0 (the password as text) or TESSARO_WSSE_PASSWORD_DIGEST (which
 * always sends a Nonce and Created), with TESSARO_WSSE_NONCE and TESSARO_WSSE_CREATED added as wanted. */
int tessaro_wsse_set_user(tessaro_wsse_t *wsse, const char *user, const char *password, int how);
/* A Timestamp whose Expires lies seconds after its Created; 0: none. */
int tessaro_wsse_set_timestamp(tessaro_wsse_t *wsse, int seconds);
/* The Body (and the Timestamp) signed with the key of key_file and sent with its certificate
 * (tessaro_wsse_key_load); key_file NULL: no signature. */
int tessaro_wsse_set_signature(tessaro_wsse_t *wsse, const char *key_file, const char *cert_file, const char *password,
	int signature_method, int digest_method, char *why, size_t why_size);
/* Answers verified against the PEM certificates of pem_file; NULL: taken unchecked. */
int tessaro_wsse_set_trust(tessaro_wsse_t *wsse, const char *pem_file, char *why, size_t why_size);
/* The Body of each request encrypted for the PEM certificate of cert_file with the header blocks
 * headers names (the WSDL's policy's); cert_file NULL: requests go in the clear. PKCS#1 v1.5 is taken
 * back only from a peer it was asked of. xenc becomes the settings' encryption once it holds a
 * recipient or a key or requires encryption. */
int tessaro_wsse_set_encryption(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, const char *cert_file, int data_method, int key_transport,
	const char *const *headers, char *why, size_t why_size);
/* How a request's EncryptedKey names the service's certificate (TESSARO_XENC_REF_). */
int tessaro_wsse_set_key_reference(tessaro_xenc_t *xenc, int reference);
/* TESSARO_XENC_SIGN_THEN_ENCRYPT or _ENCRYPT_THEN_SIGN. */
int tessaro_wsse_set_encryption_order(tessaro_xenc_t *xenc, int order);
/* required non-zero: an answer must come with its Body encrypted. */
void tessaro_wsse_set_encryption_required(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, int required);
/* Encrypted answers decrypted with the key of key_file (tessaro_wsse_key_load); NULL: none. */
int tessaro_wsse_set_decryption(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, const char *key_file, const char *cert_file,
	const char *password, char *why, size_t why_size);
/* The settings a request goes with: its own (NULL: none), else the client's when they ask for anything. */
const tessaro_wsse_t *tessaro_wsse_chosen(const tessaro_wsse_t *own, const tessaro_wsse_t *client);

#ifdef __cplusplus
}
#endif

#endif

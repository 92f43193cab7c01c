// SPDX-License-Identifier: Apache-2.0
/* tessaro: the crypto XML Encryption asks of the platform (libcrypto on
 * Unix, BCrypt and CryptoAPI on Windows): RSA key transport, AES in GCM and
 * CBC, and what names a certificate. */
#ifndef TESSARO_XENC_CRYPTO_H
#define TESSARO_XENC_CRYPTO_H

#include <stddef.h>

#include "tessaro_xenc.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TESSARO_XENC_GCM_IV	12
#define TESSARO_XENC_GCM_TAG	16
#define TESSARO_XENC_BLOCK	16	/* AES's block, and a CBC IV */
#define TESSARO_XENC_MAX_KEY	32

/* What names a certificate: its issuer (RFC 2253 text), serial number
 * (big-endian bytes) and subject key identifier (none: 0 bytes). */
typedef struct tessaro_xenc_names {
	char		issuer[512];
	unsigned char	serial[64];
	size_t		serial_length;
	unsigned char	ski[64];
	size_t		ski_length;
} tessaro_xenc_names_t;

/* The names of the DER certificate; 0, or -1 when it cannot be read. */
int tessaro_xenc_certificate_names(const unsigned char *der, size_t length, tessaro_xenc_names_t *names);
/* The first certificate of the PEM file, with an RSA key; NULL when there is none (or no memory). */
tessaro_xenc_recipient_t *tessaro_xenc_recipient_read(const char *pem_file);
/* The recipient's certificate in DER. */
void tessaro_xenc_recipient_der(const tessaro_xenc_recipient_t *recipient, const unsigned char **der, size_t *length);

/* key[0..length) wrapped (TESSARO_XENC_RSA_) for the recipient, malloc'ed; 0, or -1. */
int tessaro_xenc_wrap_key(const tessaro_xenc_recipient_t *recipient, int transport, const unsigned char *key, size_t length,
	unsigned char **wrapped, size_t *wrapped_length);
/* The key of length bytes that wrapped[0..wrapped_length) holds, unwrapped (TESSARO_XENC_RSA_)
 * with the own key into key: 0, or -1 when it holds none of that length; the same steps either way. */
int tessaro_xenc_unwrap_key(const tessaro_wsse_key_t *own, int transport, const unsigned char *wrapped, size_t wrapped_length,
	unsigned char *key, size_t length);

/* in[0..length) (whole blocks for CBC) encrypted (encrypt non-zero) or decrypted
 * (TESSARO_XENC_AES...) with key under iv into out (length bytes); GCM's tag (16 bytes) written,
 * or checked: 0, or -1 when it is wrong (out written all the same). */
int tessaro_xenc_aes(int method, int encrypt, const unsigned char *key, const unsigned char *iv, unsigned char *tag,
	const unsigned char *in, size_t length, unsigned char *out);

/* plain[0..length) encrypted (TESSARO_XENC_AES...) with key under a fresh IV, as XML Encryption
 * writes it (IV, ciphertext, GCM's tag), malloc'ed; 0, or -1. */
int tessaro_xenc_seal(int method, const unsigned char *key, const unsigned char *plain, size_t length,
	unsigned char **sealed, size_t *sealed_length);
/* sealed[0..sealed_length) (of a size the method can have) decrypted with key into plain (room for
 * sealed_length bytes): its length, or -1 when the tag or padding is wrong; the same steps either way. */
long tessaro_xenc_open(int method, const unsigned char *key, const unsigned char *sealed, size_t sealed_length, unsigned char *plain);

/* The platform's handle of a loaded key (EVP_PKEY, BCRYPT_KEY_HANDLE). */
void *tessaro_wsse_key_handle(const tessaro_wsse_key_t *key);
/* bytes wiped so that no compiler drops it */
void tessaro_xenc_wipe(void *bytes, size_t length);

#ifdef __cplusplus
}
#endif

#endif

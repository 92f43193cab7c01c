// SPDX-License-Identifier: Apache-2.0
/* tessaro: XML Encryption of a SOAP message for WS-Security. A message going
 * out has its Body's content (and the header blocks chosen) encrypted with a
 * fresh AES key, which an xenc:EncryptedKey in the wsse:Security header
 * carries wrapped for the recipient's certificate; a message coming in is
 * decrypted with the own key. Every way a decryption can fail gives one and
 * the same answer after the same steps, so that no padding or key oracle is
 * offered. The crypto is the platform's (libcrypto on Unix, BCrypt on
 * Windows). */
#ifndef TESSARO_XENC_H
#define TESSARO_XENC_H

#include <stddef.h>

#include "tessaro_wsse.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How the data is encrypted (data_method). */
#define TESSARO_XENC_AES128_GCM		0
#define TESSARO_XENC_AES256_GCM		1
#define TESSARO_XENC_AES128_CBC		2	/* for peers that take no GCM */
#define TESSARO_XENC_AES256_CBC		3

/* How the AES key is wrapped for the recipient (key_transport). */
#define TESSARO_XENC_RSA_OAEP		0	/* RSA-OAEP, SHA-1 and MGF1 with SHA-1 */
#define TESSARO_XENC_RSA_OAEP_SHA256	1	/* RSA-OAEP, SHA-256 and MGF1 with SHA-256 */
#define TESSARO_XENC_RSA_1_5		2	/* PKCS#1 v1.5: open to padding oracles, only when asked */

/* How the EncryptedKey names the recipient's certificate (key_reference). */
#define TESSARO_XENC_REF_TOKEN		0	/* a BinarySecurityToken holding it, in the header */
#define TESSARO_XENC_REF_ISSUER_SERIAL	1	/* its issuer's name and serial number */
#define TESSARO_XENC_REF_SKI		2	/* its subject key identifier */
#define TESSARO_XENC_REF_THUMBPRINT	3	/* the SHA-1 of its DER */

/* Which comes first when a message is both signed and encrypted (order). */
#define TESSARO_XENC_SIGN_THEN_ENCRYPT	0	/* the signature covers the plain Body */
#define TESSARO_XENC_ENCRYPT_THEN_SIGN	1	/* the signature covers the encrypted Body */

/* A certificate to encrypt for. */
typedef struct tessaro_xenc_recipient tessaro_xenc_recipient_t;

typedef struct tessaro_xenc {
	int	data_method;				/* TESSARO_XENC_AES... */
	int	key_transport;				/* TESSARO_XENC_RSA_... */
	int	key_reference;				/* TESSARO_XENC_REF_... */
	const tessaro_xenc_recipient_t *recipient;	/* encrypts for it; the owner frees it */
	/* header blocks encrypted too, each as "{namespace}name" ("{namespace}*": each of the namespace), NULL-ended; NULL: none */
	const char *const *headers;
	const tessaro_wsse_key_t *key;			/* decrypts with it; the owner frees it */
	int	accept_rsa_1_5;				/* a message read may wrap its key with PKCS#1 v1.5 */
	int	order;					/* TESSARO_XENC_SIGN_THEN_ENCRYPT or _ENCRYPT_THEN_SIGN, of a message going out */
	int	require;				/* a message read must come with its Body encrypted (a Fault may come in the clear) */
} tessaro_xenc_t;

/* The envelope xml[0..length) encrypted as the settings ask, into *out
 * (malloc'ed, *out_length bytes). 0, or -1 with why. */
int tessaro_xenc_encrypt(const tessaro_xenc_t *settings, const char *xml, size_t length, char **out, size_t *out_length,
	char *why, size_t why_size);
/* The envelope xml[0..length) with every EncryptedData it holds decrypted
 * in place, into *out (malloc'ed); a message without any comes out as it
 * was. 0; TESSARO_WSSE_INVALID when the encryption is malformed or of an
 * algorithm not taken; TESSARO_WSSE_FAILED_CHECK, always with the same why,
 * when any part cannot be decrypted (wrong key, data or tag, bad padding,
 * cut data, a key reference to another certificate). With require set, a
 * Body holding anything but EncryptedData (or a Fault alone) is
 * TESSARO_WSSE_INVALID. */
int tessaro_xenc_decrypt(const tessaro_xenc_t *settings, const char *xml, size_t length, char **out, size_t *out_length,
	char *why, size_t why_size);

/* The steps a decryption took: each kind is taken as often whether it
 * succeeds or fails, and how it fails. */
typedef struct tessaro_xenc_work {
	int	key_unwraps;		/* RSA decryptions of a wrapped key */
	int	random_keys;		/* stand-in keys drawn for a key that cannot be unwrapped */
	int	data_decodes;		/* Base64 CipherValues read */
	int	data_decrypts;		/* AES decryptions */
	int	plaintext_parses;	/* decrypted texts read as XML */
} tessaro_xenc_work_t;

/* The same over the document of an envelope already parsed (changed in
 * place only when all of it decrypts), the steps counted into work unless
 * it is NULL. */
struct _xmlDoc;
int tessaro_xenc_encrypt_doc(const tessaro_xenc_t *settings, struct _xmlDoc *doc, char *why, size_t why_size);
int tessaro_xenc_decrypt_doc(const tessaro_xenc_t *settings, struct _xmlDoc *doc, tessaro_xenc_work_t *work, char *why, size_t why_size);

/* What a decryption does besides: the Security header for the ultimate receiver is taken in the
 * order it lists its blocks, each EncryptedKey or ReferenceList decrypting its data where it stands,
 * so that a signature listed before one is over the form still encrypted by it; check (NULL: none) is
 * called where the first Signature stands, with the document as it is then (a signature listed
 * first: before anything is decrypted). Data no block names is decrypted last. A message whose
 * Security header holds another Signature once decrypted is refused, as check saw only the first.
 * Each header block named in headers is told apart as it came: in the clear, or encrypted. */
typedef int (*tessaro_xenc_check_t)(void *context, struct _xmlDoc *doc, char *why, size_t why_size);
typedef struct tessaro_xenc_steps {
	tessaro_xenc_check_t	check;	/* 0, or a TESSARO_WSSE_ result that refuses the message */
	void	*context;
	int	checked;		/* set: check was called and passed */
	int	sealed;			/* set: the Body came holding EncryptedData alone */
	/* header blocks, each "{namespace}name" ("{namespace}*": each of the namespace), NULL-ended; NULL: none */
	const char *const *headers;
	unsigned char	*headers_sealed;	/* the caller's, one for each of headers: set when no block it names came in the clear */
} tessaro_xenc_steps_t;

/* tessaro_xenc_decrypt_doc with the steps (NULL: none). */
int tessaro_xenc_open_doc(const tessaro_xenc_t *settings, struct _xmlDoc *doc, tessaro_xenc_steps_t *steps, tessaro_xenc_work_t *work,
	char *why, size_t why_size);

/* Reads the PEM certificate (the first of the file) to encrypt for. 0, or -1 with why. */
int tessaro_xenc_recipient_load(tessaro_xenc_recipient_t **recipient, const char *pem_file, char *why, size_t why_size);
void tessaro_xenc_recipient_free(tessaro_xenc_recipient_t *recipient);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: what encrypting and decrypting a message share: the namespaces,
 * the algorithms' names and sizes, and a certificate's serial as text. */
#ifndef TESSARO_XENC_XML_H
#define TESSARO_XENC_XML_H

#include <stddef.h>

#include "tessaro_xenc_crypto.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TESSARO_XENC_NS		"http://www.w3.org/2001/04/xmlenc#"
#define TESSARO_XENC11_NS	"http://www.w3.org/2009/xmlenc11#"
#define TESSARO_WSSE11_NS	"http://docs.oasis-open.org/wss/oasis-wss-wssecurity-secext-1.1.xsd"
#define TESSARO_XENC_CONTENT	TESSARO_XENC_NS "Content"
#define TESSARO_XENC_ELEMENT	TESSARO_XENC_NS "Element"
#define TESSARO_XENC_KEY_TYPE	TESSARO_XENC_NS "EncryptedKey"
#define TESSARO_XENC_MGF1_SHA256	TESSARO_XENC11_NS "mgf1sha256"
#define TESSARO_WSSE_SKI	TESSARO_WSSE_X509_PROFILE "#X509SubjectKeyIdentifier"
#define TESSARO_WSSE_THUMBPRINT	"http://docs.oasis-open.org/wss/oasis-wss-soap-message-security-1.1#ThumbprintSHA1"

/* The URI of a data method or key transport; NULL for none. */
const char *tessaro_xenc_data_uri(int method);
const char *tessaro_xenc_transport_uri(int transport);
/* The data method (TESSARO_XENC_AES...) of a URI, or -1. */
int tessaro_xenc_data_method(const char *uri);
/* Whether the data method is AES-GCM (else AES-CBC). */
int tessaro_xenc_is_gcm(int method);
/* The AES key's size in bytes for the data method. */
size_t tessaro_xenc_key_size(int method);
/* The smallest encrypted data the method writes: IV, one block (CBC) and tag (GCM). */
size_t tessaro_xenc_least_sealed(int method);
/* Whether a length of encrypted data (IV and tag counted) is one the method can write. */
int tessaro_xenc_sealed_size_fits(int method, size_t length);

/* The envelope xml[0..length) parsed, changed by the step (its result returned) and written
 * into *out (malloc'ed) when the step gives 0; fails with failure when no document is read. */
struct _xmlDoc;
typedef int (*tessaro_xenc_step_t)(const tessaro_xenc_t *settings, struct _xmlDoc *doc, char *why, size_t why_size);
int tessaro_xenc_on_text(tessaro_xenc_step_t step, int failure, const tessaro_xenc_t *settings, const char *xml, size_t length,
	char **out, size_t *out_length, char *why, size_t why_size);

/* The length of CBC's plaintext once its padding is taken off (the last byte counts the pad
 * bytes, 1 to a block; the others may be anything), or -1; without branching on the secret byte. */
long tessaro_xenc_unpad(const unsigned char *plain, size_t length);

/* Whether the element is the one "{namespace}name" (or "name", of any namespace; a name "*", of any name) names. */
struct _xmlNode;
int tessaro_xenc_named(const struct _xmlNode *element, const char *name);

/* The serial number (big-endian bytes) as decimal text into text (size bytes, 160 will do). */
void tessaro_xenc_serial_text(const unsigned char *serial, size_t length, char *text, size_t size);

#ifdef __cplusplus
}
#endif

#endif

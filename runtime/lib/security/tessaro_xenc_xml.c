// SPDX-License-Identifier: Apache-2.0
/* tessaro: the algorithms of XML Encryption by name and size, the layout it
 * gives encrypted data (IV, ciphertext, GCM's tag; CBC's padding), and a
 * certificate's serial number as the decimal text X509SerialNumber holds. */
#include "tessaro_xenc_xml.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_hash.h"

#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

// A method number indexes this table directly, so its order must follow the method constants that
// tessaro_xenc_is_gcm and tessaro_xenc_key_size test.
static const char *const tessaro_xenc_data_uris[] = {
	TESSARO_XENC11_NS "aes128-gcm", TESSARO_XENC11_NS "aes256-gcm", TESSARO_XENC_NS "aes128-cbc", TESSARO_XENC_NS "aes256-cbc"};

static const char *const tessaro_xenc_transport_uris[] = {
	TESSARO_XENC_NS "rsa-oaep-mgf1p", TESSARO_XENC11_NS "rsa-oaep", TESSARO_XENC_NS "rsa-1_5"};

#define TESSARO_XENC_COUNT(table) ((int)(sizeof(table) / sizeof((table)[0])))

const char *tessaro_xenc_data_uri(int method)
{
	return method >= 0 && method < TESSARO_XENC_COUNT(tessaro_xenc_data_uris) ? tessaro_xenc_data_uris[method] : NULL;
}

const char *tessaro_xenc_transport_uri(int transport)
{
	return transport >= 0 && transport < TESSARO_XENC_COUNT(tessaro_xenc_transport_uris) ? tessaro_xenc_transport_uris[transport] : NULL;
}

// Returns -1 for a URI not in the table; uri must not be NULL.
int tessaro_xenc_data_method(const char *uri)
{
	int method;

	for(method = 0; method < TESSARO_XENC_COUNT(tessaro_xenc_data_uris); method++)
		if(strcmp(uri, tessaro_xenc_data_uris[method]) == 0)
			return method;
	return -1;
}

size_t tessaro_xenc_key_size(int method)
{
	return method == TESSARO_XENC_AES256_GCM || method == TESSARO_XENC_AES256_CBC ? 32 : 16;
}

int tessaro_xenc_is_gcm(int method)
{
	return method == TESSARO_XENC_AES128_GCM || method == TESSARO_XENC_AES256_GCM;
}

// For CBC the minimum is the IV block plus one block, because padding always adds at least one
// byte and so at least one whole block.
size_t tessaro_xenc_least_sealed(int method)
{
	return tessaro_xenc_is_gcm(method) ? TESSARO_XENC_GCM_IV + TESSARO_XENC_GCM_TAG : 2 * TESSARO_XENC_BLOCK;
}

// GCM accepts any length from its minimum; CBC also needs a multiple of the block size.
int tessaro_xenc_sealed_size_fits(int method, size_t length)
{
	if(length < tessaro_xenc_least_sealed(method))
		return 0;
	return tessaro_xenc_is_gcm(method) || length % TESSARO_XENC_BLOCK == 0;
}

int tessaro_xenc_recipient_load(tessaro_xenc_recipient_t **recipient, const char *pem_file, char *why, size_t why_size)
{
	*recipient = NULL;
	tessaro_wsse_fail_clear(why, why_size);
	// Readability is checked first, so its own message stands in why; only a file that reads but
	// holds no RSA certificate gets the message below.
	if(tessaro_wsse_readable(pem_file, why, why_size) != 0)
		return -1;
	if((*recipient = tessaro_xenc_recipient_read(pem_file)) == NULL)
		return tessaro_wsse_fail(-1, why, why_size, "%s: no PEM certificate with an RSA key could be read", pem_file);
	return 0;
}

int tessaro_xenc_seal(int method, const unsigned char *key, const unsigned char *plain, size_t length,
	unsigned char **sealed, size_t *sealed_length)
{
	int gcm = tessaro_xenc_is_gcm(method);
	size_t iv = gcm ? TESSARO_XENC_GCM_IV : TESSARO_XENC_BLOCK;
	/* CBC pads to whole blocks, each pad byte its count, as XML Encryption reads it */
	size_t pad = gcm ? 0 : TESSARO_XENC_BLOCK - length % TESSARO_XENC_BLOCK;
	// For example, CBC with 20 plaintext bytes gives pad 12 and size 16+20+12 = 48, while 16 bytes
	// get a full pad block of 16. The result is laid out as IV, ciphertext, then for GCM the tag.
	size_t size = iv + length + pad + (gcm ? TESSARO_XENC_GCM_TAG : 0);
	// The +1 keeps the allocation non-zero when a GCM plaintext is empty.
	unsigned char *out = (unsigned char *)malloc(size), *padded = (unsigned char *)malloc(length + pad + 1);
	int done = out != NULL && padded != NULL && tessaro_random(out, iv) == 0;

	if(done){
		memcpy(padded, plain, length);
		memset(padded + length, (int)pad, pad);
		// The fresh random IV at the start of out serves as the IV. Ciphertext goes right after
		// it, and the GCM tag is written right after the ciphertext.
		done = tessaro_xenc_aes(method, 1, key, out, out + iv + length + pad, padded, length + pad, out + iv) == 0;
	}
	// padded held the plaintext, so it is wiped before it is freed.
	if(padded != NULL)
		tessaro_xenc_wipe(padded, length + pad);
	free(padded);
	if(!done){
		free(out);
		return -1;
	}
	*sealed = out;
	*sealed_length = size;
	return 0;
}

// Returns the plaintext length or -1. plain needs room for sealed_length minus the IV, since CBC
// padding is decrypted into it before it is stripped.
long tessaro_xenc_open(int method, const unsigned char *key, const unsigned char *sealed, size_t sealed_length, unsigned char *plain)
{
	int gcm = tessaro_xenc_is_gcm(method);
	size_t iv = gcm ? TESSARO_XENC_GCM_IV : TESSARO_XENC_BLOCK, length;
	unsigned char tag[TESSARO_XENC_GCM_TAG];
	long unpadded;
	int good;

	if(!tessaro_xenc_sealed_size_fits(method, sealed_length))
		return -1;
	// The tag is split off the end of a GCM input; for CBC everything after the IV is ciphertext.
	length = sealed_length - iv - (gcm ? TESSARO_XENC_GCM_TAG : 0);
	if(gcm)
		memcpy(tag, sealed + iv + length, sizeof(tag));
	good = tessaro_xenc_aes(method, 0, key, sealed, tag, sealed + iv, length, plain) == 0;
	if(gcm)
		return good ? (long)length : -1;
	/* the padding is read whatever the decryption gave */
	unpadded = tessaro_xenc_unpad(plain, length);
	return good ? unpadded : -1;
}

long tessaro_xenc_unpad(const unsigned char *plain, size_t length)
{
	// For example, 32 bytes ending in 5 give 27. A last byte of 0 or above the block size sets bad
	// through the wrapped subtraction's top bit, and so does any length under one block.
	unsigned pad = length > 0 ? plain[length - 1] : 0;
	unsigned bad = ((pad - 1u) >> 31) | ((TESSARO_XENC_BLOCK - pad) >> 31);

	return bad | (length < TESSARO_XENC_BLOCK) ? -1 : (long)(length - pad);
}

void tessaro_xenc_serial_text(const unsigned char *serial, size_t length, char *text, size_t size)
{
	unsigned char number[64];
	char digits[160];
	size_t n = 0, i, at = 0;
	int nonzero;

	// Serials longer than 64 bytes are cut to their first 64 bytes.
	if(length > sizeof(number))
		length = sizeof(number);
	memcpy(number, serial, length);
	/* the digits, last first, by dividing the big-endian number by ten until it is zero */
	do{
		unsigned remainder = 0;

		nonzero = 0;
		for(i = 0; i < length; i++){
			unsigned value = (remainder << 8) | number[i];

			// For example, bytes 01 00 (256) give quotient 00 19 and remainder 6, then 2 and 5.
			// The digits come out as 6, 5, 2 and are reversed below to "256". Zero length yields
			// "0".
			number[i] = (unsigned char)(value / 10);
			remainder = value % 10;
			nonzero |= number[i] != 0;
		}
		digits[n++] = (char)('0' + remainder);
	}while(nonzero && n < sizeof(digits));
	// Digits are copied most significant first, so a small text buffer keeps the leading digits
	// and drops the trailing ones.
	while(n > 0 && at + 1 < size)
		text[at++] = digits[--n];
	if(size > 0)
		text[at] = '\0';
}

int tessaro_xenc_on_text(tessaro_xenc_step_t step, int failure, const tessaro_xenc_t *settings, const char *xml, size_t length,
	char **out, size_t *out_length, char *why, size_t why_size)
{
	xmlDocPtr doc;
	xmlChar *text = NULL;
	int size = 0, result;

	*out = NULL;
	*out_length = 0;
	tessaro_wsse_fail_clear(why, why_size);
	// XML_PARSE_NONET keeps the parser from fetching anything over the network. A parse failure
	// returns the caller's failure code, not -1.
	if(length > 0x7fffffff || (doc = xmlReadMemory(xml, (int)length, NULL, NULL, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) == NULL)
		return tessaro_wsse_fail(failure, why, why_size, "the envelope is no XML document");
	if((result = step(settings, doc, why, why_size)) == 0){
		// The document is serialised only when step returned 0, and the copy adds a NUL terminator
		// that *out_length does not count.
		xmlDocDumpMemoryEnc(doc, &text, &size, "UTF-8");
		if(text != NULL && (*out = (char *)malloc((size_t)size + 1)) != NULL){
			memcpy(*out, text, (size_t)size + 1);
			*out_length = (size_t)size;
		}else{
			result = tessaro_wsse_fail(-1, why, why_size, "no memory for the message");
		}
	}
	xmlFree(text);
	xmlFreeDoc(doc);
	return result;
}

/* whether the element is the one "{namespace}name" (or "name", of any namespace; a name "*", of any name) names */
int tessaro_xenc_named(const struct _xmlNode *element, const char *name)
{
	// For example, "{urn:x}Body" needs local name Body and namespace exactly urn:x. "{}Body"
	// matches only an element with no namespace or an empty one. A plain "Body" matches any
	// namespace.
	const char *end = name[0] == '{' ? strchr(name, '}') : NULL;
	const char *local = end != NULL ? end + 1 : name;

	if(strcmp(local, "*") != 0 && !xmlStrEqual(element->name, (const xmlChar *)local))
		return 0;
	if(end == NULL)
		return 1;
	return element->ns != NULL ? (size_t)xmlStrlen(element->ns->href) == (size_t)(end - name - 1) &&
		strncmp((const char *)element->ns->href, name + 1, (size_t)(end - name - 1)) == 0 : end == name + 1;
}

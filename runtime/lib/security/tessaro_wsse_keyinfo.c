// SPDX-License-Identifier: Apache-2.0
/* tessaro: whether a KeyInfo's reference names a certificate: a
 * SecurityTokenReference's token, KeyIdentifier (the certificate, its
 * subject key identifier or SHA-1 thumbprint) or X509Data, an X509Data's
 * issuer and serial, subject key identifier or certificate; and the
 * trusted certificate one names. */
#include "tessaro_wsse_crypto.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_xenc_xml.h"
#include "tessaro_hash.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

/* the text with blanks taken out around the separators of a distinguished name, lower-cased */
static void tessaro_wsse_plain_name(const char *name, char *plain, size_t size)
{
	size_t n = 0;
	const char *at;

	for(at = name; *at != '\0' && n + 1 < size; at++){
		// Drops a space at the start, after ',', '=' or '+', or before one of those or another
		// space. Other characters are lower-cased, and the result is cut at size - 1. For example,
		// "CN = Test, O=Org" becomes "cn=test,o=org".
		if(*at == ' ' && (n == 0 || strchr(",=+", plain[n - 1]) != NULL || (at[1] != '\0' && strchr(",=+ ", at[1]) != NULL)))
			continue;
		plain[n++] = (char)tolower((unsigned char)*at);
	}
	plain[n] = '\0';
}

/* whether the text of the child of the namespace and name is the decimal or name given */
static int tessaro_wsse_child_is(xmlNodePtr parent, const char *ns, const char *name, const char *expected, int as_name)
{
	xmlNodePtr child = tessaro_wsse_child(parent, NULL, ns, name);
	xmlChar *text = child != NULL ? xmlNodeGetContent(child) : NULL;
	char given[512], own[512];
	int same = 0;

	// Names are compared once both are normalized and cut to 511 characters.
	if(text != NULL && as_name){
		tessaro_wsse_plain_name((const char *)text, given, sizeof(given));
		tessaro_wsse_plain_name(expected, own, sizeof(own));
		same = strcmp(given, own) == 0;
	}else if(text != NULL){
		const char *digits = (const char *)text;

		// For a decimal, leading spaces and zeros are skipped and trailing blanks allowed, so "
		// 00123\n" matches "123".
		while(*digits == ' ' || *digits == '0')
			digits++;
		same = strncmp(digits, expected, strlen(expected)) == 0 && strspn(digits + strlen(expected), " \t\r\n") == strlen(digits + strlen(expected));
	}
	xmlFree(text);
	return same;
}

/* whether the Base64 text of the node is the bytes */
static int tessaro_wsse_base64_is(xmlNodePtr node, const unsigned char *bytes, size_t length)
{
	xmlChar *text = node != NULL ? xmlNodeGetContent(node) : NULL;
	size_t size = 0;
	// A missing node, text that does not decode, or a length that differs all give 0.
	unsigned char *decoded = text != NULL ? tessaro_base64_decode((const char *)text, &size) : NULL;
	int same = decoded != NULL && size == length && memcmp(decoded, bytes, length) == 0;

	free(decoded);
	xmlFree(text);
	return same;
}

int tessaro_wsse_x509_data_names(xmlNodePtr x509, const unsigned char *der, size_t length, const struct tessaro_xenc_names *names)
{
	xmlNodePtr pair = tessaro_wsse_child(x509, NULL, TESSARO_DS_NS, "X509IssuerSerial");
	char serial[160];

	// An X509IssuerSerial alone decides, when present. Then an X509SKI decides, which needs a
	// known subject key identifier. Only without both does the embedded certificate decide.
	if(pair != NULL){
		tessaro_xenc_serial_text(names->serial, names->serial_length, serial, sizeof(serial));
		return tessaro_wsse_child_is(pair, TESSARO_DS_NS, "X509IssuerName", names->issuer, 1) &&
			tessaro_wsse_child_is(pair, TESSARO_DS_NS, "X509SerialNumber", serial, 0);
	}
	if(tessaro_wsse_child(x509, NULL, TESSARO_DS_NS, "X509SKI") != NULL)
		return names->ski_length > 0 && tessaro_wsse_base64_is(tessaro_wsse_child(x509, NULL, TESSARO_DS_NS, "X509SKI"), names->ski, names->ski_length);
	return tessaro_wsse_base64_is(tessaro_wsse_child(x509, NULL, TESSARO_DS_NS, "X509Certificate"), der, length);
}

int tessaro_wsse_reference_names(xmlDocPtr doc, xmlNodePtr reference, const unsigned char *der, size_t length, const struct tessaro_xenc_names *names)
{
	xmlNodePtr node;
	const char *type;
	unsigned char thumbprint[TESSARO_HASH_MAX_SIZE];
	int count = 0;

	if((node = tessaro_wsse_child(reference, NULL, TESSARO_WSSE_NS, "Reference")) != NULL){
		const char *uri = tessaro_wsse_attribute(node, "URI");
		// The URI must be a '#' fragment that exactly one element carries as its id. An id shared
		// by several elements names no token.
		xmlNodePtr token = uri[0] == '#' ? tessaro_wsse_by_id(doc, uri + 1, &count) : NULL;

		return token != NULL && count == 1 && xmlStrEqual(token->name, (const xmlChar *)"BinarySecurityToken") &&
			tessaro_wsse_base64_is(token, der, length);
	}
	if((node = tessaro_wsse_child(reference, NULL, TESSARO_WSSE_NS, "KeyIdentifier")) != NULL){
		type = tessaro_wsse_attribute(node, "ValueType");
		// The ValueType chooses what the identifier is compared with: the subject key identifier,
		// the SHA-1 of the certificate's DER, or the DER itself. Any other type names nothing.
		if(strcmp(type, TESSARO_WSSE_SKI) == 0)
			return names->ski_length > 0 && tessaro_wsse_base64_is(node, names->ski, names->ski_length);
		if(strcmp(type, TESSARO_WSSE_THUMBPRINT) == 0)
			return tessaro_hash(TESSARO_HASH_SHA1, der, length, thumbprint) == 20 && tessaro_wsse_base64_is(node, thumbprint, 20);
		return strcmp(type, TESSARO_WSSE_X509V3) == 0 && tessaro_wsse_base64_is(node, der, length);
	}
	node = tessaro_wsse_child(reference, NULL, TESSARO_DS_NS, "X509Data");
	return node != NULL && tessaro_wsse_x509_data_names(node, der, length, names);
}

int tessaro_wsse_trusted_named(const tessaro_wsse_trust_t *trust, xmlDocPtr doc, xmlNodePtr reference, xmlNodePtr x509,
	unsigned char **der, size_t *length)
{
	tessaro_xenc_names_t names;
	int i, named;

	// Trusted certificates are tried by index until tessaro_wsse_trust_certificate fails. A
	// reference, when given, is checked in place of x509.
	for(i = 0; tessaro_wsse_trust_certificate(trust, i, der, length) == 0; i++){
		named = tessaro_xenc_certificate_names(*der, *length, &names) == 0 &&
			(reference != NULL ? tessaro_wsse_reference_names(doc, reference, *der, *length, &names) :
			tessaro_wsse_x509_data_names(x509, *der, *length, &names));
		if(named)
			return 0;
		free(*der);
		*der = NULL;
	}
	return -1;
}

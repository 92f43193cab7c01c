// SPDX-License-Identifier: Apache-2.0
/* tessaro: encrypting a message going out: the Body's content and the
 * header blocks chosen become xenc:EncryptedData under one fresh AES key,
 * and an xenc:EncryptedKey first in the Security header carries that key
 * wrapped for the recipient, naming its certificate and listing the data. */
#include "tessaro_xenc.h"
#include "tessaro_xenc_xml.h"
#include "tessaro_wsse_crypto.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_hash.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

/* what the encrypted parts are built in */
typedef struct tessaro_xenc_build {
	const tessaro_xenc_t *settings;
	xmlDocPtr doc;
	xmlNodePtr security;
	xmlNodePtr reference_list;	/* the EncryptedKey's, a DataReference for each part */
	// The EncryptedKey's Id, set by tessaro_xenc_add_key before any part is built, since each
	// EncryptedData's RetrievalMethod points to "#" followed by it; "EK-" and 16 hex digits take
	// 19 characters plus the NUL.
	char key_id[40];
	// The one data key shared by every part: key_size random bytes, with the whole array wiped
	// when tessaro_xenc_encrypt_doc ends, whatever happened.
	unsigned char key[TESSARO_XENC_MAX_KEY];
	size_t key_size;
	char *why;
	size_t why_size;
} tessaro_xenc_build_t;

/* an Id of the stem and random hex that no element of the document has */
static int tessaro_xenc_new_id(xmlDocPtr doc, const char *stem, char *id, size_t size)
{
	unsigned char bytes[8];
	int count = 0;

	// Draws again until no element carries the Id. The 8 random bytes give 16 hex digits after the
	// stem and a dash, so the stem "ED" makes a 19-character Id that fits the callers' 40-byte
	// buffers. It returns -1 only when no random bytes come.
	do{
		if(tessaro_random(bytes, sizeof(bytes)) != 0)
			return -1;
		snprintf(id, size, "%s-%02x%02x%02x%02x%02x%02x%02x%02x", stem, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5],
			bytes[6], bytes[7]);
	}while(tessaro_wsse_by_id(doc, id, &count) != NULL);
	return 0;
}

/* a new element of the namespace, declared on it under the prefix */
static xmlNodePtr tessaro_xenc_element(xmlDocPtr doc, const char *ns, const char *prefix, const char *name, xmlNsPtr *declared)
{
	xmlNodePtr element = xmlNewDocNode(doc, NULL, (const xmlChar *)name, NULL);
	// The namespace is declared on the element itself, so its prefix stays in scope wherever the
	// element is put later; when that fails the lone element is freed and NULL returned.
	xmlNsPtr own = element != NULL ? xmlNewNs(element, (const xmlChar *)ns, (const xmlChar *)prefix) : NULL;

	if(own == NULL){
		xmlFreeNode(element);
		return NULL;
	}
	xmlSetNs(element, own);
	if(declared != NULL)
		*declared = own;
	return element;
}

/* a child element with an Algorithm */
static xmlNodePtr tessaro_xenc_algorithm(xmlNodePtr parent, xmlNsPtr ns, const char *name, const char *algorithm)
{
	xmlNodePtr node = xmlNewChild(parent, ns, (const xmlChar *)name, NULL);

	// The new node is already a child of parent, so a caller that frees the parent on failure
	// frees it too.
	return node != NULL && xmlSetProp(node, (const xmlChar *)"Algorithm", (const xmlChar *)algorithm) != NULL ? node : NULL;
}

/* a CipherData child holding the bytes as Base64 */
static int tessaro_xenc_cipher_data(xmlNodePtr parent, xmlNsPtr xenc, const unsigned char *bytes, size_t length)
{
	char *text = tessaro_base64_encode(bytes, length);
	// A failed encoding adds nothing; 0 comes back only when both CipherData and its CipherValue
	// were made.
	xmlNodePtr data = text != NULL ? xmlNewChild(parent, xenc, (const xmlChar *)"CipherData", NULL) : NULL;
	int done = data != NULL && xmlNewTextChild(data, xenc, (const xmlChar *)"CipherValue", (const xmlChar *)text) != NULL;

	free(text);
	return done ? 0 : -1;
}

/* the node as text that reads the same wherever it is put: an element in its canonical form with
 * every namespace in scope declared, text escaped; comments and the like are left out */
static int tessaro_xenc_append_node(xmlBufferPtr buffer, xmlNodePtr node)
{
	xmlNsPtr *in_scope;
	xmlChar **prefixes = NULL, *text = NULL;
	int count = 0, length, result = -1;

	// Text and CDATA are written escaped, so CDATA comes back as plain text once parsed.
	if(node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE){
		text = xmlEncodeSpecialChars(node->doc, node->content);
		result = text != NULL ? xmlBufferCat(buffer, text) : -1;
		xmlFree(text);
		return result == 0 ? 0 : -1;
	}
	// Comments, processing instructions and other node types add nothing and still count as
	// success.
	if(node->type != XML_ELEMENT_NODE)
		return 0;
	// Every namespace in scope, with the default one as "#default", is handed to the canonical
	// form as an inclusive prefix. The element therefore declares them all on itself, and a parse
	// in another context binds each prefix the same way. When the list cannot be allocated, the
	// result stays -1.
	in_scope = xmlGetNsList(node->doc, node);
	while(in_scope != NULL && in_scope[count] != NULL)
		count++;
	if((prefixes = (xmlChar **)calloc((size_t)count + 1, sizeof(*prefixes))) != NULL){
		for(int i = 0; i < count; i++)
			prefixes[i] = (xmlChar *)(in_scope[i]->prefix != NULL ? in_scope[i]->prefix : (const xmlChar *)"#default");
		if((length = tessaro_wsse_c14n(node, prefixes, &text)) >= 0)
			result = xmlBufferAdd(buffer, text, length) == 0 ? 0 : -1;
	}
	xmlFree(text);
	free(prefixes);
	xmlFree(in_scope);
	return result;
}

/* the EncryptedData of plain[0..length) (of the type given) under the build's key, listed in
 * its reference list */
static xmlNodePtr tessaro_xenc_encrypted_data(tessaro_xenc_build_t *build, const char *type, const xmlChar *plain, size_t length)
{
	// The settings' data method URI, which tessaro_xenc_encrypt_doc has already checked is not
	// NULL.
	const char *method = tessaro_xenc_data_uri(build->settings->data_method);
	xmlNsPtr xenc, ds;
	xmlNodePtr data = tessaro_xenc_element(build->doc, TESSARO_XENC_NS, "xenc", "EncryptedData", &xenc), info, retrieval, reference;
	unsigned char *sealed = NULL;
	size_t sealed_length = 0;
	char id[40], uri[48];
	int done;

	// Id, Type, method and KeyInfo are added in order. The node is not in the document yet, so
	// freeing it on any failure frees all that was added.
	done = data != NULL && tessaro_xenc_new_id(build->doc, "ED", id, sizeof(id)) == 0 &&
		xmlSetProp(data, (const xmlChar *)"Id", (const xmlChar *)id) != NULL &&
		xmlSetProp(data, (const xmlChar *)"Type", (const xmlChar *)type) != NULL &&
		tessaro_xenc_algorithm(data, xenc, "EncryptionMethod", method) != NULL &&
		(info = tessaro_xenc_element(build->doc, TESSARO_DS_NS, "ds", "KeyInfo", &ds)) != NULL && xmlAddChild(data, info) != NULL;
	/* the key by a RetrievalMethod too, which XML Encryption's own readers follow */
	if(done){
		// "#" and a key Id of at most 39 characters fit the 48-byte uri. The reader in this
		// document follows a RetrievalMethod of this Type to the EncryptedKey, so the part joins
		// that key's group.
		snprintf(uri, sizeof(uri), "#%s", build->key_id);
		done = (retrieval = xmlNewChild(info, ds, (const xmlChar *)"RetrievalMethod", NULL)) != NULL &&
			xmlSetProp(retrieval, (const xmlChar *)"Type", (const xmlChar *)TESSARO_XENC_KEY_TYPE) != NULL &&
			xmlSetProp(retrieval, (const xmlChar *)"URI", (const xmlChar *)uri) != NULL &&
			tessaro_xenc_seal(build->settings->data_method, build->key, plain, length, &sealed, &sealed_length) == 0 &&
			tessaro_xenc_cipher_data(data, xenc, sealed, sealed_length) == 0;
	}
	// The DataReference is added only after the cipher text is in place, so the list never names a
	// part that failed to build. The listing also gives the reader a second way from key to data.
	if(done){
		snprintf(uri, sizeof(uri), "#%s", id);
		done = (reference = xmlNewChild(build->reference_list, build->reference_list->ns, (const xmlChar *)"DataReference", NULL)) != NULL &&
			xmlSetProp(reference, (const xmlChar *)"URI", (const xmlChar *)uri) != NULL;
	}
	free(sealed);
	if(!done){
		xmlFreeNode(data);
		return NULL;
	}
	return data;
}

/* the Body's content (when it has any) put in an EncryptedData of type Content */
static int tessaro_xenc_encrypt_body(tessaro_xenc_build_t *build, xmlNodePtr body)
{
	xmlBufferPtr buffer = xmlBufferCreate();
	xmlNodePtr child, data = NULL;
	int done = buffer != NULL;

	// Each child of the Body, whitespace text included, goes into one buffer. A Body with no
	// children, or only comments, gives an empty buffer; it is then left as it is, and the
	// function returns 0.
	for(child = body->children; done && child != NULL; child = child->next)
		done = tessaro_xenc_append_node(buffer, child) == 0;
	if(done && xmlBufferLength(buffer) > 0){
		data = tessaro_xenc_encrypted_data(build, TESSARO_XENC_CONTENT, xmlBufferContent(buffer), (size_t)xmlBufferLength(buffer));
		if((done = data != NULL) != 0){
			// The children are freed only once the EncryptedData exists, so a failed seal leaves
			// the Body unchanged. Afterwards the Body holds just that one EncryptedData, which is
			// what the reader's require check asks for.
			while((child = body->children) != NULL){
				xmlUnlinkNode(child);
				xmlFreeNode(child);
			}
			xmlAddChild(body, data);
		}
	}
	if(buffer != NULL){
		// The buffer held plaintext, so it is wiped before it is freed. A NULL content is passed
		// as "", which gives the wipe a valid pointer for its zero length.
		tessaro_xenc_wipe(xmlBufferContent(buffer) != NULL ? (void *)xmlBufferContent(buffer) : (void *)"", (size_t)xmlBufferLength(buffer));
		xmlBufferFree(buffer);
	}
	return done ? 0 : tessaro_wsse_fail(-1, build->why, build->why_size, "the Body could not be encrypted");
}

/* the header blocks the settings name, each replaced by an EncryptedData of type Element */
static int tessaro_xenc_encrypt_headers(tessaro_xenc_build_t *build, xmlNodePtr header)
{
	const char *const *name;
	xmlNodePtr block, next, data;
	xmlBufferPtr buffer;
	int done;

	// next is kept first because a matching block is replaced and freed within the same turn; the
	// Security header itself is never encrypted.
	for(block = header != NULL ? header->children : NULL; block != NULL; block = next){
		next = block->next;
		if(block->type != XML_ELEMENT_NODE || block == build->security)
			continue;
		// Stops at the first of the NULL-ended names the block matches; a block that matches none
		// stays in the clear.
		for(name = build->settings->headers; *name != NULL && !tessaro_xenc_named(block, *name); name++)
			;
		if(*name == NULL)
			continue;
		if((buffer = xmlBufferCreate()) == NULL)
			return tessaro_wsse_fail(-1, build->why, build->why_size, "no memory for the header %s", (const char *)block->name);
		data = NULL;
		// The whole block, its tags included, is sealed as type Element. The EncryptedData takes
		// the block's place directly, with no EncryptedHeader around it, so the reader puts the
		// plaintext back where the EncryptedData stands.
		done = tessaro_xenc_append_node(buffer, block) == 0 &&
			(data = tessaro_xenc_encrypted_data(build, TESSARO_XENC_ELEMENT, xmlBufferContent(buffer), (size_t)xmlBufferLength(buffer))) != NULL;
		tessaro_xenc_wipe((void *)xmlBufferContent(buffer), (size_t)xmlBufferLength(buffer));
		xmlBufferFree(buffer);
		if(!done)
			return tessaro_wsse_fail(-1, build->why, build->why_size, "the header %s could not be encrypted", (const char *)block->name);
		xmlReplaceNode(block, data);
		xmlFreeNode(block);
	}
	return 0;
}

/* the BinarySecurityToken holding the certificate, before the node, and its Id into id */
static int tessaro_xenc_add_token(tessaro_xenc_build_t *build, xmlNodePtr before, const unsigned char *der, size_t length, char *id, size_t size)
{
	xmlNsPtr wsu;
	// The token is made only when the Base64 text exists, and the text is freed on every path.
	char *text = tessaro_base64_encode(der, length);
	xmlNodePtr token = text != NULL ? tessaro_xenc_element(build->doc, TESSARO_WSSE_NS, "wsse", "BinarySecurityToken", NULL) : NULL;
	int done;

	// The wsu namespace is declared on the token for its Id: "X509-" and 16 hex digits, 21
	// characters, written into the caller's 40-byte id. The token goes before the given node, here
	// the EncryptedKey, which must already have a parent.
	done = token != NULL && (wsu = xmlNewNs(token, (const xmlChar *)TESSARO_WSU_NS, (const xmlChar *)"wsu")) != NULL &&
		tessaro_xenc_new_id(build->doc, "X509", id, size) == 0 &&
		xmlSetNsProp(token, wsu, (const xmlChar *)"Id", (const xmlChar *)id) != NULL &&
		xmlSetProp(token, (const xmlChar *)"EncodingType", (const xmlChar *)TESSARO_WSSE_BASE64) != NULL &&
		xmlSetProp(token, (const xmlChar *)"ValueType", (const xmlChar *)TESSARO_WSSE_X509V3) != NULL &&
		xmlAddChild(token, xmlNewDocText(build->doc, (const xmlChar *)text)) != NULL && xmlAddPrevSibling(before, token) != NULL;
	free(text);
	if(!done)
		xmlFreeNode(token);
	return done ? 0 : -1;
}

/* a KeyIdentifier of the value type holding bytes as Base64 */
static int tessaro_xenc_key_identifier(xmlNodePtr reference, xmlNsPtr wsse, const char *value_type, const unsigned char *bytes, size_t length)
{
	char *text = tessaro_base64_encode(bytes, length);
	xmlNodePtr identifier = text != NULL ? xmlNewTextChild(reference, wsse, (const xmlChar *)"KeyIdentifier", (const xmlChar *)text) : NULL;
	int done = identifier != NULL && xmlSetProp(identifier, (const xmlChar *)"EncodingType", (const xmlChar *)TESSARO_WSSE_BASE64) != NULL &&
		xmlSetProp(identifier, (const xmlChar *)"ValueType", (const xmlChar *)value_type) != NULL;

	free(text);
	return done ? 0 : -1;
}

/* the SecurityTokenReference naming the recipient's certificate the way the settings ask */
static int tessaro_xenc_key_reference(tessaro_xenc_build_t *build, xmlNodePtr info, xmlNodePtr encrypted_key)
{
	const unsigned char *der;
	size_t length;
	tessaro_xenc_names_t names;
	unsigned char thumbprint[TESSARO_HASH_MAX_SIZE];
	char id[40], uri[48], serial[160];
	xmlNsPtr wsse, ds = info->ns;
	// The reference is made in no namespace and then given wsse, declared on itself; X509Data
	// below reuses the ds namespace that the KeyInfo declares.
	xmlNodePtr reference = xmlNewChild(info, NULL, (const xmlChar *)"SecurityTokenReference", NULL), node, pair;

	tessaro_xenc_recipient_der(build->settings->recipient, &der, &length);
	if(reference == NULL || (wsse = xmlNewNs(reference, (const xmlChar *)TESSARO_WSSE_NS, (const xmlChar *)"wsse")) == NULL)
		return -1;
	xmlSetNs(reference, wsse);
	// The token and thumbprint cases return from within the switch. Every other value, already
	// bounded by tessaro_xenc_encrypt_doc, reads the certificate's names below.
	switch(build->settings->key_reference){
	case TESSARO_XENC_REF_TOKEN:
		if(tessaro_xenc_add_token(build, encrypted_key, der, length, id, sizeof(id)) != 0)
			return -1;
		snprintf(uri, sizeof(uri), "#%s", id);
		return (node = xmlNewChild(reference, wsse, (const xmlChar *)"Reference", NULL)) != NULL &&
			xmlSetProp(node, (const xmlChar *)"URI", (const xmlChar *)uri) != NULL &&
			xmlSetProp(node, (const xmlChar *)"ValueType", (const xmlChar *)TESSARO_WSSE_X509V3) != NULL ? 0 : -1;
	case TESSARO_XENC_REF_THUMBPRINT:
		// A zero from tessaro_hash is taken as failure; the identifier carries 20 bytes, the size
		// of a SHA-1 digest.
		if(tessaro_hash(TESSARO_HASH_SHA1, der, length, thumbprint) == 0)
			return -1;
		return tessaro_xenc_key_identifier(reference, wsse, TESSARO_WSSE_THUMBPRINT, thumbprint, 20);
	}
	if(tessaro_xenc_certificate_names(der, length, &names) != 0)
		return -1;
	if(build->settings->key_reference == TESSARO_XENC_REF_SKI){
		if(names.ski_length == 0)
			return tessaro_wsse_fail(-1, build->why, build->why_size, "the recipient's certificate has no subject key identifier");
		return tessaro_xenc_key_identifier(reference, wsse, TESSARO_WSSE_SKI, names.ski, names.ski_length);
	}
	// Whatever is left names the certificate by issuer name and serial number, in ds:X509Data
	// inside the SecurityTokenReference.
	tessaro_xenc_serial_text(names.serial, names.serial_length, serial, sizeof(serial));
	return (node = xmlNewChild(reference, ds, (const xmlChar *)"X509Data", NULL)) != NULL &&
		(pair = xmlNewChild(node, ds, (const xmlChar *)"X509IssuerSerial", NULL)) != NULL &&
		xmlNewTextChild(pair, ds, (const xmlChar *)"X509IssuerName", (const xmlChar *)names.issuer) != NULL &&
		xmlNewTextChild(pair, ds, (const xmlChar *)"X509SerialNumber", (const xmlChar *)serial) != NULL ? 0 : -1;
}

/* a child element with an Algorithm, of the namespace declared on it under the prefix */
static int tessaro_xenc_foreign_algorithm(xmlNodePtr parent, const char *ns, const char *prefix, const char *name, const char *algorithm)
{
	xmlNodePtr node = tessaro_xenc_algorithm(parent, NULL, name, algorithm);
	xmlNsPtr own = node != NULL ? xmlNewNs(node, (const xmlChar *)ns, (const xmlChar *)prefix) : NULL;

	if(own == NULL)
		return -1;
	xmlSetNs(node, own);
	return 0;
}

/* the EncryptionMethod of the key transport, with OAEP's digests named */
static int tessaro_xenc_transport_method(xmlNodePtr encrypted_key, xmlNsPtr xenc, int transport)
{
	// RSA 1.5 takes no children. OAEP names SHA-1 as DigestMethod and no MGF. The SHA-256 form
	// names SHA-256 and MGF1 with SHA-256, the pairs that the reader in this document maps back to
	// each transport.
	xmlNodePtr method = tessaro_xenc_algorithm(encrypted_key, xenc, "EncryptionMethod", tessaro_xenc_transport_uri(transport));

	if(method == NULL)
		return -1;
	if(transport == TESSARO_XENC_RSA_1_5)
		return 0;
	if(tessaro_xenc_foreign_algorithm(method, TESSARO_DS_NS, "ds", "DigestMethod", transport == TESSARO_XENC_RSA_OAEP ? TESSARO_DS_SHA1 : TESSARO_DS_SHA256) != 0)
		return -1;
	return transport == TESSARO_XENC_RSA_OAEP ? 0 : tessaro_xenc_foreign_algorithm(method, TESSARO_XENC11_NS, "xenc11", "MGF", TESSARO_XENC_MGF1_SHA256);
}

/* the EncryptedKey, first in the Security header: method, the recipient's certificate, the key
 * wrapped for it, and an empty reference list the parts fill */
static int tessaro_xenc_add_key(tessaro_xenc_build_t *build)
{
	const tessaro_xenc_t *settings = build->settings;
	xmlNsPtr xenc;
	xmlNodePtr encrypted_key = tessaro_xenc_element(build->doc, TESSARO_XENC_NS, "xenc", "EncryptedKey", &xenc), info;
	unsigned char *wrapped = NULL;
	size_t wrapped_length = 0;
	int done;

	// The EncryptedKey goes first in the Security header before it is filled, because a token
	// reference puts the BinarySecurityToken before it by sibling insertion, and that needs a
	// parent.
	done = encrypted_key != NULL &&
		(build->security->children != NULL ? xmlAddPrevSibling(build->security->children, encrypted_key) : xmlAddChild(build->security, encrypted_key)) != NULL;
	if(!done){
		xmlFreeNode(encrypted_key);
		return tessaro_wsse_fail(-1, build->why, build->why_size, "no memory for the EncryptedKey");
	}
	// key_id is set here, before any EncryptedData refers to it. The ReferenceList is made last
	// and empty, for tessaro_xenc_encrypted_data to fill. A reader walking the Security header
	// meets this key first and decrypts its group.
	done = tessaro_xenc_new_id(build->doc, "EK", build->key_id, sizeof(build->key_id)) == 0 &&
		xmlSetProp(encrypted_key, (const xmlChar *)"Id", (const xmlChar *)build->key_id) != NULL &&
		tessaro_xenc_transport_method(encrypted_key, xenc, settings->key_transport) == 0 &&
		(info = tessaro_xenc_element(build->doc, TESSARO_DS_NS, "ds", "KeyInfo", NULL)) != NULL && xmlAddChild(encrypted_key, info) != NULL &&
		tessaro_xenc_key_reference(build, info, encrypted_key) == 0 &&
		tessaro_xenc_wrap_key(settings->recipient, settings->key_transport, build->key, build->key_size, &wrapped, &wrapped_length) == 0 &&
		tessaro_xenc_cipher_data(encrypted_key, xenc, wrapped, wrapped_length) == 0 &&
		(build->reference_list = xmlNewChild(encrypted_key, xenc, (const xmlChar *)"ReferenceList", NULL)) != NULL;
	free(wrapped);
	return done ? 0 : tessaro_wsse_fail(-1, build->why, build->why_size, "the key could not be wrapped for the recipient");
}

/* the envelope's Header (made, first, when it has none) and its Security header (made, first in it,
 * when it has none) */
static int tessaro_xenc_security(tessaro_xenc_build_t *build, xmlNodePtr envelope, xmlNodePtr body, xmlNodePtr *header)
{
	// The envelope's namespace is known to exist, since tessaro_xenc_encrypt_doc checked it.
	const char *env = (const char *)envelope->ns->href;
	xmlNodePtr security;

	// A missing Header is made in the envelope's namespace and put before the Body.
	if((*header = tessaro_wsse_child(envelope, NULL, env, "Header")) == NULL){
		if((*header = xmlNewDocNode(build->doc, envelope->ns, (const xmlChar *)"Header", NULL)) == NULL)
			return -1;
		xmlAddPrevSibling(body, *header);
	}
	// An existing Security header is used as found: the first one in the Header, whatever its
	// actor or role. A new one gets mustUnderstand "1" in the envelope's namespace and goes first
	// in the Header.
	if((build->security = tessaro_wsse_child(*header, NULL, TESSARO_WSSE_NS, "Security")) != NULL)
		return 0;
	if((security = tessaro_xenc_element(build->doc, TESSARO_WSSE_NS, "wsse", "Security", NULL)) == NULL ||
			xmlSetNsProp(security, envelope->ns, (const xmlChar *)"mustUnderstand", (const xmlChar *)"1") == NULL ||
			((*header)->children != NULL ? xmlAddPrevSibling((*header)->children, security) : xmlAddChild(*header, security)) == NULL){
		xmlFreeNode(security);
		return -1;
	}
	build->security = security;
	return 0;
}

int tessaro_xenc_encrypt_doc(const tessaro_xenc_t *settings, xmlDocPtr doc, char *why, size_t why_size)
{
	static const char *const no_headers[] = {NULL};
	// A copy of the settings, so that a NULL header list can become the empty one without changing
	// the caller's settings.
	tessaro_xenc_t own = *settings;
	tessaro_xenc_build_t build;
	xmlNodePtr envelope = xmlDocGetRootElement(doc), body = NULL, header = NULL;
	int result = -1;

	tessaro_wsse_fail_clear(why, why_size);
	if(own.headers == NULL)
		own.headers = no_headers;
	// The key reference must lie between the token and thumbprint values, which bounds the switch
	// in tessaro_xenc_key_reference.
	if(tessaro_xenc_data_uri(own.data_method) == NULL || tessaro_xenc_transport_uri(own.key_transport) == NULL ||
			own.key_reference < TESSARO_XENC_REF_TOKEN || own.key_reference > TESSARO_XENC_REF_THUMBPRINT || own.recipient == NULL)
		return tessaro_wsse_fail(-1, why, why_size, "the encryption settings name no method, key transport, key reference or recipient");
	if(envelope != NULL && envelope->ns != NULL && xmlStrEqual(envelope->name, (const xmlChar *)"Envelope"))
		body = tessaro_wsse_child(envelope, NULL, (const char *)envelope->ns->href, "Body");
	if(body == NULL)
		return tessaro_wsse_fail(-1, why, why_size, "the message to encrypt is no SOAP envelope with a Body");
	memset(&build, 0, sizeof(build));
	build.settings = &own;
	build.doc = doc;
	build.why = why;
	build.why_size = why_size;
	build.key_size = tessaro_xenc_key_size(own.data_method);
	// The steps run in order: key, Security header, EncryptedKey (whose Id and ReferenceList the
	// parts need), header blocks, then the Body. The first failure stops the rest, and -1 comes
	// back with its message.
	if(tessaro_random(build.key, build.key_size) != 0)
		tessaro_wsse_fail(-1, why, why_size, "the platform gave no random bytes for the key");
	else if(tessaro_xenc_security(&build, envelope, body, &header) != 0)
		tessaro_wsse_fail(-1, why, why_size, "no memory for the Security header");
	else if(tessaro_xenc_add_key(&build) == 0 && tessaro_xenc_encrypt_headers(&build, header) == 0 &&
			tessaro_xenc_encrypt_body(&build, body) == 0)
		result = 0;
	// The key is wiped on every path, success included.
	tessaro_xenc_wipe(build.key, sizeof(build.key));
	return result;
}

int tessaro_xenc_encrypt(const tessaro_xenc_t *settings, const char *xml, size_t length, char **out, size_t *out_length,
	char *why, size_t why_size)
{
	// Runs like tessaro_xenc_decrypt with the encrypting step in its place, giving -1 where that
	// function passes TESSARO_WSSE_INVALID.
	return tessaro_xenc_on_text(tessaro_xenc_encrypt_doc, -1, settings, xml, length, out, out_length, why, why_size);
}

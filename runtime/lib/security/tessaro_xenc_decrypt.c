// SPDX-License-Identifier: Apache-2.0
/* tessaro: decrypting a message read. Each xenc:EncryptedData is matched
 * with its xenc:EncryptedKey (listing it, held in its KeyInfo, or named by
 * a RetrievalMethod or SecurityTokenReference); what the message says in
 * the open is checked first, then every part takes the same steps whatever
 * fails (the key reference to the own certificate, the RSA unwrap, the
 * Base64, the size, the AES tag or padding, the XML within): a key that
 * cannot be unwrapped is replaced by a random one and the part decrypted
 * and read all the same, and only then is the one answer given. */
#include "tessaro_xenc.h"
#include "tessaro_xenc_xml.h"
#include "tessaro_wsse_crypto.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_hash.h"

#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

/* more parts than a message is allowed is taken for an attack on the work done */
#define TESSARO_XENC_MAX_PARTS	64
#define TESSARO_XENC_REFUSED	"the message cannot be decrypted"

/* one EncryptedData and what decrypts it */
typedef struct tessaro_xenc_part {
	xmlNodePtr data;
	xmlNodePtr place;	/* what the plaintext replaces: the EncryptedData, or the EncryptedHeader holding it */
	xmlNodePtr key;		/* its EncryptedKey */
	int method;		/* TESSARO_XENC_AES... */
	int transport;		/* TESSARO_XENC_RSA_... */
	xmlNodePtr plain;	/* the nodes it decrypts to, once read */
} tessaro_xenc_part_t;

typedef struct tessaro_xenc_read {
	const tessaro_xenc_t *settings;
	xmlDocPtr doc;
	xmlNodePtr security;
	tessaro_xenc_part_t parts[TESSARO_XENC_MAX_PARTS];
	int count;
	int total;		/* parts taken by the groups before, against the same bound */
	int blocks;		/* the header's encryption blocks taken */
	xmlNodePtr block;	/* the header block whose group is collected; NULL: every part left */
	tessaro_xenc_work_t *work;
	char *why;
	size_t why_size;
} tessaro_xenc_read_t;

/* the text of the element's CipherData/CipherValue, or NULL */
static xmlChar *tessaro_xenc_cipher_value(xmlNodePtr element)
{
	xmlNodePtr data = tessaro_wsse_child(element, NULL, TESSARO_XENC_NS, "CipherData");
	xmlNodePtr value = data != NULL ? tessaro_wsse_child(data, NULL, TESSARO_XENC_NS, "CipherValue") : NULL;

	return value != NULL ? xmlNodeGetContent(value) : NULL;
}

/* the EncryptedKey of the document a "#id" reference names, or NULL */
static xmlNodePtr tessaro_xenc_key_by_uri(xmlDocPtr doc, const char *uri)
{
	int count = 0;
	xmlNodePtr found = uri[0] == '#' ? tessaro_wsse_by_id(doc, uri + 1, &count) : NULL;

	if(found == NULL || count != 1 || found->ns == NULL || !xmlStrEqual(found->ns->href, (const xmlChar *)TESSARO_XENC_NS) ||
			!xmlStrEqual(found->name, (const xmlChar *)"EncryptedKey"))
		return NULL;
	return found;
}

/* whether the ReferenceList lists the EncryptedData */
static int tessaro_xenc_listed_by(xmlNodePtr list, xmlNodePtr data)
{
	xmlChar *id = tessaro_wsse_id_of(data);
	xmlNodePtr reference = NULL;
	const char *uri;
	int listed = 0;

	while(id != NULL && !listed && (reference = tessaro_wsse_child(list, reference, TESSARO_XENC_NS, "DataReference")) != NULL){
		uri = tessaro_wsse_attribute(reference, "URI");
		listed = uri[0] == '#' && xmlStrEqual((const xmlChar *)uri + 1, id);
	}
	xmlFree(id);
	return listed;
}

/* the EncryptedKey of the Security header whose ReferenceList lists the EncryptedData, or NULL */
static xmlNodePtr tessaro_xenc_key_listing(tessaro_xenc_read_t *read, xmlNodePtr data)
{
	xmlNodePtr key = NULL, list;

	while(read->security != NULL && (key = tessaro_wsse_child(read->security, key, TESSARO_XENC_NS, "EncryptedKey")) != NULL)
		if((list = tessaro_wsse_child(key, NULL, TESSARO_XENC_NS, "ReferenceList")) != NULL && tessaro_xenc_listed_by(list, data))
			return key;
	return NULL;
}

/* the EncryptedKey of the EncryptedData: in its KeyInfo, named there, or listing it */
static xmlNodePtr tessaro_xenc_key_of(tessaro_xenc_read_t *read, xmlNodePtr data)
{
	xmlNodePtr info = tessaro_wsse_child(data, NULL, TESSARO_DS_NS, "KeyInfo"), found = NULL, node, reference;

	if(info != NULL && (found = tessaro_wsse_child(info, NULL, TESSARO_XENC_NS, "EncryptedKey")) != NULL)
		return found;
	for(node = NULL; info != NULL && found == NULL && (node = tessaro_wsse_child(info, node, TESSARO_DS_NS, "RetrievalMethod")) != NULL; )
		if(strcmp(tessaro_wsse_attribute(node, "Type"), TESSARO_XENC_KEY_TYPE) == 0)
			found = tessaro_xenc_key_by_uri(read->doc, tessaro_wsse_attribute(node, "URI"));
	node = info != NULL ? tessaro_wsse_child(info, NULL, TESSARO_WSSE_NS, "SecurityTokenReference") : NULL;
	if(found == NULL && node != NULL && (reference = tessaro_wsse_child(node, NULL, TESSARO_WSSE_NS, "Reference")) != NULL)
		found = tessaro_xenc_key_by_uri(read->doc, tessaro_wsse_attribute(reference, "URI"));
	return found != NULL ? found : tessaro_xenc_key_listing(read, data);
}

/* the Algorithm of the element's child of the namespace and name, "" for none */
static const char *tessaro_xenc_child_algorithm(xmlNodePtr element, const char *ns, const char *name)
{
	return tessaro_wsse_attribute(tessaro_wsse_child(element, NULL, ns, name), "Algorithm");
}

/* the key transport (TESSARO_XENC_RSA_) the EncryptedKey's method names, -1 for one not taken */
static int tessaro_xenc_transport_of(tessaro_xenc_read_t *read, xmlNodePtr key)
{
	xmlNodePtr method = tessaro_wsse_child(key, NULL, TESSARO_XENC_NS, "EncryptionMethod");
	const char *uri = tessaro_wsse_attribute(method, "Algorithm");
	const char *digest = method != NULL ? tessaro_xenc_child_algorithm(method, TESSARO_DS_NS, "DigestMethod") : "";
	const char *mgf = method != NULL ? tessaro_xenc_child_algorithm(method, TESSARO_XENC11_NS, "MGF") : "";
	int sha1 = digest[0] == '\0' || strcmp(digest, TESSARO_DS_SHA1) == 0;

	if(strcmp(uri, tessaro_xenc_transport_uri(TESSARO_XENC_RSA_OAEP)) == 0 && sha1)
		return TESSARO_XENC_RSA_OAEP;
	/* the platforms take OAEP with one digest for both uses */
	if(strcmp(uri, tessaro_xenc_transport_uri(TESSARO_XENC_RSA_OAEP_SHA256)) == 0){
		if(sha1 && (mgf[0] == '\0' || strcmp(mgf, TESSARO_XENC11_NS "mgf1sha1") == 0))
			return TESSARO_XENC_RSA_OAEP;
		if(strcmp(digest, TESSARO_DS_SHA256) == 0 && strcmp(mgf, TESSARO_XENC_MGF1_SHA256) == 0)
			return TESSARO_XENC_RSA_OAEP_SHA256;
	}
	if(strcmp(uri, tessaro_xenc_transport_uri(TESSARO_XENC_RSA_1_5)) == 0){
		if(read->settings->accept_rsa_1_5)
			return TESSARO_XENC_RSA_1_5;
		tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the key transport rsa-1_5 is not accepted");
		return -1;
	}
	tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the key transport %s is not supported", uri[0] != '\0' ? uri : "(none)");
	return -1;
}

/* the part of the EncryptedData: its method, type and key, as far as the message says them in the open */
static int tessaro_xenc_add_part(tessaro_xenc_read_t *read, xmlNodePtr data)
{
	tessaro_xenc_part_t *part = &read->parts[read->count];
	const char *uri = tessaro_xenc_child_algorithm(data, TESSARO_XENC_NS, "EncryptionMethod");
	const char *type = tessaro_wsse_attribute(data, "Type");

	if(read->count + read->total >= TESSARO_XENC_MAX_PARTS)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the message holds more than %d encrypted parts", TESSARO_XENC_MAX_PARTS);
	memset(part, 0, sizeof(*part));
	part->data = data;
	if((part->method = tessaro_xenc_data_method(uri)) < 0)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the data encryption %s is not supported", uri[0] != '\0' ? uri : "(none)");
	if(strcmp(type, TESSARO_XENC_CONTENT) != 0 && strcmp(type, TESSARO_XENC_ELEMENT) != 0)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "an EncryptedData of the type \"%s\" is not taken", type);
	/* a header block encrypted as WS-Security 1.1 writes it comes back in the place of its EncryptedHeader */
	part->place = data->parent != NULL && data->parent->ns != NULL && xmlStrEqual(data->parent->ns->href, (const xmlChar *)TESSARO_WSSE11_NS) &&
		xmlStrEqual(data->parent->name, (const xmlChar *)"EncryptedHeader") ? data->parent : data;
	if(part->place->parent == NULL || part->place->parent->type != XML_ELEMENT_NODE)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "an EncryptedData is the document");
	if((part->key = tessaro_xenc_key_of(read, data)) == NULL)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "an EncryptedData has no EncryptedKey");
	if((part->transport = tessaro_xenc_transport_of(read, part->key)) < 0)
		return TESSARO_WSSE_INVALID;
	if(tessaro_wsse_child(data, NULL, TESSARO_XENC_NS, "CipherData") == NULL || tessaro_wsse_child(part->key, NULL, TESSARO_XENC_NS, "CipherData") == NULL)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "an EncryptedData or EncryptedKey holds no CipherData");
	read->count++;
	return 0;
}

/* whether the EncryptedData belongs to the group collected: the one its EncryptedKey is, or the one
 * its ReferenceList lists it in (no block: each one) */
static int tessaro_xenc_in_group(tessaro_xenc_read_t *read, xmlNodePtr data)
{
	if(read->block == NULL)
		return 1;
	if(xmlStrEqual(read->block->name, (const xmlChar *)"ReferenceList"))
		return tessaro_xenc_listed_by(read->block, data);
	return tessaro_xenc_key_of(read, data) == read->block;
}

/* every EncryptedData of the subtree in the group made a part (none looked for inside one) */
static int tessaro_xenc_collect(tessaro_xenc_read_t *read, xmlNodePtr node)
{
	int result = 0;

	for(; node != NULL && result == 0; node = node->next){
		if(node->type != XML_ELEMENT_NODE)
			continue;
		if(node->ns != NULL && xmlStrEqual(node->ns->href, (const xmlChar *)TESSARO_XENC_NS) && xmlStrEqual(node->name, (const xmlChar *)"EncryptedData")){
			if(tessaro_xenc_in_group(read, node))
				result = tessaro_xenc_add_part(read, node);
		}else
			result = tessaro_xenc_collect(read, node->children);
	}
	return result;
}

/* whether the EncryptedKey's KeyInfo names the own certificate (none naming any: the one key there is) */
static int tessaro_xenc_key_mine(tessaro_xenc_read_t *read, xmlNodePtr key)
{
	xmlNodePtr info = tessaro_wsse_child(key, NULL, TESSARO_DS_NS, "KeyInfo"), node;
	const unsigned char *der = NULL;
	size_t length = 0;
	tessaro_xenc_names_t names;

	if(info == NULL)
		return 1;
	if(tessaro_wsse_key_certificate(read->settings->key, &der, &length) != 0 || tessaro_xenc_certificate_names(der, length, &names) != 0)
		return 0;
	if((node = tessaro_wsse_child(info, NULL, TESSARO_WSSE_NS, "SecurityTokenReference")) != NULL)
		return tessaro_wsse_reference_names(read->doc, node, der, length, &names);
	if((node = tessaro_wsse_child(info, NULL, TESSARO_DS_NS, "X509Data")) != NULL)
		return tessaro_wsse_x509_data_names(node, der, length, &names);
	return 0;
}

/* the bytes of the element's CipherValue, or (good cleared) stand-in bytes of zeros, least bytes at least */
static unsigned char *tessaro_xenc_decode(xmlNodePtr element, size_t least, size_t *length, int *good)
{
	xmlChar *text = tessaro_xenc_cipher_value(element);
	unsigned char *bytes = text != NULL ? tessaro_base64_decode((const char *)text, length) : NULL;

	xmlFree(text);
	if(bytes == NULL){
		*good = 0;
		*length = least;
		bytes = (unsigned char *)calloc(1, least);
	}
	return bytes;
}

/* the part's key into key: unwrapped when the reference is to the own certificate and the
 * unwrap gives a key of the size, else the random stand-in, chosen without a branch */
static void tessaro_xenc_part_key(tessaro_xenc_read_t *read, tessaro_xenc_part_t *part, unsigned char *key, size_t size, int *good)
{
	unsigned char unwrapped[TESSARO_XENC_MAX_KEY], stand_in[TESSARO_XENC_MAX_KEY];
	size_t wrapped_length = 0, i;
	int mine = tessaro_xenc_key_mine(read, part->key), decoded = 1, unwrapped_well;
	unsigned char *wrapped = tessaro_xenc_decode(part->key, 1, &wrapped_length, &decoded);
	unsigned char keep;

	memset(unwrapped, 0, sizeof(unwrapped));
	read->work->random_keys++;
	if(tessaro_random(stand_in, size) != 0){
		memset(stand_in, 0, size);
		*good = 0;
	}
	read->work->key_unwraps++;
	unwrapped_well = wrapped != NULL && tessaro_xenc_unwrap_key(read->settings->key, part->transport, wrapped, wrapped_length, unwrapped, size) == 0;
	keep = (unsigned char)-(unsigned char)(mine & decoded & unwrapped_well);
	for(i = 0; i < size; i++)
		key[i] = (unsigned char)((unwrapped[i] & keep) | (stand_in[i] & (unsigned char)~keep));
	*good &= mine & decoded & unwrapped_well;
	tessaro_xenc_wipe(unwrapped, sizeof(unwrapped));
	tessaro_xenc_wipe(stand_in, sizeof(stand_in));
	free(wrapped);
}

/* whether the bytes hold a NUL, looked at to the last whatever they hold: libxml2 takes a NUL for the
 * end of its input, so that noise starting with one would read as empty content, well-formed */
static int tessaro_xenc_holds_nul(const unsigned char *bytes, size_t length)
{
	unsigned char all = 0xff;

	for(size_t i = 0; i < length; i++)
		all &= (unsigned char)-(unsigned char)(bytes[i] != 0);
	return all == 0;
}

/* the part decrypted and read as XML in the place of its EncryptedData, the same steps whatever fails; 1 when all went well */
static int tessaro_xenc_decrypt_part(tessaro_xenc_read_t *read, tessaro_xenc_part_t *part)
{
	unsigned char key[TESSARO_XENC_MAX_KEY];
	size_t size = tessaro_xenc_key_size(part->method), least = tessaro_xenc_least_sealed(part->method), length = 0;
	int good = 1, fits;
	unsigned char *sealed, *plain;
	long plain_length;

	tessaro_xenc_part_key(read, part, key, size, &good);
	read->work->data_decodes++;
	sealed = tessaro_xenc_decode(part->data, least, &length, &good);
	/* data of a size the method cannot write is decrypted as the least it can, and refused */
	fits = sealed != NULL && tessaro_xenc_sealed_size_fits(part->method, length);
	good &= fits;
	if(!fits){
		free(sealed);
		length = least;
		sealed = (unsigned char *)calloc(1, least);
	}
	plain = (unsigned char *)malloc(length + 1);
	if(sealed == NULL || plain == NULL){
		free(sealed);
		free(plain);
		tessaro_xenc_wipe(key, sizeof(key));
		return 0;
	}
	read->work->data_decrypts++;
	plain_length = tessaro_xenc_open(part->method, key, sealed, length, plain);
	good &= plain_length >= 0;
	good &= !tessaro_xenc_holds_nul(plain, plain_length >= 0 ? (size_t)plain_length : 0);
	read->work->plaintext_parses++;
	if(xmlParseInNodeContext(part->place->parent, (const char *)plain, plain_length >= 0 ? (int)plain_length : 0,
			XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &part->plain) != XML_ERR_OK)
		good = 0;
	tessaro_xenc_wipe(plain, length);
	tessaro_xenc_wipe(key, sizeof(key));
	free(plain);
	free(sealed);
	return good;
}

/* each part's EncryptedData replaced by what it decrypted to */
static void tessaro_xenc_put_in_place(tessaro_xenc_read_t *read)
{
	for(int i = 0; i < read->count; i++){
		tessaro_xenc_part_t *part = &read->parts[i];
		xmlNodePtr node, next;

		for(node = part->plain; node != NULL; node = next){
			next = node->next;
			xmlUnlinkNode(node);
			xmlAddPrevSibling(part->place, node);
		}
		part->plain = NULL;
		xmlUnlinkNode(part->place);
		xmlFreeNode(part->place);
	}
}

/* the envelope's child of the name (Header, Body) in its namespace, or NULL */
static xmlNodePtr tessaro_xenc_envelope_part(xmlDocPtr doc, const char *name)
{
	xmlNodePtr envelope = xmlDocGetRootElement(doc);

	return envelope != NULL && envelope->ns != NULL ? tessaro_wsse_child(envelope, NULL, (const char *)envelope->ns->href, name) : NULL;
}

/* the Security header of the envelope for the ultimate receiver (no actor or role), or NULL */
static xmlNodePtr tessaro_xenc_security_of(xmlDocPtr doc)
{
	xmlNodePtr header = tessaro_xenc_envelope_part(doc, "Header"), security = NULL;

	while(header != NULL && (security = tessaro_wsse_child(header, security, TESSARO_WSSE_NS, "Security")) != NULL)
		if(xmlHasProp(security, (const xmlChar *)"actor") == NULL && xmlHasProp(security, (const xmlChar *)"role") == NULL)
			return security;
	return NULL;
}

/* whether the block of a Security header is of the namespace and name */
static int tessaro_xenc_block_is(xmlNodePtr block, const char *ns, const char *name)
{
	return block->type == XML_ELEMENT_NODE && block->ns != NULL && xmlStrEqual(block->ns->href, (const xmlChar *)ns) &&
		xmlStrEqual(block->name, (const xmlChar *)name);
}

/* whether the Body of the envelope holds EncryptedData alone (one at least), or (fault_too) a Fault alone */
static int tessaro_xenc_body_sealed(xmlDocPtr doc, int fault_too)
{
	xmlNodePtr body = tessaro_xenc_envelope_part(doc, "Body"), child;
	int sealed = 0, fault = 0, other = 0;

	for(child = body != NULL ? body->children : NULL; child != NULL; child = child->next){
		if(child->type != XML_ELEMENT_NODE)
			continue;
		if(tessaro_xenc_block_is(child, TESSARO_XENC_NS, "EncryptedData"))
			sealed++;
		else if(tessaro_xenc_block_is(child, (const char *)body->ns->href, "Fault"))
			fault++;
		else
			other++;
	}
	return other == 0 && ((sealed > 0 && fault == 0) || (fault_too && sealed == 0 && fault == 1));
}

/* for each of the NULL-ended names, whether no header block of the envelope it names came in the clear:
 * an EncryptedData, or a WS-Security 1.1 EncryptedHeader, holds it unseen */
static void tessaro_xenc_headers_sealed(xmlDocPtr doc, const char *const *names, unsigned char *sealed)
{
	xmlNodePtr header = tessaro_xenc_envelope_part(doc, "Header"), block;

	for(int i = 0; names != NULL && names[i] != NULL; i++){
		sealed[i] = 1;
		for(block = header != NULL ? header->children : NULL; block != NULL; block = block->next)
			if(block->type == XML_ELEMENT_NODE && !tessaro_xenc_block_is(block, TESSARO_XENC_NS, "EncryptedData") &&
					!tessaro_xenc_block_is(block, TESSARO_WSSE11_NS, "EncryptedHeader") && tessaro_xenc_named(block, names[i]))
				sealed[i] = 0;
	}
}

/* the parts of the group of the block (NULL: every one left) decrypted, each taking the same steps,
 * and put in place only when all of them decrypt: 0, or the one refusal */
static int tessaro_xenc_decrypt_group(tessaro_xenc_read_t *read, xmlNodePtr block)
{
	int result, good = 1;

	/* each block walks the message: as many as parts are allowed */
	if(block != NULL && ++read->blocks > TESSARO_XENC_MAX_PARTS)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the message holds more than %d encryption blocks", TESSARO_XENC_MAX_PARTS);
	read->block = block;
	read->count = 0;
	result = tessaro_xenc_collect(read, xmlDocGetRootElement(read->doc));
	for(int i = 0; result == 0 && i < read->count; i++)
		good &= tessaro_xenc_decrypt_part(read, &read->parts[i]);
	if(result == 0 && good)
		tessaro_xenc_put_in_place(read);
	else if(result == 0)
		result = tessaro_wsse_fail(TESSARO_WSSE_FAILED_CHECK, read->why, read->why_size, TESSARO_XENC_REFUSED);
	for(int i = 0; i < read->count; i++){
		xmlFreeNodeList(read->parts[i].plain);
		read->parts[i].plain = NULL;
	}
	read->total += read->count;
	return result;
}

/* how many Signatures the Security header holds */
static int tessaro_xenc_signatures(tessaro_xenc_read_t *read)
{
	xmlNodePtr signature = NULL;
	int count = 0;

	while(read->security != NULL && (signature = tessaro_wsse_child(read->security, signature, TESSARO_DS_NS, "Signature")) != NULL)
		count++;
	return count;
}

/* the Security header's blocks taken in the order listed: an EncryptedKey or ReferenceList decrypts
 * its group, the first Signature is checked as the message stands then; the parts no block names last */
static int tessaro_xenc_walk(tessaro_xenc_read_t *read, tessaro_xenc_steps_t *steps)
{
	xmlNodePtr block = read->security != NULL ? read->security->children : NULL;
	int result = 0;

	for(; result == 0 && block != NULL; block = block->next){
		if(tessaro_xenc_block_is(block, TESSARO_XENC_NS, "EncryptedKey") || tessaro_xenc_block_is(block, TESSARO_XENC_NS, "ReferenceList"))
			result = tessaro_xenc_decrypt_group(read, block);
		else if(tessaro_xenc_block_is(block, TESSARO_DS_NS, "Signature") && steps != NULL && steps->check != NULL && !steps->checked &&
				(result = steps->check(steps->context, read->doc, read->why, read->why_size)) == 0)
			steps->checked = 1;
	}
	if(result == 0)
		result = tessaro_xenc_decrypt_group(read, NULL);
	/* a second signature, decrypted where the walk had passed or after the one checked, was seen by no check */
	if(result == 0 && steps != NULL && steps->checked && tessaro_xenc_signatures(read) > 1){
		steps->checked = 0;
		result = tessaro_wsse_fail(TESSARO_WSSE_INVALID, read->why, read->why_size, "the Security header holds more than one Signature");
	}
	return result;
}

int tessaro_xenc_open_doc(const tessaro_xenc_t *settings, xmlDocPtr doc, tessaro_xenc_steps_t *steps, tessaro_xenc_work_t *work,
	char *why, size_t why_size)
{
	tessaro_xenc_work_t uncounted;
	tessaro_xenc_read_t *read = (tessaro_xenc_read_t *)calloc(1, sizeof(*read));
	int result;

	memset(&uncounted, 0, sizeof(uncounted));
	tessaro_wsse_fail_clear(why, why_size);
	if(steps != NULL){
		steps->checked = 0;
		steps->sealed = tessaro_xenc_body_sealed(doc, 0);
		tessaro_xenc_headers_sealed(doc, steps->headers, steps->headers_sealed);
	}
	if(read == NULL)
		return tessaro_wsse_fail(TESSARO_WSSE_INVALID, why, why_size, "no memory");
	read->settings = settings;
	read->doc = doc;
	read->work = work != NULL ? work : &uncounted;
	read->why = why;
	read->why_size = why_size;
	read->security = tessaro_xenc_security_of(doc);
	/* what the message says in the open is checked whole before anything is decrypted */
	result = tessaro_xenc_collect(read, xmlDocGetRootElement(doc));
	if(result == 0 && settings->require && !tessaro_xenc_body_sealed(doc, 1))
		result = tessaro_wsse_fail(TESSARO_WSSE_INVALID, why, why_size, "the Body must come encrypted");
	if(result == 0 && read->count > 0 && settings->key == NULL)
		result = tessaro_wsse_fail(TESSARO_WSSE_INVALID, why, why_size, "the message is encrypted and no key to decrypt it is set");
	if(result == 0)
		result = tessaro_xenc_walk(read, steps);
	free(read);
	return result;
}

int tessaro_xenc_decrypt_doc(const tessaro_xenc_t *settings, xmlDocPtr doc, tessaro_xenc_work_t *work, char *why, size_t why_size)
{
	return tessaro_xenc_open_doc(settings, doc, NULL, work, why, why_size);
}

static int tessaro_xenc_decrypt_step(const tessaro_xenc_t *settings, xmlDocPtr doc, char *why, size_t why_size)
{
	return tessaro_xenc_decrypt_doc(settings, doc, NULL, why, why_size);
}

int tessaro_xenc_decrypt(const tessaro_xenc_t *settings, const char *xml, size_t length, char **out, size_t *out_length,
	char *why, size_t why_size)
{
	return tessaro_xenc_on_text(tessaro_xenc_decrypt_step, TESSARO_WSSE_INVALID, settings, xml, length, out, out_length, why, why_size);
}

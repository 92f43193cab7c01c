// SPDX-License-Identifier: Apache-2.0
/* tessaro: what the reading of any SOAP envelope needs (see tessaro_envelope.h). */
#include "tessaro_envelope.h"

#include <stdio.h>
#include <string.h>

#include "tessaro_decode.h"
#include "tessaro_tree_values.h"

// The SOAP 1.1 and 1.2 envelope namespaces; which one the mustUnderstand, actor or role attributes
// and fault codes are matched against depends on whether the root element's version reads as 12.
#define TESSARO_SOAP11_NS	"http://schemas.xmlsoap.org/soap/envelope/"
#define TESSARO_SOAP12_NS	"http://www.w3.org/2003/05/soap-envelope"

//whether the actor (SOAP 1.1) or role (SOAP 1.2) of an entry addresses this node
static int tessaro_envelope_addressed(const xmlChar *actor, int soap12)
{
	// An entry with no actor or role attribute is addressed to this node.
	if(actor == NULL)
		return 1;
	// SOAP 1.1 accepts only the "next" actor; any other URI leaves the entry to some other node.
	if(!soap12)
		return !xmlStrcmp(actor, (const xmlChar *)"http://schemas.xmlsoap.org/soap/actor/next");
	// SOAP 1.2 accepts the next and ultimateReceiver roles; any other role, none included, is not
	// addressed here.
	return !xmlStrcmp(actor, (const xmlChar *)TESSARO_SOAP12_NS "/role/next") ||
		!xmlStrcmp(actor, (const xmlChar *)TESSARO_SOAP12_NS "/role/ultimateReceiver");
}

int tessaro_envelope_must_understand(xmlDocPtr doc, xmlNodePtr cur, char *named, size_t size, size_t error_size)
{
	int	soap12 = tessaro_decode_version(xmlDocGetRootElement(doc)) == 12;
	const xmlChar	*env = (const xmlChar *)(soap12 ? TESSARO_SOAP12_NS : TESSARO_SOAP11_NS);
	xmlChar	*must = xmlGetNsProp(cur, (const xmlChar *)"mustUnderstand", env);
	xmlChar	*actor = xmlGetNsProp(cur, (const xmlChar *)(soap12 ? "role" : "actor"), env);
	char	*error = (char *)doc->_private;
	// Only the strings "1" and "true" make the entry mandatory; "0", "false" or anything else
	// leaves it optional.
	int	result = must != NULL && (!xmlStrcmp(must, (const xmlChar *)"1") || !xmlStrcmp(must, (const xmlChar *)"true")) &&
		tessaro_envelope_addressed(actor, soap12);

	// named is written only while empty, so across calls it keeps the first mandatory entry's
	// name, as {namespace}local; the caller must start it empty.
	if(result && named[0] == '\0')
		snprintf(named, size, "{%s}%s", cur->ns != NULL && cur->ns->href != NULL ? (const char *)cur->ns->href : "", (const char *)cur->name);
	// The error buffer hangs off doc->_private and is written only while empty, so the first
	// failure's message is the one kept.
	if(result && error != NULL && error[0] == '\0'){
		//a name too long for the message is cut, and marked so, rather than the words saying what is wrong
		int	room = (int)error_size - (int)sizeof("header ... must be understood, and is not");

		// The fixed words plus their terminator take 42 bytes, so with error_size 100 room is 58:
		// a 70-byte name prints its first 58 bytes and then "...".
		snprintf(error, error_size, "header %.*s%s must be understood, and is not", room, named, strlen(named) > (size_t)room ? "..." : "");
	}
	// Both strings came from xmlGetNsProp and are this function's to free.
	if(must != NULL)
		xmlFree(must);
	if(actor != NULL)
		xmlFree(actor);
	return result;
}

int tessaro_envelope_listed(const char *const *names, xmlNodePtr entry)
{
	const char	*ns = entry->ns != NULL && entry->ns->href != NULL ? (const char *)entry->ns->href : "";
	size_t	length = strlen(ns);

	// A name matches when it is "{", then exactly the entry's namespace, then "}", then the local
	// name. For namespace urn:a, "{urn:a}Head" matches an entry named Head, and a name with no
	// namespace needs "{}Head". A NULL list matches nothing.
	for(; names != NULL && *names != NULL; names++)
		if((*names)[0] == '{' && strncmp(*names + 1, ns, length) == 0 && (*names)[length + 1] == '}' &&
				strcmp(*names + length + 2, (const char *)entry->name) == 0)
			return 1;
	return 0;
}

int tessaro_envelope_understood(const char *const *understood, int security, xmlNodePtr entry)
{
	if(tessaro_envelope_listed(understood, entry))
		return 1;
	// With security set, a WS-Security Security header counts as understood even when it is not
	// listed.
	return security && entry->ns != NULL && xmlStrEqual(entry->name, (const xmlChar *)"Security") &&
		xmlStrEqual(entry->ns->href, (const xmlChar *)"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
}

//the text of node into dest (size bytes); a code's prefix of the SOAP 1.2 envelope's namespace
//written as SOAP-ENV, whatever prefix the message gave it
static void tessaro_envelope_fault_text(xmlNodePtr node, char *dest, size_t size, int code)
{
	xmlChar	*text = node != NULL ? xmlNodeListGetString(node->doc, node->xmlChildrenNode, 1) : NULL;
	const char	*value = text != NULL ? (const char *)text : "";
	const char	*colon = strchr(value, ':');
	xmlChar	*prefix = NULL;
	xmlNsPtr	ns;

	dest[0] = '\0';
	// For codes only, a prefix bound at this node to the SOAP 1.2 namespace is rewritten, so
	// "env:Sender" becomes "SOAP-ENV:Sender". Setting value to NULL keeps the plain copy below
	// from overwriting that text.
	if(code && colon != NULL){
		prefix = xmlStrndup((const xmlChar *)value, (int)(colon - value));
		ns = xmlSearchNs(node->doc, node, prefix);
		if(ns != NULL && !xmlStrcmp(ns->href, (const xmlChar *)TESSARO_SOAP12_NS)){
			snprintf(dest, size, "SOAP-ENV:%s", colon + 1);
			value = NULL;
		}
		xmlFree(prefix);
	}
	if(value != NULL)
		tessaro_decode_copy(dest, size, value, strlen(value));
	if(text != NULL)
		xmlFree(text);
}

//the namespace the prefix of the code text (written as tessaro_envelope_fault_text writes it) stands
//for at node into dest (at most size-1 bytes); empty without a prefix, for the envelope's own, or for
//one declared nowhere
static void tessaro_envelope_code_namespace(xmlNodePtr node, const char *text, char *dest, size_t size)
{
	const char	*colon = strchr(text, ':');
	xmlChar	*prefix;
	xmlNsPtr	ns = NULL;

	dest[0] = '\0';
	// No namespace is looked up for a missing node, for unprefixed text, or for the envelope's own
	// codes, which carry the SOAP-ENV prefix that was written for them.
	if(node == NULL || colon == NULL || strncmp(text, "SOAP-ENV:", 9) == 0)
		return;
	if((prefix = xmlStrndup((const xmlChar *)text, (int)(colon - text))) != NULL){
		ns = xmlSearchNs(node->doc, node, prefix);
		xmlFree(prefix);
	}
	if(ns != NULL && ns->href != NULL)
		tessaro_decode_copy(dest, size, (const char *)ns->href, strlen((const char *)ns->href));
}

int tessaro_envelope_fault12(xmlNodePtr fault, const tessaro_fault12_t *into, xmlNodePtr *detail)
{
	xmlNodePtr	code = tessaro_decode_soap12_child(fault, "Code");
	xmlNodePtr	reason = tessaro_decode_soap12_child(fault, "Reason");
	xmlNodePtr	text = tessaro_decode_soap12_child(reason, "Text");
	xmlNodePtr	subcode;
	xmlChar	*lang;

	*detail = tessaro_decode_soap12_child(fault, "Detail");
	// Code with a Value child, and Reason, are required; a missing Subcode or Text only leaves its
	// field empty.
	if(code == NULL || reason == NULL || tessaro_decode_soap12_child(code, "Value") == NULL)
		return -1;
	tessaro_envelope_fault_text(tessaro_decode_soap12_child(code, "Value"), into->faultcode, into->faultcode_size, 1);
	subcode = tessaro_decode_soap12_child(tessaro_decode_soap12_child(code, "Subcode"), "Value");
	tessaro_envelope_fault_text(subcode, into->subcode, into->subcode_size, 1);
	// Runs after the subcode text is written, because it reads the prefix from that text.
	tessaro_envelope_code_namespace(subcode, into->subcode, into->subcode_ns, into->subcode_ns_size);
	tessaro_envelope_fault_text(text, into->faultstring, into->faultstring_size, 0);
	// into->lang is left as it was when no xml:lang applies to the Text element.
	if(text != NULL && (lang = xmlNodeGetLang(text)) != NULL){
		tessaro_decode_copy(into->lang, into->lang_size, (const char *)lang, strlen((const char *)lang));
		xmlFree(lang);
	}
	return 0;
}

int tessaro_envelope_fail_at(xmlDocPtr doc, const char *why, xmlNodePtr cur, size_t error_size)
{
	char	*error = (char *)doc->_private;

	// Only the first failure is recorded; every path returns -1, so callers can return this call's
	// result directly.
	if(error == NULL || error[0] != '\0')
		return -1;
	if(cur == NULL)
		snprintf(error, error_size, "%s", why);
	else
		snprintf(error, error_size, "%s {%.80s}%.80s", why, cur->ns != NULL && cur->ns->href != NULL ? (const char *)cur->ns->href : "",
			(const char *)cur->name);
	return -1;
}

//a SOAP 1.1 fault's text field (name) at cur into dest (size bytes): 0, else -1 and why
static int tessaro_envelope_fault11_text(xmlNodePtr cur, const tessaro_fault_reading_t *reading, const char *name, char *dest, size_t size)
{
	char	member[160];
	xmlChar	*key;
	int	result = 0;

	// member, such as "Type.faultcode", names the field in refusal messages.
	snprintf(member, sizeof(member), "%s.%s", reading->type, name);
	if(tessaro_tree_repeated(cur, reading->own))
		return tessaro_tree_refuse(cur->doc, member, NULL, "stands twice", reading->error_size);
	// Without a key nothing is copied, dest stays as it was, and the field counts as read.
	if((key = tessaro_tree_key(cur->doc, cur)) == NULL)
		return 0;
	if((result = tessaro_tree_text(dest, size, key)) != 0)
		tessaro_tree_refuse(cur->doc, member, key, "does not fit", reading->error_size);
	tessaro_tree_key_free(cur, key);
	return result;
}

int tessaro_envelope_fault(xmlNodePtr fault, const tessaro_fault_reading_t *reading, int soap12)
{
	const tessaro_fault12_t	*into = &reading->into;
	char	member[160];
	xmlNodePtr	cur;
	int	result = 0;

	if(soap12){
		if(tessaro_envelope_fault12(fault, into, &cur) != 0)
			return -1;
		// A SOAP 1.2 Detail goes to the reading's detail callback only when present; without one
		// the fault still reads as 0.
		return cur != NULL ? reading->detail(reading->fault, fault->doc, cur) : 0;
	}
	// Children are taken in order, and the loop stops at the first nonzero result; elements with
	// other names are passed over.
	for(cur = tessaro_decode_element(fault->xmlChildrenNode); cur != NULL && result == 0; cur = tessaro_decode_element(cur->next)){
		if(tessaro_tree_named(cur, "", "faultcode", reading->own))
			result = tessaro_envelope_fault11_text(cur, reading, "faultcode", into->faultcode, into->faultcode_size);
		if(result == 0 && tessaro_tree_named(cur, "", "faultstring", reading->own))
			result = tessaro_envelope_fault11_text(cur, reading, "faultstring", into->faultstring, into->faultstring_size);
		if(result == 0 && tessaro_tree_named(cur, "", "detail", reading->own)){
			snprintf(member, sizeof(member), "%s.detail", reading->type);
			if(tessaro_tree_repeated(cur, reading->own))
				result = tessaro_tree_refuse(cur->doc, member, NULL, "stands twice", reading->error_size);
			else
				result = reading->detail(reading->fault, cur->doc, cur);
		}
	}
	return result;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: WS-Addressing of a message (see tessaro_wsa.h). */
#include "tessaro_wsa.h"

#include <libxml/tree.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_decode.h"
#include "tessaro_hash.h"

// Local names of the addressing properties, indexed by the field numbers used throughout this
// file; they are matched against incoming headers and written into outgoing ones, so their order
// must stay in step with those numbers.
static const char *const tessaro_wsa_names[TESSARO_WSA_FIELDS] = {"Action", "MessageID", "To", "ReplyTo", "FaultTo", "RelatesTo"};

const char *tessaro_wsa_namespace(int version)
{
	// Any version other than TESSARO_WSA_2004 gets the 2005 namespace.
	return version == TESSARO_WSA_2004 ? "http://schemas.xmlsoap.org/ws/2004/08/addressing" : "http://www.w3.org/2005/08/addressing";
}

// Headers are recognised by namespace URI, not prefix; 0 marks an element that is no WS-Addressing
// header.
static int tessaro_wsa_version_of(xmlNodePtr entry)
{
	if(entry->ns == NULL)
		return 0;
	if(xmlStrEqual(entry->ns->href, (const xmlChar *)tessaro_wsa_namespace(TESSARO_WSA_1_0)))
		return TESSARO_WSA_1_0;
	if(xmlStrEqual(entry->ns->href, (const xmlChar *)tessaro_wsa_namespace(TESSARO_WSA_2004)))
		return TESSARO_WSA_2004;
	return 0;
}

//the text of the entry, or of its Address child for an endpoint reference, into value: 0; -1 when it
//is longer than value holds, -2 for an endpoint reference without an Address
static int tessaro_wsa_text(xmlNodePtr entry, int reference, char *value, size_t size)
{
	xmlNodePtr	node = entry;
	xmlChar	*text;
	const char	*begin;
	size_t	length;
	int	result = 0;

	// For ReplyTo and FaultTo the text comes from the first child element named Address, matched
	// by local name alone.
	if(reference){
		for(node = tessaro_decode_element(entry->xmlChildrenNode); node != NULL && !xmlStrEqual(node->name, (const xmlChar *)"Address");)
			node = tessaro_decode_element(node->next);
		if(node == NULL)
			return -2;
	}
	// xmlNodeGetContent joins all text beneath the node; a NULL result is reported as -1, like a
	// value too long.
	if((text = xmlNodeGetContent(node)) == NULL)
		return -1;
	for(begin = (const char *)text; *begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'; begin++)
		;
	for(length = strlen(begin); length > 0 && strchr(" \t\r\n", begin[length - 1]) != NULL; length--)
		;
	// Surrounding whitespace is trimmed first, so "  urn:x \n" keeps 5 bytes; the value must leave
	// one byte for the terminator, so size 256 holds at most 255.
	if(length >= size)
		result = -1;
	else
		tessaro_decode_copy(value, size, begin, length);
	xmlFree(text);
	return result;
}

//whether the entry, the value i of the packet, is one it holds: a RelatesTo only of a reply
static int tessaro_wsa_held(xmlNodePtr entry, int i)
{
	xmlChar	*relation;
	int	reply;

	// Every entry but RelatesTo is held, and so is a RelatesTo without RelationshipType; with one,
	// it is held only when the type contains "reply" or "Reply", and other relations are passed
	// over.
	if(i != TESSARO_WSA_RELATES_TO || (relation = xmlGetProp(entry, (const xmlChar *)"RelationshipType")) == NULL)
		return 1;
	reply = strstr((const char *)relation, "reply") != NULL || strstr((const char *)relation, "Reply") != NULL;
	xmlFree(relation);
	return reply;
}

//the entry, the value i of the packet, taken into wsa in the version: 0, or -1 with why and the fault
static int tessaro_wsa_take(const tessaro_wsa_view_t *wsa, xmlNodePtr entry, int i, int version, char *why, size_t why_size,
	const char **fault)
{
	int	got;

	*fault = "SOAP-ENV:Client";
	// All addressing headers of one message must share a namespace; the first one taken fixes
	// *wsa->version below.
	if(*wsa->version != 0 && *wsa->version != version){
		snprintf(why, why_size, "WS-Addressing headers of two namespaces (the %s header's is another)", tessaro_wsa_names[i]);
		return -1;
	}
	// A non-empty slot means the property came before, so the caller must clear every value before
	// reading a message's headers.
	if(wsa->values[i][0] != '\0'){
		*fault = "wsa:InvalidAddressingHeader";
		snprintf(why, why_size, "the WS-Addressing header %s comes twice", tessaro_wsa_names[i]);
		return -1;
	}
	got = tessaro_wsa_text(entry, i == TESSARO_WSA_REPLY_TO || i == TESSARO_WSA_FAULT_TO, wsa->values[i], wsa->size);
	if(got == -2){
		snprintf(why, why_size, "the WS-Addressing header %s has no Address", tessaro_wsa_names[i]);
		return -1;
	}
	if(got != 0){
		// One byte of each slot is the terminator, so the limit reported is size - 1.
		snprintf(why, why_size, "the WS-Addressing header %s is longer than %lu bytes", tessaro_wsa_names[i], (unsigned long)(wsa->size - 1));
		return -1;
	}
	*wsa->version = version;
	*fault = NULL;
	return 0;
}

// Returns 1 for any header in a WS-Addressing namespace, taken or passed over, and 0 for others;
// *result is set only when a field is taken, to 0 or -1.
int tessaro_wsa_read(const tessaro_wsa_view_t *wsa, xmlNodePtr entry, char *why, size_t why_size, const char **fault, int *result)
{
	int	version = tessaro_wsa_version_of(entry);
	int	i;

	if(version == 0)
		return 0;
	for(i = 0; i < TESSARO_WSA_FIELDS && !xmlStrEqual(entry->name, (const xmlChar *)tessaro_wsa_names[i]); i++)
		;
	//another property (From, a reference parameter) is understood and passed over
	if(i == TESSARO_WSA_FIELDS || !tessaro_wsa_held(entry, i))
		return 1;
	*result = tessaro_wsa_take(wsa, entry, i, version, why, why_size, fault);
	return 1;
}

//appends <wsa:name>value</wsa:name>, the value in an Address child for an endpoint reference; nothing for an empty value
static void tessaro_wsa_element(tessaro_cursor_t *out, int i, const char *value, size_t size)
{
	// Empty slots write nothing, so unset properties stay out of the Header.
	int	reference = i == TESSARO_WSA_REPLY_TO || i == TESSARO_WSA_FAULT_TO;

	if(value[0] == '\0')
		return;
	tessaro_strcat(out, "<wsa:");
	tessaro_strcat(out, tessaro_wsa_names[i]);
	tessaro_strcat(out, reference ? "><wsa:Address>" : ">");
	tessaro_xmlcat(out, value, size, TESSARO_XML_TEXT);
	tessaro_strcat(out, reference ? "</wsa:Address></wsa:" : "</wsa:");
	tessaro_strcat(out, tessaro_wsa_names[i]);
	tessaro_strcat(out, ">");
}

//puts length bytes of text at offset at of the body's block, what stood there moving behind them
static int tessaro_wsa_insert(tessaro_cursor_t *body, size_t at, const char *text, size_t length)
{
	char	*place;

	if(tessaro_cursor_fit(body, length) != 0)
		return -1;
	place = body->block + at;
	// The +1 also moves the byte at tail, the string's terminator, so the block stays terminated.
	memmove(place + length, place, (size_t)(body->tail - place) + 1);
	memcpy(place, text, length);
	body->tail += length;
	return 0;
}

//the addressing headers into headers, in a Header of their own unless the envelope has one
static void tessaro_wsa_headers(const tessaro_wsa_view_t *wsa, tessaro_cursor_t *headers, int has_header)
{
	int	i;

	// When the envelope already has a Header the elements go straight inside its start tag, with
	// no wrapper of their own.
	if(!has_header)
		tessaro_strcat(headers, "<SOAP-ENV:Header>");
	for(i = 0; i < TESSARO_WSA_FIELDS; i++)
		tessaro_wsa_element(headers, i, wsa->values[i], wsa->size);
	if(!has_header)
		tessaro_strcat(headers, "</SOAP-ENV:Header>");
}

void tessaro_wsa_view_at(const tessaro_wsa_place_t *place, void *base, tessaro_wsa_view_t *view)
{
	char *held = (char *)base;
	int field;

	// The view points at fixed offsets from base, so one place description serves every message
	// structure laid out the same way.
	view->version = (int *)(held + place->version_at);
	for (field = 0; field < TESSARO_WSA_FIELDS; field++)
		view->values[field] = held + place->values_at[field];
	view->size = place->size;
}

int tessaro_wsa_address_body(const tessaro_wsa_view_t *wsa, tessaro_cursor_t *body, char *from)
{
	tessaro_cursor_t	headers;
	char	*buffer;
	char	declaration[128];
	char	*envelope, *start_end;
	size_t	declaration_at, headers_at;
	int	has_header, result;

	// Nothing is added when no version was set or the body holds no text.
	if(*wsa->version == 0 || body->tail == NULL)
		return 0;
	// from must point into body->block, since the offsets below are measured from the block's
	// start.
	if((envelope = strstr(from, "<SOAP-ENV:Envelope")) == NULL || (start_end = strchr(envelope, '>')) == NULL)
		return 0;
	// 17 is the length of "<SOAP-ENV:Header>", which must follow the Envelope's '>' directly, with
	// no whitespace between.
	has_header = strncmp(start_end + 1, "<SOAP-ENV:Header>", 17) == 0;
	if((buffer = (char *)malloc(1024)) == NULL)
		return tessaro_refuse(body);
	tessaro_cursor_init(&headers, buffer, 1024);
	headers.block = buffer;
	tessaro_wsa_headers(wsa, &headers, has_header);
	snprintf(declaration, sizeof(declaration), " xmlns:wsa=\"%s\"", tessaro_wsa_namespace(*wsa->version));
	declaration_at = (size_t)(start_end - body->block);
	// For example, with the Envelope's '>' at offset 40, the xmlns:wsa declaration goes in at 40,
	// just before it, and the headers at 41, or at 58 past an existing Header start tag.
	headers_at = declaration_at + 1 + (has_header ? 17 : 0);
	//the later place first: the earlier insertion moves it
	result = headers.tail == NULL ? -1 : tessaro_wsa_insert(body, headers_at, headers.block, (size_t)(headers.tail - headers.block));
	if(result == 0)
		result = tessaro_wsa_insert(body, declaration_at, declaration, strlen(declaration));
	free(headers.block);
	// A reason already present in why is kept.
	if(result != 0 && body->why != NULL && body->why[0] == '\0')
		snprintf(body->why, body->why_size, "the WS-Addressing headers do not fit or are no XML text");
	return result != 0 ? tessaro_refuse(body) : 0;
}

//a new MessageID: a random (version 4) UUID as urn:uuid:
static int tessaro_wsa_message_id(char *id, size_t size)
{
	unsigned char	b[16];

	if(tessaro_random(b, sizeof(b)) != 0)
		return -1;
	// The high nibble of byte 6 becomes 4 (version 4) and the top two bits of byte 8 become 10
	// (the RFC 4122 variant); the text is 45 characters, so size must be at least 46 to hold it
	// whole.
	b[6] = (unsigned char)((b[6] & 0x0f) | 0x40);
	b[8] = (unsigned char)((b[8] & 0x3f) | 0x80);
	snprintf(id, size, "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3],
		b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
	return 0;
}

int tessaro_wsa_request(const tessaro_wsa_view_t *wsa, int version, const char *action, int tls, const char *host, unsigned port,
	const char *path)
{
	int	bracket = strchr(host, ':') != NULL;

	*wsa->version = version;
	// Only empty slots are filled, so values the caller set beforehand are kept.
	if(wsa->values[TESSARO_WSA_ACTION][0] == '\0')
		snprintf(wsa->values[TESSARO_WSA_ACTION], wsa->size, "%s", action);
	if(wsa->values[TESSARO_WSA_MESSAGE_ID][0] == '\0' && tessaro_wsa_message_id(wsa->values[TESSARO_WSA_MESSAGE_ID], wsa->size) != 0)
		return -1;
	if(wsa->values[TESSARO_WSA_TO][0] == '\0')
		snprintf(wsa->values[TESSARO_WSA_TO], wsa->size, "%s://%s%s%s:%u%s", tls ? "https" : "http", bracket ? "[" : "", host,
			bracket ? "]" : "", port, path);
	// ReplyTo defaults to the anonymous address of the chosen version, asking for the answer on
	// the same connection.
	if(wsa->values[TESSARO_WSA_REPLY_TO][0] == '\0')
		snprintf(wsa->values[TESSARO_WSA_REPLY_TO], wsa->size, "%s", version == TESSARO_WSA_2004 ?
			"http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous" : "http://www.w3.org/2005/08/addressing/anonymous");
	return 0;
}

int tessaro_wsa_answered(int asked_version, const char *message_id, const char *relates_to, const char *got_action, int plain, int fault,
	const char *action, char *why, size_t why_size)
{
	if(asked_version == 0 || plain)
		return 0;
	// A RelatesTo naming another message is refused even on a fault; faults and calls with no
	// expected action skip the rest, which checks in turn that Action is present, that it matches,
	// and that RelatesTo is present.
	if(relates_to[0] != '\0' && strcmp(relates_to, message_id) != 0)
		snprintf(why, why_size, "the answer relates to %.200s, not to the request's MessageID %s", relates_to, message_id);
	else if(fault || action == NULL)
		return 0;
	else if(got_action[0] == '\0')
		snprintf(why, why_size, "the answer carries no WS-Addressing Action (the response's is %.300s)", action);
	else if(strcmp(got_action, action) != 0)
		snprintf(why, why_size, "the answer's Action is %.300s, the response's is %.300s", got_action, action);
	else if(relates_to[0] == '\0')
		snprintf(why, why_size, "the answer carries no RelatesTo for the request's MessageID %s", message_id);
	else
		return 0;
	return -1;
}

//whether an endpoint reference's address is empty or one the answer may go to on the connection
static int tessaro_wsa_anonymous(const char *address)
{
	// An empty address counts as anonymous, as do the anonymous URIs of both versions.
	return address[0] == '\0' || strcmp(address, "http://www.w3.org/2005/08/addressing/anonymous") == 0 ||
		strcmp(address, "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous") == 0;
}

//whether the request's Action is one its operation takes: its input's, its soapAction, or the default pattern's
static int tessaro_wsa_operations_action(const tessaro_wsa_served_t *served)
{
	// Without an input action every Action is accepted.
	return served->input == NULL || strcmp(served->action, served->input) == 0 ||
		(served->soap_action[0] != '\0' && strcmp(served->action, served->soap_action) == 0) ||
		(served->default_input[0] != '\0' && strcmp(served->action, served->default_input) == 0);
}

// Returns the fault subcode name or NULL; *version gets the request's version, or the required one
// when the request carried none, so the fault can be written in a namespace.
const char *tessaro_wsa_refusal(const tessaro_wsa_served_t *served, int *version, char *why, size_t why_size)
{
	*version = served->version;
	// Nothing is checked when the request had no addressing and none is required.
	if(served->version == 0 && served->required == 0)
		return NULL;
	// A MessageID is demanded only when addressing is required and a response is due.
	if(served->action[0] == '\0' || (served->required != 0 && served->response_due && served->message_id[0] == '\0')){
		*version = served->version != 0 ? served->version : served->required;
		snprintf(why, why_size, "A required header representing a Message Addressing Property is not present: %s",
			served->action[0] == '\0' ? "Action" : "MessageID");
		return "MessageAddressingHeaderRequired";
	}
	//a fault's string holds at most 1024 bytes: the Actions named in it are cut to 400 each
	if(served->http_action[0] != '\0' && strcmp(served->http_action, served->action) != 0){
		snprintf(why, why_size, "The action %.400s of the HTTP request is not the WS-Addressing Action %.400s", served->http_action,
			served->action);
		return "ActionMismatch";
	}
	if(!tessaro_wsa_operations_action(served)){
		snprintf(why, why_size, "The action %.400s cannot be processed at the receiver: the message's operation takes %.400s",
			served->action, served->input);
		return "ActionNotSupported";
	}
	if(!tessaro_wsa_anonymous(served->reply_to) || !tessaro_wsa_anonymous(served->fault_to)){
		snprintf(why, why_size, "This endpoint answers only on the connection the request came on (an anonymous ReplyTo and FaultTo)");
		return "OnlyAnonymousAddressSupported";
	}
	return NULL;
}

void tessaro_wsa_http_action(const char *value, char *action, size_t size)
{
	size_t	length;

	// Leading spaces and quotes are skipped and the value ends at the first quote or semicolon,
	// trailing spaces dropped: a value of  "urn:calc#Add" with its quotes gives urn:calc#Add.
	while(*value == ' ' || *value == '"')
		value++;
	length = strcspn(value, "\";");
	while(length > 0 && value[length - 1] == ' ')
		length--;
	snprintf(action, size, "%.*s", (int)length, value);
}

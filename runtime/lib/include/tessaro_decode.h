// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The envelope reader's WSDL-free half:
 * the bounds a message's markup is held to before any parse, the time and memory its reading may
 * take, the parser a thread keeps, the tree's parse and the reading of events in its place, the
 * glance at a message's first tags. A project's limits (its -D
 * macros) come in a tessaro_decode_limits_t the generated code fills, so that one library serves
 * every project whatever its limits. What runs per byte or per node is inline here. */
#ifndef TESSARO_DECODE_H
#define TESSARO_DECODE_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "tessaro_util.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef TESSARO_INLINE
#if defined(_MSC_VER) && !defined(__cplusplus)
#define TESSARO_INLINE static __inline
#else
#define TESSARO_INLINE static inline
#endif
#endif

//the time one message's parse may take, in microseconds from its start; the call's deadline
//bounds it as well. A build may set its own (-D)

//the memory a message's reading may build (its tree, or the part of it a reading keeps at once): this
//many times the message's bytes and the extra bytes besides, which a short message fits in however
//dense its markup. libxml2 takes some 150 bytes for an empty element and 250 more for each attribute,
//a byte for each of a long text's: markup that would cost more is refused as it is read, before the
//tree takes it. A build may set its own (-D)
//bounds on the markup of one message, each refused before a parse pays for it: libxml2's time for
//the attributes and the namespace declarations of one element grows with the square of their
//number, and each namespace in scope lengthens every look-up of a prefix. A build may set its own
//(-D); the nesting depth stays at most libxml2's own bound, 256
typedef struct tessaro_decode_limits_t{
	const char	*project;	//the prefix of the project's macros, which a refusal names
	long	depth, element_attributes, element_namespaces, message_namespaces;
	tessaro_usec_t	usec;
	size_t	factor, extra;
	size_t	error_size;	//of the decode error a charge past the budget writes in (xmlDoc's _private)
	long	read_message;	//the bytes of the longest message read: no array holds more items
	long	message;	//the items a SOAP array may leave out (the bytes of a message sent at most)
}tessaro_decode_limits_t;

//when one message's parse must have ended, how far it got, and what its reading has built
typedef struct tessaro_decode_time_t{
	tessaro_usec_t	deadline;
	tessaro_usec_t	bound;	//the limits' usec, or less when the call's deadline came first
	size_t	handed;	//bytes handed to the parser, of length
	size_t	length;
	int	late;
	size_t	built;	//the bytes the reading's nodes take (an estimate: see tessaro_decode_element_cost), of budget
	size_t	budget;
	int	costly;	//a reading of the message passed its budget: the message is refused
	const char	*costly_by;	//what passed it (a TESSARO_DECODE_COSTLY_ phrase); NULL: the tree
	const struct tessaro_decode_limits_t	*limits;	//the project's, as tessaro_decode_time_start was given them
}tessaro_decode_time_t;

//what may pass a message's budget, as its refusal names it
#define TESSARO_DECODE_COSTLY_TREE	"the message's tree"
#define TESSARO_DECODE_COSTLY_VALUES	"the message's decoded values"
#define TESSARO_DECODE_COSTLY_COPIES	"the copies its values by reference make"

//the bytes libxml2's allocator takes for a block beside those asked for (its head and rounding)
#define TESSARO_DECODE_BLOCK	16

//the element at or after node; NULL when there is none
TESSARO_INLINE xmlNodePtr tessaro_decode_element(xmlNodePtr node)
{
	while(node != NULL && node->type != XML_ELEMENT_NODE)
		node = node->next;
	return node;
}

//the SOAP version whose envelope namespace the element is in: 11, 12, or 0 for another (strcmp:
//xmlStrcmp goes a byte at a time, and every message asks this of its Envelope and Body)
TESSARO_INLINE int tessaro_decode_version(xmlNodePtr node)
{
	if(node == NULL || node->type != XML_ELEMENT_NODE || node->ns == NULL || node->ns->href == NULL)
		return 0;
	if(strcmp((const char *)node->ns->href, "http://schemas.xmlsoap.org/soap/envelope/") == 0)
		return 11;
	if(strcmp((const char *)node->ns->href, "http://www.w3.org/2003/05/soap-envelope") == 0)
		return 12;
	return 0;
}

//an element of the envelope namespace of the document's SOAP version (its Envelope's, SOAP 1.1's or
//SOAP 1.2's) with the local name given, whatever its prefix
TESSARO_INLINE int tessaro_decode_is_soap(xmlNodePtr node, const char *name)
{
	xmlNodePtr	root = node != NULL ? xmlDocGetRootElement(node->doc) : NULL;
	int	version = tessaro_decode_version(node);

	return version != 0 && version == tessaro_decode_version(root) && !xmlStrcmp(node->name, (const xmlChar *)name);
}

//the classes of a byte in the plain markup a reading reads from the bytes themselves (bits): a blank
//of XML (1); a character that may start a name (2): an ASCII letter or '_'; one of the rest of a name
//(4): those, a digit, '-' or '.'; one of a text (8): printable ASCII but markup, references and ']'
//(of a "]]>", which no text holds), a tab or a line feed (a carriage return the parser would have
//turned); one of an attribute's value (16): printable ASCII but markup and references (blanks the
//parser would turn, and the quotes, aside); one of a value between double quotes (32) or single quotes
//(64): a value's, a tab and a line feed (which the parser hands over as spaces), but that quote. Bytes
//past ASCII are of none
#define TESSARO_DECODE_BLANK	1
#define TESSARO_DECODE_NAME_START	2
#define TESSARO_DECODE_NAME	4
#define TESSARO_DECODE_TEXT	8
#define TESSARO_DECODE_VALUE	16
#define TESSARO_DECODE_IN_DOUBLE_QUOTES	32
#define TESSARO_DECODE_IN_SINGLE_QUOTES	64

//whether the byte c is of the class
TESSARO_INLINE int tessaro_decode_is(char c, int kind)
{
	static const unsigned char	table[256] = {
		0, 0, 0, 0, 0, 0, 0, 0, 0, 105, 105, 0, 0, 1, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
		121, 120, 88, 120, 120, 120, 0, 56, 120, 120, 120, 120, 120, 124, 124, 120,
		124, 124, 124, 124, 124, 124, 124, 124, 124, 124, 120, 120, 0, 120, 120, 120,
		120, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126,
		126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 120, 120, 112, 120, 126,
		120, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126,
		126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 126, 120, 120, 120, 120, 0,
	};

	return (table[(unsigned char)c] & kind) != 0;
}

#define TESSARO_DECODE_IS(c, kind)	tessaro_decode_is(c, kind)

//c past the blanks before end
TESSARO_INLINE const char *tessaro_decode_past_blanks(const char *c, const char *end)
{
	while(c < end && TESSARO_DECODE_IS(*c, TESSARO_DECODE_BLANK))
		c++;
	return c;
}

//c past the bytes of the class before end, four tested for each test of end: names and texts are short
TESSARO_INLINE const char *tessaro_decode_past_class(const char *c, const char *end, int kind)
{
	for(; end - c >= 4; c += 4){
		if(!TESSARO_DECODE_IS(c[0], kind))
			return c;
		if(!TESSARO_DECODE_IS(c[1], kind))
			return c + 1;
		if(!TESSARO_DECODE_IS(c[2], kind))
			return c + 2;
		if(!TESSARO_DECODE_IS(c[3], kind))
			return c + 3;
	}
	while(c < end && TESSARO_DECODE_IS(*c, kind))
		c++;
	return c;
}

//an attribute's local name that may make a value by reference (id, href or ref, of any namespace)
TESSARO_INLINE int tessaro_decode_is_reference_name(const char *name)
{
	//told by the first letter first: every attribute of every element comes here
	switch(name[0]){
	case 'i':
		return strcmp(name, "id") == 0;
	case 'h':
		return strcmp(name, "href") == 0;
	case 'r':
		return strcmp(name, "ref") == 0;
	default:
		return 0;
	}
}

//copies at most size-1 bytes of text and ends them
void tessaro_decode_copy(char *dest, size_t size, const char *text, size_t length);

//the first child element of node of the SOAP 1.2 envelope namespace with the local name given; NULL
//when there is none
xmlNodePtr tessaro_decode_soap12_child(xmlNodePtr node, const char *name);

//offset of the first n bytes equal to what in text[from..end), or end
size_t tessaro_decode_find(const char *text, size_t from, size_t end, const char *what, size_t n);




//refuses a message whose markup xml[0..length) passes a bound, before any parse pays for it:
//-1, and why with the line and column of the element that passed it in error (size bytes). The
//bytes are looked at once; markup that is not well-formed is left to the parse to refuse
int tessaro_decode_within_bounds(const char *xml, size_t length, const tessaro_decode_limits_t *limits, char *error, size_t size);

//starts the time of a message's parse: call_deadline is the call's (negative: none)
void tessaro_decode_time_start(tessaro_decode_time_t *time, tessaro_usec_t call_deadline, const tessaro_decode_limits_t *limits);

//-1 with why in error (size bytes) when the parse was stopped at its deadline or its budget, else 0
int tessaro_decode_stopped(const tessaro_decode_time_t *time, char *error, size_t size);

//counts a block of bytes the decoders are about to allocate for a value of the thread's message (doc: where
//the decode error goes) against the budget of its reading: 0, or -1 past it, with the bound in the
//decode error; every reading of the message is then refused
int tessaro_decode_charge(xmlDocPtr doc, size_t bytes);

//whether a block of items the generated code's grow gave (4, 8, 16 ... items) has room behind count
//items: it is full where count is 4 or more and a power of two, and none was given for none
TESSARO_INLINE int tessaro_decode_room_behind(int count)
{
	return count > 0 && (count < 4 || (count & (count - 1)) != 0);
}

//counts bytes the copies of values by reference are about to take against the budget of the
//message's reading (see tessaro_decode_charge): 0, or -1 past it, with the bound in the decode error
int tessaro_decode_charge_copies(xmlDocPtr doc, size_t bytes);

//what the reading has built so far, and gives back what it built since built, which it freed
//(a reading that builds an item at a time)
size_t tessaro_decode_built(xmlParserCtxtPtr ctxt);

void tessaro_decode_give_back(xmlParserCtxtPtr ctxt, size_t built);

//the tree's own events, each counted against the reading's budget before it builds (an event past it
//builds nothing: an element's start then says -1, else 0)
int tessaro_decode_build_element(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *URI,
	int nb_namespaces, const xmlChar **namespaces, int nb_attributes, int nb_defaulted, const xmlChar **attributes);

void tessaro_decode_characters(void *ctx, const xmlChar *text, int length);

void tessaro_decode_cdata(void *ctx, const xmlChar *text, int length);

void tessaro_decode_comment(void *ctx, const xmlChar *text);

void tessaro_decode_instruction(void *ctx, const xmlChar *target, const xmlChar *data);

//the start of a document read without any tree: no document is made for it
void tessaro_decode_start_treeless(void *ctx);

//the tree of the XML document xml[0..length): no DTD loaded, no entity expanded, nothing
//fetched, nothing printed, none when time passes its deadline (time->late). Bytes behind the root
//element that make no part of a document (an attachment) are left out; *root_end tells where the root element ends, and
//*references whether an element may refer to another or be referred to (see tessaro_decode_parse_t)
xmlDocPtr tessaro_decode_parse(const char *xml, size_t length, tessaro_decode_time_t *time, size_t *root_end, int *references);

//why the SOAP message (length bytes) did not parse, into error (size bytes): libxml2's last error
//with its line and column in the message, when it gave one
void tessaro_decode_parse_failure(char *error, size_t size, size_t length);

//an attribute named id, href or ref (of any namespace) among the SAX attributes: a value may come by
//reference, which only the whole tree resolves
int tessaro_decode_refers(int count, const xmlChar **attributes);

//appends length bytes of text to the text gathered at *gathered (*used bytes in *size), which grows
//to keep room for a NUL behind them; -1 without memory
TESSARO_INLINE int tessaro_decode_gather(char **gathered, size_t *used, size_t *size, const xmlChar *text, int length)
{
	char	*grown;

	if(*used + (size_t)length >= *size){
		while(*used + (size_t)length >= *size)
			*size = *size == 0 ? 64 : *size * 2;
		if((grown = (char *)realloc(*gathered, *size)) == NULL)
			return -1;
		*gathered = grown;
	}
	memcpy(*gathered + *used, text, (size_t)length);
	*used += (size_t)length;
	return 0;
}

//1 with the local name of the Body's first element in *local (size bytes), -1 where the Envelope's
//first element is plainly no Body, 0 where the glance cannot tell
int tessaro_decode_glance(const char *xml, size_t length, const char **local, size_t *size);

//where a run of plain markup a reading reads from the bytes of xml[0..length) itself stands: behind
//the start tag of the Body's first element (depth 2) or, where none stands there, of the first element
//in it (depth 3), each first in its parent but for blanks, comments and processing instructions;
//plain_end tells where the run at at ends (at: none stands there). 1 with the run in *run..*run_end
//and that depth in *depth, else 0. The parser reads all around it; a run the reading does not meet
//where it stands sends the message to the tree
int tessaro_decode_run_start(const char *xml, size_t length, const char *(*plain_end)(const char *, const char *), const char **run,
	const char **run_end, int *run_depth);

//the root element of the document xml[0..length) where the reading can read the whole of it from its
//bytes alone, never handing them to the parser: no more than a plain XML declaration, blanks, and
//behind the root element (which plain_end finds plain: the place behind it, else NULL) blanks to the
//end. Its end in *root_end; NULL where the document is not so
const char *tessaro_decode_plain_document(const char *xml, size_t length, const char *(*plain_end)(const char *, const char *),
	const char **root_end);

//the reading of a message of length bytes begins: none handed yet, nothing built, and the budget of
//what it may build
void tessaro_decode_time_message(tessaro_decode_time_t *time, size_t length);

//whether the glance leaves the message to a reading that takes the messages whose Body's first
//element has one of the local names (NULL after the last): it may be one of them
int tessaro_decode_may_read(const char *const *names, const char *xml, size_t length);

//reads the document xml[0..length) (nothing fetched, nothing printed, never all of it copied at
//once, stopped at time's deadline) with the document's start (where events has one), document type, element (SAX2's, or SAX1's where events
//has them), text and markup events of events in place of the tree's, reader in the parser's _private and the parser in *ctxt while it
//reads: 1 when the document is well-formed, else 0. The parser never sees the gap_length bytes at gap
//(NULL: none), which the reader reads itself: balanced content, so that the rest is well-formed as
//the whole is. What the events built of the tree is freed
int tessaro_decode_read_events(const char *xml, size_t length, const char *gap, size_t gap_length, tessaro_decode_time_t *time,
	const xmlSAXHandler *events, void *reader, xmlParserCtxtPtr *ctxt);

//the number in "[n]" at the end of text (blanks around it aside): 0 with *value set, -1 for more
//than one dimension ("[2,3]"), -2 for no number ("[]"), -3 for anything else, -4 for a number beyond
//most (the items a message of most bytes can hold: an item takes a byte at least)
int tessaro_decode_bracket(const xmlChar *text, long *value, long most);

//the thread's message being decoded (NULL: none): what the decoders allocate for its values counts
//against the budget its reading counts against. The slot the thread keeps it in
tessaro_decode_time_t **tessaro_decode_spending_slot(void);

#ifdef __cplusplus
}
#endif

#endif

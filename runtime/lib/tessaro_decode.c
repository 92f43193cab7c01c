// SPDX-License-Identifier: Apache-2.0
/* tessaro: the envelope reader's WSDL-free half (see tessaro_decode.h). */
#include "tessaro_decode.h"

#include <stdio.h>
#include <stdlib.h>

#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

#include "tessaro_kept.h"

//copies at most size-1 bytes of text and ends them
void tessaro_decode_copy(char *dest, size_t size, const char *text, size_t length)
{
	if(length > size - 1)
		length = size - 1;
	memcpy(dest, text, length);
	dest[length] = '\0';
}

//the first child element of node of the SOAP 1.2 envelope namespace with the local name given; NULL
//when there is none
xmlNodePtr tessaro_decode_soap12_child(xmlNodePtr node, const char *name)
{
	for(node = node != NULL ? tessaro_decode_element(node->xmlChildrenNode) : NULL; node != NULL; node = tessaro_decode_element(node->next)){
		if(tessaro_decode_version(node) == 12 && !xmlStrcmp(node->name, (const xmlChar *)name))
			return node;
	}
	return NULL;
}

//the text of node into dest (at most size-1 bytes); a fault code of the envelope's namespace is

//offset of the first n bytes equal to what in text[from..end), or end
size_t tessaro_decode_find(const char *text, size_t from, size_t end, const char *what, size_t n)
{
	const char	*first;

	//memchr leaps to each place the first byte stands, far faster than a byte-by-byte walk
	while(n > 0 && from + n <= end && (first = (const char *)memchr(text + from, what[0], end - from - n + 1)) != NULL){
		from = (size_t)(first - text);
		if(n == 1 || memcmp(first + 1, what + 1, n - 1) == 0)
			return from;
		from++;
	}
	return end;
}

//what the markup of a message holds so far, and the first bound it passed (NULL: none)
typedef struct tessaro_decode_tally_t{
	const tessaro_decode_limits_t	*limits;
	long	depth;
	long	namespaces;
	const char	*passed;	//the bound's words, and its macro's name and value
	const char	*macro;
	long	bound;
}tessaro_decode_tally_t;

//whether count passes the bound; the first bound passed is kept
static int tessaro_decode_passes(tessaro_decode_tally_t *tally, long count, long bound, const char *passed, const char *macro)
{
	if(count <= bound)
		return 0;
	if(tally->passed == NULL){
		tally->passed = passed;
		tally->macro = macro;
		tally->bound = bound;
	}
	return 1;
}

static int tessaro_decode_is_blank(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

//whether c ends a tag's name: a blank, '/' or '>'. Every byte above '>' (letters, the most of a
//name) is told by the first comparison
static int tessaro_decode_ends_name(char c)
{
	return (unsigned char)c <= '>' && (c == '>' || c == '/' || tessaro_decode_is_blank(c));
}

//the offset behind the first n bytes close in xml[at..end); end when none comes
static size_t tessaro_decode_behind(const char *xml, size_t at, size_t end, const char *close, size_t n)
{
	at = tessaro_decode_find(xml, at, end, close, n);
	return at == end ? end : at + n;
}

//the attribute whose name begins at xml[at..end) (a start tag's), counted as a namespace
//declaration or an attribute: the offset behind its value, or end where the tag is no well-formed
//one (the parse says why)
static size_t tessaro_decode_tally_attribute(const char *xml, size_t at, size_t end, long *attributes, long *declarations)
{
	size_t	name = at;
	const char	*close;

	while(at < end && xml[at] != '=' && xml[at] != '>' && !tessaro_decode_is_blank(xml[at]))
		at++;
	if(at - name >= 5 && memcmp(xml + name, "xmlns", 5) == 0 && (at - name == 5 || xml[name + 5] == ':'))
		++*declarations;
	else
		++*attributes;
	while(at < end && tessaro_decode_is_blank(xml[at]))
		at++;
	if(at < end && xml[at] == '=')
		at++;
	while(at < end && tessaro_decode_is_blank(xml[at]))
		at++;
	if(at >= end || (xml[at] != '"' && xml[at] != '\''))
		return end;
	close = (const char *)memchr(xml + at + 1, xml[at], end - at - 1);
	return close == NULL ? end : (size_t)(close - xml) + 1;
}

//the start tag whose name begins at xml[at..end): its attributes and namespace declarations
//counted, and the element's depth; the offset behind it, or end where it is no well-formed tag or
//passes a bound
static size_t tessaro_decode_tally_tag(const char *xml, size_t at, size_t end, tessaro_decode_tally_t *tally)
{
	long	attributes = 0, declarations = 0;

	while(at < end && !tessaro_decode_ends_name(xml[at]))
		at++;
	for(;;){
		while(at < end && tessaro_decode_is_blank(xml[at]))
			at++;
		if(at >= end)
			return end;
		if(xml[at] == '/' || xml[at] == '>'){
			tally->namespaces += declarations;
			if(xml[at] == '/')
				return at + 1 < end && xml[at + 1] == '>' ? at + 2 : end;
			return tessaro_decode_passes(tally, ++tally->depth, tally->limits->depth, "elements nested in one another",
				"MAX_DEPTH") ? end : at + 1;
		}
		at = tessaro_decode_tally_attribute(xml, at, end, &attributes, &declarations);
		if(tessaro_decode_passes(tally, attributes, tally->limits->element_attributes, "attributes on one element",
				"MAX_ELEMENT_ATTRIBUTES") ||
			tessaro_decode_passes(tally, declarations, tally->limits->element_namespaces, "namespace declarations on one element",
				"MAX_ELEMENT_NAMESPACES") ||
			tessaro_decode_passes(tally, tally->namespaces + declarations, tally->limits->message_namespaces,
				"namespace declarations in one message", "MAX_MESSAGE_NAMESPACES"))
			return end;
	}
}

//refuses a message whose markup xml[0..length) passes a bound, before any parse pays for it:
//-1, and why with the line and column of the element that passed it in error (size bytes). The
//bytes are looked at once; markup that is not well-formed is left to the parse to refuse
int tessaro_decode_within_bounds(const char *xml, size_t length, const tessaro_decode_limits_t *limits, char *error, size_t size)
{
	tessaro_decode_tally_t	tally;
	const char	*lt;
	size_t	at = 0, tag = 0, i;
	unsigned long	line = 1, column = 1;

	memset(&tally, 0, sizeof(tally));
	tally.limits = limits;
	while(tally.passed == NULL && at < length && (lt = (const char *)memchr(xml + at, '<', length - at)) != NULL){
		tag = (size_t)(lt - xml);
		//told by the byte behind the '<' first: nearly every one starts a tag or ends an element
		if(length - tag < 2 || (lt[1] != '!' && lt[1] != '/' && lt[1] != '?'))
			at = tessaro_decode_tally_tag(xml, tag + 1, length, &tally);
		else if(lt[1] == '/'){
			//an end tag holds no '<': the search for the next one passes over it
			tally.depth -= tally.depth > 0;
			at = tag + 2;
		}else if(length - tag >= 4 && memcmp(lt, "<!--", 4) == 0)
			at = tessaro_decode_behind(xml, tag + 4, length, "-->", 3);
		else if(length - tag >= 9 && memcmp(lt, "<![CDATA[", 9) == 0)
			at = tessaro_decode_behind(xml, tag + 9, length, "]]>", 3);
		else if(lt[1] == '?')
			at = tessaro_decode_behind(xml, tag + 2, length, "?>", 2);
		else
			at = tessaro_decode_behind(xml, tag + 2, length, ">", 1);
	}
	if(tally.passed == NULL)
		return 0;
	for(i = 0; i < tag; i++){
		column = xml[i] == '\n' ? 1 : column + 1;
		line += xml[i] == '\n';
	}
	snprintf(error, size, "line %lu, column %lu: more than %ld %s (%s_%s)", line, column, tally.bound, tally.passed, limits->project, tally.macro);
	return -1;
}




//starts the time of a message's parse: call_deadline is the call's (negative: none)
void tessaro_decode_time_start(tessaro_decode_time_t *time, tessaro_usec_t call_deadline, const tessaro_decode_limits_t *limits)
{
	tessaro_usec_t	now = tessaro_clock_usec();

	memset(time, 0, sizeof(*time));
	time->limits = limits;
	time->bound = limits->usec;
	if(call_deadline >= 0 && call_deadline - now < time->bound)
		time->bound = call_deadline > now ? call_deadline - now : 0;
	time->deadline = now + time->bound;
}

//-1 with why in error (size bytes) when the parse was stopped at its deadline or its budget, else 0
int tessaro_decode_stopped(const tessaro_decode_time_t *time, char *error, size_t size)
{
	if(time->costly){
		snprintf(error, size, "%s would take more than %lu bytes (%s_MAX_DECODE_FACTOR times its %lu bytes and "
			"%s_MAX_DECODE_EXTRA) after %lu of them", time->costly_by != NULL ? time->costly_by : TESSARO_DECODE_COSTLY_TREE,
			(unsigned long)time->budget, time->limits->project, (unsigned long)time->length, time->limits->project,
			(unsigned long)time->handed);
		return -1;
	}
	if(!time->late)
		return 0;
	snprintf(error, size, "the message's decoding passed its time (%ld microseconds: %s_MAX_DECODE_USEC or the call's "
		"time-out) after %lu of its %lu bytes", (long)time->bound, time->limits->project, (unsigned long)time->handed, (unsigned long)time->length);
	return -1;
}

//the bytes of the document not yet handed to the parser, and the parse's time; the gap's bytes (none
//where gap is NULL) are passed over, read by the caller itself
typedef struct tessaro_decode_bytes_t{
	const char	*at;
	size_t	left;
	tessaro_decode_time_t	*time;
	const char	*gap;
	size_t	gap_length;
}tessaro_decode_bytes_t;

//hands the parser the next bytes of the document: the parser keeps only those it has not passed.
//Past the deadline the parse is stopped (an error) before it is handed more: the first bytes
//always go, so that a short message is read whatever the clock says
static int tessaro_decode_next_bytes(void *context, char *buffer, int room)
{
	tessaro_decode_bytes_t	*bytes = (tessaro_decode_bytes_t *)context;
	size_t	n;

	if(bytes->gap != NULL && bytes->at == bytes->gap){
		bytes->at += bytes->gap_length;
		bytes->left -= bytes->gap_length;
		bytes->time->handed += bytes->gap_length;
		bytes->gap = NULL;
	}
	n = bytes->left < (size_t)room ? bytes->left : (size_t)room;
	if(bytes->gap != NULL && n > (size_t)(bytes->gap - bytes->at))
		n = (size_t)(bytes->gap - bytes->at);
	if(n > 0 && bytes->time->handed > 0 && tessaro_clock_usec() > bytes->time->deadline){
		bytes->time->late = 1;
		return -1;
	}
	memcpy(buffer, bytes->at, n);
	bytes->at += n;
	bytes->left -= n;
	bytes->time->handed += n;
	return (int)n;
}

static int tessaro_decode_no_close(void *context)
{
	(void)context;
	return 0;
}

//what a parse learns beside the tree
typedef struct tessaro_decode_parse_t{
	size_t	root_end;	//offset behind the root element; 0 while it is open
	int	refused;	//a document type declaration ended the parse
	int	references;	//an element has an attribute named id, href or ref (of any namespace)
}tessaro_decode_parse_t;

//the time and budget of the reading ctxt makes (one tessaro_decode_parser made); NULL for another's
static tessaro_decode_time_t *tessaro_decode_time_of(xmlParserCtxtPtr ctxt)
{
	xmlParserInputBufferPtr	input = ctxt->inputNr == 1 && ctxt->input != NULL ? ctxt->input->buf : NULL;

	return input != NULL && input->closecallback == tessaro_decode_no_close ? ((tessaro_decode_bytes_t *)input->context)->time : NULL;
}

//the time and budget of the message the thread decodes (NULL: none), so that what the decoders
//allocate for its values counts against the budget its reading's nodes count against
#if defined(_MSC_VER)
static __declspec(thread) tessaro_decode_time_t	*tessaro_decode_spending;
#else
static __thread tessaro_decode_time_t	*tessaro_decode_spending;
#endif

tessaro_decode_time_t **tessaro_decode_spending_slot(void)
{
	return &tessaro_decode_spending;
}

//counts bytes the thread is about to allocate for what (a TESSARO_DECODE_COSTLY_ phrase) of the message it
//decodes (doc: where the decode error goes) against the budget of its reading: 0, or -1 past it, with
//the bound in the decode error; every reading of the message is then refused
static int tessaro_decode_charge_for(xmlDocPtr doc, size_t bytes, const char *what)
{
	tessaro_decode_time_t	*time = tessaro_decode_spending;
	char	*error = doc != NULL ? (char *)doc->_private : NULL;

	if(time == NULL || (!time->costly && (time->built += bytes) <= time->budget))
		return 0;
	if(!time->costly)
		time->costly_by = what;
	time->costly = 1;
	if(error != NULL && error[0] == '\0')
		tessaro_decode_stopped(time, error, time->limits->error_size);
	return -1;
}

//counts a block the decoders are about to allocate for a value (see tessaro_decode_charge_for)
int tessaro_decode_charge(xmlDocPtr doc, size_t bytes)
{
	return tessaro_decode_charge_for(doc, bytes + TESSARO_DECODE_BLOCK, TESSARO_DECODE_COSTLY_VALUES);
}

//counts bytes the copies of values by reference are about to take against the budget of the
//message's reading (see tessaro_decode_charge): 0, or -1 past it, with the bound in the decode error
int tessaro_decode_charge_copies(xmlDocPtr doc, size_t bytes)
{
	return tessaro_decode_charge_for(doc, bytes, TESSARO_DECODE_COSTLY_COPIES);
}

//counts cost bytes of what the reading is about to build against its budget: 0, or -1 past it, where
//the parse is stopped and the message refused
static int tessaro_decode_spend(xmlParserCtxtPtr ctxt, size_t cost)
{
	tessaro_decode_time_t	*time = tessaro_decode_time_of(ctxt);

	if(time == NULL || (time->built += cost) <= time->budget)
		return 0;
	time->costly = 1;
	xmlStopParser(ctxt);
	return -1;
}

//what the reading has built so far, and gives back what it built since built, which it freed
//(a reading that builds an item at a time)
size_t tessaro_decode_built(xmlParserCtxtPtr ctxt)
{
	tessaro_decode_time_t	*time = tessaro_decode_time_of(ctxt);

	return time != NULL ? time->built : 0;
}


void tessaro_decode_give_back(xmlParserCtxtPtr ctxt, size_t built)
{
	tessaro_decode_time_t	*time = tessaro_decode_time_of(ctxt);

	if(time != NULL && built < time->built)
		time->built = built;
}

//what the start of an element builds: its node and name, a node for each namespace it declares, and
//for each attribute a node, its name and a text node of its value
static size_t tessaro_decode_element_cost(const xmlChar *localname, int nb_namespaces, const xmlChar **namespaces, int nb_attributes,
	const xmlChar **attributes)
{
	size_t	cost = sizeof(xmlNode) + strlen((const char *)localname) + 1 + 2 * TESSARO_DECODE_BLOCK;
	int	i;

	//each declaration is two pointers: its prefix (NULL for the default namespace) and its URI
	for(i = 0; i < nb_namespaces; i++)
		cost += sizeof(xmlNs) + 3 * TESSARO_DECODE_BLOCK + (namespaces[i * 2] != NULL ? strlen((const char *)namespaces[i * 2]) + 1 : 0) +
			strlen((const char *)namespaces[i * 2 + 1]) + 1;
	//each attribute is five pointers: its local name, prefix, namespace, value and value's end
	for(i = 0; i < nb_attributes; i++)
		cost += sizeof(xmlAttr) + sizeof(xmlNode) + 4 * TESSARO_DECODE_BLOCK + strlen((const char *)attributes[i * 5]) + 1 +
			(size_t)(attributes[i * 5 + 4] - attributes[i * 5 + 3]) + 1;
	return cost;
}

//what length bytes of text (or of a CDATA section: type) build: a node of their own and their copy,
//or only the bytes where they are added to the text before them. A short text lies in its node
static size_t tessaro_decode_text_cost(xmlParserCtxtPtr ctxt, xmlElementType type, int length)
{
	xmlNodePtr	last = ctxt->node != NULL ? ctxt->node->last : NULL;

	if(last != NULL && last->type == type)
		return (size_t)length;
	return sizeof(xmlNode) + TESSARO_DECODE_BLOCK + ((size_t)length < 2 * sizeof(void *) ? 0 : (size_t)length + 1 + TESSARO_DECODE_BLOCK);
}

//the tree's own events, each counted against the reading's budget before it builds (an event past it
//builds nothing: an element's start then says -1, else 0)
int tessaro_decode_build_element(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *URI,
	int nb_namespaces, const xmlChar **namespaces, int nb_attributes, int nb_defaulted, const xmlChar **attributes)
{
	if(tessaro_decode_spend((xmlParserCtxtPtr)ctx, tessaro_decode_element_cost(localname, nb_namespaces, namespaces, nb_attributes, attributes)) != 0)
		return -1;
	xmlSAX2StartElementNs(ctx, localname, prefix, URI, nb_namespaces, namespaces, nb_attributes, nb_defaulted, attributes);
	return 0;
}

void tessaro_decode_characters(void *ctx, const xmlChar *text, int length)
{
	if(tessaro_decode_spend((xmlParserCtxtPtr)ctx, tessaro_decode_text_cost((xmlParserCtxtPtr)ctx, XML_TEXT_NODE, length)) == 0)
		xmlSAX2Characters(ctx, text, length);
}

void tessaro_decode_cdata(void *ctx, const xmlChar *text, int length)
{
	if(tessaro_decode_spend((xmlParserCtxtPtr)ctx, tessaro_decode_text_cost((xmlParserCtxtPtr)ctx, XML_CDATA_SECTION_NODE, length)) == 0)
		xmlSAX2CDataBlock(ctx, text, length);
}

void tessaro_decode_comment(void *ctx, const xmlChar *text)
{
	if(tessaro_decode_spend((xmlParserCtxtPtr)ctx, sizeof(xmlNode) + strlen((const char *)text) + 1 + 2 * TESSARO_DECODE_BLOCK) == 0)
		xmlSAX2Comment(ctx, text);
}

void tessaro_decode_instruction(void *ctx, const xmlChar *target, const xmlChar *data)
{
	size_t	cost = sizeof(xmlNode) + strlen((const char *)target) + 1 + (data != NULL ? strlen((const char *)data) + 1 : 0) + 3 * TESSARO_DECODE_BLOCK;

	if(tessaro_decode_spend((xmlParserCtxtPtr)ctx, cost) == 0)
		xmlSAX2ProcessingInstruction(ctx, target, data);
}

//a SOAP message carries no document type declaration: no DTD is read, so no entity is declared
static void tessaro_decode_refuse_dtd(void *ctx, const xmlChar *name, const xmlChar *external_id, const xmlChar *system_id)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;

	(void)name;
	(void)external_id;
	(void)system_id;
	((tessaro_decode_parse_t *)ctxt->_private)->refused = 1;
	xmlStopParser(ctxt);
}


//notes an attribute that may make a value by reference, so that a message without one is not
//walked in search of them
static void tessaro_decode_start_element(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *URI,
	int nb_namespaces, const xmlChar **namespaces, int nb_attributes, int nb_defaulted, const xmlChar **attributes)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;
	tessaro_decode_parse_t	*state = (tessaro_decode_parse_t *)ctxt->_private;
	int	i;

	//a prefix declared nowhere, on the element or on an attribute: libxml2 said so (the prefix, the
	//line and the column its last error) and would read on, the name whole and in no namespace
	if(!ctxt->nsWellFormed){
		xmlStopParser(ctxt);
		return;
	}
	if(tessaro_decode_build_element(ctx, localname, prefix, URI, nb_namespaces, namespaces, nb_attributes, nb_defaulted, attributes) != 0)
		return;
	//each attribute is five pointers: its local name, prefix, namespace, value and value's end
	for(i = 0; i < nb_attributes && !state->references; i++)
		state->references = tessaro_decode_is_reference_name((const char *)attributes[i * 5]);
}

static void tessaro_decode_end_element(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *URI)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;

	xmlSAX2EndElementNs(ctx, localname, prefix, URI);
	if(ctxt->node == NULL)
		((tessaro_decode_parse_t *)ctxt->_private)->root_end = (size_t)xmlByteConsumed(ctxt);
}

//a parser context of the thread's own, kept between documents: making one for each document takes
//libxml2's process-wide locks (its dictionaries' seed and counts), on which threads that read side by
//side wait for each other. It is made anew after TESSARO_DECODE_CONTEXT_USES documents or once its
//dictionary holds TESSARO_DECODE_CONTEXT_NAMES names, so that names that came with documents cannot pile up,
//and freed when its thread ends
#define TESSARO_DECODE_CONTEXT_USES	1000
#define TESSARO_DECODE_CONTEXT_NAMES	4096

//the input buffer of a document of at most this many bytes, read without a conversion or an error, is
//kept for the thread's next document: a new one for each document is an allocation large enough to
//gather up the small blocks the decode before it freed, which its own allocations then no longer
//find ready. The buffer of a longer document may have grown with it, and is freed
#define TESSARO_DECODE_INPUT_KEPT_MOST	65536

//a parser context reading the bytes of input (taken: freed with the context) with the handler's
//default events, and options that give the tree no names of the dictionary (which would take those
//locks too): the thread's kept one when it is free (a read within a read makes its own), else a new
//one. NULL without memory
static xmlParserCtxtPtr tessaro_decode_context_take(xmlParserInputBufferPtr input)
{
	tessaro_kept_t	*kept = input != NULL ? tessaro_kept() : NULL;
	xmlParserCtxtPtr	ctxt = NULL;
	xmlParserInputPtr	stream;

	if(input == NULL)
		return NULL;
	if(kept != NULL && kept->ctxt != NULL){
		ctxt = kept->ctxt;
		kept->ctxt = NULL;
		xmlCtxtReset(ctxt);
		xmlSAXVersion(ctxt->sax, 2);
	}else if((ctxt = xmlNewParserCtxt()) == NULL){
		xmlFreeParserInputBuffer(input);
		return NULL;
	}
	if((stream = xmlNewIOInputStream(ctxt, input, XML_CHAR_ENCODING_NONE)) == NULL){
		xmlFreeParserInputBuffer(input);
		xmlFreeParserCtxt(ctxt);
		return NULL;
	}
	inputPush(ctxt, stream);
	//a text may be as long as a message may be (libxml2 stops at 10,000,000 characters without HUGE);
	//the depth, attributes and names stay within the bounds checked before the parse
	xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NODICT | XML_PARSE_HUGE);
	return ctxt;
}

//an input buffer that asks bytes for the document's bytes (see tessaro_decode_next_bytes): the thread's kept
//one emptied, else a new one; NULL without memory
static xmlParserInputBufferPtr tessaro_decode_input(tessaro_decode_bytes_t *bytes)
{
	tessaro_kept_t	*kept = tessaro_kept();
	xmlParserInputBufferPtr	input;

	if(kept == NULL || kept->input == NULL)
		return xmlParserInputBufferCreateIO(tessaro_decode_next_bytes, tessaro_decode_no_close, bytes, XML_CHAR_ENCODING_NONE);
	input = kept->input;
	kept->input = NULL;
	//what the document before left unread goes; libxml2 set another read function at its end
	xmlBufShrink(input->buffer, xmlBufUse(input->buffer));
	input->context = bytes;
	input->readcallback = tessaro_decode_next_bytes;
	return input;
}

//takes the input buffer of the document ctxt read for the thread's next document, where
//TESSARO_DECODE_INPUT_KEPT_MOST allows it and the thread keeps none. The buffer is told by its close
//function, which libxml2 leaves as it was
static void tessaro_decode_input_keep(tessaro_kept_t *kept, xmlParserCtxtPtr ctxt)
{
	xmlParserInputBufferPtr	input = ctxt->inputNr == 1 && ctxt->input != NULL ? ctxt->input->buf : NULL;

	if(kept == NULL || kept->input != NULL || input == NULL || input->closecallback != tessaro_decode_no_close || input->encoder != NULL ||
		input->raw != NULL || input->error != 0 || ((tessaro_decode_bytes_t *)input->context)->time->length > TESSARO_DECODE_INPUT_KEPT_MOST)
		return;
	kept->input = input;
	ctxt->input->buf = NULL;
}

//gives back a context tessaro_decode_context_take gave, its document read (a tree left in it is freed)
static void tessaro_decode_context_give(xmlParserCtxtPtr ctxt)
{
	tessaro_kept_t	*kept = tessaro_kept_get();

	tessaro_decode_input_keep(kept, ctxt);
	xmlFreeDoc(ctxt->myDoc);
	ctxt->myDoc = NULL;
	ctxt->_private = NULL;
	if(kept != NULL && kept->ctxt == NULL && ++kept->uses < TESSARO_DECODE_CONTEXT_USES && ctxt->dict != NULL &&
		xmlDictSize(ctxt->dict) < TESSARO_DECODE_CONTEXT_NAMES){
		kept->ctxt = ctxt;
		return;
	}
	if(kept != NULL && kept->ctxt == NULL)
		kept->uses = 0;
	xmlFreeParserCtxt(ctxt);
}

//the document's start, its declaration read: where the parser holds all of its bytes as they came (no
//conversion, which the parser's asking for more would carry on), it is told that none are left to
//ask for, as it is told of a document in memory. Else it asks again at each name and value of the
//last bytes, which are the whole of most messages
static void tessaro_decode_all_handed(xmlParserCtxtPtr ctxt)
{
	xmlParserInputBufferPtr	input = ctxt->inputNr == 1 && ctxt->input != NULL ? ctxt->input->buf : NULL;

	if(input != NULL && input->closecallback == tessaro_decode_no_close && input->encoder == NULL && input->raw == NULL &&
		((tessaro_decode_bytes_t *)input->context)->left == 0)
		input->readcallback = NULL;
}

//the start of a document whose tree is built
static void tessaro_decode_start_document(void *ctx)
{
	xmlSAX2StartDocument(ctx);
	tessaro_decode_all_handed((xmlParserCtxtPtr)ctx);
}

//the start of a document read without any tree: no document is made for it
void tessaro_decode_start_treeless(void *ctx)
{
	tessaro_decode_all_handed((xmlParserCtxtPtr)ctx);
}

//the reading of a message of length bytes begins: none handed yet, nothing built, and the budget of
//what it may build
void tessaro_decode_time_message(tessaro_decode_time_t *time, size_t length)
{
	time->length = length;
	time->handed = 0;
	time->built = 0;
	time->budget = time->limits->factor > 0 && length > ((size_t)-1 - time->limits->extra) / time->limits->factor ?
		(size_t)-1 : length * time->limits->factor + time->limits->extra;
}

//a parser of the document xml[0..length) that asks for its bytes as it goes (see
//tessaro_decode_next_bytes), bytes the state of its reading; NULL when none can be made
static xmlParserCtxtPtr tessaro_decode_parser(const char *xml, size_t length, tessaro_decode_bytes_t *bytes, tessaro_decode_time_t *time)
{
	xmlParserCtxtPtr	ctxt;

	bytes->at = xml;
	bytes->left = length;
	bytes->time = time;
	bytes->gap = NULL;
	bytes->gap_length = 0;
	tessaro_decode_time_message(time, length);
	if(length == 0 || length > 0x7fffffff || (ctxt = tessaro_decode_context_take(tessaro_decode_input(bytes))) == NULL)
		return NULL;
	ctxt->sax->startDocument = tessaro_decode_start_document;
	return ctxt;
}

//the tree of the XML document xml[0..length): no DTD loaded, no entity expanded, nothing
//fetched, nothing printed, none when time passes its deadline (time->late). Bytes behind the root
//element that make no part of a document (an attachment) are left out; *root_end tells where the root element ends, and
//*references whether an element may refer to another or be referred to (see tessaro_decode_parse_t)
xmlDocPtr tessaro_decode_parse(const char *xml, size_t length, tessaro_decode_time_t *time, size_t *root_end, int *references)
{
	xmlParserCtxtPtr	ctxt;
	xmlDocPtr	doc = NULL;
	tessaro_decode_parse_t	state;
	tessaro_decode_bytes_t	bytes;
	int	pass;

	*root_end = 0;
	for(pass = 0; pass < 2 && !time->late && !time->costly; pass++){
		memset(&state, 0, sizeof(state));
		//a short text lies in its node (XML_PARSE_COMPACT): one allocation less for each value
		if((ctxt = tessaro_decode_parser(xml, length, &bytes, time)) == NULL)
			return NULL;
		ctxt->_private = &state;
		ctxt->sax->internalSubset = tessaro_decode_refuse_dtd;
		ctxt->sax->externalSubset = NULL;
		ctxt->sax->startElementNs = tessaro_decode_start_element;
		ctxt->sax->endElementNs = tessaro_decode_end_element;
		ctxt->sax->characters = tessaro_decode_characters;
		ctxt->sax->ignorableWhitespace = tessaro_decode_characters;
		ctxt->sax->cdataBlock = tessaro_decode_cdata;
		ctxt->sax->comment = tessaro_decode_comment;
		ctxt->sax->processingInstruction = tessaro_decode_instruction;
		xmlParseDocument(ctxt);
		doc = ctxt->myDoc;
		ctxt->myDoc = NULL;
		//a parse stopped (at its budget) is not told from one that ended but by its flag
		if(!ctxt->wellFormed || !ctxt->nsWellFormed || state.refused || time->costly){
			xmlFreeDoc(doc);
			doc = NULL;
		}
		tessaro_decode_context_give(ctxt);
		*root_end = state.root_end;
		*references = state.references;
		if(doc != NULL || state.refused || state.root_end == 0 || state.root_end >= length)
			break;
		//well-formed up to the end of the root element: the rest is no XML
		length = state.root_end;
	}
	return doc;
}

//why the SOAP message (length bytes) did not parse, into error (size bytes): libxml2's last error
//with its line and column in the message, when it gave one
void tessaro_decode_parse_failure(char *error, size_t size, size_t length)
{
	xmlErrorPtr	last = xmlGetLastError();
	int	message_length;

	if(length == 0){
		snprintf(error, size, "the message holds no SOAP envelope: its body is empty");
	}else if(last != NULL && last->message != NULL){
		//libxml2 ends its message with a line feed
		message_length = (int)strcspn(last->message, "\r\n");
		snprintf(error, size, "the SOAP message is no %swell-formed XML: line %d, column %d: %.*s",
			last->domain == XML_FROM_NAMESPACE ? "namespace-" : "", last->line, last->int2, message_length > 120 ? 120 : message_length,
			last->message);
	}else{
		snprintf(error, size, "the SOAP message is no XML document, or holds a document type declaration");
	}
}

//an attribute named id, href or ref (of any namespace) among the SAX attributes: a value may come by
//reference, which only the whole tree resolves
int tessaro_decode_refers(int count, const xmlChar **attributes)
{
	int	i;

	//each attribute is five pointers: its local name, prefix, namespace, value and value's end
	for(i = 0; i < count; i++){
		if(tessaro_decode_is_reference_name((const char *)attributes[i * 5]))
			return 1;
	}
	return 0;
}

//A glance at a message's bytes before any parse tells most messages that a reading without the tree
//does not take (another kind, a Header first) from the rest, so that only those are parsed twice. It reads no
//more than blanks, comments and processing instructions between the envelope's first start tags:
//what it cannot tell is left to the reading itself.

//the place behind the first n bytes close at or after at; NULL where none comes
static const char *tessaro_decode_past(const char *at, const char *end, const char *close, size_t n)
{
	size_t	found = tessaro_decode_find(at, 0, (size_t)(end - at), close, n);

	return found < (size_t)(end - at) ? at + found + n : NULL;
}

//at past blanks, comments and processing instructions; NULL where one of them does not end
static const char *tessaro_decode_past_misc(const char *at, const char *end)
{
	while(at != NULL){
		while(at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n'))
			at++;
		if(end - at >= 4 && memcmp(at, "<!--", 4) == 0)
			at = tessaro_decode_past(at + 4, end, "-->", 3);
		else if(end - at >= 2 && memcmp(at, "<?", 2) == 0)
			at = tessaro_decode_past(at + 2, end, "?>", 2);
		else
			break;
	}
	return at;
}

//the first c in at..end, end where none
static const char *tessaro_decode_next(const char *at, const char *end, char c)
{
	const char	*found = (const char *)memchr(at, c, (size_t)(end - at));

	return found != NULL ? found : end;
}

//the '>' that closes a tag whose attributes begin at at, NULL where none does. An attribute's value
//may hold a '>': memchr leaps to each quote before the '>' and to its closing quote (an Envelope's
//declarations are most of its tag, and a byte loop over them was most of the glance)
static const char *tessaro_decode_tag_close(const char *at, const char *end)
{
	const char	*gt = tessaro_decode_next(at, end, '>'), *dq = NULL, *sq = NULL, *q;

	while(gt != end){
		//a quote found (or none before gt) stays valid while it is not behind at and gt stays
		if(dq == NULL || dq < at)
			dq = tessaro_decode_next(at, gt, '"');
		if(sq == NULL || sq < at)
			sq = tessaro_decode_next(at, gt, '\'');
		q = dq < sq ? dq : sq;
		if(q == gt)
			return gt;
		if((q = (const char *)memchr(q + 1, *q, (size_t)(end - q - 1))) == NULL)
			return NULL;
		at = q + 1;
		if(q > gt){
			gt = tessaro_decode_next(at, end, '>');
			dq = sq = NULL;
		}
	}
	return NULL;
}

//the start tag at at (NULL: none): the local part of its name in *local (size bytes), and the place
//behind it; NULL where at holds no start tag, or one that ends its element at once
static const char *tessaro_decode_start_tag(const char *at, const char *end, const char **local, size_t *size)
{
	if(at == NULL || end - at < 2 || at[0] != '<' || at[1] == '/' || at[1] == '!' || at[1] == '?')
		return NULL;
	*local = ++at;
	//a name's bytes are passed over four to a test of the end; what stops them is looked at alone
	for(;; at++){
		at = tessaro_decode_past_class(at, end, TESSARO_DECODE_NAME);
		if(at == end || *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n' || *at == '>' || *at == '/')
			break;
		if(*at == ':')
			*local = at + 1;
	}
	*size = (size_t)(at - *local);
	if((at = tessaro_decode_tag_close(at, end)) == NULL)
		return NULL;
	return at[-1] == '/' ? NULL : at + 1;
}



//whether the XML declaration at the document's start (if any) names no encoding but UTF-8: the bytes
//of plain markup are then the characters the parser would read
static int tessaro_decode_utf8(const char *xml, const char *end)
{
	const char	*close, *encoding;

	if(end - xml < 5 || memcmp(xml, "<?xml", 5) != 0 || (close = tessaro_decode_past(xml, end, "?>", 2)) == NULL)
		return 1;
	encoding = tessaro_decode_past(xml, close, "encoding", 8);
	if(encoding == NULL)
		return 1;
	while(encoding < close && (TESSARO_DECODE_IS(*encoding, TESSARO_DECODE_BLANK) || *encoding == '='))
		encoding++;
	return close - encoding > 6 && (encoding[0] == '"' || encoding[0] == '\'') && xmlStrncasecmp((const xmlChar *)encoding + 1,
		(const xmlChar *)"UTF-8", 5) == 0 && encoding[6] == encoding[0];
}

//whether the local name local[0..size) is name
static int tessaro_decode_local_is(const char *local, size_t size, const char *name)
{
	return strlen(name) == size && memcmp(local, name, size) == 0;
}

//1 with the local name of the Body's first element in *local (size bytes), -1 where the Envelope's
//first element is plainly no Body, 0 where the glance cannot tell
int tessaro_decode_glance(const char *xml, size_t length, const char **local, size_t *size)
{
	const char	*end = xml + length, *at = xml;

	if(length >= 3 && memcmp(xml, "\xEF\xBB\xBF", 3) == 0)
		at += 3;
	at = tessaro_decode_start_tag(tessaro_decode_past_misc(at, end), end, local, size);
	if(at == NULL || !tessaro_decode_local_is(*local, *size, "Envelope"))
		return 0;
	if((at = tessaro_decode_start_tag(tessaro_decode_past_misc(at, end), end, local, size)) == NULL)
		return 0;
	if(!tessaro_decode_local_is(*local, *size, "Body"))
		return -1;
	return tessaro_decode_start_tag(tessaro_decode_past_misc(at, end), end, local, size) != NULL;
}

//where a run of plain markup a reading reads from the bytes of xml[0..length) itself stands: behind
//the start tag of the Body's first element (depth 2) or, where none stands there, of the first element
//in it (depth 3), each first in its parent but for blanks, comments and processing instructions;
//plain_end tells where the run at at ends (at: none stands there). 1 with the run in *run..*run_end
//and that depth in *depth, else 0. The parser reads all around it; a run the reading does not meet
//where it stands sends the message to the tree
int tessaro_decode_run_start(const char *xml, size_t length, const char *(*plain_end)(const char *, const char *), const char **run,
	const char **run_end, int *run_depth)
{
	static const char	*const above[] = {"Envelope", "Body"};
	const char	*end = xml + length, *at = xml, *local, *behind;
	size_t	size;
	int	depth;

	if(length >= 3 && memcmp(xml, "\xEF\xBB\xBF", 3) == 0)
		at += 3;
	if(!tessaro_decode_utf8(at, end))
		return 0;
	for(depth = 0; depth <= 3; depth++){
		at = tessaro_decode_start_tag(tessaro_decode_past_misc(at, end), end, &local, &size);
		if(at == NULL || (depth < 2 && !tessaro_decode_local_is(local, size, above[depth])))
			return 0;
		if(depth >= 2 && (behind = plain_end(at, end)) != at){
			*run = at;
			*run_end = behind;
			*run_depth = depth;
			return 1;
		}
	}
	return 0;
}

//the value of a plain XML declaration's pseudo-attribute at at (blanks before it): its name past
//blanks, '=' between blanks, a quoted value; the place behind it, NULL where none stands there
static const char *tessaro_decode_pseudo_attribute(const char *at, const char *end, const char *name, const char **value, size_t *size)
{
	size_t	n = strlen(name);
	const char	*c = tessaro_decode_past_blanks(at, end), *close;

	if(c == at || (size_t)(end - c) < n || memcmp(c, name, n) != 0)
		return NULL;
	c = tessaro_decode_past_blanks(c + n, end);
	if(c == end || *c != '=' || (c = tessaro_decode_past_blanks(c + 1, end)) == end || (*c != '"' && *c != '\'') ||
		(close = (const char *)memchr(c + 1, *c, (size_t)(end - c - 1))) == NULL)
		return NULL;
	*value = c + 1;
	*size = (size_t)(close - c - 1);
	return close + 1;
}

//whether the five bytes at value name UTF-8, in any case
static int tessaro_decode_names_utf8(const char *value)
{
	static const char	name[] = "utf-8";
	int	i;

	for(i = 0; i < 5; i++){
		if((value[i] >= 'A' && value[i] <= 'Z' ? value[i] - 'A' + 'a' : value[i]) != name[i])
			return 0;
	}
	return 1;
}

//the place behind the XML declaration at at (at where there is none) where it is one the parser reads
//as plainly as the reading would: version 1.0, an encoding of UTF-8 if any, standalone yes or no if
//said; NULL for any other
static const char *tessaro_decode_plain_declaration(const char *at, const char *end)
{
	//the declaration nearly every sender writes is taken whole, not read pseudo-attribute by pseudo-attribute
	static const char	usual[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
	const char	*c, *behind, *value;
	size_t	size;

	if((size_t)(end - at) >= sizeof(usual) - 1 && memcmp(at, usual, sizeof(usual) - 1) == 0)
		return at + sizeof(usual) - 1;
	if(end - at < 6 || memcmp(at, "<?xml", 5) != 0 || !TESSARO_DECODE_IS(at[5], TESSARO_DECODE_BLANK))
		return at;
	if((c = tessaro_decode_pseudo_attribute(at + 5, end, "version", &value, &size)) == NULL || size != 3 || memcmp(value, "1.0", 3) != 0)
		return NULL;
	if((behind = tessaro_decode_pseudo_attribute(c, end, "encoding", &value, &size)) != NULL){
		if(size != 5 || !tessaro_decode_names_utf8(value))
			return NULL;
		c = behind;
	}
	if((behind = tessaro_decode_pseudo_attribute(c, end, "standalone", &value, &size)) != NULL){
		if(!(size == 3 && memcmp(value, "yes", 3) == 0) && !(size == 2 && memcmp(value, "no", 2) == 0))
			return NULL;
		c = behind;
	}
	c = tessaro_decode_past_blanks(c, end);
	return end - c >= 2 && c[0] == '?' && c[1] == '>' ? c + 2 : NULL;
}

const char *tessaro_decode_plain_document(const char *xml, size_t length, const char *(*plain_end)(const char *, const char *),
	const char **root_end)
{
	const char	*end = xml + length, *at = xml, *behind;

	if(length >= 3 && memcmp(xml, "\xEF\xBB\xBF", 3) == 0)
		at += 3;
	if((at = tessaro_decode_plain_declaration(at, end)) == NULL)
		return NULL;
	at = tessaro_decode_past_blanks(at, end);
	if((behind = plain_end(at, end)) == NULL || tessaro_decode_past_blanks(behind, end) != end)
		return NULL;
	*root_end = behind;
	return at;
}

//whether the glance leaves the message to a reading that takes the messages whose Body's first
//element has one of the local names (NULL after the last): it may be one of them
int tessaro_decode_may_read(const char *const *names, const char *xml, size_t length)
{
	const char	*local = NULL;
	size_t	size = 0;
	const char	*const *name;
	int	glance = tessaro_decode_glance(xml, length, &local, &size);

	if(glance <= 0)
		return glance == 0;
	for(name = names; *name != NULL; name++){
		if(tessaro_decode_local_is(local, size, *name))
			return 1;
	}
	return 0;
}

//reads the document xml[0..length) (nothing fetched, nothing printed, never all of it copied at
//once, stopped at time's deadline) with the document's start (where events has one), document type, element (SAX2's, or SAX1's where events
//has them), text and markup events of events in place of the tree's, reader in the parser's _private and the parser in *ctxt while it
//reads: 1 when the document is well-formed, else 0. The parser never sees the gap_length bytes at gap
//(NULL: none), which the reader reads itself: balanced content, so that the rest is well-formed as
//the whole is. What the events built of the tree is freed
int tessaro_decode_read_events(const char *xml, size_t length, const char *gap, size_t gap_length, tessaro_decode_time_t *time,
	const xmlSAXHandler *events, void *reader, xmlParserCtxtPtr *ctxt)
{
	tessaro_decode_bytes_t	bytes;
	xmlSAXHandlerPtr	sax;
	int	well_formed;

	//a reading that passed the budget refuses the message: no other reading tries it
	if(time->costly || (*ctxt = tessaro_decode_parser(xml, length, &bytes, time)) == NULL)
		return 0;
	if(gap != NULL && gap_length > 0){
		bytes.gap = gap;
		bytes.gap_length = gap_length;
	}
	(*ctxt)->_private = reader;
	sax = (*ctxt)->sax;
	if(events->startDocument != NULL)
		sax->startDocument = events->startDocument;
	sax->internalSubset = events->internalSubset;
	sax->externalSubset = NULL;
	sax->startElementNs = events->startElementNs;
	sax->endElementNs = events->endElementNs;
	sax->startElement = events->startElement;
	sax->endElement = events->endElement;
	//a reading of SAX1 events: each element's name comes whole, its declarations among its attributes
	if(events->startElement != NULL){
		sax->initialized = 1;
		(*ctxt)->sax2 = 0;
	}
	sax->characters = events->characters;
	sax->ignorableWhitespace = events->ignorableWhitespace;
	sax->cdataBlock = events->cdataBlock;
	sax->comment = events->comment;
	sax->processingInstruction = events->processingInstruction;
	sax->reference = events->reference;
	xmlParseDocument(*ctxt);
	//a prefix declared nowhere is the tree's to refuse (a SAX1 reading resolves names itself)
	well_formed = (*ctxt)->wellFormed && (*ctxt)->nsWellFormed && !time->costly;
	//a SAX1 reading grows the room for a tag's attributes alone, where a SAX2 one grows it with a
	//companion of its own size: the context goes back with neither, which the next reading makes
	if(events->startElement != NULL){
		if((*ctxt)->atts != NULL)
			xmlFree((void *)(*ctxt)->atts);
		if((*ctxt)->attallocs != NULL)
			xmlFree((*ctxt)->attallocs);
		(*ctxt)->atts = NULL;
		(*ctxt)->attallocs = NULL;
		(*ctxt)->maxatts = 0;
	}
	tessaro_decode_context_give(*ctxt);
	*ctxt = NULL;
	return well_formed;
}

int tessaro_decode_bracket(const xmlChar *text, long *value, long most)
{
	const char	*open = strrchr((const char *)text, '['), *c;
	int		digits = 0;

	*value = 0;
	if(open == NULL)
		return -3;
	for(c = open + 1; *c >= '0' && *c <= '9'; c++, digits++){
		*value = *value * 10 + (*c - '0');
		if(*value > most)
			return -4;
	}
	while(*c == ' ')
		c++;
	if(*c == ',')
		return -1;
	if(*c != ']')
		return -3;
	for(c++; *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n'; c++)
		;
	if(*c != '\0')
		return -3;
	return digits > 0 ? 0 : -2;
}

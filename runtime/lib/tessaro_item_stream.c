// SPDX-License-Identifier: Apache-2.0
/* tessaro: the item stream (see tessaro_item_stream.h). */
#include "tessaro_item_stream.h"

#include <stdlib.h>

#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

static void tessaro_stream_fail(tessaro_stream_t *reader)
{
	reader->failed = 1;
	xmlStopParser(reader->ctxt);
}

//an item of a simple type that may be read from its text alone: it declares no namespace, its name's
//prefix is declared, and its one attribute, if any, is its xsi:type, which no simple item reads
static int tessaro_stream_plain(tessaro_stream_t *reader, int namespaces, const xmlChar *prefix, const xmlChar *uri, int count,
	const xmlChar **attributes)
{
	if(namespaces != 0 || (prefix != NULL && uri == NULL) || count > 1)
		return 0;
	if(count == 0)
		return 1;
	if(attributes[2] == NULL)
		return 0;
	if(attributes[0] != reader->type){
		if(strcmp((const char *)attributes[0], "type") != 0)
			return 0;
		reader->type = attributes[0];
	}
	if(attributes[2] != reader->xsi && xmlStrcmp(attributes[2], (const xmlChar *)"http://www.w3.org/2001/XMLSchema-instance") == 0)
		reader->xsi = attributes[2];
	return attributes[2] == reader->xsi;
}

//the element that stands for the simple item just read, named as the tree would name it: the
//namespace of its prefix where the element holding it stands (none where the parser gave none), its
//text the item's whole text
static xmlNodePtr tessaro_stream_plain_item(tessaro_stream_t *reader, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri)
{
	xmlNodePtr	holder = reader->ctxt->node;

	if(uri != NULL && (!reader->prefixed || prefix != reader->prefix)){
		reader->ns = xmlSearchNs(holder->doc, holder, prefix);
		reader->prefix = prefix;
		reader->prefixed = 1;
	}
	reader->at.name = localname;
	reader->at.ns = uri != NULL ? reader->ns : NULL;
	reader->at.children = reader->at.last = NULL;
	if(reader->length > 0){
		reader->text[reader->length] = '\0';
		reader->at_text.content = (xmlChar *)reader->text;
		reader->at.children = reader->at.last = &reader->at_text;
	}
	return &reader->at;
}

//the plain item at *at (blanks before it aside): "<name>text</name>", the name without prefix (blanks
//may stand before each '>'). 1 with its name and text (sizes in *name_size, *text_size) and *at
//behind it; 0 where no plain item stands there
static int tessaro_stream_plain_next(const char **at, const char *end, const char **name, size_t *name_size, const char **text,
	size_t *text_size)
{
	const char	*c = tessaro_decode_past_blanks(*at, end);
	size_t	i;

	if(end - c < 4 || c[0] != '<' || !TESSARO_DECODE_IS(c[1], TESSARO_DECODE_NAME_START))
		return 0;
	*name = ++c;
	c = tessaro_decode_past_class(c, end, TESSARO_DECODE_NAME);
	*name_size = (size_t)(c - *name);
	c = tessaro_decode_past_blanks(c, end);
	if(c == end || *c != '>')
		return 0;
	*text = ++c;
	c = tessaro_decode_past_class(c, end, TESSARO_DECODE_TEXT);
	*text_size = (size_t)(c - *text);
	if((size_t)(end - c) < *name_size + 3 || c[0] != '<' || c[1] != '/')
		return 0;
	for(c += 2, i = 0; i < *name_size; i++, c++){
		if(*c != (*name)[i])
			return 0;
	}
	c = tessaro_decode_past_blanks(c, end);
	if(c == end || *c != '>')
		return 0;
	*at = c + 1;
	return 1;
}

//where the run of plain items at at ends: behind the last of them; at where none stands there
static const char *tessaro_stream_plain_end(const char *at, const char *end)
{
	const char	*name, *text;
	size_t	name_size, text_size;

	while(tessaro_stream_plain_next(&at, end, &name, &name_size, &text, &text_size))
		;
	return at;
}

//whether the n bytes at a and b are the same: a name, short enough that a call costs more than the bytes
static int tessaro_stream_same(const char *a, const char *b, size_t n)
{
	size_t	i;

	for(i = 0; i < n; i++){
		if(a[i] != b[i])
			return 0;
	}
	return 1;
}

//hands each item of the run read from the bytes to the item function, as tessaro_stream_end hands a simple
//item the parser read: the element that stands for it, named as the tree names it
static void tessaro_stream_run_items(tessaro_stream_t *reader, xmlNodePtr holder)
{
	const char	*at = reader->run, *name, *text;
	size_t	name_size, text_size;
	xmlNsPtr	ns = xmlSearchNs(holder->doc, holder, NULL);

	//an element without prefix is of the default namespace in scope, of none where xmlns="" undeclared it
	reader->at.ns = ns != NULL && ns->href != NULL && ns->href[0] != '\0' ? ns : NULL;
	while(!reader->failed && tessaro_stream_plain_next(&at, reader->run_end, &name, &name_size, &text, &text_size)){
		//the name of the item before, nearly always (no byte of a name is NUL: a shorter one differs)
		if(name_size >= reader->run_room || reader->run_name[name_size] != '\0' || !tessaro_stream_same(reader->run_name, name, name_size)){
			reader->length = 0;
			if(tessaro_decode_gather(&reader->run_name, &reader->length, &reader->run_room, (const xmlChar *)name, (int)name_size) != 0){
				tessaro_stream_fail(reader);
				return;
			}
			reader->run_name[name_size] = '\0';
		}
		reader->length = 0;
		if(tessaro_decode_gather(&reader->text, &reader->length, &reader->size, (const xmlChar *)text, (int)text_size) != 0){
			tessaro_stream_fail(reader);
			return;
		}
		reader->at.name = (const xmlChar *)reader->run_name;
		reader->at.children = reader->at.last = NULL;
		if(reader->length > 0){
			reader->text[reader->length] = '\0';
			reader->at_text.content = (xmlChar *)reader->text;
			reader->at.children = reader->at.last = &reader->at_text;
		}
		if(reader->item(holder->doc, &reader->at, reader->shape != NULL ? (void *)&reader->items : reader->value) != 0)
			tessaro_stream_fail(reader);
	}
	reader->run = NULL;
}

//the element that holds the items has started (node): the element that stands for a simple item
//stands in it, and its shape is read, where it is a SOAP array's
static void tessaro_stream_enter(tessaro_stream_t *reader, xmlNodePtr node)
{
	reader->container = reader->depth;
	reader->inside = 1;
	memset(&reader->at, 0, sizeof(reader->at));
	memset(&reader->at_text, 0, sizeof(reader->at_text));
	reader->at.type = XML_ELEMENT_NODE;
	reader->at.parent = node;
	reader->at.doc = node->doc;
	reader->at_text.type = XML_TEXT_NODE;
	reader->at_text.name = xmlStringText;
	reader->at_text.parent = &reader->at;
	reader->at_text.doc = node->doc;
	reader->items.value = reader->value;
	reader->items.size = -1;
	reader->items.offset = 0;
	if(reader->shape != NULL && tessaro_array_shape(node->doc, node, reader->limits, reader->shape, &reader->items.size, &reader->items.offset) != 0)
		tessaro_stream_fail(reader);
	//the run the parser was not handed is this element's first items, which only a reading of items
	//from their text reads so
	if(reader->run != NULL && !reader->failed){
		if(reader->run_depth != reader->depth || !reader->by_text)
			tessaro_stream_fail(reader);
		else
			tessaro_stream_run_items(reader, node);
	}
}

//an element above the items has started (node, built): the Envelope, the Body first in it, the
//kind's element first in the Body, and the element holding the items must come as the tree reads them
static void tessaro_stream_above(tessaro_stream_t *reader, xmlNodePtr node)
{
	int	depth = reader->depth, first = depth < 3 && reader->seen[depth]++ == 0;

	if(reader->done || (!first && depth != 3))
		return;
	if(depth == 0){
		if(!tessaro_decode_is_soap(node, "Envelope") || (reader->soap11 && tessaro_decode_version(node) != 11))
			tessaro_stream_fail(reader);
	}else if(depth == 1){
		if(!tessaro_decode_is_soap(node, "Body"))
			tessaro_stream_fail(reader);
	}else if(depth == 2){
		node->doc->_private = reader->error;
		reader->kind_node = node;
		if(reader->kind(reader, node) != 0 || reader->item == NULL)
			tessaro_stream_fail(reader);
		else if(reader->part == 0)
			tessaro_stream_enter(reader, node);
	}else if(reader->part == 1 && reader->container == 0 && node->parent == reader->kind_node){
		tessaro_stream_enter(reader, node);
	}
}

static void tessaro_stream_start(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri, int namespaces,
	const xmlChar **declared, int count, int defaulted, const xmlChar **attributes)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;
	tessaro_stream_t	*reader = (tessaro_stream_t *)ctxt->_private;

	//a prefix declared nowhere (!nsWellFormed) is the tree's to refuse
	if(reader->failed || reader->in_text || !ctxt->nsWellFormed || (reader->encoded && tessaro_decode_refers(count, attributes))){
		tessaro_stream_fail(reader);
		return;
	}
	if(reader->inside && reader->depth == reader->container + 1 && reader->by_text &&
		tessaro_stream_plain(reader, namespaces, prefix, uri, count, attributes)){
		reader->in_text = 1;
		reader->length = 0;
		reader->depth++;
		return;
	}
	if(reader->inside && reader->depth == reader->container + 1)
		reader->item_built = tessaro_decode_built(ctxt);
	//an element past the reading's budget is not built, and the parse stops
	if(tessaro_decode_build_element(ctx, localname, prefix, uri, namespaces, declared, count, defaulted, attributes) != 0 || ctxt->node == NULL){
		tessaro_stream_fail(reader);
		return;
	}
	if(reader->inside)
		reader->building = 1;
	else
		tessaro_stream_above(reader, ctxt->node);
	reader->depth++;
}

static void tessaro_stream_end(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;
	tessaro_stream_t	*reader = (tessaro_stream_t *)ctxt->_private;
	xmlNodePtr	node = ctxt->node;
	size_t	decoded;

	if(reader->failed)
		return;
	reader->depth--;
	if(reader->in_text){
		reader->in_text = 0;
		if(reader->item(node->doc, tessaro_stream_plain_item(reader, localname, prefix, uri), reader->shape != NULL ? (void *)&reader->items : reader->value) != 0)
			tessaro_stream_fail(reader);
		return;
	}
	xmlSAX2EndElementNs(ctx, localname, prefix, uri);
	if(reader->inside && reader->depth == reader->container + 1){
		reader->building = 0;
		//what the item's decoder allocated for its value stays counted, its tree given back once freed
		decoded = tessaro_decode_built(ctxt);
		if(reader->item(node->doc, node, reader->shape != NULL ? (void *)&reader->items : reader->value) != 0)
			tessaro_stream_fail(reader);
		decoded = tessaro_decode_built(ctxt) - decoded;
		xmlUnlinkNode(node);
		xmlFreeNode(node);
		tessaro_decode_give_back(ctxt, reader->item_built + decoded);
	}else if(reader->inside && reader->depth == reader->container){
		reader->inside = 0;
		reader->done = 1;
		if(reader->end != NULL && reader->end(node->doc, &reader->items) != 0)
			tessaro_stream_fail(reader);
	}else if(reader->depth == 2 && !reader->done){
		//the kind's element ends, and no element inside it held the items
		tessaro_stream_fail(reader);
	}
}

//text: gathered for a simple item, built into an item, and passed over between items, which no
//item function reads
static void tessaro_stream_characters(void *ctx, const xmlChar *text, int length)
{
	xmlParserCtxtPtr	ctxt = (xmlParserCtxtPtr)ctx;
	tessaro_stream_t	*reader = (tessaro_stream_t *)ctxt->_private;

	if(reader->failed)
		return;
	if(reader->in_text){
		if(tessaro_decode_gather(&reader->text, &reader->length, &reader->size, text, length) != 0)
			tessaro_stream_fail(reader);
	}else if(reader->building || !reader->inside){
		tessaro_decode_characters(ctx, text, length);
	}
}

//a CDATA section, a comment, a processing instruction or an entity's reference: the tree's where
//it stands in a simple item or behind the envelope, else built as the tree builds it
static int tessaro_stream_markup(tessaro_stream_t *reader)
{
	if(reader->in_text || (reader->seen[0] > 0 && reader->depth == 0))
		tessaro_stream_fail(reader);
	return !reader->failed;
}

static void tessaro_stream_cdata(void *ctx, const xmlChar *text, int length)
{
	if(tessaro_stream_markup((tessaro_stream_t *)((xmlParserCtxtPtr)ctx)->_private))
		tessaro_decode_cdata(ctx, text, length);
}

static void tessaro_stream_comment(void *ctx, const xmlChar *text)
{
	if(tessaro_stream_markup((tessaro_stream_t *)((xmlParserCtxtPtr)ctx)->_private))
		tessaro_decode_comment(ctx, text);
}

static void tessaro_stream_instruction(void *ctx, const xmlChar *target, const xmlChar *data)
{
	if(tessaro_stream_markup((tessaro_stream_t *)((xmlParserCtxtPtr)ctx)->_private))
		tessaro_decode_instruction(ctx, target, data);
}

static void tessaro_stream_reference(void *ctx, const xmlChar *name)
{
	if(tessaro_stream_markup((tessaro_stream_t *)((xmlParserCtxtPtr)ctx)->_private))
		xmlSAX2Reference(ctx, name);
}

//a document type declaration, which the tree's reading refuses
static void tessaro_stream_doctype(void *ctx, const xmlChar *name, const xmlChar *external_id, const xmlChar *system_id)
{
	(void)name;
	(void)external_id;
	(void)system_id;
	tessaro_stream_fail((tessaro_stream_t *)((xmlParserCtxtPtr)ctx)->_private);
}

//reads the document xml[0..length) (see tessaro_decode_read_events) within time where the glance leaves
//it to the reading: kind names the Body's first element's kind and sets how its items are read; 0 when all was
//read so and nothing but blanks follows the root element, 1 where the tree must read the message
int tessaro_stream_read(tessaro_stream_t *reader, const char *xml, size_t length, tessaro_decode_time_t *time)
{
	static const xmlSAXHandler	events = {.internalSubset = tessaro_stream_doctype, .startElementNs = tessaro_stream_start,
		.endElementNs = tessaro_stream_end, .characters = tessaro_stream_characters, .ignorableWhitespace = tessaro_stream_characters,
		.cdataBlock = tessaro_stream_cdata, .comment = tessaro_stream_comment, .processingInstruction = tessaro_stream_instruction,
		.reference = tessaro_stream_reference};
	int	result;

	reader->limits = time->limits;
	if(!tessaro_decode_may_read(reader->names, xml, length))
		return 1;
	tessaro_decode_run_start(xml, length, tessaro_stream_plain_end, &reader->run, &reader->run_end, &reader->run_depth);
	//a run the parser was not handed is read once its element started: one that did not is the tree's
	result = tessaro_decode_read_events(xml, length, reader->run, reader->run != NULL ? (size_t)(reader->run_end - reader->run) : 0, time, &events, reader,
		&reader->ctxt) && !reader->failed && reader->done && reader->run == NULL ? 0 : 1;
	free(reader->text);
	free(reader->run_name);
	return result;
}

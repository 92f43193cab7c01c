// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The item stream:
 * A message of many items is read in one pass of libxml2's SAX2 parser: the envelope down to the
 * element that holds the items is built into a tree as the tree's reading builds it, each item is
 * built alone, decoded and freed, and an item of a simple type is not built at all: its text is
 * gathered and handed over on an element that stands for it. So a long run of items never stands in
 * memory whole. Whatever such a reading cannot answer as the whole tree would (a document type, a
 * Header, a value by reference, markup inside a simple item, a failure, anything behind the
 * envelope) sends the message to the tree's reading instead. A run of plain simple items (a name
 * without prefix, no attribute, text without markup or references) is read from the message's bytes
 * themselves, the parser never seeing them: libxml2 costs most of such an item.
 * The generated code tells the kind of each message and decodes each item; the reading is the
 * library's. */
#ifndef TESSARO_ITEM_STREAM_H
#define TESSARO_ITEM_STREAM_H

#include "tessaro_array.h"

#ifdef __cplusplus
extern "C" {
#endif

//how the items of a message are read, and where the reading stands
typedef struct tessaro_stream_t{
	xmlParserCtxtPtr	ctxt;
	const tessaro_decode_limits_t	*limits;	//the project's, set as the reading starts
	char	*error;	//the decode error, which doc->_private points to
	int	(*kind)(struct tessaro_stream_t *, xmlNodePtr);	//the kind of the Body's first element (tessaro_stream_items)
	void	*packet;	//what kind fills
	int	soap11;	//only a SOAP 1.1 envelope is read so
	int	encoded;	//a value may come by reference: an id, href or ref sends the message to the tree
	int	depth;	//of the next element to start; the Envelope's is 0
	int	part;	//the items are in the first element inside the kind's (1) or in that element (0)
	int	container;	//the depth of the element that holds the items; 0 before it is known
	int	inside;	//the reading is inside that element
	int	by_text;	//items of a simple type are read from their text
	int	in_text;	//it gathers the text of such an item
	int	building;	//it builds the item it stands in
	size_t	item_built;	//what the reading had built when that item began: freed with it, it is given back
	int	seen[3];	//elements started at depths 0 to 2
	xmlNodePtr	kind_node;	//the Body's first element
	int	failed, done;
	int	(*item)(xmlDocPtr, xmlNodePtr, void *);
	int	(*end)(xmlDocPtr, void *);	//a SOAP array's items its size declares, after the last
	void	*value;
	const char	*shape;	//a SOAP array's member, as a failure of its shape names it; NULL for another type
	tessaro_array_items_t	items;
	char	*text;	//the text of a simple item: length bytes in size
	size_t	length, size;
	const xmlChar	*prefix;	//the prefix of the simple items last read, and its namespace
	xmlNsPtr	ns;
	int	prefixed;	//prefix and ns hold
	const xmlChar	*xsi;	//the XML Schema instance namespace as the parser names it (one pointer for all)
	const xmlChar	*type;	//the local name type as the parser names it
	xmlNode	at, at_text;	//the element and text that stand for a simple item
	const char	*const *names;	//the local names of the Body's first elements of messages of items
	//the run of plain items read from the bytes (tessaro_decode_run_start), start to end: behind the start
	//tag of the element at run_depth; run_name holds an item's name, run_room bytes
	const char	*run, *run_end;
	int	run_depth;
	char	*run_name;
	size_t	run_room;
}tessaro_stream_t;

//sets the items the element the reading stands on holds (part 0), or the first element inside it
//holds (part 1), to be handed to item one at a time with value; 0
TESSARO_INLINE int tessaro_stream_items(tessaro_stream_t *reader, int part, int (*item)(xmlDocPtr, xmlNodePtr, void *), void *value)
{
	reader->part = part;
	reader->item = item;
	reader->value = value;
	return 0;
}

//the items are those of a SOAP array: its shape, read from the element that holds them, travels with
//them, and end adds the items its size declares that did not come
TESSARO_INLINE void tessaro_stream_shaped(tessaro_stream_t *reader, const char *member, int (*end)(xmlDocPtr, void *))
{
	reader->shape = member;
	reader->end = end;
}

//the items are of a simple type, which the item function reads from the element's name and text alone
TESSARO_INLINE void tessaro_stream_by_text(tessaro_stream_t *reader)
{
	reader->by_text = 1;
}

//reads the document xml[0..length) (see tessaro_decode_read_events) within time where the glance leaves
//it to the reading: kind names the Body's first element's kind and sets how its items are read; 0 when all was
//read so and nothing but blanks follows the root element, 1 where the tree must read the message
int tessaro_stream_read(tessaro_stream_t *reader, const char *xml, size_t length, tessaro_decode_time_t *time);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: a struct read from its element by the rows of its members (see tessaro_tree_struct.h). */
#include "tessaro_tree_struct.h"

#include <stdio.h>
#include <stdlib.h>

#include "tessaro_array.h"
#include "tessaro_decode.h"
#include "tessaro_tree_values.h"

#define TESSARO_TREE_INSTANCE	"http://www.w3.org/2001/XMLSchema-instance"

int tessaro_tree_nil(xmlNodePtr cur)
{
	//an element without attributes is not nil: a message has no DTD to give it one
	xmlChar	*nil = cur->properties == NULL ? NULL : xmlGetNsProp(cur, (const xmlChar *)"nil", (const xmlChar *)TESSARO_TREE_INSTANCE);
	int	result = nil != NULL && (tessaro_tree_same(nil, "true") || tessaro_tree_same(nil, "1"));

	if(nil != NULL)
		xmlFree(nil);
	return result;
}

static void tessaro_tree_flag(void *value, size_t offset)
{
	if(offset != TESSARO_TREE_NO_FLAG)
		*(int *)((char *)value + offset) = 1;
}

/* the struct a member holds, by the table or by its generated decoder */
static int tessaro_tree_inner(const tessaro_tree_structs_t *structs, const tessaro_tree_member_t *member, xmlDocPtr doc,
	xmlNodePtr cur, void *at)
{
	return member->type >= 0 ? tessaro_tree_struct(structs, member->type, doc, cur, at) : member->decode(doc, cur, at);
}

/* the member's value from the element at cur, its name having stood before refused already */
static int tessaro_tree_value(const tessaro_tree_structs_t *structs, const tessaro_tree_member_t *member, xmlDocPtr doc,
	xmlNodePtr cur, void *value)
{
	char	*at = (char *)value + member->offset;
	void	**held = (void **)at;

	switch(member->read){
	case TESSARO_TREE_READ_NUMBER:
		return tessaro_tree_number(structs->reading, doc, cur, member->label, member->form, at);
	case TESSARO_TREE_READ_TEXT:
		return tessaro_tree_string(structs->reading, doc, cur, member->label, member->form, at, member->size);
	case TESSARO_TREE_READ_TEXTDUP:
		return tessaro_tree_stringdup(structs->reading, doc, cur, member->label, member->form, (char **)at);
	case TESSARO_TREE_READ_STRUCT:
		return tessaro_tree_inner(structs, member, doc, cur, at);
	default:
		if(*held == NULL)
			*held = calloc(1, member->size);
		return *held == NULL ? -1 : tessaro_tree_inner(structs, member, doc, cur, *held);
	}
}

int tessaro_tree_struct(const tessaro_tree_structs_t *structs, int type, xmlDocPtr doc, xmlNodePtr cur, void *value)
{
	const tessaro_tree_member_t	*first = structs->members + structs->types[type].first;
	const tessaro_tree_member_t	*last = first + structs->types[type].count, *member;
	unsigned long long	seen = 0, bit;
	int	result;

	for(cur = tessaro_decode_element(cur->xmlChildrenNode); cur != NULL; cur = tessaro_decode_element(cur->next)){
		//each member of the element's name takes it, as a decoder's blocks did one after the other
		for(member = first, bit = 1; member < last; member++){
			if(!tessaro_tree_named(cur, member->ns, member->name, structs->reading->own)){
				bit <<= member->required;
				continue;
			}
			if(tessaro_tree_once(structs->reading, doc, cur, member->label) != 0)
				return -1;
			if(member->required)
				seen |= bit, bit <<= 1;
			tessaro_tree_flag(value, member->present);
			if(member->nil != TESSARO_TREE_NO_FLAG && tessaro_tree_nil(cur)){
				tessaro_tree_flag(value, member->nil);
				break;
			}
			if((result = tessaro_tree_value(structs, member, doc, cur, value)) != 0)
				return result;
		}
	}
	//a value the type requires must have come: 0 or an empty text is not what it said
	for(member = first, bit = 1; member < last; member++){
		if(!member->required)
			continue;
		if(!(seen & bit))
			return tessaro_tree_refuse(doc, member->label, NULL, NULL, structs->reading->error_size);
		bit <<= 1;
	}
	return 0;
}

/* why a message's part failed, unless something is said already: it ended before the part (cur NULL),
 * or an element of another name stands in the part's place */
static int tessaro_tree_part_fails(const tessaro_tree_structs_t *structs, xmlDocPtr doc, const char *label, xmlNodePtr cur)
{
	char	*error = (char *)doc->_private;

	if(error == NULL || error[0] != '\0')
		return -1;
	if(cur == NULL)
		snprintf(error, structs->reading->error_size, "the message ends before its part %s", label);
	else
		snprintf(error, structs->reading->error_size, "the message's part %s comes as {%.80s}%.80s", label,
			cur->ns != NULL && cur->ns->href != NULL ? (const char *)cur->ns->href : "", (const char *)cur->name);
	return -1;
}

int tessaro_tree_parts(const tessaro_tree_structs_t *structs, const tessaro_tree_member_t *parts, int count, xmlDocPtr doc,
	xmlNodePtr cur, void *packet)
{
	const tessaro_tree_member_t	*part;
	int	result;

	for(part = parts; part < parts + count; part++, cur = cur->next){
		if((cur = tessaro_decode_element(cur)) == NULL)
			return tessaro_tree_part_fails(structs, doc, part->label, NULL);
		if(part->name != NULL && !tessaro_tree_named(cur, part->ns, part->name, structs->reading->own))
			return tessaro_tree_part_fails(structs, doc, part->label, cur);
		if((result = tessaro_tree_value(structs, part, doc, cur, packet)) != 0)
			return result;
	}
	return 0;
}

/* room for one more item behind the count, and for its nil flag once the flags exist: they grow
 * together, so that each has room for every item counted */
static int tessaro_tree_item_room(const tessaro_tree_arrays_t *arrays, const tessaro_tree_array_t *row, xmlDocPtr doc,
	char *value)
{
	void	**items = (void **)(value + row->items);
	int	count = *(int *)(value + row->count), result = 0;

	*items = arrays->grow(doc, row->item.label, *items, count, row->item_size, &result);
	if(result == 0 && row->nils != TESSARO_TREE_NO_FLAG && *(void **)(value + row->nils) != NULL)
		*(void **)(value + row->nils) = arrays->grow(doc, row->item.label, *(void **)(value + row->nils), count, sizeof(int), &result);
	return result;
}

/* empty items up to index */
static int tessaro_tree_items_to(const tessaro_tree_arrays_t *arrays, const tessaro_tree_array_t *row, xmlDocPtr doc,
	char *value, long index)
{
	int	*count = (int *)(value + row->count), result;

	for(; *count < index; (*count)++){
		if((result = tessaro_tree_item_room(arrays, row, doc, value)) != 0)
			return result;
	}
	return 0;
}

int tessaro_tree_array_item(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, xmlNodePtr cur, void *items_of)
{
	const tessaro_tree_array_t	*row = arrays->rows + index;
	tessaro_array_items_t	*items = (tessaro_array_items_t *)items_of;
	char	*value = (char *)items->value;
	int	*count = (int *)(value + row->count), **nils, result;
	long	place;

	if(cur->type != XML_ELEMENT_NODE || cur->name == NULL)
		return 0;
	//an item stands at its position, else after the one before it (the first at the array's offset)
	place = *count > items->offset ? *count : items->offset;
	if((result = tessaro_array_place(doc, cur, arrays->limits, row->item.label, items->size, *count, &place)) != 0)
		return result;
	if((result = tessaro_tree_items_to(arrays, row, doc, value, place)) != 0 ||
		(result = tessaro_tree_item_room(arrays, row, doc, value)) != 0)
		return result;
	if(row->nils != TESSARO_TREE_NO_FLAG && tessaro_tree_nil(cur)){
		//the first nil item allocates the flags, zeroed, with the room its items have
		nils = (int **)(value + row->nils);
		if(*nils == NULL && (*nils = arrays->flags(doc, row->item.label, *count, &result)) == NULL)
			return result;
		(*nils)[(*count)++] = 1;
		return 0;
	}
	result = tessaro_tree_value(arrays->structs, &row->item, doc, cur, *(char **)(value + row->items) + (size_t)*count * row->item_size);
	//a struct that failed half read is counted, so that what it holds is freed with the items before it
	if(result == 0 || row->item.read == TESSARO_TREE_READ_STRUCT)
		(*count)++;
	return result;
}

int tessaro_tree_array_end(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, void *items_of)
{
	const tessaro_tree_array_t	*row = arrays->rows + index;
	tessaro_array_items_t	*items = (tessaro_array_items_t *)items_of;

	return tessaro_tree_items_to(arrays, row, doc, (char *)items->value, items->size);
}

int tessaro_tree_array(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, xmlNodePtr cur, void *value)
{
	tessaro_array_items_t	items = {value, -1, 0};
	int	result = tessaro_array_shape(doc, cur, arrays->limits, arrays->rows[index].item.label, &items.size, &items.offset);

	for(cur = cur->xmlChildrenNode; cur != NULL && result == 0; cur = cur->next)
		result = tessaro_tree_array_item(arrays, index, doc, cur, &items);
	return result != 0 ? result : tessaro_tree_array_end(arrays, index, doc, &items);
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The shape of a SOAP-encoded array: the
 * size its arrayType (or SOAP 1.2's arraySize) declares and where its items stand (offset,
 * position), each refused as the tree's decoders refuse it, with the project's limits. The check of
 * an item's place, made for every item, is inline for the items that carry no attribute. */
#ifndef TESSARO_ARRAY_H
#define TESSARO_ARRAY_H

#include "tessaro_decode.h"

#ifdef __cplusplus
extern "C" {
#endif

//the size arrayType gives the array at cur (-1: none given) and the index of its first item (its
//offset, else 0); -1 for an array of more than one dimension, which no member holds, or a shape
//that is no SOAP array's, with why in the decode error (doc's _private, of the limits' error_size). A
//SOAP 1.2 message gives the size apart, and no offset. Every item declared is held, so the items an
//array declares and leaves out are at most the limits' message: a short message cannot make a
//large array
int tessaro_array_shape(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long *size, long *next);

//the index of the item at cur: its position, else *index; -1 for an index before the items placed
//(count of them) or beyond the array's size, or (no size given) for one that leaves out items at
//or beyond the limits' message
int tessaro_array_place_at(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long size, long count,
	long *index);

//tessaro_array_place_at, told without a call for an item without attributes where the items are in order
TESSARO_INLINE int tessaro_array_place(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long size,
	long count, long *index)
{
	if(cur->properties == NULL && *index >= count && (size >= 0 ? *index < size : *index <= count || *index < limits->message))
		return 0;
	return tessaro_array_place_at(doc, cur, limits, member, size, count, index);
}

//a SOAP array's value, the size its type declares (-1: none) and the index of its first item, while
//its items are read one at a time
typedef struct tessaro_array_items_t{
	void	*value;
	long	size, offset;
}tessaro_array_items_t;

#ifdef __cplusplus
}
#endif

#endif

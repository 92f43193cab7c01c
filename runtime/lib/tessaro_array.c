// SPDX-License-Identifier: Apache-2.0
/* tessaro: the shape of a SOAP-encoded array (see tessaro_array.h). */
#include "tessaro_array.h"

#include <stdio.h>

#include "tessaro_text.h"

//the first failure of an array, its member and why, in the decode error; -1
static int tessaro_array_refuse(xmlDocPtr doc, const tessaro_decode_limits_t *limits, const char *member, const char *why, const xmlChar *text)
{
	char	*error = (char *)doc->_private;

	if(error != NULL && error[0] == '\0')
		snprintf(error, limits->error_size, "%s: %s \"%.*s\"", member, why, tessaro_text_whole(text != NULL ? (const char *)text : "", 60),
			text != NULL ? (const char *)text : "");
	return -1;
}

//in a SOAP 1.2 message, the size the arraySize of SOAP 1.2's encoding gives the array at cur ("*":
//-1, none given): 0, or -1 for more than one dimension or no size; 1 when the message or the array
//has none, so that the arrayType a literal schema's SOAP 1.1 array declares is read instead
static int tessaro_array_size12(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long *size)
{
	xmlNodePtr	root = xmlDocGetRootElement(doc);
	xmlChar		*text;
	const char	*c, *end;
	int		digits = 0, result = 0;

	if(root == NULL || root->ns == NULL || xmlStrcmp(root->ns->href, (const xmlChar *)"http://www.w3.org/2003/05/soap-envelope") != 0 ||
		(text = xmlGetNsProp(cur, (const xmlChar *)"arraySize", (const xmlChar *)"http://www.w3.org/2003/05/soap-encoding")) == NULL)
		return 1;
	for(c = (const char *)text; *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n'; c++)
		;
	*size = 0;
	//"*" stands alone: digits after it are no size, and would run the unknown size below any bound
	if(*c == '*'){
		*size = -1;
		c++;
		digits = 1;
	}
	for(; *size >= 0 && *c >= '0' && *c <= '9' && *size <= limits->read_message; c++, digits++)
		*size = *size * 10 + (*c - '0');
	for(end = c; *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n'; c++)
		;
	if(*size > limits->read_message)
		result = tessaro_array_refuse(doc, limits, member, "is larger than a message can carry:", text);
	else if(digits > 0 && c > end && *c >= '0' && *c <= '9')
		result = tessaro_array_refuse(doc, limits, member, "has more than the one dimension its member holds:", text);
	else if(digits == 0 || *c != '\0')
		result = tessaro_array_refuse(doc, limits, member, "has no SOAP array size in", text);
	xmlFree(text);
	return result;
}

//the items the array at cur brings: its child elements
static long tessaro_array_brought(xmlNodePtr cur)
{
	long	count = 0;

	for(cur = cur->children; cur != NULL; cur = cur->next)
		count += cur->type == XML_ELEMENT_NODE;
	return count;
}

//the size arrayType gives the array at cur (-1: none given) and the index of its first item (its
//offset, else 0); -1 for an array of more than one dimension, which no member holds, or a shape
//that is no SOAP array's. A SOAP 1.2 message gives the size apart, and no offset. Every item
//declared is held, so the items an array declares and leaves out are at most
//the limits' message: a short message cannot make a large array
int tessaro_array_shape(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long *size, long *next)
{
	const xmlChar	*enc = (const xmlChar *)"http://schemas.xmlsoap.org/soap/encoding/";
	int	sized = tessaro_array_size12(doc, cur, limits, member, size);
	xmlChar	*type = sized > 0 ? xmlGetNsProp(cur, (const xmlChar *)"arrayType", enc) : NULL;
	xmlChar	*offset = sized > 0 ? xmlGetNsProp(cur, (const xmlChar *)"offset", enc) : NULL;
	int	shape = type != NULL ? tessaro_decode_bracket(type, size, limits->read_message) : sized > 0 ? -2 : 0;
	int	start = offset != NULL ? tessaro_decode_bracket(offset, next, limits->read_message) : 0;
	int	result = 0;

	if(sized <= 0)
		*next = 0;
	if(shape == -2)
		*size = -1;
	if(sized < 0)
		result = -1;
	else if(shape == -1 || shape == -3 || shape == -4)
		result = tessaro_array_refuse(doc, limits, member, shape == -1 ? "has more than the one dimension its member holds:" :
			shape == -4 ? "is larger than a message can carry:" : "has no SOAP array type in", type);
	else if(start != 0)
		result = tessaro_array_refuse(doc, limits, member, "has no offset of one dimension in", offset);
	else if(*size >= 0 && *next > *size)
		result = tessaro_array_refuse(doc, limits, member, "starts beyond its size at", offset);
	else if(*next > limits->message)
		result = tessaro_array_refuse(doc, limits, member, "leaves out more items than a message may, from its start at", offset);
	else if(*size > limits->message && *size > tessaro_array_brought(cur) + limits->message)
		result = tessaro_array_refuse(doc, limits, member, "leaves out more items than a message may, of its size in", type);
	if(type != NULL)
		xmlFree(type);
	if(offset != NULL)
		xmlFree(offset);
	return result;
}

//the index of the item at cur: its position, else next; -1 for an index before the items placed
//(count of them) or beyond the array's size, or (no size given) for one that leaves out items at
//or beyond limits->message
int tessaro_array_place_at(xmlDocPtr doc, xmlNodePtr cur, const tessaro_decode_limits_t *limits, const char *member, long size, long count,
	long *index)
{
	//most items have no attribute: the look-up is passed over for them
	xmlChar	*position = cur->properties == NULL ? NULL :
		xmlGetNsProp(cur, (const xmlChar *)"position", (const xmlChar *)"http://schemas.xmlsoap.org/soap/encoding/");
	int	result = 0;

	if(position != NULL && tessaro_decode_bracket(position, index, limits->read_message) != 0)
		result = tessaro_array_refuse(doc, limits, member, "has an item of no position of one dimension at", position);
	else if(*index < count)
		result = tessaro_array_refuse(doc, limits, member, "has an item placed twice or out of order at", position);
	else if(size >= 0 ? *index >= size : *index > count && *index >= limits->message)
		result = tessaro_array_refuse(doc, limits, member, "has more items than its size, at", position);
	if(position != NULL)
		xmlFree(position);
	return result;
}

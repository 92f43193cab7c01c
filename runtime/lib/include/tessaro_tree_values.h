// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The values a decoder takes from a
 * parsed tree: an element told by its name and namespace (or by another of the service's own,
 * which the generated code lists), its text, a copy of it, the numbers it holds, and the note of
 * the first value that failed. What runs for each member of each element is inline here; the
 * rest is tessaro_tree_values.c's. */
#ifndef TESSARO_TREE_VALUES_H
#define TESSARO_TREE_VALUES_H

#include <stddef.h>
#include <string.h>

#include <libxml/tree.h>

#include "tessaro_decode.h"
#include "tessaro_mtom.h"

#ifdef __cplusplus
extern "C" {
#endif

//what a note of a value taken as it came ends with: a failure said later takes its place
#define TESSARO_TREE_KEPT	" (kept)"

//the first value that failed, in the text doc->_private points to (error_size bytes): its member and
//why (the cause alone when key is NULL, no value without one either); -1
int tessaro_tree_refuse(xmlDocPtr doc, const char *member, const xmlChar *key, const char *cause, size_t error_size);

//a name (NULL: none) the same as text; strcmp, as every member of every element is looked up
//so: xmlStrcmp goes a byte at a time
TESSARO_INLINE int tessaro_tree_same(const xmlChar *name, const char *text)
{
	return name != NULL && strcmp((const char *)name, text) == 0;
}

//an element with the local name given, of the namespace ns ("": of none) exactly
TESSARO_INLINE int tessaro_tree_named_exactly(xmlNodePtr cur, const char *ns, const char *name)
{
	if(!tessaro_tree_same(cur->name, name))
		return 0;
	return cur->ns == NULL || cur->ns->href == NULL ? ns[0] == '\0' : tessaro_tree_same(cur->ns->href, ns);
}

//an element with the local name given, of the namespace ns, of none, or of another of the
//service's (own, ended by a NULL): what no sender of the service means is an element of a
//namespace foreign to it
TESSARO_INLINE int tessaro_tree_named(xmlNodePtr cur, const char *ns, const char *name, const char *const *own)
{
	if(tessaro_tree_named_exactly(cur, ns, name))
		return 1;
	if(!tessaro_tree_same(cur->name, name))
		return 0;
	if(cur->ns == NULL || cur->ns->href == NULL)
		return 1;
	for(; *own != NULL; own++){
		if(tessaro_tree_same(cur->ns->href, *own))
			return 1;
	}
	return 0;
}

//an element an element before it repeats (its namespace and its local name), the service's own
//namespaces as tessaro_tree_named takes them
int tessaro_tree_repeated(xmlNodePtr cur, const char *const *own);

//the text of the element at cur: its one text child's content where it lies (no copy), else the
//text of its children gathered into an allocation (of a binary part it holds, the part's Base64
//text); NULL when it has none; tessaro_tree_key_free frees it
TESSARO_INLINE xmlChar *tessaro_tree_key(xmlDocPtr doc, xmlNodePtr cur)
{
	xmlNodePtr	text = cur->xmlChildrenNode;

	if(text == NULL && tessaro_mtom_part_of(cur) != NULL)
		return tessaro_mtom_text(doc, cur);
	if(text != NULL && text->next == NULL && text->type == XML_TEXT_NODE && text->content != NULL)
		return text->content;
	return xmlNodeListGetString(doc, text, 1);
}

//frees what tessaro_tree_key gave for the element at cur, unless it lies in the tree
TESSARO_INLINE void tessaro_tree_key_free(xmlNodePtr cur, xmlChar *key)
{
	if(key != NULL && (cur->xmlChildrenNode == NULL || key != cur->xmlChildrenNode->content))
		xmlFree(key);
}

//copies the text into dest of size bytes; -1 when it does not fit
TESSARO_INLINE int tessaro_tree_text(char *dest, size_t size, const xmlChar *key)
{
	size_t	length = strlen((const char *)key);

	if(length >= size)
		return -1;
	memcpy(dest, key, length + 1);
	return 0;
}

//replaces the allocated text at *dest by a copy of key, allocated with its length (counted against
//the message's budget); -1 without memory or past the budget
int tessaro_tree_textdup(xmlDocPtr doc, char **dest, const xmlChar *key);

//the decimal digits at c, at least one, into *magnitude, then blanks and the text's end; -1
//without a digit, for a value above limit or for anything behind the blanks. The integer readers
//are written out and inline: strtoll, strtoull and errno cost as much as the rest of an item's decoding
TESSARO_INLINE int tessaro_tree_digits(const xmlChar *c, unsigned long long limit, unsigned long long *magnitude)
{
	//ten times the magnitude and a digit stay within limit while the magnitude is below cut, or is
	//cut and the digit at most last
	unsigned long long	cut = limit / 10, m = 0;
	int	last = (int)(limit % 10);

	*magnitude = 0;
	if(*c < '0' || *c > '9')
		return -1;
	//summed apart from *magnitude, which the text's bytes might alias: kept in a register
	for(; *c >= '0' && *c <= '9'; c++){
		if(m >= cut && (m > cut || *c - '0' > last))
			return -1;
		m = m * 10 + (unsigned long long)(*c - '0');
	}
	*magnitude = m;
	while(*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')
		c++;
	return *c == '\0' ? 0 : -1;
}

//what strtoll reads (its blanks, a sign, decimal digits), then nothing but blanks; -1 without a
//digit or beyond long long
TESSARO_INLINE int tessaro_tree_long(const xmlChar *key, long long *value)
{
	const xmlChar	*c = key;
	unsigned long long	magnitude;
	int	negative = 0;

	while(*c == ' ' || (*c >= '\t' && *c <= '\r'))
		c++;
	if(*c == '+' || *c == '-')
		negative = *c++ == '-';
	//long long's largest value, one more for a negative one
	if(tessaro_tree_digits(c, (~0ULL >> 1) + (unsigned long long)negative, &magnitude) != 0)
		return -1;
	*value = negative && magnitude > 0 ? -(long long)(magnitude - 1) - 1 : (long long)magnitude;
	return 0;
}

//blanks, a sign only as XML Schema allows it ("+", or "-" before zero: strtoull would turn "-1"
//into the largest value), decimal digits up to unsigned long long's largest value, blanks
TESSARO_INLINE int tessaro_tree_ulong(const xmlChar *key, unsigned long long *value)
{
	const xmlChar	*c = key;
	int	negative = 0;

	while(*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')
		c++;
	if(*c == '+' || *c == '-')
		negative = *c++ == '-';
	if(tessaro_tree_digits(c, ~0ULL, value) != 0 || (negative && *value != 0))
		return -1;
	return 0;
}

//digits, signs, points and exponents, or XML Schema's INF, -INF and NaN; strtod alone
//would also take inf, infinity, nan and hexadecimal numbers
int tessaro_tree_double(const xmlChar *key, double *value);

//"true" and "1" are true, "false" and "0" false: nothing else
int tessaro_tree_bool(const xmlChar *key, unsigned long long *value);

#ifdef __cplusplus
}
#endif

#endif

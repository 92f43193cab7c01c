// SPDX-License-Identifier: Apache-2.0
/* tessaro: the values a decoder takes from a parsed tree (see tessaro_tree_values.h). */
#include "tessaro_tree_values.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "tessaro_check.h"

int tessaro_tree_refuse(xmlDocPtr doc, const char *member, const xmlChar *key, const char *cause, size_t error_size)
{
	char	*error = (char *)doc->_private;
	size_t	length = key != NULL ? strlen((const char *)key) : 0;
	size_t	said = error != NULL ? strlen(error) : 0;
	size_t	kept = strlen(TESSARO_TREE_KEPT);

	//a value noted as taken as it came gives its place to a failure; another failure keeps its own
	if(error == NULL || (said > 0 && (said < kept || strcmp(error + said - kept, TESSARO_TREE_KEPT) != 0)))
		return -1;
	if(key == NULL)
		snprintf(error, error_size, "%s: %s", member, cause != NULL ? cause : "no value");
	else
		snprintf(error, error_size, "%s: \"%.40s%s\" (%lu bytes) %s", member, (const char *)key,
			length > 40 ? "..." : "", (unsigned long)length, cause);
	return -1;
}

int tessaro_tree_repeated(xmlNodePtr cur, const char *const *own)
{
	xmlNodePtr	before;

	for(before = cur->prev; before != NULL; before = before->prev){
		if(before->type == XML_ELEMENT_NODE && tessaro_tree_named(before, cur->ns != NULL && cur->ns->href != NULL ?
			(const char *)cur->ns->href : "", (const char *)cur->name, own))
			return 1;
	}
	return 0;
}

int tessaro_tree_textdup(xmlDocPtr doc, char **dest, const xmlChar *key)
{
	size_t	length = strlen((const char *)key);
	char	*copy = tessaro_decode_charge(doc, length + 1) == 0 ? (char *)malloc(length + 1) : NULL;

	if(copy == NULL)
		return -1;
	memcpy(copy, key, length + 1);
	free(*dest);
	*dest = copy;
	return 0;
}

//a conversion took something and left nothing but blanks behind it
static int tessaro_tree_end(const char *text, const char *end)
{
	if(end == text || errno != 0)
		return -1;
	while(*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
		end++;
	return *end == '\0' ? 0 : -1;
}

int tessaro_tree_double(const xmlChar *key, double *value)
{
	const char	*text = (const char *)key;
	const char	*c;
	char	*end = NULL;

	while(*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;
	errno = 0;
	//told by comparisons, digits by the first two: a search of a list for each byte costs more than
	//the number's conversion
	for(c = text; (*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+' || *c == 'e' || *c == 'E' ||
		*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n'; c++)
		;
	if(*c != '\0' && !(strncmp(text, "INF", 3) == 0 && tessaro_tree_end(text, text + 3) == 0) &&
		!(strncmp(text, "-INF", 4) == 0 && tessaro_tree_end(text, text + 4) == 0) &&
		!(strncmp(text, "NaN", 3) == 0 && tessaro_tree_end(text, text + 3) == 0))
		return -1;
	*value = tessaro_strtod(text, &end);
	//below the smallest normal double strtod says ERANGE, yet gives the nearest value: it stands
	if(errno == ERANGE && *value > -1.0 && *value < 1.0)
		errno = 0;
	return tessaro_tree_end(text, end);
}

int tessaro_tree_bool(const xmlChar *key, unsigned long long *value)
{
	const char	*text = (const char *)key;
	size_t	length;

	while(*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
		text++;
	//tessaro_tree_end reads errno: what an earlier call left there must not refuse "true"
	errno = 0;
	//told by the first byte: each value a message carries comes here
	switch(*text){
	case '1':
	case '0':
		length = 1;
		break;
	case 't':
		length = strncmp(text, "true", 4) == 0 ? 4 : 0;
		break;
	case 'f':
		length = strncmp(text, "false", 5) == 0 ? 5 : 0;
		break;
	default:
		length = 0;
	}
	if(length == 0 || tessaro_tree_end(text, text + length) != 0)
		return -1;
	*value = *text == '1' || *text == 't';
	return 0;
}

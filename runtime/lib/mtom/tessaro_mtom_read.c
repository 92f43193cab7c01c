// SPDX-License-Identifier: Apache-2.0
/* tessaro: the parts of a XOP package found in a message read, and its xop:Include elements taken
 * (see tessaro_mtom.h). */
#include "tessaro_mtom.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_decode.h"
#include "tessaro_http.h"
#include "tessaro_multipart.h"
#include "tessaro_references.h"

#define TESSARO_MTOM_INCLUDE_NS	"http://www.w3.org/2004/08/xop/include"

//why a package is refused into why (size bytes); -1
static int tessaro_mtom_refuse(char *why, size_t size, const char *what, const char *project, unsigned long part)
{
	snprintf(why, size, "multipart/related (XOP): %s%s%s (part %lu)", what, project != NULL ? project : "", project != NULL ? "_MAX_MESSAGE_PARTS" : "",
		part);
	return -1;
}

//a Content-Type value[0..len) of a XOP package: multipart/related whose type parameter is
//application/xop+xml
static int tessaro_mtom_is_package(const char *value, size_t len)
{
	const char	*type;
	size_t	n = 0;

	if(value == NULL || len < 17 || !tessaro_http_is_word(value, 17, "multipart/related") || (len > 17 && value[17] != ';' && value[17] != ' '))
		return 0;
	type = tessaro_multipart_param(value, len, "type", &n);
	return type != NULL && tessaro_http_is_word(type, n, "application/xop+xml");
}

//one more part in the package; -1 without memory
static int tessaro_mtom_add(tessaro_mtom_package_t *package, const tessaro_mtom_part_t *part)
{
	tessaro_mtom_part_t	*grown;

	if(package->count == package->room){
		package->room = package->room == 0 ? 8 : package->room * 2;
		if((grown = (tessaro_mtom_part_t *)realloc(package->parts, (size_t)package->room * sizeof(*grown))) == NULL)
			return -1;
		package->parts = grown;
	}
	package->parts[package->count++] = *part;
	return 0;
}

//the part whose header lines start at at: its headers read, its content up to the next delimiter
//(n bytes); the offset of that delimiter, or end when none follows
static size_t tessaro_mtom_part_at(const char *buffer, size_t at, size_t end, const char *delimiter, size_t n, tessaro_mtom_part_t *part)
{
	size_t	content = tessaro_decode_find(buffer, at, end, "\r\n\r\n", 4), next;

	//a part without header lines starts with the empty line
	content = end - at >= 2 && buffer[at] == '\r' && buffer[at + 1] == '\n' ? at + 2 : content == end ? end : content + 4;
	memset(part, 0, sizeof(*part));
	part->id = tessaro_http_field_in(buffer, at, content, "Content-ID", &part->id_len);
	part->type = tessaro_http_field_in(buffer, at, content, "Content-Type", &part->type_len);
	next = tessaro_decode_find(buffer, content, end, delimiter, n);
	part->bytes = buffer + content;
	part->length = next - content;
	if(part->id != NULL && part->id_len >= 2 && part->id[0] == '<' && part->id[part->id_len - 1] == '>'){
		part->id++;
		part->id_len -= 2;
	}
	return next;
}

int tessaro_mtom_read(const char *buffer, size_t header_end, size_t end, size_t xml_beg, tessaro_mtom_package_t *package,
	const tessaro_mtom_limits_t *limits, char *why, size_t size)
{
	char	delimiter[128];
	const char	*type;
	size_t	type_len = 0, n, at = header_end + 4, next;
	tessaro_mtom_part_t	part;
	unsigned long	number = 0;

	memset(package, 0, sizeof(*package));
	type = tessaro_http_header_value(buffer, header_end + 2, "Content-Type", &type_len);
	if(!tessaro_mtom_is_package(type, type_len))
		return 0;
	package->xop = 1;
	if((n = tessaro_multipart_delimiter(type, type_len, buffer, at, end, delimiter, sizeof(delimiter))) == 0)
		return tessaro_mtom_refuse(why, size, "the Content-Type names no boundary", NULL, 0);
	//the first delimiter opens the body or follows a preamble
	if(!(end - at >= n - 2 && memcmp(buffer + at, delimiter + 2, n - 2) == 0)){
		if((at = tessaro_decode_find(buffer, at, end, delimiter, n)) == end)
			return tessaro_mtom_refuse(why, size, "no delimiter of the boundary opens the body", NULL, 0);
		at += 2;
	}
	for(;;){
		at += n - 2;
		if(end - at >= 2 && buffer[at] == '-' && buffer[at + 1] == '-')
			return 0;
		//blanks may stand behind a delimiter, up to its line's end
		at = tessaro_http_line_end(buffer, at, end) + 2;
		if(at > end || (next = tessaro_mtom_part_at(buffer, at, end, delimiter, n, &part)) == end)
			return tessaro_mtom_refuse(why, size, "the boundary never ends: no delimiter follows the part", NULL, number);
		if(!(xml_beg >= (size_t)(part.bytes - buffer) && xml_beg <= next)){
			if(package->count >= limits->parts)
				return tessaro_mtom_refuse(why, size, "more parts than ", limits->project, number);
			if(tessaro_mtom_add(package, &part) != 0)
				return tessaro_mtom_refuse(why, size, "no memory for the parts", NULL, number);
		}
		number++;
		at = next + 2;
	}
}

void tessaro_mtom_free(tessaro_mtom_package_t *package)
{
	long	i;

	for(i = 0; i < package->count; i++)
		free(package->parts[i].text);
	free(package->parts);
	package->parts = NULL;
	package->count = 0;
	package->room = 0;
}

//the hexadecimal digit's value, -1 for another character
static int tessaro_mtom_hex(char c)
{
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

//whether the cid: address's rest cid (its %XX escapes decoded) is the part's Content-ID
static int tessaro_mtom_names(const char *cid, const tessaro_mtom_part_t *part)
{
	size_t	i = 0;
	int	high, low;

	for(; *cid != '\0'; cid++, i++){
		if(i >= part->id_len)
			return 0;
		if(*cid == '%' && (high = tessaro_mtom_hex(cid[1])) >= 0 && (low = tessaro_mtom_hex(cid[2])) >= 0){
			if(part->id[i] != (char)(high * 16 + low))
				return 0;
			cid += 2;
		}else if(part->id[i] != *cid){
			return 0;
		}
	}
	return i == part->id_len;
}

tessaro_mtom_part_t *tessaro_mtom_named(tessaro_mtom_package_t *package, const char *href)
{
	long	i;

	if(strncmp(href, "cid:", 4) != 0)
		return NULL;
	for(i = 0; i < package->count; i++){
		if(package->parts[i].id != NULL && tessaro_mtom_names(href + 4, &package->parts[i]))
			return &package->parts[i];
	}
	return NULL;
}

//the node behind node and all it holds, within top; NULL at top's end
static xmlNodePtr tessaro_mtom_after(xmlNodePtr node, xmlNodePtr top)
{
	while(node != top && node->next == NULL)
		node = node->parent;
	return node == top ? NULL : node->next;
}

//an Include that cannot be taken: -1, and why with its href in the decode error
static int tessaro_mtom_include_fails(xmlDocPtr doc, const char *why, const xmlChar *href, size_t error_size)
{
	char	*error = (char *)doc->_private;

	if(error != NULL && error[0] == '\0')
		snprintf(error, error_size, "xop:Include href=\"%.120s\": %s", href != NULL ? (const char *)href : "", why);
	return -1;
}

//whether node stands alone among its siblings, blanks aside
static int tessaro_mtom_alone(xmlNodePtr node)
{
	xmlNodePtr	sibling;
	const xmlChar	*c;

	for(sibling = node->parent->children; sibling != NULL; sibling = sibling->next){
		if(sibling == node)
			continue;
		if(sibling->type != XML_TEXT_NODE || sibling->content == NULL)
			return 0;
		for(c = sibling->content; *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n'; c++)
			;
		if(*c != '\0')
			return 0;
	}
	return 1;
}

//whether node is an xop:Include below top
static int tessaro_mtom_is_include(xmlNodePtr node, xmlNodePtr top)
{
	return node->type == XML_ELEMENT_NODE && node->ns != NULL && node->ns->href != NULL && node != top &&
		xmlStrcmp(node->name, (const xmlChar *)"Include") == 0 && xmlStrcmp(node->ns->href, (const xmlChar *)TESSARO_MTOM_INCLUDE_NS) == 0;
}

//the part the Include at node names goes to its parent element in place of the Include: 0, or -1
//and why in the decode error
static int tessaro_mtom_take_include(xmlDocPtr doc, xmlNodePtr node, tessaro_mtom_package_t *package, size_t error_size)
{
	xmlChar	*href = xmlGetNoNsProp(node, (const xmlChar *)"href");
	tessaro_mtom_part_t	*part;
	xmlNodePtr	parent;
	int	result = 0;

	if(href == NULL || (part = tessaro_mtom_named(package, (const char *)href)) == NULL)
		result = tessaro_mtom_include_fails(doc, "no part of the message has that Content-ID", href, error_size);
	else if(part->included)
		result = tessaro_mtom_include_fails(doc, "the part is included twice", href, error_size);
	else if(!tessaro_mtom_alone(node))
		result = tessaro_mtom_include_fails(doc, "the Include does not stand alone in its element", href, error_size);
	else{
		part->included = 1;
		parent = node->parent;
		parent->_private = part;
		//the element holds the part and nothing else: its blanks go with the Include
		while((node = parent->children) != NULL){
			xmlUnlinkNode(node);
			xmlFreeNode(node);
		}
	}
	if(href != NULL)
		xmlFree(href);
	return result;
}

int tessaro_mtom_include(xmlDocPtr doc, tessaro_mtom_package_t *package, const tessaro_mtom_limits_t *limits)
{
	xmlNodePtr	top = xmlDocGetRootElement(doc), node, next;
	int	result = 0;

	doc->psvi = package;
	for(node = top; node != NULL && result == 0; node = next){
		if(!tessaro_mtom_is_include(node, top)){
			next = tessaro_reference_following(node, top);
			continue;
		}
		//what follows the Include's element: the element loses its children
		next = tessaro_mtom_after(node->parent, top);
		result = tessaro_mtom_take_include(doc, node, package, limits->error_size);
	}
	return result;
}

//the texts of the package's parts but skip made, where they were not made already: 0, or -1
//without memory
static int tessaro_mtom_texts_but(tessaro_mtom_package_t *package, const tessaro_mtom_part_t *skip)
{
	long	i;

	for(i = 0; i < package->count; i++){
		if(&package->parts[i] != skip && package->parts[i].text == NULL &&
				(package->parts[i].text = tessaro_mtom_text_of(&package->parts[i], 0)) == NULL)
			return -1;
	}
	return 0;
}

//nothing of a part points into the message any more
static void tessaro_mtom_let_go(tessaro_mtom_package_t *package)
{
	long	i;

	for(i = 0; i < package->count; i++){
		package->parts[i].bytes = NULL;
		package->parts[i].id = NULL;
		package->parts[i].id_len = 0;
		package->parts[i].type = NULL;
		package->parts[i].type_len = 0;
	}
}

void tessaro_mtom_in_place(tessaro_mtom_package_t *package, tessaro_mtom_room_t *room, size_t root_end)
{
	tessaro_mtom_part_t	*largest = NULL;
	char	*front, *text;
	size_t	before, size;
	long	i;

	for(i = 0; room != NULL && i < package->count; i++){
		if(largest == NULL || package->parts[i].length > largest->length)
			largest = &package->parts[i];
	}
	if(largest == NULL || largest->bytes < room->text + root_end || largest->bytes > room->text + room->length)
		return;
	before = (size_t)(largest->bytes - room->text);
	size = 4 * ((largest->length + 2) / 3) + 1;
	if(largest->length <= before || largest->length > ((size_t)-1) / 2 || tessaro_mtom_texts_but(package, largest) != 0)
		return;
	if((front = (char *)malloc(before + 1)) == NULL)
		return;
	memcpy(front, room->text, before);
	front[before] = '\0';
	memmove(room->text, largest->bytes, largest->length);
	//a buffer read without room for the text grows (this copy is the allocator's, if any)
	if(size > room->size && (text = (char *)realloc(room->text, size)) != NULL){
		room->text = text;
		room->size = size;
	}
	if(size > room->size){
		//no memory: the part's bytes go back behind what was in front of them
		memmove(room->text + before, room->text, largest->length);
		memcpy(room->text, front, before);
		free(front);
		return;
	}
	tessaro_mtom_base64_in_place(room->text, largest->length);
	largest->text = room->text;
	tessaro_mtom_let_go(package);
	room->text = front;
	room->length = before;
	room->size = before + 1;
}

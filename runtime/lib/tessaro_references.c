// SPDX-License-Identifier: Apache-2.0
/* tessaro: values by reference (see tessaro_references.h). */
#include "tessaro_references.h"

#include <stdio.h>
#include <stdlib.h>

//the error of the first failure, -1
static int tessaro_reference_refuse(xmlDocPtr doc, const tessaro_decode_limits_t *limits, const char *why, const xmlChar *name)
{
	char	*error = (char *)doc->_private;

	if(error != NULL && error[0] == '\0')
		snprintf(error, limits->error_size, "%s/id: %s %.80s", tessaro_decode_version(xmlDocGetRootElement(doc)) == 12 ? "ref" : "href",
			why, name != NULL ? (const char *)name : "");
	return -1;
}

//the node after node in document order within top (its children first)
xmlNodePtr tessaro_reference_following(xmlNodePtr node, xmlNodePtr top)
{
	if(node->children != NULL && node->type == XML_ELEMENT_NODE)
		return node->children;
	while(node != top && node->next == NULL)
		node = node->parent;
	return node == top ? NULL : node->next;
}

//an element of the Body by its id, in the Body's list of them sorted by id
typedef struct tessaro_reference_identified_t{
	xmlChar		*id;
	xmlNodePtr	node;
}tessaro_reference_identified_t;

static int tessaro_reference_identified_order(const void *a, const void *b)
{
	return xmlStrcmp(((const tessaro_reference_identified_t *)a)->id, ((const tessaro_reference_identified_t *)b)->id);
}

//the namespace of the id and ref attributes in a message of the version given: none in SOAP 1.1
static const xmlChar *tessaro_reference_ns(int version)
{
	return version == 12 ? (const xmlChar *)"http://www.w3.org/2003/05/soap-encoding" : NULL;
}

//the attribute name of node in the namespace ns (NULL: in none); NULL when node has none
static xmlAttrPtr tessaro_reference_attr(xmlNodePtr node, const char *name, const xmlChar *ns)
{
	xmlAttrPtr	attr;

	for(attr = node->properties; attr != NULL; attr = attr->next){
		if(!xmlStrcmp(attr->name, (const xmlChar *)name) && (ns == NULL ? attr->ns == NULL : attr->ns != NULL && !xmlStrcmp(attr->ns->href, ns)))
			return attr;
	}
	return NULL;
}

//the Body's elements that have an id, sorted by it, into *list (to be freed with their ids); their
//number, or -1 without memory or when two elements have one id
static long tessaro_reference_identify(xmlDocPtr doc, const tessaro_decode_limits_t *limits, xmlNodePtr body, tessaro_reference_identified_t **list)
{
	const xmlChar	*ns = tessaro_reference_ns(tessaro_decode_version(xmlDocGetRootElement(doc)));
	xmlNodePtr	node;
	xmlAttrPtr	attr;
	xmlChar		*id;
	long		count = 0, room = 0, i;
	tessaro_reference_identified_t	*grown;

	*list = NULL;
	for(node = body->children; node != NULL; node = tessaro_reference_following(node, body)){
		if(node->type != XML_ELEMENT_NODE || (attr = tessaro_reference_attr(node, "id", ns)) == NULL ||
			(id = xmlNodeGetContent((xmlNodePtr)attr)) == NULL)
			continue;
		if(count == room){
			room = room == 0 ? 16 : room * 2;
			if((grown = (tessaro_reference_identified_t *)realloc(*list, (size_t)room * sizeof(**list))) == NULL){
				xmlFree(id);
				break;
			}
			*list = grown;
		}
		(*list)[count].id = id;
		(*list)[count++].node = node;
	}
	if(count > 0)
		qsort(*list, (size_t)count, sizeof(**list), tessaro_reference_identified_order);
	for(i = 1; i < count && xmlStrcmp((*list)[i - 1].id, (*list)[i].id) != 0; i++)
		;
	if(i < count)
		tessaro_reference_refuse(doc, limits, "two elements have the id", (*list)[i].id);
	if(node != NULL)
		tessaro_reference_refuse(doc, limits, "no memory for the ids", NULL);
	if(i < count || node != NULL){
		while(count > 0)
			xmlFree((*list)[--count].id);
		free(*list);
		*list = NULL;
		return -1;
	}
	return count;
}

//the element a reference "#id" (SOAP 1.2: "id") names; NULL when none does
static xmlNodePtr tessaro_reference_referenced(const tessaro_reference_identified_t *list, long count, const xmlChar *href, int version)
{
	tessaro_reference_identified_t	key, *found;

	if((version != 12 && href[0] != '#') || count == 0)
		return NULL;
	key.id = (xmlChar *)href + (version != 12);
	found = (tessaro_reference_identified_t *)bsearch(&key, list, (size_t)count, sizeof(*list), tessaro_reference_identified_order);
	return found != NULL ? found->node : NULL;
}

//what a copy of a namespace takes where the copy declares it anew: a copy without its parent declares
//each namespace it uses from outside itself, its URI and prefix copied (NULL: none, nothing)
static size_t tessaro_reference_ns_cost(xmlNsPtr ns)
{
	if(ns == NULL)
		return 0;
	return sizeof(xmlNs) + 3 * TESSARO_DECODE_BLOCK + (ns->href != NULL ? strlen((const char *)ns->href) + 1 : 0) +
		(ns->prefix != NULL ? strlen((const char *)ns->prefix) + 1 : 0);
}

//what a copy of the attribute takes: its node, its name, its namespace, and its value's text node
static size_t tessaro_reference_attr_cost(xmlAttrPtr attr)
{
	const xmlChar	*value = attr->children != NULL ? attr->children->content : NULL;

	return sizeof(xmlAttr) + sizeof(xmlNode) + 4 * TESSARO_DECODE_BLOCK + strlen((const char *)attr->name) + 1 +
		tessaro_reference_ns_cost(attr->ns) + (value != NULL ? strlen((const char *)value) + 1 : 0);
}

//what a copy of node alone takes (its attributes, not its children): the copy's names and texts
//are allocated anew, as the parse allocated the original's
static size_t tessaro_reference_node_cost(xmlNodePtr node)
{
	size_t	cost = sizeof(xmlNode) + 2 * TESSARO_DECODE_BLOCK;
	xmlAttrPtr	attr;
	xmlNsPtr	ns;

	if(node->name != NULL)
		cost += strlen((const char *)node->name) + 1;
	if(node->type != XML_ELEMENT_NODE)
		return cost + (node->content != NULL ? strlen((const char *)node->content) + 1 : 0);
	//charged whether or not the copy must declare them: a long URI declared once outside the copied
	//value would otherwise be copied with every copy uncounted
	cost += tessaro_reference_ns_cost(node->ns);
	for(ns = node->nsDef; ns != NULL; ns = ns->next)
		cost += tessaro_reference_ns_cost(ns);
	for(attr = node->properties; attr != NULL; attr = attr->next)
		cost += tessaro_reference_attr_cost(attr);
	return cost;
}

//appends a copy of the target's attributes (but id) and content to node; a copy's ids stay behind,
//so that each id names one element; -1 without memory, beyond the budget of copied nodes, or where
//the copies would take more than the message's reading may
static int tessaro_reference_copy_in(xmlDocPtr doc, const tessaro_decode_limits_t *limits, xmlNodePtr node, xmlNodePtr target, long *budget)
{
	const xmlChar	*ns = tessaro_reference_ns(tessaro_decode_version(xmlDocGetRootElement(doc)));
	xmlNodePtr	child, copy, inner;
	xmlAttrPtr	attr, made;
	size_t	cost;

	for(attr = target->properties; attr != NULL; attr = attr->next){
		if(attr == tessaro_reference_attr(target, "id", ns))
			continue;
		if(tessaro_decode_charge_copies(doc, tessaro_reference_attr_cost(attr)) != 0)
			return -1;
		if((made = xmlCopyProp(node, attr)) == NULL)
			return tessaro_reference_refuse(doc, limits, "no memory at", node->name);
		//the copy names node its parent already, which xmlAddChild would take for linked
		made->parent = NULL;
		xmlAddChild(node, (xmlNodePtr)made);
	}
	for(child = target->children; child != NULL; child = child->next){
		cost = 0;
		for(inner = child; inner != NULL; inner = tessaro_reference_following(inner, child)){
			(*budget)--;
			cost += tessaro_reference_node_cost(inner);
		}
		if(*budget < 0)
			return tessaro_reference_refuse(doc, limits, "more copies than a message holds, at", node->name);
		if(tessaro_decode_charge_copies(doc, cost) != 0)
			return -1;
		if((copy = xmlDocCopyNode(child, doc, 1)) == NULL)
			return tessaro_reference_refuse(doc, limits, "no memory at", node->name);
		xmlAddChild(node, copy);
		for(inner = copy; inner != NULL; inner = tessaro_reference_following(inner, copy)){
			if(inner->type == XML_ELEMENT_NODE && (attr = tessaro_reference_attr(inner, "id", ns)) != NULL)
				xmlRemoveProp(attr);
		}
	}
	return 0;
}

int tessaro_reference_resolve(xmlDocPtr doc, xmlNodePtr body, size_t length, const tessaro_decode_limits_t *limits)
{
	//a reference copies nodes, at most as many in all as the message (length bytes) has bytes, or
	//the limits' message for a shorter one
	long		budget = length > (size_t)limits->message ? (long)length : limits->message, count;
	tessaro_reference_identified_t	*list;
	xmlNodePtr	node, target = NULL, up;
	xmlChar		*href = NULL;
	int		result = 0, version = tessaro_decode_version(xmlDocGetRootElement(doc));
	const xmlChar	*ns = tessaro_reference_ns(version);
	const char	*name = version == 12 ? "ref" : "href";
	xmlAttrPtr	attr;

	if((count = tessaro_reference_identify(doc, limits, body, &list)) < 0)
		return -1;
	for(node = body->children; node != NULL && result == 0; node = tessaro_reference_following(node, body)){
		if(node->type != XML_ELEMENT_NODE || (attr = tessaro_reference_attr(node, name, ns)) == NULL ||
			(href = xmlNodeGetContent((xmlNodePtr)attr)) == NULL)
			continue;
		if((target = tessaro_reference_referenced(list, count, href, version)) == NULL)
			result = tessaro_reference_refuse(doc, limits, "no element of the Body is", href);
		//an element that stands in its target, or in a copy of it, would copy itself without end
		for(up = node; result == 0 && up != NULL && up != body; up = up->parent){
			if(up == target || up->_private == (void *)target)
				result = tessaro_reference_refuse(doc, limits, "a cycle through", href);
		}
		xmlFree(href);
		if(result == 0){
			xmlRemoveProp(attr);
			node->_private = (void *)target;
			result = tessaro_reference_copy_in(doc, limits, node, target, &budget);
		}
	}
	while(count > 0)
		xmlFree(list[--count].id);
	free(list);
	return result;
}

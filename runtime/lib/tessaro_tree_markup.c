// SPDX-License-Identifier: Apache-2.0
/* tessaro: an element of a parsed tree as markup of its own (see tessaro_tree_markup.h). */
#include "tessaro_tree_markup.h"

#include <stddef.h>

#define TESSARO_TREE_INSTANCE_NS	"http://www.w3.org/2001/XMLSchema-instance"

//declares on copy (the copy of the element at cur) the prefix of each xsi:type value in it where
//the copy leaves it undeclared, so that the type names still name their types
static void tessaro_tree_type_prefixes(xmlNodePtr cur, xmlNodePtr copy)
{
	xmlChar	*type = xmlGetNsProp(cur, (const xmlChar *)"type", (const xmlChar *)TESSARO_TREE_INSTANCE_NS);
	const xmlChar	*colon = type != NULL ? xmlStrchr(type, ':') : NULL;
	xmlNodePtr	from, to;

	if(colon != NULL){
		xmlChar	*prefix = xmlStrndup(type, (int)(colon - type));
		xmlNsPtr	ns = prefix != NULL ? xmlSearchNs(cur->doc, cur, prefix) : NULL;
		if(ns != NULL && ns->href != NULL && xmlSearchNs(copy->doc, copy, prefix) == NULL)
			xmlNewNs(copy, ns->href, prefix);
		xmlFree(prefix);
	}
	if(type != NULL)
		xmlFree(type);
	for(from = cur->children, to = copy->children; from != NULL && to != NULL; from = from->next, to = to->next){
		if(from->type == XML_ELEMENT_NODE && to->type == XML_ELEMENT_NODE)
			tessaro_tree_type_prefixes(from, to);
	}
}

int tessaro_tree_dump(xmlNodePtr cur, xmlBufferPtr buffer)
{
	xmlDocPtr	copy = xmlNewDoc((const xmlChar *)"1.0");
	xmlNodePtr	node = copy != NULL ? xmlDocCopyNode(cur, copy, 1) : NULL;
	int	result = -1;

	if(node != NULL){
		xmlDocSetRootElement(copy, node);
		tessaro_tree_type_prefixes(cur, node);
		result = xmlNodeDump(buffer, copy, node, 0, 0) >= 0 ? 0 : -1;
	}
	if(copy != NULL)
		xmlFreeDoc(copy);
	return result;
}

xmlChar *tessaro_tree_content(xmlNodePtr cur)
{
	xmlBufferPtr	buffer = xmlBufferCreate();
	xmlNodePtr	child;
	xmlChar	*text, *result = NULL;
	int	failed = buffer == NULL;

	for(child = cur->xmlChildrenNode; child != NULL && !failed; child = child->next){
		if(child->type == XML_ELEMENT_NODE){
			failed = tessaro_tree_dump(child, buffer) != 0;
		}else if(child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE){
			text = xmlEncodeSpecialChars(cur->doc, child->content);
			failed = text == NULL || xmlBufferCat(buffer, text) != 0;
			xmlFree(text);
		}
	}
	if(!failed)
		result = xmlStrdup(xmlBufferContent(buffer));
	if(buffer != NULL)
		xmlBufferFree(buffer);
	return result;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: a XOP package's envelope as XOP reads it, for its digests: each
 * xop:Include put in place of the Base64 text of the part it names while
 * the digests are taken, and put back after. */
#include "tessaro_wsse.h"
#include "tessaro_wsse_xml.h"

#include <stdlib.h>
#include <string.h>

#define TESSARO_XOP_NS	"http://www.w3.org/2004/08/xop/include"

/* whether the node is an xop:Include */
static int tessaro_wsse_is_include(xmlNodePtr node)
{
	return node->type == XML_ELEMENT_NODE && node->ns != NULL && xmlStrEqual(node->name, (const xmlChar *)"Include") &&
		xmlStrEqual(node->ns->href, (const xmlChar *)TESSARO_XOP_NS);
}

/* the node behind node in document order within top, its children aside; NULL at top's end */
static xmlNodePtr tessaro_wsse_after(xmlNodePtr node, xmlNodePtr top)
{
	while(node != top && node->next == NULL)
		node = node->parent;
	return node == top ? NULL : node->next;
}

/* one more Include kept to be put back; -1 without memory */
static int tessaro_wsse_keep_include(tessaro_wsse_inlined_t *inlined, xmlNodePtr include, xmlNodePtr text)
{
	tessaro_wsse_swap_t *grown;

	if(inlined->count == inlined->room){
		inlined->room = inlined->room == 0 ? 8 : inlined->room * 2;
		if((grown = (tessaro_wsse_swap_t *)realloc(inlined->swaps, inlined->room * sizeof(*grown))) == NULL)
			return -1;
		inlined->swaps = grown;
	}
	inlined->swaps[inlined->count].include = include;
	inlined->swaps[inlined->count++].text = text;
	return 0;
}

/* the text node of the Base64 of the part the Include names; NULL with why */
static xmlNodePtr tessaro_wsse_part_text(xmlNodePtr include, const tessaro_wsse_parts_t *parts, char *why, size_t why_size)
{
	xmlChar *href = xmlGetNoNsProp(include, (const xmlChar *)"href");
	const unsigned char *bytes = NULL;
	size_t length = 0;
	char *text = NULL;
	xmlNodePtr node = NULL;

	if(href == NULL || parts->part_of(parts->context, (const char *)href, &bytes, &length) != 0)
		tessaro_wsse_fail(-1, why, why_size, "an xop:Include (%.80s) names no part of the message", href != NULL ? (const char *)href : "");
	else if((text = tessaro_base64_encode(bytes, length)) == NULL || (node = xmlNewDocText(include->doc, (const xmlChar *)text)) == NULL)
		tessaro_wsse_fail(-1, why, why_size, "no memory for a part of the message as text");
	free(text);
	xmlFree(href);
	return node;
}

int tessaro_wsse_xop_inline(xmlNodePtr top, const tessaro_wsse_parts_t *parts, tessaro_wsse_inlined_t *inlined, char *why, size_t why_size)
{
	xmlNodePtr node = top, next, text;

	memset(inlined, 0, sizeof(*inlined));
	if(parts == NULL || parts->part_of == NULL)
		return 0;
	while(node != NULL){
		if(node == top || !tessaro_wsse_is_include(node)){
			next = node->children != NULL && node->type == XML_ELEMENT_NODE ? node->children : tessaro_wsse_after(node, top);
			node = next;
			continue;
		}
		if((text = tessaro_wsse_part_text(node, parts, why, why_size)) == NULL)
			return -1;
		if(tessaro_wsse_keep_include(inlined, node, text) != 0){
			xmlFreeNode(text);
			return tessaro_wsse_fail(-1, why, why_size, "no memory for the parts of the message");
		}
		xmlReplaceNode(node, text);
		node = tessaro_wsse_after(text, top);
	}
	return 0;
}

void tessaro_wsse_xop_restore(tessaro_wsse_inlined_t *inlined)
{
	size_t i;

	/* the last first: each stands where it was when its own was put in */
	for(i = inlined->count; i-- > 0; ){
		xmlReplaceNode(inlined->swaps[i].text, inlined->swaps[i].include);
		xmlFreeNode(inlined->swaps[i].text);
	}
	free(inlined->swaps);
	memset(inlined, 0, sizeof(*inlined));
}

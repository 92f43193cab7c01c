// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. An element of a parsed tree, or an
 * element's content, as markup of its own: copied into a document of its own, so that the
 * namespaces it uses are declared on it, the prefixes of its xsi:type values among them. */
#ifndef TESSARO_TREE_MARKUP_H
#define TESSARO_TREE_MARKUP_H

#include <libxml/tree.h>

#ifdef __cplusplus
extern "C" {
#endif

//appends the element at cur to buffer as markup, with the namespaces it uses declared on it; 0 or -1
int tessaro_tree_dump(xmlNodePtr cur, xmlBufferPtr buffer);

//the content of the element at cur (text and elements) as markup, to be freed with xmlFree;
//NULL when it cannot be made
xmlChar *tessaro_tree_content(xmlNodePtr cur);

#ifdef __cplusplus
}
#endif

#endif

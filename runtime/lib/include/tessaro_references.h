// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. SOAP encoding's values by reference
 * resolved in a message's tree, within the project's limits. */
#ifndef TESSARO_REFERENCES_H
#define TESSARO_REFERENCES_H

#include "tessaro_decode.h"

#ifdef __cplusplus
extern "C" {
#endif

//SOAP encoding's multi-reference values: every element of the Body with href="#name" takes a copy
//of the attributes (but id) and the content of the Body's element whose id is name; copies resolve
//in turn. In a SOAP 1.2 message the attributes are SOAP 1.2 encoding's ref="name" and id. A reference to no element, to no element of the Body, or to an element it stands in
//(a cycle), a second element of one id, or copies beyond the budget fail the message: -1, the
//decode error saying why
int tessaro_reference_resolve(xmlDocPtr doc, xmlNodePtr body, size_t length, const tessaro_decode_limits_t *limits);

//the node after node in document order within top (its children first)
xmlNodePtr tessaro_reference_following(xmlNodePtr node, xmlNodePtr top);

#ifdef __cplusplus
}
#endif

#endif

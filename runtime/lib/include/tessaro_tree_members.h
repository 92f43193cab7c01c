// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A struct member's value read from its
 * element in a parsed tree, in one call: the element refused when its name stood before, its text
 * fetched, checked and converted into the member, a failure said in the decode error and the
 * text freed. The generated decoders call these for each plain number and text member. */
#ifndef TESSARO_TREE_MEMBERS_H
#define TESSARO_TREE_MEMBERS_H

#include <stddef.h>

#include <libxml/tree.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a project's decoders read with: the service's own namespaces (ended by a NULL), which an
 * element may stand in instead of its member's, and the size of the decode error. */
typedef struct tessaro_tree_reading_t {
	const char *const *own;
	size_t error_size;
} tessaro_tree_reading_t;

/* The C type a number member holds, by its XML Schema type; a failure says "is no xsd:<type>". */
enum {
	TESSARO_TREE_INT, TESSARO_TREE_BYTE, TESSARO_TREE_UNSIGNED_INT, TESSARO_TREE_LONG, TESSARO_TREE_UNSIGNED_LONG,
	TESSARO_TREE_SHORT, TESSARO_TREE_UNSIGNED_SHORT, TESSARO_TREE_FLOAT, TESSARO_TREE_DOUBLE, TESSARO_TREE_BOOLEAN
};

/* The lexical form a text member's type asks of its text; with one, an element without text
 * fails. */
enum {
	TESSARO_TREE_ANY_TEXT, TESSARO_TREE_INTEGER_TEXT, TESSARO_TREE_POSITIVE_TEXT, TESSARO_TREE_DECIMAL_TEXT,
	TESSARO_TREE_DATE_TEXT, TESSARO_TREE_TIME_TEXT, TESSARO_TREE_DATETIME_TEXT
};

/* Or'ed into the type or form: the element stands once, so one of its name before it fails
 * ("stands twice"). */
#define TESSARO_TREE_ONCE 0x100

/* The element at cur fails when an element before it has its name ("stands twice"): -1, else 0. */
int tessaro_tree_once(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member);

/* The number of the type given (TESSARO_TREE_INT... | TESSARO_TREE_ONCE) the element's text holds,
 * into *to, a number of that type: 0, else -1 with the member (its name, "T.member") and why in
 * the decode error. An element without text, a text that is no number of the type and a number
 * beyond the member's range fail. */
int tessaro_tree_number(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int type, void *to);

/* The element's text copied into dest of size bytes (one that does not fit fails), or into an
 * allocated copy at *dest; form is TESSARO_TREE_ANY_TEXT... | TESSARO_TREE_ONCE. An element
 * without text leaves a text of any form as it is. */
int tessaro_tree_string(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int form, char *dest, size_t size);
int tessaro_tree_stringdup(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int form, char **dest);

#ifdef __cplusplus
}
#endif

#endif

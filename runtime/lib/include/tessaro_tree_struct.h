// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A struct read from its element in a
 * parsed tree by one reading for every type: the generated code gives a row for each member (its
 * element's name and namespace, where its value and its flags lie, how its text converts, whether
 * it must come) and a row for each struct (its members in that table), and the reading takes each
 * child element as the written-out decoders did: the members whose name it has take it in turn, an
 * element of a name that stood before is refused, a nil one sets its member's flag, and a member
 * that must come and did not is said. */
#ifndef TESSARO_TREE_STRUCT_H
#define TESSARO_TREE_STRUCT_H

#include <stddef.h>

#include <libxml/tree.h>

#include "tessaro_decode.h"
#include "tessaro_tree_members.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How a member's value is read from its element (tessaro_tree_member_t's read). */
enum {
	TESSARO_TREE_READ_NUMBER,	//a number of the type in form (TESSARO_TREE_INT...)
	TESSARO_TREE_READ_TEXT,	//a text of the form in form into the member's size bytes
	TESSARO_TREE_READ_TEXTDUP,	//a text of the form in form, allocated
	TESSARO_TREE_READ_STRUCT,	//a struct of the type in type (or by decode), held in the member
	TESSARO_TREE_READ_STRUCT_POINTER	//the same (size bytes), allocated as its element comes
};

#define TESSARO_TREE_NO_FLAG	((size_t)-1)	//a member without a nil or present flag

/* One member of a struct, taken from a child element; or one part of an rpc message, taken from the
 * next element (of any name where name is NULL). */
typedef struct tessaro_tree_member_t {
	const char	*name;	//the element's local name
	const char	*ns;	//its namespace; "" for none
	const char	*label;	//"T.member": what a refusal names
	int	read;	//TESSARO_TREE_READ_...
	int	form;	//the number type or text form
	int	type;	//a struct's index in the types; -1 for a value or a struct read by decode
	int	required;	//the element must come, nil or not
	size_t	offset;	//of the value, or of the struct's pointer
	size_t	size;	//of a text's room, of an allocated struct
	size_t	nil;	//of the int that says the element was nil; TESSARO_TREE_NO_FLAG for none
	size_t	present;	//of the int that says an optional element came; TESSARO_TREE_NO_FLAG for none
	//the generated decoder of a struct of a shape no table holds (type -1); NULL for the others
	int	(*decode)(xmlDocPtr, xmlNodePtr, void *);
} tessaro_tree_member_t;

/* A struct: its members (first, count) in the table of members; at most 64 of them must come. */
typedef struct tessaro_tree_type_t {
	int	first, count;
} tessaro_tree_type_t;

/* A project's structs as its decoders read them. */
typedef struct tessaro_tree_structs_t {
	const tessaro_tree_reading_t	*reading;
	const tessaro_tree_type_t	*types;
	const tessaro_tree_member_t	*members;
} tessaro_tree_structs_t;

/* A SOAP array: its items (of any element name) at items, how many at count, the int flags of the nil
 * ones at nils (TESSARO_TREE_NO_FLAG: its items are not nillable), item_size bytes each; item says how
 * one is read (read, form, type, decode) and what a refusal names (label). */
typedef struct tessaro_tree_array_t {
	tessaro_tree_member_t	item;
	size_t	items, count, nils, item_size;
} tessaro_tree_array_t;

/* A project's SOAP arrays as its decoders read them: the structs their items are, the limits on an
 * item's place, and the project's growing of items and nil flags (its memory budget). */
typedef struct tessaro_tree_arrays_t {
	const tessaro_tree_structs_t	*structs;
	const tessaro_decode_limits_t	*limits;
	const tessaro_tree_array_t	*rows;
	void	*(*grow)(xmlDocPtr doc, const char *member, void *items, int count, size_t size, int *result);
	int	*(*flags)(xmlDocPtr doc, const char *member, int count, int *result);
} tessaro_tree_arrays_t;

/* xsi:nil="true" (or "1") on the element: it stands for no value. */
int tessaro_tree_nil(xmlNodePtr cur);

/* The struct of the type at index type from the children of the element at cur into value: 0, else
 * what the failing read gave (-1) with the member and why in the decode error. */
int tessaro_tree_struct(const tessaro_tree_structs_t *structs, int type, xmlDocPtr doc, xmlNodePtr cur, void *value);

/* The parts (count rows) of an rpc message from the element cur and those behind it, one element each
 * in order, into packet: 0, else -1 with why in the decode error. A message that ends before a part,
 * and an element of another name where a part's is named, fail. */
int tessaro_tree_parts(const tessaro_tree_structs_t *structs, const tessaro_tree_member_t *parts, int count, xmlDocPtr doc,
	xmlNodePtr cur, void *packet);

/* The SOAP array of the row at index from the element at cur into value: its shape, each item at its
 * place, then the items its size declares that did not come, empty. 0, else -1 with why in the
 * decode error. */
int tessaro_tree_array(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, xmlNodePtr cur, void *value);

/* One child of the array (items_of: a tessaro_array_items_t, its value and shape), as a reader of a
 * message hands them over one at a time; a node that is no element is passed over. */
int tessaro_tree_array_item(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, xmlNodePtr cur, void *items_of);

/* The items the array's size declares that did not come, added empty. */
int tessaro_tree_array_end(const tessaro_tree_arrays_t *arrays, int index, xmlDocPtr doc, void *items_of);

#ifdef __cplusplus
}
#endif

#endif

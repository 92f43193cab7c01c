// SPDX-License-Identifier: Apache-2.0
/* tessaro: the struct stream (see tessaro_struct_stream.h). */
#include "tessaro_struct_stream.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>

#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include "tessaro_tree_values.h"

//where a name met is noted by its one pointer: names lie apart by a block of a few words at least (the
//reading's copies, one after another) or by their own bytes (the parser's), so that the pointer's
//sixteen-byte blocks part them
TESSARO_INLINE size_t tessaro_sax_met_slot(const void *name)
{
	return ((size_t)name >> 4) % TESSARO_SAX_NAMES_MET;
}

//whether the entry at slot of a table holds what it says (its bit in held)
TESSARO_INLINE int tessaro_sax_held(unsigned long long held, size_t slot)
{
	return (int)((held >> slot) & 1);
}

//a path so rare that the reading's hot loops, where it would be inlined, should not keep its registers
#ifdef __GNUC__
#define TESSARO_SAX_RARE	__attribute__((noinline, cold))
#else
#define TESSARO_SAX_RARE
#endif

//a plain start tag's attribute where it lies in the bytes, and the offset of its value's copy in the
//reader's values (TESSARO_SAX_NONE: none made)
typedef struct tessaro_sax_attribute_t{
	const char	*name, *value;
	size_t	name_size, value_size, offset;
}tessaro_sax_attribute_t;

//a plain tag: a start or end tag's name, and a start tag's attributes, where they lie in the bytes;
//room for as many of them, their names and values as handed over and their classes, in the tag's own
//arrays or, for more attributes than those hold, in the reader's room
typedef struct tessaro_sax_tag_t{
	int	end;
	int	empty;	//a start tag that ends its element at once ("<name/>")
	const char	*name;
	size_t	name_size;
	int	attribute_count, room;
	tessaro_sax_attribute_t	*attribute;
	const xmlChar	**atts;	//2 * room + 1 of them
	int	*class;
	struct tessaro_sax_t	*grows;	//the reader whose room takes more attributes; NULL: none more
	tessaro_sax_attribute_t	first[TESSARO_SAX_RUN_ATTRIBUTES];
	const xmlChar	*first_atts[2 * TESSARO_SAX_RUN_ATTRIBUTES + 1];
	int	first_class[TESSARO_SAX_RUN_ATTRIBUTES];
}tessaro_sax_tag_t;

//the tag's room placed in block, room attributes' worth
static void tessaro_sax_tag_place(tessaro_sax_tag_t *tag, char *block, int room)
{
	tag->attribute = (tessaro_sax_attribute_t *)block;
	tag->atts = (const xmlChar **)(block + (size_t)room * sizeof(tessaro_sax_attribute_t));
	tag->class = (int *)(tag->atts + 2 * room + 1);
	tag->room = room;
}

//a tag whose room grows in the reader grows given (else NULL: none past its own arrays), which holds
//the room an earlier tag grew
static void tessaro_sax_tag_start(tessaro_sax_tag_t *tag, struct tessaro_sax_t *grows)
{
	tag->grows = grows;
	tag->attribute = tag->first;
	tag->atts = tag->first_atts;
	tag->class = tag->first_class;
	tag->room = TESSARO_SAX_RUN_ATTRIBUTES;
	if(grows != NULL && grows->tag_room != NULL)
		tessaro_sax_tag_place(tag, (char *)grows->tag_room, grows->tag_room_count);
}

//the tag's room twice as large, its attributes kept: 1, or 0 where it may not grow or without memory.
//A tag the bounds are not yet held to grows no further than they allow: its attributes are compared
//with one another as they come
TESSARO_SAX_RARE static int tessaro_sax_tag_grow(tessaro_sax_tag_t *tag)
{
	const int	room = tag->room * 2;
	const tessaro_decode_limits_t	*bounds = tag->grows != NULL ? tag->grows->bounds : NULL;
	char	*block;

	if(bounds != NULL && tag->room > bounds->element_attributes + bounds->element_namespaces){
		tag->grows->bounded = 1;
		return 0;
	}
	if(tag->grows == NULL || (block = (char *)realloc(tag->grows->tag_room, (size_t)room * (sizeof(tessaro_sax_attribute_t) +
		2 * sizeof(xmlChar *) + sizeof(int)) + sizeof(xmlChar *))) == NULL)
		return 0;
	if(tag->attribute == tag->first)
		memcpy(block, tag->first, sizeof(tag->first));
	tag->grows->tag_room = block;
	tag->grows->tag_room_count = room;
	tessaro_sax_tag_place(tag, block, room);
	return 1;
}

static void tessaro_sax_fail(tessaro_sax_t *reader)
{
	reader->failed = 1;
	//a document read from its bytes alone has the parser's place held by a stand-in
	if(reader->ctxt != NULL && reader->ctxt->sax != NULL)
		xmlStopParser(reader->ctxt);
}

//the items (room of them, each size bytes, all in use) with room for more: the reader's own own_room
//of them (own) where there were none yet, else twice as many on the heap; NULL without memory, the
//items as they were
static void *tessaro_sax_grown(void *items, int *room, size_t size, void *own, int own_room)
{
	const int	grown_room = *room == 0 ? own_room : *room * 2;
	void	*grown;

	if(*room == 0)
		grown = own;
	else if(items == own){
		if((grown = malloc((size_t)grown_room * size)) != NULL)
			memcpy(grown, own, (size_t)*room * size);
	}else
		grown = realloc(items, (size_t)grown_room * size);
	if(grown != NULL)
		*room = grown_room;
	return grown;
}

//tessaro_sax_gather where the text gathered has no room for length bytes more
TESSARO_SAX_RARE static int tessaro_sax_gather_room(char **gathered, size_t *used, size_t *size, char *own, size_t own_size,
	const xmlChar *text, int length)
{
	size_t	moved_size;
	char	*moved;

	if(*gathered == NULL){
		*gathered = own;
		*size = own_size;
	}
	if(*gathered == own && *used + (size_t)length >= *size){
		for(moved_size = *size * 2; *used + (size_t)length >= moved_size; moved_size *= 2)
			;
		if((moved = (char *)malloc(moved_size)) == NULL)
			return -1;
		memcpy(moved, own, *used);
		*gathered = moved;
		*size = moved_size;
	}
	return tessaro_decode_gather(gathered, used, size, text, length);
}

//tessaro_decode_gather into the reader's own bytes (own, own_size of them) until they are full, then
//into the heap; -1 without memory. Nearly every piece finds room already
TESSARO_INLINE int tessaro_sax_gather(char **gathered, size_t *used, size_t *size, char *own, size_t own_size, const xmlChar *text,
	int length)
{
	if(*used + (size_t)length >= *size)
		return tessaro_sax_gather_room(gathered, used, size, own, own_size, text, length);
	memcpy(*gathered + *used, text, (size_t)length);
	*used += (size_t)length;
	return 0;
}

//frees what the reader holds on the heap of what starts in its own room
static void tessaro_sax_free_unless_own(void *held, const void *own)
{
	if(held != own)
		free(held);
}

//the message is a struct of the type at index type, filled at value; 0, or 1 without memory
int tessaro_sax_struct(tessaro_sax_t *reader, int type, void *value)
{
	tessaro_sax_frame_t	*grown;

	//the members found for names are of this reading's structs alone, looked up with no other test
	if(reader->frame_count == 0)
		reader->members_held = 0;
	if(reader->frame_count == reader->frame_room){
		grown = (tessaro_sax_frame_t *)tessaro_sax_grown(reader->frames, &reader->frame_room, sizeof(*grown), reader->own_frames,
			TESSARO_SAX_OWN_FRAMES);
		if(grown == NULL)
			return 1;
		reader->frames = grown;
	}
	grown = &reader->frames[reader->frame_count++];
	grown->type = &reader->types[type];
	grown->value = (char *)value;
	grown->seen = 0;
	grown->size = -1;
	return 0;
}


//1, the element's namespace uri noted as taken for members of namespace ns
static int tessaro_sax_taken(tessaro_sax_t *reader, const xmlChar *uri, const char *ns)
{
	reader->taken_uri = uri;
	reader->taken_ns = ns;
	return 1;
}

//an element of namespace uri (NULL: none) that a member of namespace ns takes, as the tree's decoders tell
static int tessaro_sax_named(tessaro_sax_t *reader, const xmlChar *uri, const char *ns)
{
	const char	*const *own;

	if(uri == NULL || (uri == reader->taken_uri && ns == reader->taken_ns))
		return 1;
	if(strcmp((const char *)uri, ns) == 0)
		return tessaro_sax_taken(reader, uri, ns);
	for(own = reader->namespaces; *own != NULL; own++){
		if(strcmp((const char *)uri, *own) == 0)
			return tessaro_sax_taken(reader, uri, ns);
	}
	return 0;
}

//the member of the frame's struct that takes the element; NULL when none does. An element of a
//member's local name that the member does not take fails the reading: the tree would count it
//when it asks whether the member stands twice
static const tessaro_sax_member_t *tessaro_sax_member(tessaro_sax_t *reader, tessaro_sax_frame_t *frame, const xmlChar *localname, const xmlChar *uri)
{
	const tessaro_sax_type_t	*type = frame->type;
	const tessaro_sax_member_t	*member = reader->members + type->first;
	const size_t	slot = ((size_t)localname >> 4) % TESSARO_SAX_MEMBERS_MET;
	tessaro_sax_member_met_t	*met = &reader->members_met[slot];
	int	i;

	//a SOAP array's items may have any name, of any namespace
	if(type->array)
		return member;
	//the items of an array of structs name the same members again and again: each is found once
	if(tessaro_sax_held(reader->members_held, slot) && met->type == type && met->local == localname && met->uri == uri &&
			met->generation == reader->generation){
		i = met->index;
		member += i;
	}else{
		for(i = 0; i < type->count && (member->name[0] != (char)localname[0] || strcmp(member->name, (const char *)localname) != 0); i++)
			member++;
		if(i == type->count)
			return NULL;
		if(!tessaro_sax_named(reader, uri, member->ns)){
			tessaro_sax_fail(reader);
			return NULL;
		}
		met->type = type;
		met->local = localname;
		met->uri = uri;
		met->generation = reader->generation;
		met->index = i;
		reader->members_held |= 1ULL << slot;
	}
	if(member->grow == NULL && (frame->seen & (1ULL << i)) != 0){
		tessaro_sax_fail(reader);	//a member that stands once stands twice
		return NULL;
	}
	frame->seen |= 1ULL << i;
	return member;
}

//room for one more item of the array member in value: the item's place, its count not yet raised;
//NULL without memory. A nil item, an attribute, sends the message to the tree, so the items read
//here have no nil flags: they stay NULL.
static char *tessaro_sax_slot(tessaro_sax_t *reader, const tessaro_sax_member_t *member, char *value)
{
	int	count = *(int *)(value + member->count), result = 0;
	void	**items = (void **)(value + member->offset);

	//the grow's own test, made here: nearly every item has room already
	if(tessaro_decode_room_behind(count))
		return (char *)memset((char *)*items + (size_t)count * member->size, 0, member->size);
	*items = member->grow(&reader->quiet, "", *items, count, member->size, &result);
	return result == 0 ? (char *)*items + (size_t)count * member->size : NULL;
}

//an element of the member has started in the frame's struct: a value's text is gathered, a struct's
//frame opens (an item counted at once, so that what it holds is freed with the packet)
static void tessaro_sax_enter(tessaro_sax_t *reader, const tessaro_sax_member_t *member, tessaro_sax_frame_t *frame)
{
	char	*at = frame->value + member->offset;
	void	**allocated;

	if(member->present != TESSARO_SAX_NONE)
		*(int *)(frame->value + member->present) = 1;
	if(member->store != NULL){
		reader->valued = member;
		reader->length = 0;
		reader->texted = 0;
		return;
	}
	if((member->shape & TESSARO_SAX_ARRAY) != 0){
		if((at = tessaro_sax_slot(reader, member, frame->value)) == NULL){
			tessaro_sax_fail(reader);
			return;
		}
		(*(int *)(frame->value + member->count))++;
	}
	if((member->shape & TESSARO_SAX_ALLOCATED) != 0){
		allocated = (void **)at;
		if(*allocated == NULL && (tessaro_decode_charge(&reader->quiet, reader->types[member->type].size) != 0 ||
			(*allocated = calloc(1, reader->types[member->type].size)) == NULL)){
			tessaro_sax_fail(reader);
			return;
		}
		at = (char *)*allocated;
	}
	if(tessaro_sax_struct(reader, member->type, at) != 0)
		tessaro_sax_fail(reader);
}

//the element of the value gathered has ended: its text converted into place (an item's after the
//items before it); none, where the member may be empty, leaves it as it was
static void tessaro_sax_value(tessaro_sax_t *reader, tessaro_sax_frame_t *frame)
{
	const tessaro_sax_member_t	*member = reader->valued;
	char	*at = frame->value + member->offset;

	reader->valued = NULL;
	if((member->shape & TESSARO_SAX_ARRAY) != 0 && (at = tessaro_sax_slot(reader, member, frame->value)) == NULL){
		tessaro_sax_fail(reader);
		return;
	}
	if(reader->texted){
		reader->text[reader->length] = '\0';
		if(member->store(&reader->quiet, (const xmlChar *)reader->text, at) != 0)
			tessaro_sax_fail(reader);
	}else if(member->empty_fails){
		tessaro_sax_fail(reader);
	}
	if((member->shape & TESSARO_SAX_ARRAY) != 0)
		(*(int *)(frame->value + member->count))++;
}

//frees what the innermost declaration holds, its bytes in the reader's own room given back
static void tessaro_sax_forget(tessaro_sax_t *reader, tessaro_sax_ns_t *ns)
{
	free(ns->held);
	reader->own_declared_used = ns->mark;
}

//room for a declaration's size bytes (not 0): the reader's own while they last (given back in the
//order taken, as declarations leave scope, to the declaration's mark), else held on the heap; NULL without memory
static char *tessaro_sax_declared_bytes(tessaro_sax_t *reader, tessaro_sax_ns_t *ns, size_t size)
{
	char	*bytes;

	if(size <= TESSARO_SAX_OWN_DECLARED_BYTES - reader->own_declared_used){
		bytes = reader->own_declared + reader->own_declared_used;
		reader->own_declared_used += size;
		return bytes;
	}
	return ns->held = (char *)malloc(size);
}

//the class of an attribute's name under the declarations of a generation (TESSARO_SAX_ATTRIBUTE_ bits): a
//namespace declaration; a name that may make a value by reference (see tessaro_decode_is_reference_name);
//a prefix declared nowhere; xsi:type, SOAP 1.1 encoding's arrayType, either envelope's encodingStyle
#define TESSARO_SAX_ATTRIBUTE_DECLARATION	1
#define TESSARO_SAX_ATTRIBUTE_REFERENCE	2
#define TESSARO_SAX_ATTRIBUTE_UNBOUND	4
#define TESSARO_SAX_ATTRIBUTE_XSI_TYPE	8
#define TESSARO_SAX_ATTRIBUTE_ARRAY_TYPE	16
#define TESSARO_SAX_ATTRIBUTE_STYLE11	32
#define TESSARO_SAX_ATTRIBUTE_STYLE12	64

TESSARO_INLINE int tessaro_sax_attribute_class(tessaro_sax_t *reader, const xmlChar *name);

//the classes of a byte of a plain URI (bits): of a scheme past its first letter, of a host, of a path
#define TESSARO_SAX_URI_SCHEME	1
#define TESSARO_SAX_URI_HOST	2
#define TESSARO_SAX_URI_PATH	4
#define TESSARO_SAX_URI_IS(c, class)	((tessaro_sax_uri_classes(c) & (class)) != 0)

static int tessaro_sax_uri_classes(unsigned char c)
{
	if((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
		return TESSARO_SAX_URI_SCHEME | TESSARO_SAX_URI_HOST | TESSARO_SAX_URI_PATH;
	if(c == '-' || c == '.')
		return TESSARO_SAX_URI_SCHEME | TESSARO_SAX_URI_HOST | TESSARO_SAX_URI_PATH;
	if(c == '+')
		return TESSARO_SAX_URI_SCHEME;
	if(c == '_' || c == '~')
		return TESSARO_SAX_URI_HOST | TESSARO_SAX_URI_PATH;
	return c == ':' || c == '/' ? TESSARO_SAX_URI_PATH : 0;
}

//whether text[0..size) is the literal (compared only where the sizes are one)
#define TESSARO_SAX_IS(text, size, literal)	((size) == sizeof(literal) - 1 && memcmp((text), (literal), sizeof(literal) - 1) == 0)

//the namespaces SOAP messages declare, each a URI as libxml2 reads it: not parsed again for every
//message (a message refused for its markup then costs libxml2 nothing), and not copied either
#define TESSARO_SAX_KNOWN(uri)	{uri, sizeof(uri) - 1}
static const struct{
	const char	*uri;
	size_t	size;
}tessaro_sax_known_uris[] = {TESSARO_SAX_KNOWN("http://schemas.xmlsoap.org/soap/envelope/"),
	TESSARO_SAX_KNOWN("http://www.w3.org/2003/05/soap-envelope"), TESSARO_SAX_KNOWN("http://schemas.xmlsoap.org/soap/encoding/"),
	TESSARO_SAX_KNOWN("http://www.w3.org/2001/XMLSchema-instance"), TESSARO_SAX_KNOWN("http://www.w3.org/2001/XMLSchema")};

//the lasting text of uri[0..size) where it is one of the known namespaces, else NULL
static const char *tessaro_sax_known_uri(const char *uri, size_t size)
{
	size_t	i;

	for(i = 0; i < sizeof(tessaro_sax_known_uris) / sizeof(tessaro_sax_known_uris[0]); i++){
		if(size == tessaro_sax_known_uris[i].size && memcmp(uri, tessaro_sax_known_uris[i].uri, size) == 0)
			return tessaro_sax_known_uris[i].uri;
	}
	return NULL;
}

//whether uri is of a form every URI parse takes, that libxml2 need not be asked: a scheme, then an
//authority of a host of letters, digits and "-._~" and a port of digits, or none, then a path of
//those and ':' and '/' (no percent sign, query or fragment)
static int tessaro_sax_plain_uri(const char *uri)
{
	const unsigned char	*c = (const unsigned char *)uri;
	int	digits;

	if(!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')))
		return 0;
	while(TESSARO_SAX_URI_IS(*c, TESSARO_SAX_URI_SCHEME))
		c++;
	if(*c++ != ':')
		return 0;
	if(c[0] == '/' && c[1] == '/'){
		if(!TESSARO_SAX_URI_IS(c[2], TESSARO_SAX_URI_HOST))
			return 0;
		for(c += 2; TESSARO_SAX_URI_IS(*c, TESSARO_SAX_URI_HOST); c++)
			;
		//a port of a few digits, which no parse finds too large
		if(*c == ':'){
			for(digits = 0, c++; *c >= '0' && *c <= '9'; c++)
				digits++;
			if(digits == 0 || digits > 5)
				return 0;
		}
		if(*c != '/' && *c != '\0')
			return 0;
	}
	while(TESSARO_SAX_URI_IS(*c, TESSARO_SAX_URI_PATH))
		c++;
	return *c == '\0';
}

//whether the i-th of a start tag's attributes (its name atts[0]) declares a namespace. That class is its
//name's alone, so that one the caller found before the tag's declarations were made still holds (known,
//else NULL): looked for again, it would be found anew, as each declaration made changes those it was
//found under
TESSARO_INLINE int tessaro_sax_declares(tessaro_sax_t *reader, const xmlChar **atts, const int *known, int i)
{
	return (known != NULL ? known[i] : tessaro_sax_attribute_class(reader, atts[0])) == TESSARO_SAX_ATTRIBUTE_DECLARATION;
}

//the copy of an attribute's value of size bytes (room for one more) as the parser hands it over: its
//tabs and line feeds spaces, ended by a NUL (the search for them is a value's one pass, mostly)
static void tessaro_sax_normalized(char *value, size_t size)
{
	size_t	i;

	value[size] = '\0';
	if(memchr(value, '\t', size) == NULL && memchr(value, '\n', size) == NULL)
		return;
	for(i = 0; i < size; i++){
		if(value[i] == '\t' || value[i] == '\n')
			value[i] = ' ';
	}
}

//the copy of a namespace uri[0..size) at bytes (size + 1 of them), as the tree would take it: its tabs
//and line feeds spaces (a value read from the bytes has them as they came), and one libxml2 finds a
//URI (one of the plain form is one: libxml2, whose code a reading otherwise never runs, is not
//asked). NULL for one it finds none, whose parse no namespace-well-formed document is
static const char *tessaro_sax_uri_copy(char *bytes, const char *uri, size_t size)
{
	xmlURIPtr	parsed;

	memcpy(bytes, uri, size);
	bytes[size] = '\0';
	if(tessaro_sax_plain_uri(bytes))
		return bytes;
	tessaro_sax_normalized(bytes, size);
	if((parsed = xmlParseURI(bytes)) == NULL)
		return NULL;
	xmlFreeURI(parsed);
	return bytes;
}

//the namespace uri[0..uri_length) that the element at depth declares for prefix[0..prefix_length)
//(NULL: the default one), in scope until it ends. A known namespace is not copied, nor a prefix whose
//bytes (a NUL behind them) outlast the declaration: prefix_lasting. -1 as tessaro_sax_declare says
static int tessaro_sax_declare_one(tessaro_sax_t *reader, int depth, const char *prefix, size_t prefix_length, int prefix_lasting,
	const char *uri, size_t uri_length)
{
	tessaro_sax_ns_t	*grown, *ns;
	size_t	prefix_size, uri_size;
	const char	*known = uri_length > 0 ? tessaro_sax_known_uri(uri, uri_length) : NULL;
	char	*bytes = NULL;

	if((prefix != NULL && (uri_length == 0 || prefix_length == 0 || memchr(prefix, ':', prefix_length) != NULL ||
			TESSARO_SAX_IS(prefix, prefix_length, "xml") || TESSARO_SAX_IS(prefix, prefix_length, "xmlns") ||
			!TESSARO_DECODE_IS(prefix[0], TESSARO_DECODE_NAME_START))) ||
		TESSARO_SAX_IS(uri, uri_length, "http://www.w3.org/XML/1998/namespace") ||
		TESSARO_SAX_IS(uri, uri_length, "http://www.w3.org/2000/xmlns/"))
		return -1;
	if(reader->declared_count == reader->declared_room){
		grown = (tessaro_sax_ns_t *)tessaro_sax_grown(reader->declared, &reader->declared_room, sizeof(*grown),
			reader->own_declarations, TESSARO_SAX_OWN_DECLARED);
		if(grown == NULL)
			return -1;
		reader->declared = grown;
	}
	ns = &reader->declared[reader->declared_count];
	//the prefix and the namespace side by side: an Envelope declares several. xmlns=""
	//leaves the default namespace undeclared: NULL
	prefix_size = prefix != NULL && !prefix_lasting ? prefix_length + 1 : 0;
	uri_size = uri_length > 0 && known == NULL ? uri_length + 1 : 0;
	ns->held = NULL;
	ns->mark = reader->own_declared_used;
	if(prefix_size + uri_size > 0 && (bytes = tessaro_sax_declared_bytes(reader, ns, prefix_size + uri_size)) == NULL)
		return -1;
	ns->uri = uri_size > 0 ? tessaro_sax_uri_copy(bytes, uri, uri_length) : known;
	if(uri_size > 0 && ns->uri == NULL){
		tessaro_sax_forget(reader, ns);
		return -1;
	}
	ns->prefix = prefix_size > 0 ? (const char *)memcpy(bytes + uri_size, prefix, prefix_size) : prefix;
	ns->prefix_size = prefix_length;
	ns->depth = depth;
	reader->declared_count++;
	reader->generation++;
	return 0;
}

//the namespaces the element at depth declares among its attributes (their classes known, or NULL: see
//tessaro_sax_declares), in scope until it ends; -1 without memory, or for a declaration the tree would
//not take as it stands (a prefix's empty one, an odd prefix, one of the names XML keeps for itself).
//A tag read from the bytes (else NULL) gives each value's bytes where they lie and the sizes it found,
//its names being the reading's lasting copies
static int tessaro_sax_declare(tessaro_sax_t *reader, int depth, const xmlChar **atts, const int *known, const tessaro_sax_tag_t *tag)
{
	const char	*name, *uri, *prefix;
	size_t	prefix_length, uri_length;
	int	i;

	for(i = 0; atts != NULL && *atts != NULL; atts += 2, i++){
		if(!tessaro_sax_declares(reader, atts, known, i))
			continue;
		name = (const char *)atts[0];
		prefix = name[5] == ':' ? name + 6 : NULL;
		if(tag != NULL){
			uri = tag->attribute[i].value;
			uri_length = tag->attribute[i].value_size;
			prefix_length = prefix != NULL ? tag->attribute[i].name_size - 6 : 0;
		}else{
			uri = (const char *)atts[1];
			uri_length = strlen(uri);
			prefix_length = prefix != NULL ? strlen(prefix) : 0;
		}
		if(tessaro_sax_declare_one(reader, depth, prefix, prefix_length, tag != NULL, uri, uri_length) != 0)
			return -1;
	}
	return 0;
}

//the declarations of the elements at depth and deeper leave scope; a namespace taken last may have
//been one of them, and its copy's place another's
static void tessaro_sax_undeclare_from(tessaro_sax_t *reader, int depth)
{
	while(reader->declared_count > 0 && reader->declared[reader->declared_count - 1].depth >= depth){
		reader->declared_count--;
		tessaro_sax_forget(reader, &reader->declared[reader->declared_count]);
		reader->generation++;
		reader->taken_uri = NULL;
	}
}

//the same, the test made where each element ends and the call only where a declaration leaves scope:
//most elements declare nothing
TESSARO_INLINE void tessaro_sax_undeclare(tessaro_sax_t *reader, int depth)
{
	if(reader->declared_count > 0 && reader->declared[reader->declared_count - 1].depth >= depth)
		tessaro_sax_undeclare_from(reader, depth);
}

//the namespace in *uri (NULL: none) of the prefix that qname[0..colon) names (colon NULL: the default
//one): the innermost declaration in scope; xml is bound without one
static void tessaro_sax_resolve(tessaro_sax_t *reader, const xmlChar *qname, const xmlChar *colon, const xmlChar **uri)
{
	size_t	n = colon != NULL ? (size_t)(colon - qname) : 0;
	const tessaro_sax_ns_t	*declared;
	int	i;

	for(i = reader->declared_count - 1; i >= 0; i--){
		declared = &reader->declared[i];
		if(colon == NULL ? declared->prefix == NULL :
			declared->prefix != NULL && declared->prefix_size == n && memcmp(declared->prefix, qname, n) == 0){
			*uri = (const xmlChar *)reader->declared[i].uri;
			return;
		}
	}
	*uri = n == 3 && memcmp(qname, "xml", 3) == 0 ? (const xmlChar *)"http://www.w3.org/XML/1998/namespace" : NULL;
}

//the class of the attribute's name, found for the name noted met
static int tessaro_sax_attribute_class_found(tessaro_sax_t *reader, const xmlChar *name, tessaro_sax_name_t *met)
{
	const char	*colon, *local;
	const xmlChar	*uri;
	int	class = 0;

	//byte by byte, each test stopping at the end of a shorter name
	if(name[0] == 'x' && name[1] == 'm' && name[2] == 'l' && name[3] == 'n' && name[4] == 's' && (name[5] == '\0' || name[5] == ':')){
		class = TESSARO_SAX_ATTRIBUTE_DECLARATION;
	}else{
		colon = strchr((const char *)name, ':');
		local = colon != NULL ? colon + 1 : (const char *)name;
		class = tessaro_decode_is_reference_name(local) ? TESSARO_SAX_ATTRIBUTE_REFERENCE : 0;
		if(colon != NULL){
			tessaro_sax_resolve(reader, name, (const xmlChar *)colon, &uri);
			//a local part no name may start so (the parser's QName) is the tree's to refuse too
			if(uri == NULL || !TESSARO_DECODE_IS(*local, TESSARO_DECODE_NAME_START))
				class |= TESSARO_SAX_ATTRIBUTE_UNBOUND;
			else if(strcmp(local, "type") == 0 && strcmp((const char *)uri, "http://www.w3.org/2001/XMLSchema-instance") == 0)
				class |= TESSARO_SAX_ATTRIBUTE_XSI_TYPE;
			else if(strcmp(local, "arrayType") == 0 && strcmp((const char *)uri, "http://schemas.xmlsoap.org/soap/encoding/") == 0)
				class |= TESSARO_SAX_ATTRIBUTE_ARRAY_TYPE;
			else if(strcmp(local, "encodingStyle") == 0 && strcmp((const char *)uri, "http://schemas.xmlsoap.org/soap/envelope/") == 0)
				class |= TESSARO_SAX_ATTRIBUTE_STYLE11;
			else if(strcmp(local, "encodingStyle") == 0 && strcmp((const char *)uri, "http://www.w3.org/2003/05/soap-envelope") == 0)
				class |= TESSARO_SAX_ATTRIBUTE_STYLE12;
		}
	}
	met->qname = name;
	met->generation = reader->generation;
	met->kind = class;
	reader->attributes_held |= 1ULL << (size_t)(met - reader->attributes_met);
	return class;
}

//the class of the attribute's name, found once for each name (the parser's one pointer for it) while
//the declarations stay as they were: looked up where every attribute is met, found only the first time
TESSARO_INLINE int tessaro_sax_attribute_class(tessaro_sax_t *reader, const xmlChar *name)
{
	const size_t	slot = tessaro_sax_met_slot(name);
	tessaro_sax_name_t	*met = &reader->attributes_met[slot];

	return tessaro_sax_held(reader->attributes_held, slot) && met->qname == name && met->generation == reader->generation ? met->kind :
		tessaro_sax_attribute_class_found(reader, name, met);
}

//how many of a start tag's attributes (name and value pairs, NULL behind the last) are no namespace
//declarations, with the bits of their classes in *classes, found under the tag's own declarations (a
//declaration's told by known where the caller gives it: see tessaro_sax_declares)
static int tessaro_sax_attributes(tessaro_sax_t *reader, const xmlChar **atts, const int *known, int *classes)
{
	int	count = 0, class, i;

	*classes = 0;
	for(i = 0; atts != NULL && *atts != NULL; atts += 2, i++){
		class = known != NULL && known[i] == TESSARO_SAX_ATTRIBUTE_DECLARATION ? TESSARO_SAX_ATTRIBUTE_DECLARATION :
			tessaro_sax_attribute_class(reader, atts[0]);
		count += class != TESSARO_SAX_ATTRIBUTE_DECLARATION;
		*classes |= class;
	}
	return count;
}

//0 where the tree reads the attributes of an element at depth as the reading does, else -1: on an
//encoded message's wrapper its encodingStyle, on an element of an encoded message its xsi:type, which
//no decoder of the types read so reads, and on a SOAP array (frame, NULL for none) its arrayType,
//whose size the items must meet. The classes of the attributes where they are known already (else NULL)
static int tessaro_sax_attributes_taken(tessaro_sax_t *reader, int depth, const xmlChar **atts, tessaro_sax_frame_t *frame,
	const int *known)
{
	int	class, i;

	//an encoded message's element that says its xsi:type alone, as nearly every one does
	if(atts != NULL && atts[0] != NULL && atts[2] == NULL && known != NULL && known[0] == TESSARO_SAX_ATTRIBUTE_XSI_TYPE &&
		reader->encoded && depth > 2)
		return 0;
	for(i = 0; atts != NULL && *atts != NULL; atts += 2, i++){
		class = known != NULL ? known[i] : tessaro_sax_attribute_class(reader, atts[0]);
		if(class == TESSARO_SAX_ATTRIBUTE_DECLARATION || (reader->encoded && depth == 2 && class == reader->style) ||
			(reader->encoded && depth > 2 && class == TESSARO_SAX_ATTRIBUTE_XSI_TYPE))
			continue;
		if(frame != NULL && frame->type->array && frame->size < 0 && class == TESSARO_SAX_ATTRIBUTE_ARRAY_TYPE &&
			tessaro_decode_bracket(atts[1], &frame->size, reader->read_most) == 0)
			continue;
		return -1;
	}
	return 0;
}

//the local part of the name of an element in *local, its namespace in *uri (NULL: none), each name
//resolved once while the declarations stay as they were; -1 where the tree would not read the name
//so (a prefix declared nowhere, which stays in the tree's name, an empty part, a second colon)
static int tessaro_sax_name(tessaro_sax_t *reader, const xmlChar *qname, const xmlChar **local, const xmlChar **uri)
{
	const size_t	slot = tessaro_sax_met_slot(qname);
	tessaro_sax_name_t	*met = &reader->met[slot];
	const xmlChar	*colon;

	if(!tessaro_sax_held(reader->met_held, slot) || met->qname != qname || met->generation != reader->generation){
		met->qname = NULL;
		colon = (const xmlChar *)strchr((const char *)qname, ':');
		met->local = colon != NULL ? colon + 1 : qname;
		if(colon != NULL && (colon == qname || !TESSARO_DECODE_IS(*met->local, TESSARO_DECODE_NAME_START) ||
				strchr((const char *)met->local, ':') != NULL))
			return -1;
		tessaro_sax_resolve(reader, qname, colon, &met->uri);
		if(colon != NULL && met->uri == NULL)
			return -1;
		met->qname = qname;
		met->generation = reader->generation;
		reader->met_held |= 1ULL << slot;
	}
	*local = met->local;
	*uri = met->uri;
	return 0;
}

//the node of the element above the message at depth (0 to 2) named local in namespace uri (NULL:
//none), under the one above it
static xmlNodePtr tessaro_sax_node(tessaro_sax_t *reader, int depth, const xmlChar *local, const xmlChar *uri)
{
	xmlNodePtr	node = &reader->above[depth];

	node->type = XML_ELEMENT_NODE;
	node->name = local;
	node->doc = &reader->above_doc;
	node->parent = depth > 0 ? &reader->above[depth - 1] : (xmlNodePtr)&reader->above_doc;
	reader->above_ns[depth].href = uri;
	node->ns = uri != NULL ? &reader->above_ns[depth] : NULL;
	if(depth == 0)
		reader->above_doc.children = node;
	return node;
}

//whether the node above the message at depth (0 or 1) is the Envelope's or the Body's element of the
//Envelope's SOAP version (the reader's, set as the Envelope starts), as tessaro_decode_is_soap tells it
//of the tree's: the Envelope is the root
static int tessaro_sax_above_is(const tessaro_sax_t *reader, xmlNodePtr node, const char *name)
{
	const xmlChar	*href = node->ns != NULL ? node->ns->href : NULL;
	//the Body's namespace is nearly always the one the Envelope's declaration made: not compared again
	int	version = href != NULL && href == reader->above_ns[0].href ? reader->version : tessaro_decode_version(node);

	return version != 0 && version == reader->version && strcmp((const char *)node->name, name) == 0;
}

//an element above the message has started: the Envelope, the Body first in it, and the message's
//element first in the Body, as the tree reads them
static void tessaro_sax_above(tessaro_sax_t *reader, int depth, xmlNodePtr node)
{
	if(depth == 0){
		reader->rooted = 1;
		reader->version = tessaro_decode_version(node);
		reader->style = reader->version == 12 ? TESSARO_SAX_ATTRIBUTE_STYLE12 : TESSARO_SAX_ATTRIBUTE_STYLE11;
		if(!tessaro_sax_above_is(reader, node, "Envelope") || (reader->soap11 && reader->version != 11))
			tessaro_sax_fail(reader);
	}else if(depth == 1){
		if(!tessaro_sax_above_is(reader, node, "Body"))
			tessaro_sax_fail(reader);
	}else if(reader->kind(reader, node) != 0 || reader->frame_count != 1){
		tessaro_sax_fail(reader);
	}
}

//an element starts: its depth, or -1 where the reading has failed or the element stands in a value
TESSARO_INLINE int tessaro_sax_depth(tessaro_sax_t *reader)
{
	int	depth = reader->depth++;

	if(reader->failed)
		return -1;
	if(reader->valued != NULL){
		tessaro_sax_fail(reader);
		return -1;
	}
	return depth;
}

//the element named name at depth has started, with the declarations among its attributes in scope
//and count attributes but those (of the classes' bits): every name is resolved, those of elements no
//member takes too (one whose prefix is declared nowhere is the tree's to refuse), and the element is
//taken as the message's struct says; each attribute's class in known where the caller found them (else NULL)
TESSARO_INLINE void tessaro_sax_begin(tessaro_sax_t *reader, int depth, const xmlChar *name, const xmlChar **atts, int count, int classes,
	const int *known)
{
	const xmlChar	*localname, *uri;
	const tessaro_sax_member_t	*member;
	int	frame_count;

	if(count < 0 || tessaro_sax_name(reader, name, &localname, &uri) != 0 ||
		(count > 0 && (classes & (TESSARO_SAX_ATTRIBUTE_REFERENCE | TESSARO_SAX_ATTRIBUTE_UNBOUND)) != 0)){
		tessaro_sax_fail(reader);
		return;
	}
	if(reader->done || reader->skip > 0){
		reader->skip += !reader->done;
		if(count > 0 && depth >= 2)
			tessaro_sax_fail(reader);
		return;
	}
	//above the message only the first element of each stands: the Body ending or the message's element
	//ending before the reading is done fails it, and once done nothing more is read
	if(depth < 3){
		tessaro_sax_above(reader, depth, tessaro_sax_node(reader, depth, localname, uri));
		if(count > 0 && depth == 2 && tessaro_sax_attributes_taken(reader, depth, atts, NULL, known) != 0)
			tessaro_sax_fail(reader);
		return;
	}
	//an rpc message's struct: the first element in the wrapper
	if(depth == 3 && reader->part){
		reader->part = 0;
		if(count > 0 && tessaro_sax_attributes_taken(reader, depth, atts, &reader->frames[0], known) != 0)
			tessaro_sax_fail(reader);
		return;
	}
	if((member = tessaro_sax_member(reader, &reader->frames[reader->frame_count - 1], localname, uri)) != NULL){
		frame_count = reader->frame_count;
		tessaro_sax_enter(reader, member, &reader->frames[reader->frame_count - 1]);
		if(count > 0 && !reader->failed && tessaro_sax_attributes_taken(reader, depth, atts,
			reader->frame_count > frame_count ? &reader->frames[reader->frame_count - 1] : NULL, known) != 0)
			tessaro_sax_fail(reader);
	}else if(!reader->failed){
		reader->skip = 1;
		if(count > 0)
			tessaro_sax_fail(reader);
	}
}

//an element starts, its declarations made first: the classes of its attributes as they were found
//before those in known, or NULL (see tessaro_sax_declares); the tag read from the bytes, or NULL (see
//tessaro_sax_declare)
static void tessaro_sax_open_classed(tessaro_sax_t *reader, const xmlChar *name, const xmlChar **atts, const int *known,
	const tessaro_sax_tag_t *tag)
{
	int	depth = tessaro_sax_depth(reader), classes = 0, count;

	if(depth < 0)
		return;
	count = atts != NULL && *atts != NULL ? tessaro_sax_declare(reader, depth, atts, known, tag) : 0;
	if(count >= 0)
		count = tessaro_sax_attributes(reader, atts, known, &classes);
	tessaro_sax_begin(reader, depth, name, atts, count, classes, NULL);
}

static void tessaro_sax_open(void *ctx, const xmlChar *name, const xmlChar **atts)
{
	tessaro_sax_open_classed((tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private, name, atts, NULL, NULL);
}

static void tessaro_sax_end(void *ctx, const xmlChar *name);
static void tessaro_sax_characters(void *ctx, const xmlChar *text, int length);

//the end of a plain name at c (an XML name of ASCII bytes, a colon at most inside it); NULL where none
//stands there
static const char *tessaro_sax_plain_name(const char *c, const char *end)
{
	if(c == end || !TESSARO_DECODE_IS(*c, TESSARO_DECODE_NAME_START))
		return NULL;
	c = tessaro_decode_past_class(c + 1, end, TESSARO_DECODE_NAME);
	if(c == end || *c != ':')
		return c;
	if(++c == end || !TESSARO_DECODE_IS(*c, TESSARO_DECODE_NAME_START))
		return NULL;
	c = tessaro_decode_past_class(c + 1, end, TESSARO_DECODE_NAME);
	return c < end && *c == ':' ? NULL : c;
}

//the end of the text at c, a ']' there (of a "]]>", which no text holds, where it stands so): bytes
//of a text, and the ']' a text may hold elsewhere
TESSARO_SAX_RARE static const char *tessaro_sax_text_past_bracket(const char *c, const char *end)
{
	for(;; c++){
		if(c == end || *c != ']' || (end - c >= 3 && c[1] == ']' && c[2] == '>'))
			return c;
		while(c + 1 < end && TESSARO_DECODE_IS(c[1], TESSARO_DECODE_TEXT))
			c++;
	}
}

//the end of the text at c: bytes of a text, and the ']' a text may hold where no "]]>" stands (rare:
//searched for once the text's other bytes end)
TESSARO_INLINE const char *tessaro_sax_text_end(const char *c, const char *end)
{
	c = tessaro_decode_past_class(c, end, TESSARO_DECODE_TEXT);
	return c < end && *c == ']' ? tessaro_sax_text_past_bracket(c, end) : c;
}

//whether the names a[0..a_size) and b[0..b_size) are one
static int tessaro_sax_same(const char *a, size_t a_size, const char *b, size_t b_size)
{
	return a_size == b_size && memcmp(a, b, a_size) == 0;
}

//the plain tag at at into tag: "<name>" or "</name>" (blanks before the '>'), a start tag's
//attributes plain too (a name, '=' between blanks, a quoted value of TESSARO_DECODE_VALUE bytes), each
//named once; where empty is 1, "<name/>" as well. The place behind it; NULL where none stands there
static const char *tessaro_sax_plain_tag(const char *at, const char *end, int empty, tessaro_sax_tag_t *tag)
{
	const char	*c = at, *blank;
	char	quote;
	int	i, j;

	if(end - c < 3 || *c != '<')
		return NULL;
	tag->end = *++c == '/';
	tag->name = c += tag->end;
	if((c = tessaro_sax_plain_name(c, end)) == NULL)
		return NULL;
	tag->name_size = (size_t)(c - tag->name);
	tag->empty = 0;
	for(tag->attribute_count = 0;; tag->attribute_count++){
		blank = c;
		if((c = tessaro_decode_past_blanks(c, end)) == end)
			return NULL;
		if(*c == '>')
			return c + 1;
		if(*c == '/' && empty && !tag->end)
			return (tag->empty = end - c >= 2 && c[1] == '>') != 0 ? c + 2 : NULL;
		i = tag->attribute_count;
		if(tag->end || c == blank || (i == tag->room && !tessaro_sax_tag_grow(tag)))
			return NULL;
		tag->attribute[i].name = c;
		if((c = tessaro_sax_plain_name(c, end)) == NULL)
			return NULL;
		tag->attribute[i].name_size = (size_t)(c - tag->attribute[i].name);
		c = tessaro_decode_past_blanks(c, end);
		if(c == end || *c != '=' || (c = tessaro_decode_past_blanks(c + 1, end)) == end || (*c != '"' && *c != '\''))
			return NULL;
		quote = *c++;
		//a value's bytes, a tab or a line feed too (which the parser hands over as a space, as the
		//copies of the values the reading reads are made)
		tag->attribute[i].value = c;
		c = tessaro_decode_past_class(c, end, quote == '"' ? TESSARO_DECODE_IN_DOUBLE_QUOTES : TESSARO_DECODE_IN_SINGLE_QUOTES);
		if(c == end || *c != quote)
			return NULL;
		tag->attribute[i].value_size = (size_t)(c++ - tag->attribute[i].value);
		for(j = 0; j < i; j++){
			if(tessaro_sax_same(tag->attribute[j].name, tag->attribute[j].name_size, tag->attribute[i].name, tag->attribute[i].name_size))
				return NULL;
		}
	}
}

//how deep a plain item's elements nest at most: the parser, which never sees them, refuses an element
//with 256 open around it, and an item stands inside the Envelope, the Body and the message's element
//at least (and an rpc part's)
#define TESSARO_SAX_RUN_DEPTH	252

static void tessaro_sax_run_open(tessaro_sax_t *reader, tessaro_sax_tag_t *tag);

//whether the start tag at depth (the root element's 1) passes a bound of the markup, as
//tessaro_decode_within_bounds counts them: the nesting (an empty element's aside), the attributes and
//the namespace declarations on one element, the declarations in the message (counted in
//reader->declarations), of a tag of attributes attributes, declarations of them declarations
static int tessaro_sax_bounds_passed(tessaro_sax_t *reader, int attributes, int declarations, int empty, int depth)
{
	reader->declarations += declarations;
	return (!empty && depth > reader->bounds->depth) || attributes - declarations > reader->bounds->element_attributes ||
		declarations > reader->bounds->element_namespaces || reader->declarations > reader->bounds->message_namespaces;
}

//the same for a tag read from the bytes, its declarations told by their names
static int tessaro_sax_passes(tessaro_sax_t *reader, const tessaro_sax_tag_t *tag, int depth)
{
	int	i, declarations = 0;

	for(i = 0; i < tag->attribute_count; i++){
		declarations += tag->attribute[i].name_size >= 5 && memcmp(tag->attribute[i].name, "xmlns", 5) == 0 &&
			(tag->attribute[i].name_size == 5 || tag->attribute[i].name[5] == ':');
	}
	return tessaro_sax_bounds_passed(reader, tag->attribute_count, declarations, tag->empty, depth);
}

TESSARO_INLINE const xmlChar *tessaro_sax_run_name(tessaro_sax_t *reader, const char *name, size_t size);

//a start tag the walk handed over, kept with the names the reading found for it, so that the same bytes
//met again where the next item's tag stands are handed over as they were without being read again: the
//bytes up to its '>' (NULL: none kept), its name's size, and its name and attributes' names and classes
//as found under the declarations of a generation. Only a tag of few attributes that declares nothing
//and has no value the reading copies is kept
#define TESSARO_SAX_TAGS_MET	32	//a power of two
#define TESSARO_SAX_TAG_MET_ATTRIBUTES	4

typedef struct tessaro_sax_tag_met_t{
	const char	*bytes;
	size_t	size, name_size;
	unsigned	generation;
	int	empty, count, classes;
	const xmlChar	*name;
	const xmlChar	*atts[2 * TESSARO_SAX_TAG_MET_ATTRIBUTES + 1];
	int	class[TESSARO_SAX_TAG_MET_ATTRIBUTES];
}tessaro_sax_tag_met_t;

//where the start tag that is the ordinal'th (from 0) in its element at depth open is kept: an array's
//items take turns in a few places, their members each a place of its own
TESSARO_INLINE tessaro_sax_tag_met_t *tessaro_sax_tag_met_at(tessaro_sax_tag_met_t *met, int open, int ordinal)
{
	return &met[((unsigned)open * 8 + ((unsigned)ordinal & 7)) & (TESSARO_SAX_TAGS_MET - 1)];
}

//whether the tag kept is the one at text: the same bytes, under the same declarations
TESSARO_INLINE int tessaro_sax_tag_met_is(const tessaro_sax_tag_met_t *met, const tessaro_sax_t *reader, const char *text, const char *end)
{
	return met->bytes != NULL && met->generation == reader->generation && (size_t)(end - text) >= met->size &&
		memcmp(met->bytes, text, met->size) == 0;
}

//keeps the tag text..behind that run_open handed over, where it may be kept: 1 when it is
static int tessaro_sax_tag_met_keep(tessaro_sax_tag_met_t *met, tessaro_sax_t *reader, const char *text, const char *behind,
	const tessaro_sax_tag_t *tag)
{
	int	i, classes = 0;

	met->bytes = NULL;
	if(tag->attribute_count > TESSARO_SAX_TAG_MET_ATTRIBUTES)
		return 0;
	for(i = 0; i < tag->attribute_count; i++)
		classes |= tag->class[i];
	if((classes & (TESSARO_SAX_ATTRIBUTE_DECLARATION | TESSARO_SAX_ATTRIBUTE_ARRAY_TYPE)) != 0 ||
		(met->name = tessaro_sax_run_name(reader, tag->name, tag->name_size)) == NULL)
		return 0;
	for(i = 0; i < tag->attribute_count; i++){
		met->atts[2 * i] = tag->atts[2 * i];
		met->atts[2 * i + 1] = (const xmlChar *)"";
		met->class[i] = tag->class[i];
	}
	met->atts[2 * tag->attribute_count] = NULL;
	met->count = tag->attribute_count;
	met->classes = classes;
	met->empty = tag->empty;
	met->name_size = tag->name_size;
	met->generation = reader->generation;
	met->size = (size_t)(behind - text);
	met->bytes = text;
	return 1;
}

//hands the kept tag over as run_open handed it
static void tessaro_sax_tag_met_open(tessaro_sax_t *reader, tessaro_sax_tag_met_t *met)
{
	int	depth;

	if((depth = tessaro_sax_depth(reader)) >= 0)
		tessaro_sax_begin(reader, depth, met->name, met->atts, met->count, met->classes, met->count > 0 ? met->class : NULL);
}

//where no tag stands behind the blanks at c between two tags: a reading from the bytes alone (reader
//not NULL) takes a text there, up to a tag, and hands it over as the parser would (the reading passes
//over it where no value is read). The tag behind it; NULL where none stands there
TESSARO_SAX_RARE static const char *tessaro_sax_between(tessaro_sax_t *reader, const char *c, const char *end)
{
	const char	*behind = tessaro_sax_text_end(c, end);

	if(reader == NULL || behind == c || behind == end || *behind != '<')
		return NULL;
	tessaro_sax_characters(reader->ctxt, (const xmlChar *)c, (int)(behind - c));
	return behind;
}

//the plain item at at (blanks before it aside): an element whose content is either plain text alone
//(a leaf, whose text the reading reads) or blanks and plain items, all its tags plain. The place
//behind it; NULL where none stands there. A reader given (else NULL) is handed each tag and leaf text
//as it is met, so that the bytes are read once, and takes an empty element's tag too, as a start and
//an end tag; one that failed ends the walk
static const char *tessaro_sax_walk_item(tessaro_sax_t *reader, const char *at, const char *end)
{
	tessaro_sax_tag_t	tag;
	const char	*names[TESSARO_SAX_RUN_DEPTH], *c = at, *text;
	size_t	sizes[TESSARO_SAX_RUN_DEPTH];
	int	open = 0, started = 0, leaf, hit, ordinals[TESSARO_SAX_RUN_DEPTH + 1];
	tessaro_sax_tag_met_t	tags_met[TESSARO_SAX_TAGS_MET], *met;
	//which of tags_met hold a tag (a bit each): none at first, and the rest of them never cleared
	unsigned long long	kept = 0;

	tessaro_sax_tag_start(&tag, reader);
	ordinals[0] = 0;
	do{
		//behind a start tag its text, when its end tag follows; blanks elsewhere
		text = c;
		leaf = 0;
		if(started){
			text = tessaro_sax_text_end(c, end);
			leaf = end - text >= 2 && text[0] == '<' && text[1] == '/';
			if(leaf && reader != NULL && text > c)
				tessaro_sax_characters(reader->ctxt, (const xmlChar *)c, (int)(text - c));
		}
		if(!leaf && ((text = tessaro_decode_past_blanks(c, end)) == end || *text != '<') && (text = tessaro_sax_between(reader, c, end)) == NULL)
			return NULL;
		//an end tag is its element's name, blanks and '>': compared, not read as a name first
		if(open > 0 && end - text >= 2 && text[0] == '<' && text[1] == '/'){
			if((started && !leaf) || (size_t)(end - text - 2) < sizes[open - 1] || memcmp(text + 2, names[open - 1], sizes[open - 1]) != 0 ||
				(c = tessaro_decode_past_blanks(text + 2 + sizes[open - 1], end)) == end || *c != '>')
				return NULL;
			c++;
			open--;
			if(reader != NULL){
				tessaro_sax_end(reader->ctxt, NULL);
				if(reader->failed)
					return NULL;
			}
			started = 0;
			continue;
		}
		//a start tag the reading met before in the same place is taken as it was
		met = NULL;
		hit = 0;
		if(reader != NULL && end - text >= 3 && text[1] != '/' && open < TESSARO_SAX_RUN_DEPTH){
			met = tessaro_sax_tag_met_at(tags_met, open, ordinals[open]++);
			if((hit = tessaro_sax_held(kept, (size_t)(met - tags_met)) && tessaro_sax_tag_met_is(met, reader, text, end)) != 0){
				c = text + met->size;
				tag.end = 0;
				tag.empty = met->empty;
				tag.name = text + 1;
				tag.name_size = met->name_size;
			}
		}
		if(!hit && (c = tessaro_sax_plain_tag(text, end, reader != NULL, &tag)) == NULL)
			return NULL;
		if(!tag.end){
			if(open == TESSARO_SAX_RUN_DEPTH)
				return NULL;
			if(reader != NULL && reader->bounds != NULL && (reader->bounded = hit ?
					tessaro_sax_bounds_passed(reader, met->count, 0, met->empty, open + 1) : tessaro_sax_passes(reader, &tag, open + 1)) != 0)
				return NULL;
			names[open] = tag.name;
			sizes[open++] = tag.name_size;
			ordinals[open] = 0;
			if(hit){
				tessaro_sax_tag_met_open(reader, met);
			}else if(reader != NULL){
				tessaro_sax_run_open(reader, &tag);
				if(met != NULL && !reader->failed){
					kept &= ~(1ULL << (size_t)(met - tags_met));
					kept |= (unsigned long long)tessaro_sax_tag_met_keep(met, reader, text, c, &tag) << (size_t)(met - tags_met);
				}
			}
			if(tag.empty){
				open--;
				tessaro_sax_end(reader->ctxt, NULL);
			}
		}else if(open == 0 || (started && !leaf) || !tessaro_sax_same(names[open - 1], sizes[open - 1], tag.name, tag.name_size)){
			//an element of blanks alone that are no text (a carriage return, which the parser would
			//hand over turned) may be a value's
			return NULL;
		}else{
			open--;
			if(reader != NULL)
				tessaro_sax_end(reader->ctxt, NULL);
		}
		if(reader != NULL && reader->failed)
			return NULL;
		started = !tag.end && !tag.empty;
	}while(open > 0);
	return c;
}

static const char *tessaro_sax_plain_item(const char *at, const char *end)
{
	return tessaro_sax_walk_item(NULL, at, end);
}

//where the run of plain items at at ends: behind the last of them; at where none stands there
static const char *tessaro_sax_plain_run(const char *at, const char *end)
{
	const char	*next;

	while((next = tessaro_sax_plain_item(at, end)) != NULL)
		at = next;
	return at;
}

//where the name name[0..size) (not empty) is looked for among slots slots (a power of two) first
TESSARO_INLINE size_t tessaro_sax_name_slot(const char *name, size_t size, size_t slots)
{
	return (size * 31 + (unsigned char)name[0] * 7 + (unsigned char)name[size - 1]) & (slots - 1);
}

//the names of a reading past its first TESSARO_SAX_RUN_NAMES: room of them, twice as many slots (a name's index
//and one more, 0 for none)
typedef struct tessaro_sax_names_t{
	char	**names;
	size_t	*sizes;
	unsigned	*slots;
	int	count, room;
}tessaro_sax_names_t;

//the index of name[0..size) among the table's names, or of the empty slot its search ended at
//(-1 - that slot)
static long tessaro_sax_names_find(const tessaro_sax_names_t *table, const char *name, size_t size)
{
	const size_t	mask = 2 * (size_t)table->room - 1;
	size_t	at;
	unsigned	i;

	for(at = tessaro_sax_name_slot(name, size, mask + 1); (i = table->slots[at]) != 0; at = (at + 1) & mask){
		if(tessaro_sax_same(table->names[i - 1], table->sizes[i - 1], name, size))
			return (long)i - 1;
	}
	return -1 - (long)at;
}

//the table with room for room names, holding the count names and sizes given: NULL without memory
static tessaro_sax_names_t *tessaro_sax_names_made(char **names, const size_t *sizes, int count, int room)
{
	tessaro_sax_names_t	*table = (tessaro_sax_names_t *)calloc(1, sizeof(*table));
	int	i;

	if(table == NULL || (table->names = (char **)malloc((size_t)room * sizeof(char *))) == NULL ||
		(table->sizes = (size_t *)malloc((size_t)room * sizeof(size_t))) == NULL ||
		(table->slots = (unsigned *)calloc(2 * (size_t)room, sizeof(unsigned))) == NULL){
		if(table != NULL){
			free(table->names);
			free(table->sizes);
		}
		free(table);
		return NULL;
	}
	table->room = room;
	for(i = 0; i < count; i++){
		table->names[i] = names[i];
		table->sizes[i] = sizes[i];
		table->slots[-1 - tessaro_sax_names_find(table, names[i], sizes[i])] = (unsigned)i + 1;
		table->count++;
	}
	return table;
}

//the table and the names it holds let go
static void tessaro_sax_names_free(tessaro_sax_names_t *table)
{
	int	i;

	if(table == NULL)
		return;
	for(i = 0; i < table->count; i++)
		free(table->names[i]);
	free(table->names);
	free(table->sizes);
	free(table->slots);
	free(table);
}

//the reading's one copy of the name name[0..size), none of its first TESSARO_SAX_RUN_NAMES names, in
//the table of more names; NULL without memory
TESSARO_SAX_RARE static const xmlChar *tessaro_sax_more_name(tessaro_sax_t *reader, const char *name, size_t size)
{
	tessaro_sax_names_t	*table = reader->more_names, *grown;
	long	found;
	char	*copy;

	if(table == NULL && (table = reader->more_names = tessaro_sax_names_made(NULL, NULL, 0, TESSARO_SAX_RUN_NAMES)) == NULL)
		return NULL;
	if((found = tessaro_sax_names_find(table, name, size)) >= 0)
		return (const xmlChar *)table->names[found];
	if(table->count == table->room){
		if((grown = tessaro_sax_names_made(table->names, table->sizes, table->count, 2 * table->room)) == NULL)
			return NULL;
		table->count = 0;
		tessaro_sax_names_free(table);
		reader->more_names = table = grown;
		found = tessaro_sax_names_find(table, name, size);
	}
	if((copy = (char *)malloc(size + 1)) == NULL)
		return NULL;
	memcpy(copy, name, size);
	copy[size] = '\0';
	table->names[table->count] = copy;
	table->sizes[table->count] = size;
	table->slots[-1 - found] = (unsigned)++table->count;
	return (const xmlChar *)copy;
}

//where the reader's own bytes for names' copies start: at a sixteen-byte boundary, so that each name
//copied there starts a block of its own
TESSARO_INLINE char *tessaro_sax_own_names(tessaro_sax_t *reader)
{
	return reader->own_names + ((16 - ((uintptr_t)reader->own_names & 15)) & 15);
}

//whether a name's copy lies in the reader's own bytes
static int tessaro_sax_own_name(tessaro_sax_t *reader, const char *copy)
{
	const uintptr_t	at = (uintptr_t)copy, own = (uintptr_t)tessaro_sax_own_names(reader);

	return at >= own && at < own + TESSARO_SAX_OWN_NAME_BYTES;
}

//the reading's copy of the name name[0..size) it has none of among its first names, whose search
//ended at the empty slot at: made there, or past them once they are full; NULL without memory.
//Copies lie in the reader's own bytes while they last, each in whole sixteen-byte blocks
TESSARO_SAX_RARE static const xmlChar *tessaro_sax_new_name(tessaro_sax_t *reader, const char *name, size_t size, size_t at)
{
	const int	i = reader->run_name_count;
	const size_t	blocks = (size + 16) & ~(size_t)15;
	char	*copy;

	if(i == TESSARO_SAX_RUN_NAMES)
		return tessaro_sax_more_name(reader, name, size);
	if(blocks <= TESSARO_SAX_OWN_NAME_BYTES - reader->own_name_used){
		copy = tessaro_sax_own_names(reader) + reader->own_name_used;
		reader->own_name_used += blocks;
	}else if((copy = (char *)malloc(size + 1)) == NULL)
		return NULL;
	memcpy(copy, name, size);
	copy[size] = '\0';
	reader->run_names[i] = copy;
	reader->run_name_sizes[i] = size;
	reader->run_slots[at] = (unsigned char)(i + 1);
	reader->run_name_count++;
	return (const xmlChar *)copy;
}

//the reading's one copy of the name name[0..size) (not empty), as the parser hands a name once; NULL
//without memory. Its first names are found in its own arrays, the rest past them; a name met before
//(nearly every one) is found where it is looked for, with no call but the comparison's
TESSARO_INLINE const xmlChar *tessaro_sax_run_name(tessaro_sax_t *reader, const char *name, size_t size)
{
	size_t	at = tessaro_sax_name_slot(name, size, TESSARO_SAX_RUN_SLOTS);
	int	i;

	//at most half the slots hold a name: every search ends at an empty one
	for(; reader->run_slots[at] != 0; at = (at + 1) & (TESSARO_SAX_RUN_SLOTS - 1)){
		i = reader->run_slots[at] - 1;
		if(tessaro_sax_same(reader->run_names[i], reader->run_name_sizes[i], name, size))
			return (const xmlChar *)reader->run_names[i];
	}
	return tessaro_sax_new_name(reader, name, size, at);
}

//hands the start tag over as the parser would: its name and its attributes' names and values. The
//values the reading reads alone are copied (an array's arrayType, and beside declarations, which may
//make any an arrayType, every other; the rest stand empty), a declaration's taken from where it lies,
//and a tag that declares no namespace is taken with the classes of its names found once
static void tessaro_sax_run_open(tessaro_sax_t *reader, tessaro_sax_tag_t *tag)
{
	static const xmlChar	*none[] = {NULL};
	const xmlChar	**atts;
	tessaro_sax_attribute_t	*attribute;
	int	*class;
	size_t	used = 0;
	const xmlChar	*name = tessaro_sax_run_name(reader, tag->name, tag->name_size), *attribute_name;
	int	i, depth, classes = 0;

	if(name != NULL && tag->attribute_count == 0){
		if((depth = tessaro_sax_depth(reader)) >= 0)
			tessaro_sax_begin(reader, depth, name, none, 0, 0, NULL);
		return;
	}
	atts = tag->atts;
	attribute = tag->attribute;
	class = tag->class;
	for(i = 0; i < tag->attribute_count && name != NULL; i++){
		if((attribute_name = tessaro_sax_run_name(reader, attribute[i].name, attribute[i].name_size)) == NULL)
			name = NULL;
		else
			classes |= class[i] = tessaro_sax_attribute_class(reader, atts[2 * i] = attribute_name);
	}
	for(i = 0; i < tag->attribute_count && name != NULL; i++){
		attribute[i].offset = TESSARO_SAX_NONE;
		if(class[i] != TESSARO_SAX_ATTRIBUTE_ARRAY_TYPE &&
				((classes & TESSARO_SAX_ATTRIBUTE_DECLARATION) == 0 || class[i] == TESSARO_SAX_ATTRIBUTE_DECLARATION))
			continue;
		attribute[i].offset = used;
		if(tessaro_sax_gather(&reader->values, &used, &reader->values_size, reader->own_values, sizeof(reader->own_values),
			(const xmlChar *)attribute[i].value, (int)attribute[i].value_size + 1) != 0)
			name = NULL;
		else
			tessaro_sax_normalized(reader->values + attribute[i].offset, attribute[i].value_size);
	}
	if(name == NULL){
		tessaro_sax_fail(reader);
		return;
	}
	for(i = 0; i < tag->attribute_count; i++)
		atts[2 * i + 1] = attribute[i].offset != TESSARO_SAX_NONE ? (const xmlChar *)reader->values + attribute[i].offset : (const xmlChar *)"";
	atts[2 * tag->attribute_count] = NULL;
	//a declaration changes what the names stand for: the parser's road
	if((classes & TESSARO_SAX_ATTRIBUTE_DECLARATION) != 0){
		tessaro_sax_open_classed(reader, name, atts, class, tag);
		return;
	}
	if((depth = tessaro_sax_depth(reader)) >= 0)
		tessaro_sax_begin(reader, depth, name, atts, tag->attribute_count, classes, class);
}

//the tag at at, of the run tessaro_sax_plain_tag found plain, read again without its checks (an end tag's
//name unread: the reading needs none); the place behind it
static const char *tessaro_sax_run_tag(const char *at, tessaro_sax_tag_t *tag)
{
	const char	*c = at + 1;
	char	quote;
	int	i;

	if((tag->end = *c == '/') != 0)
		return strchr(c, '>') + 1;
	for(tag->name = c; *c != '>' && !TESSARO_DECODE_IS(*c, TESSARO_DECODE_BLANK); c++)
		;
	tag->name_size = (size_t)(c - tag->name);
	for(tag->attribute_count = 0;; tag->attribute_count++){
		while(TESSARO_DECODE_IS(*c, TESSARO_DECODE_BLANK))
			c++;
		if(*c == '>')
			return c + 1;
		i = tag->attribute_count;
		for(tag->attribute[i].name = c; *c != '=' && !TESSARO_DECODE_IS(*c, TESSARO_DECODE_BLANK); c++)
			;
		tag->attribute[i].name_size = (size_t)(c - tag->attribute[i].name);
		while(*c != '"' && *c != '\'')
			c++;
		quote = *c++;
		tag->attribute[i].value = c;
		c = strchr(c, quote);
		tag->attribute[i].value_size = (size_t)(c++ - tag->attribute[i].value);
	}
}

//hands each tag and text of the run read from the bytes to the reading, as the parser would: each
//start tag, a leaf's text, each end tag (the blanks between tags, which the reading passes over, aside)
static void tessaro_sax_run_items(tessaro_sax_t *reader)
{
	const char	*at = reader->run, *end = reader->run_end, *text;
	tessaro_sax_tag_t	tag;
	int	started = 0;	//the last tag was a start tag

	reader->run = NULL;
	tessaro_sax_tag_start(&tag, NULL);
	while(!reader->failed && at < end){
		if(*at != '<'){
			text = at;
			at = (const char *)memchr(at, '<', (size_t)(end - at));
			if(started && at[1] == '/')
				tessaro_sax_characters(reader->ctxt, (const xmlChar *)text, (int)(at - text));
			continue;
		}
		at = tessaro_sax_run_tag(at, &tag);
		started = !tag.end;
		if(tag.end)
			tessaro_sax_end(reader->ctxt, NULL);
		else
			tessaro_sax_run_open(reader, &tag);
	}
}

//an element starts; where it is the one the run of plain items stands in, the run is read
static void tessaro_sax_start(void *ctx, const xmlChar *name, const xmlChar **atts)
{
	tessaro_sax_t	*reader = (tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private;

	tessaro_sax_open(ctx, name, atts);
	if(reader->run != NULL && reader->depth - 1 == reader->run_depth && !reader->failed)
		tessaro_sax_run_items(reader);
}

static void tessaro_sax_end(void *ctx, const xmlChar *name)
{
	tessaro_sax_t	*reader = (tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private;
	tessaro_sax_frame_t	*frame;
	int	depth = --reader->depth;

	(void)name;
	tessaro_sax_undeclare(reader, depth);
	if(reader->failed || reader->done)
		return;
	if(reader->skip > 0){
		reader->skip--;
		return;
	}
	if(depth < 2 || (depth == 2 && reader->part)){
		//the Body or the Envelope ends before the message did, or an rpc message holds no part
		tessaro_sax_fail(reader);
		return;
	}
	frame = &reader->frames[reader->frame_count - 1];
	if(reader->valued != NULL){
		tessaro_sax_value(reader, frame);
		return;
	}
	//a struct ends: every member it must have came, and a SOAP array's items are as many as it said
	//(the tree adds those it left out, or refuses more)
	if((frame->seen & frame->type->required) != frame->type->required || (frame->size >= 0 &&
		*(int *)(frame->value + reader->members[frame->type->first].count) != frame->size)){
		tessaro_sax_fail(reader);
		return;
	}
	if(--reader->frame_count == 0)
		reader->done = 1;
}

//text: gathered for a value, passed over elsewhere, where no decoder reads it
static void tessaro_sax_characters(void *ctx, const xmlChar *text, int length)
{
	tessaro_sax_t	*reader = (tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private;

	if(reader->failed || reader->valued == NULL)
		return;
	if(tessaro_sax_gather(&reader->text, &reader->length, &reader->size, reader->own_text, sizeof(reader->own_text), text, length) != 0)
		tessaro_sax_fail(reader);
	reader->texted = 1;
}

//a CDATA section, a comment or a processing instruction: the tree's in a value and behind the
//envelope, passed over elsewhere
static void tessaro_sax_markup(void *ctx)
{
	tessaro_sax_t	*reader = (tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private;

	if(reader->valued != NULL || (reader->rooted && reader->depth == 0))
		tessaro_sax_fail(reader);
}

static void tessaro_sax_cdata(void *ctx, const xmlChar *text, int length)
{
	(void)text;
	(void)length;
	tessaro_sax_markup(ctx);
}

static void tessaro_sax_comment(void *ctx, const xmlChar *text)
{
	(void)text;
	tessaro_sax_markup(ctx);
}

static void tessaro_sax_instruction(void *ctx, const xmlChar *target, const xmlChar *data)
{
	(void)target;
	(void)data;
	tessaro_sax_markup(ctx);
}

//an entity's reference, or a document type declaration: the tree's
static void tessaro_sax_reference(void *ctx, const xmlChar *name)
{
	(void)name;
	tessaro_sax_fail((tessaro_sax_t *)((xmlParserCtxtPtr)ctx)->_private);
}

static void tessaro_sax_doctype(void *ctx, const xmlChar *name, const xmlChar *external_id, const xmlChar *system_id)
{
	(void)external_id;
	(void)system_id;
	tessaro_sax_reference(ctx, name);
}

//the place behind the last byte of at..end that is no blank; NULL where all are
static const char *tessaro_sax_trimmed(const char *at, const char *end)
{
	while(end > at && TESSARO_DECODE_IS(end[-1], TESSARO_DECODE_BLANK))
		end--;
	return end > at ? end : NULL;
}

//whether the bytes at..end hold none of what a plain item cannot (a byte past ASCII, a reference, a
//carriage return, a comment, a CDATA section, a document type or a processing instruction):
//each is searched for far faster than the tags are read, so that a reading from the bytes that
//meets markup it cannot read, and leaves the message to the tree, is rare
static int tessaro_sax_plain_bytes(const char *at, const char *end)
{
	static const char	refused[] = "&\r!?";
	const size_t	n = (size_t)(end - at);
	unsigned long long	word, high = 0;
	const char	*c, *found;
	size_t	i;

	for(i = 0; i + sizeof(word) <= n; i += sizeof(word)){
		memcpy(&word, at + i, sizeof(word));
		high |= word;
	}
	for(; i < n; i++)
		high |= (unsigned char)at[i];
	if((high & 0x8080808080808080ULL) != 0)
		return 0;
	//'!' and '?' are plain in a text: only behind a '<' do they start markup
	for(c = refused; *c != '\0'; c++){
		for(found = at; (found = (const char *)memchr(found, *c, (size_t)(end - found))) != NULL; found++){
			if(*c != '!' && *c != '?')
				return 0;
			if(found > at && found[-1] == '<')
				return 0;
		}
	}
	return 1;
}

//the documents this thread's plain road began to read and then left to another reading
static __thread unsigned long tessaro_sax_plain_left;

unsigned long tessaro_sax_plain_left_count(void)
{
	return tessaro_sax_plain_left;
}

//reads the document of length bytes whose root element the run holds from its bytes alone, the
//parser's place in the events held by a stand-in: 0 when the message was read whole, else 1
static int tessaro_sax_read_plain(tessaro_sax_t *reader, size_t length, tessaro_decode_time_t *time)
{
	xmlParserCtxt	stand_in;
	int	plain = 1;

	if(time->costly)
		return 1;
	//the events read no more of the stand-in than the reader it holds, and a failure whether it has a
	//parser's handlers to stop: the rest of it is never read, and not cleared
	stand_in.sax = NULL;
	stand_in._private = reader;
	reader->ctxt = &stand_in;
	reader->run_depth = -1;
	tessaro_decode_time_message(time, length);
	//markup the walk cannot read (or beyond a bound), met before any failure, leaves the document plain no more
	if(tessaro_sax_walk_item(reader, reader->run, reader->run_end) != reader->run_end){
		plain = reader->failed;
		tessaro_sax_fail(reader);
	}
	reader->run = NULL;
	time->handed = length;
	reader->ctxt = NULL;
	if(!reader->failed && reader->done && !time->costly)
		return 0;
	//a bound passed or the budget spent refuses the message: no reading follows. One that never began
	//the message's struct (its Body's first element none the reading reads) read only the tags above it
	tessaro_sax_plain_left += !reader->bounded && !time->costly && reader->frame_room > 0;
	return plain || reader->road != TESSARO_SAX_ROAD_PLAIN ? 1 : 2;
}

//the size of a document glanced at before its bytes are searched whole (tessaro_sax_read): a smaller one
//costs less walked at once, whatever message it holds
#define TESSARO_SAX_GLANCED_FROM	4096

//reads the document xml[0..length) (see tessaro_decode_read_events) within time where the glance leaves
//it to the reading: 0 when the message was read whole so and nothing but blanks follows the root element, 1
//where the tree must read it
int tessaro_sax_read(tessaro_sax_t *reader, const char *xml, size_t length, tessaro_decode_time_t *time)
{
	static const xmlSAXHandler	events = {.startDocument = tessaro_decode_start_treeless, .internalSubset = tessaro_sax_doctype, .startElement = tessaro_sax_start,
		.endElement = tessaro_sax_end, .characters = tessaro_sax_characters, .ignorableWhitespace = tessaro_sax_characters,
		.cdataBlock = tessaro_sax_cdata, .comment = tessaro_sax_comment, .processingInstruction = tessaro_sax_instruction,
		.reference = tessaro_sax_reference};
	int	result = 1, i;

	reader->read_most = time->limits->read_message;
	reader->bounds = reader->road == TESSARO_SAX_ROAD_PLAIN ? time->limits : NULL;
	//a document plain from its root element on is read from its bytes alone: a small one with no glance
	//at the tags the walk reads next (it tells the Body's first element itself), a large one glanced at
	//first, so that one for another reading is not searched whole for what the walk cannot read. Elsewhere,
	//once the glance leaves the message to the reading, a run the parser was not handed is read once its
	//element started: one that did not is the tree's
	if(length >= TESSARO_SAX_GLANCED_FROM && !tessaro_decode_may_read(reader->names, xml, length)){
		result = 1;
	}else if(reader->road != TESSARO_SAX_ROAD_PARSER &&
		(reader->run = tessaro_decode_plain_document(xml, length, tessaro_sax_trimmed, &reader->run_end)) != NULL &&
		tessaro_sax_plain_bytes(reader->run, reader->run_end)){
		result = tessaro_sax_read_plain(reader, length, time);
	}else if(length >= TESSARO_SAX_GLANCED_FROM || tessaro_decode_may_read(reader->names, xml, length)){
		if(reader->road == TESSARO_SAX_ROAD_PLAIN){
			result = 2;
		}else{
			tessaro_decode_run_start(xml, length, tessaro_sax_plain_run, &reader->run, &reader->run_end, &reader->run_depth);
			result = tessaro_decode_read_events(xml, length, reader->run, reader->run != NULL ? (size_t)(reader->run_end - reader->run) : 0,
				time, &events, reader, &reader->ctxt) && !reader->failed && reader->done && reader->run == NULL ? 0 : 1;
		}
	}
	tessaro_sax_undeclare(reader, 0);
	for(i = 0; i < reader->run_name_count; i++){
		if(!tessaro_sax_own_name(reader, reader->run_names[i]))
			free(reader->run_names[i]);
	}
	tessaro_sax_names_free(reader->more_names);
	tessaro_sax_free_unless_own(reader->values, reader->own_values);
	free(reader->tag_room);
	tessaro_sax_free_unless_own(reader->declared, reader->own_declarations);
	tessaro_sax_free_unless_own(reader->text, reader->own_text);
	tessaro_sax_free_unless_own(reader->frames, reader->own_frames);
	return result;
}

int tessaro_sax_store_int(xmlDocPtr doc, const xmlChar *key, void *at)
{
	long long	number = 0;

	(void)doc;
	if(tessaro_tree_long(key, &number) != 0 || number < INT_MIN || number > INT_MAX)
		return -1;
	*(int *)at = (int)number;
	return 0;
}

int tessaro_sax_store_text(xmlDocPtr doc, const xmlChar *key, void *at)
{
	return tessaro_tree_textdup(doc, (char **)at, key);
}

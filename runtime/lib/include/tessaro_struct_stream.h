// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The struct stream:
 * A document message whose type is a struct of values, structs and repeated members is read straight
 * from libxml2's SAX1 events into its struct, with no tree: a table of each struct's members (an
 * element's name and namespace, where its value lies, how its text converts) drives one reading for
 * every type. Nothing is built: the Envelope, the Body and the message's element are told by names
 * the reading resolves itself, held in nodes of its own that the tree's tests read as they read the
 * tree's. An rpc message's struct is its wrapper's first element, and a SOAP array's items come by
 * any name. Whatever such a reading cannot answer exactly as the tree's decoders would (a Header,
 * an attribute in the message but an encoded one's xsi:type and encodingStyle and an array's
 * arrayType, a value by reference, markup in a value, a member that stands twice or is missing, an
 * array of more or fewer items than its arrayType says, a value that does not convert, anything
 * behind the envelope, any failure) sends the message to the tree. What the reading allocates for
 * the values counts against the message's budget (tessaro_decode_charge), as the tree's nodes do. The SAX1
 * events cost the parse a sixth less than SAX2's, which look up each name's prefix and local part
 * apart: the reading resolves an element's prefix itself, once for each name while the declarations
 * in scope stay as they were. A run of plain items (elements
 * that hold text alone or elements nested in them however deep, with plain attributes; no references,
 * markup or bytes past ASCII) is read from the message's bytes themselves, the parser never seeing
 * them: libxml2 costs most of such an item. The run's tags are handed to the reading as the parser's
 * would be; an item's start tag of the same bytes, in the same place, as the item's before is handed
 * over as that one was, its names not read again, and a member found for a name is not looked for again.
 * The generated code gives the tables of its structs and members, the conversions of its values
 * and the kind of each message; the reading is the library's. */
#ifndef TESSARO_STRUCT_STREAM_H
#define TESSARO_STRUCT_STREAM_H

#include "tessaro_decode.h"

#ifdef __cplusplus
extern "C" {
#endif

//how a member holds its value (bits)
#define TESSARO_SAX_ARRAY	1	//items the member points to, grown as they come, with their count
#define TESSARO_SAX_ALLOCATED	2	//a struct the member (or the item) points to, allocated when its element comes

#define TESSARO_SAX_NONE	((size_t)-1)	//a member without such a field

//one member of a struct: its element, where its value lies and how it is read
typedef struct tessaro_sax_member_t{
	const char	*name;	//the element's local name
	const char	*ns;	//its namespace; "" for none
	size_t	offset;	//of the value, of the struct's pointer, or of the items' pointer
	size_t	count;	//of an array's count
	size_t	present;	//of the flag that says an optional member came
	size_t	size;	//of an item
	int	shape;	//TESSARO_SAX_ARRAY, TESSARO_SAX_ALLOCATED or both
	int	empty_fails;	//an element without text holds no value of the member
	int	type;	//a struct's index in the types; -1 for a value
	//converts a value's text into place; NULL for a struct
	int	(*store)(xmlDocPtr, const xmlChar *, void *);
	//room for one more item (the generated code's grow); NULL for a member that stands once
	void	*(*grow)(xmlDocPtr, const char *, void *, int, size_t, int *);
}tessaro_sax_member_t;

//a struct: its members (first, count) in the table of members
typedef struct tessaro_sax_type_t{
	int	first, count;
	size_t	size;	//of the struct, for one allocated
	unsigned long long	required;	//the members that must come, a bit each
	int	array;	//a SOAP array: its one member takes elements of any name, and its arrayType is read
}tessaro_sax_type_t;

//a namespace that an element inside the message declares, in scope until that element ends
typedef struct tessaro_sax_ns_t{
	const char	*prefix;	//NULL for the default namespace
	size_t	prefix_size;	//its bytes, the NUL aside
	const char	*uri;
	char	*held;	//the one allocation those copied lie in (NULL: none copied, or in the reader's own bytes)
	size_t	mark;	//the reader's own declaration bytes in use before these
	int	depth;	//of the element
}tessaro_sax_ns_t;

//a name met inside the message, as the parser hands it (one pointer per name while it reads), its
//local part and its element's namespace (NULL: none) under the declarations of a generation
typedef struct tessaro_sax_name_t{
	const xmlChar	*qname;
	const xmlChar	*local;
	const xmlChar	*uri;
	unsigned	generation;
	int	kind;	//of an attribute's name (tessaro_sax_attribute_class)
}tessaro_sax_name_t;

#define TESSARO_SAX_NAMES_MET	64	//(at most 64: a bit each in a word) room for the names of a message's every element and attribute, mostly

//a member found for an element's local name and namespace (each the one pointer the reading holds for
//it) in a struct's type under the declarations of a generation: its index among the type's members
typedef struct tessaro_sax_member_met_t{
	const struct tessaro_sax_type_t	*type;
	const xmlChar	*local;
	const xmlChar	*uri;
	unsigned	generation;
	int	index;
}tessaro_sax_member_met_t;

#define TESSARO_SAX_MEMBERS_MET	32	//room for the members of the structs a message's items hold, mostly

//the names and attributes of a run of plain items: room for these many names (the parser would hand
//each once; more make room) and attributes a tag (a document read from its bytes alone makes room for more)
#define TESSARO_SAX_RUN_NAMES	128
#define TESSARO_SAX_RUN_ATTRIBUTES	16
#define TESSARO_SAX_RUN_SLOTS	256	//a power of two, past twice the names

//what a small message's reading holds in the reader itself, allocating nothing: the bytes of its
//names' copies, of its declarations' prefixes and namespaces, of a value's text and of the attribute
//values it copies; its declarations and its open structs. A larger message's move to the heap
#define TESSARO_SAX_OWN_NAME_BYTES	1024
#define TESSARO_SAX_OWN_DECLARED_BYTES	512
#define TESSARO_SAX_OWN_TEXT	256
#define TESSARO_SAX_OWN_VALUES	256
#define TESSARO_SAX_OWN_DECLARED	8
#define TESSARO_SAX_OWN_FRAMES	8


//a struct being read: which it is, where it lies, which of its members came (a bit each)
typedef struct tessaro_sax_frame_t{
	const tessaro_sax_type_t	*type;
	char	*value;
	unsigned long long	seen;
	long	size;	//the items a SOAP array's arrayType declares; -1: none declared
}tessaro_sax_frame_t;

//how a message is read, and where the reading stands
typedef struct tessaro_sax_t{
	xmlParserCtxtPtr	ctxt;
	long	read_most;	//the items a SOAP array may declare (the limits' read_message, set as the reading starts)
	const tessaro_sax_type_t	*types;
	const tessaro_sax_member_t	*members;
	const char	*const *namespaces;	//the service's own, NULL after the last
	const char	*const *names;	//the local names of the Body's first elements of messages it reads
	//the kind of the Body's first element, which starts its struct (tessaro_sax_struct): 0, or 1 when the
	//message is none the reading reads
	int	(*kind)(struct tessaro_sax_t *, xmlNodePtr);
	void	*packet;	//what kind fills
	int	soap11;	//only a SOAP 1.1 envelope is read so
	int	part;	//the struct is the first element inside the message's (an rpc part, 1), or that element (0)
	int	encoded;	//the message is encoded: an element may say its xsi:type, the wrapper its encodingStyle
	int	depth;	//of the next element to start; the Envelope's is 0
	int	skip;	//elements open in one that no member takes
	int	rooted;	//the Envelope has started
	int	failed, done;
	tessaro_sax_frame_t	*frames;
	int	frame_count, frame_room;
	const tessaro_sax_member_t	*valued;	//the member whose text is gathered; NULL outside a value
	char	*text;	//its text, length bytes in size bytes
	size_t	length, size;
	int	texted;	//characters came for it
	//the namespace an element last came in (the parser's own copy, one per name while it reads) and
	//the member's it was taken for: the next element of both is taken without comparing the names
	const xmlChar	*taken_uri;
	const char	*taken_ns;
	xmlDoc	quiet;	//the document conversions see: they write no decode error
	//the Envelope, the Body and the message's element as the tree's tests see them (no allocation:
	//their names and namespaces are the parser's and the declarations' while they are open)
	xmlDoc	above_doc;
	xmlNode	above[3];
	xmlNs	above_ns[3];
	tessaro_sax_ns_t	*declared;	//innermost last
	int	declared_count, declared_room;
	unsigned	generation;	//of the declarations: one more at each change
	//which entries of met, attributes_met and members_met hold what they say (a bit each): a reading
	//starts with none, so that its tables, most of the reader, need not be cleared (members_held is
	//cleared as the message's struct starts)
	unsigned long long	met_held, attributes_held, members_held;
	//the run of plain items read from the bytes (tessaro_decode_run_start), start to end: behind the start tag
	//of the element at run_depth; the names its tags hand over, each once, and room for their values
	const char	*run, *run_end;
	int	run_depth;
	int	run_name_count;
	//the names by their size and first and last bytes: a name's index and one more, 0 for none
	unsigned char	run_slots[TESSARO_SAX_RUN_SLOTS];
	//the names past the first TESSARO_SAX_RUN_NAMES, in a table that grows (NULL: none)
	struct tessaro_sax_names_t	*more_names;
	//the Envelope's SOAP version (11, 12, or 0 for neither) and the attributes' class where the wrapper
	//of an encoded message may say its encodingStyle, the version's: set as the Envelope starts (the
	//Body and the message's element are read only under an Envelope and a Body of one version)
	int	version, style;
	char	*values;
	size_t	values_size;
	int	road;	//the roads the reading may take (TESSARO_SAX_ROAD_): both where 0
	const tessaro_decode_limits_t	*bounds;	//the markup's bounds the plain road holds a document to
	long	declarations;	//the namespace declarations the plain road met
	int	bounded;	//the plain road met markup past a bound
	//room for a plain tag's attributes past those its own arrays hold, tag_room_count of them (NULL: none)
	void	*tag_room;
	int	tag_room_count;
	//the bytes of the reader's own (the arrays behind the tables) in use: of names' copies, of declarations
	size_t	own_name_used, own_declared_used;
	//the tables, read only where the bits above or run_name_count say an entry was written
	tessaro_sax_name_t	met[TESSARO_SAX_NAMES_MET];
	tessaro_sax_name_t	attributes_met[TESSARO_SAX_NAMES_MET];
	tessaro_sax_member_met_t	members_met[TESSARO_SAX_MEMBERS_MET];
	char	*run_names[TESSARO_SAX_RUN_NAMES];
	size_t	run_name_sizes[TESSARO_SAX_RUN_NAMES];
	//the reader's own room (TESSARO_SAX_OWN_*), read only where the fields above point into it
	char	own_names[TESSARO_SAX_OWN_NAME_BYTES + 16];	//each name at a sixteen-byte boundary (see tessaro_sax_met_slot)
	char	own_declared[TESSARO_SAX_OWN_DECLARED_BYTES];
	char	own_text[TESSARO_SAX_OWN_TEXT];
	char	own_values[TESSARO_SAX_OWN_VALUES];
	tessaro_sax_ns_t	own_declarations[TESSARO_SAX_OWN_DECLARED];
	tessaro_sax_frame_t	own_frames[TESSARO_SAX_OWN_FRAMES];
}tessaro_sax_t;

//the reader emptied for a reading: all but its tables (tessaro_sax_t from met on), which start with
//no entry held
TESSARO_INLINE void tessaro_sax_empty(tessaro_sax_t *reader)
{
	memset(reader, 0, offsetof(tessaro_sax_t, met));
}

//the roads of a reading (tessaro_sax_t's road): the plain road alone, a document read from its bytes
//with its markup held to the bounds as it is read, which may come before tessaro_decode_within_bounds
//(that reading is the only one that reads those bytes); or the parser's road alone, for a message the
//plain road left and the bounds passed
#define TESSARO_SAX_ROAD_PLAIN	1
#define TESSARO_SAX_ROAD_PARSER	2

//the message is a struct of the type at index type, filled at value; 0, or 1 without memory
int tessaro_sax_struct(tessaro_sax_t *reader, int type, void *value);

//an rpc message (encoded where encoded is 1), whose struct (tessaro_sax_struct) is its wrapper's first
//element, whatever its name, as the tree reads a message of one part

TESSARO_INLINE void tessaro_sax_part(tessaro_sax_t *reader, int encoded)
{
	reader->part = 1;
	reader->encoded = encoded;
}

//reads the document xml[0..length) (see tessaro_decode_read_events) within time where the glance leaves
//it to the reading: 0 when the message was read whole so and nothing but blanks follows the root element, 1
//where the tree must read it; on the plain road alone, 2 where the document is no plain one or passes a
//bound (the parser's road may read it once the bounds are checked)
int tessaro_sax_read(tessaro_sax_t *reader, const char *xml, size_t length, tessaro_decode_time_t *time);

//the conversions most members take, as a member's store: the text key into the int (xsd:int) or the
//allocated text (an xsd:string, its copy counted against the message's budget) at at; -1 where it
//does not convert or cannot be held (the reading's document is quiet: no decode error is written)
int tessaro_sax_store_int(xmlDocPtr doc, const xmlChar *key, void *at);
int tessaro_sax_store_text(xmlDocPtr doc, const xmlChar *key, void *at);

//how many documents the calling thread's plain road began to read and then left to another reading
//(which reads them again from their start): none where each message takes one reader. One left at its
//Body's first element, none the reading reads, is not counted: only the tags above it were read
unsigned long tessaro_sax_plain_left_count(void);

#ifdef __cplusplus
}
#endif

#endif

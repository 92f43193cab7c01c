// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The reading of one HTTP message's SOAP
 * message into a project's packet: the multipart root and a XOP package's parts found, the message
 * read straight into its structs or items where a stream takes it, else parsed, its Envelope, Header
 * and Body walked, the bytes behind it kept as the attachment. What the WSDL decides (where a packet's
 * members lie, the streams' tables, each message's and header part's decoding) a project gives in a
 * table of its own (tessaro_envelope_project_t); the reader sees its packet only through it. */
#ifndef TESSARO_ENVELOPE_READ_H
#define TESSARO_ENVELOPE_READ_H

#include <stddef.h>

#include <libxml/tree.h>

#include "tessaro_decode.h"
#include "tessaro_http.h"
#include "tessaro_mtom.h"

#ifdef __cplusplus
extern "C" {
#endif

struct tessaro_sax_type_t;
struct tessaro_sax_member_t;
struct tessaro_stream_t;

//where the reading of a parsed message stands, as a project's functions see it: the tree, the
//message's head (its first header_end bytes), and its Header element (NULL: none met yet)
typedef struct tessaro_envelope_at_t{
	xmlDocPtr	doc;
	const char	*buffer;
	size_t	header_end;
	xmlNodePtr	header;
}tessaro_envelope_at_t;

//a message the struct stream reads, as a project's table of them tests the Body's first element
typedef struct tessaro_envelope_kind_t{
	const char	*ns, *name;	//the element's (tessaro_tree_named)
	int	direction;	//0; else the packet's direction the kind is read in (negative: the one it is not)
	unsigned int	msg_type;
	int	versions;	//the SOAP versions it is read in (bit 1: 1.1, bit 2: 1.2); 0: the message is the tree's
	int	part;	//-1: the struct is the element; 0 or 1: its first child, literal or encoded (tessaro_sax_part)
	int	type;	//the struct's, in the table of types
	size_t	at;	//the struct's place in the packet
}tessaro_envelope_kind_t;

//where a member of a project's packet lies, and its size
#define TESSARO_ENVELOPE_ROOM(type, member)	offsetof(type, member), sizeof(((type *)0)->member)

//what a project's packets and messages are to the reader
typedef struct tessaro_envelope_project_t{
	const tessaro_decode_limits_t	*limits;
	const tessaro_mtom_limits_t	*mtom;
	//where a packet's members lie: msg_direction, boundary_part (and its size), msg_type, msg (and
	//its size), attachment, attachment_length, decode_error (and its size), decode_fault,
	//soap_version, not_understood (and its size), understood, wsse
	size_t	direction_at, boundary_at, boundary_size, type_at, msg_at, msg_size, attachment_at, attachment_length_at;
	size_t	error_at, error_size, fault_at, version_at, not_understood_at, not_understood_size, understood_at, wsse_at;
	int	request, response;	//the values of msg_direction
	unsigned int	fault_type;	//the msg_type of a Fault
	int	soap12;	//a SOAP 1.2 operation is bound: either envelope is read
	int	encoded;	//a message may be SOAP-encoded: its values may come by reference
	//the struct stream (NULL: none; else tessaro_envelope_structs), the messages it reads (a NULL name
	//after the last), the names it takes, the tables of its structs and members (tessaro_struct_stream.h)
	int	(*structs)(const struct tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
		tessaro_decode_time_t *time, int road);
	const tessaro_envelope_kind_t	*struct_kinds;
	const char	*const *struct_names;
	const struct tessaro_sax_type_t	*types;
	const struct tessaro_sax_member_t	*members;
	//the item stream (NULL: none; else tessaro_envelope_items), the kind of a Body's first element,
	//its names, and whether its messages may be encoded
	int	(*items)(const struct tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
		tessaro_decode_time_t *time);
	int	(*item_kind)(struct tessaro_stream_t *reader, xmlNodePtr cur);
	const char	*const *item_names;
	int	items_encoded;
	const char	*const *namespaces;	//the service's own, NULL after the last
	//a Header entry: -1 when it is a header part of the service that does not decode, 1 for another of
	//those, 0 for any other entry (NULL: the service has none)
	int	(*header_part)(void *pk, const tessaro_envelope_at_t *at, xmlNodePtr entry);
	//an addressing header (1; *result -1 when it cannot be taken), else 0
	int	(*wsa_read)(void *pk, xmlNodePtr entry, int *result);
	//an empty Body: 1 where it stands for a message of the service, *result whether it decodes
	//(NULL: none stands so)
	int	(*empty_body)(void *pk, const tessaro_envelope_at_t *at, int *result);
	//the Body's element cur: 1 where it starts a message of the service, *result whether it decodes
	int	(*body)(void *pk, const tessaro_envelope_at_t *at, xmlNodePtr cur, int *result);
	//a Fault into the packet: 0, else -1
	int	(*fault)(void *pk, xmlNodePtr fault);
	void	(*free_packet)(void *pk);
}tessaro_envelope_project_t;

//the message xml[0..length) read straight into its structs on the roads given (tessaro_sax_read): 0
//when it was, else 1 (or 2) with the packet as it was
int tessaro_envelope_structs(const tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
	tessaro_decode_time_t *time, int road);

//the message xml[0..length) read item by item (tessaro_stream_read): 0 when it was, else 1 with the
//packet as it was
int tessaro_envelope_items(const tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
	tessaro_decode_time_t *time);

//the SOAP message of the HTTP message buffer[0..buffer_len) into pk (its head read already: what the
//reader's walk of it found, else NULL and the head is walked here). The parse ends by the call's
//deadline (negative: none) or sooner (the limits' usec). A buffer the caller hands on (room, else
//NULL) may give a XOP package's largest part to its value. What the decoders allocate counts against
//the reading's budget (tessaro_decode_spending_slot) while it reads. 0, else -1 with why in the
//packet's decode_error and the fault that answers it in its decode_fault
int tessaro_envelope_read(const tessaro_envelope_project_t *project, char *buffer, void *pk, tessaro_size_t buffer_len,
	const tessaro_http_head_found_t *head, tessaro_usec_t deadline, tessaro_mtom_room_t *room);

#ifdef __cplusplus
}
#endif

#endif

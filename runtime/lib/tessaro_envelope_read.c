// SPDX-License-Identifier: Apache-2.0
/* tessaro: the reading of a SOAP message into a project's packet (see tessaro_envelope_read.h). */
#include "tessaro_envelope_read.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_envelope.h"
#include "tessaro_http.h"
#include "tessaro_item_stream.h"
#include "tessaro_multipart.h"
#include "tessaro_references.h"
#include "tessaro_struct_stream.h"
#include "tessaro_tree_values.h"

#define TESSARO_ENVELOPE_MEMBER(pk, at, type)	((type *)((char *)(pk) + (at)))

//the decode error of the packet
static char *tessaro_envelope_error(const tessaro_envelope_project_t *project, void *pk)
{
	return TESSARO_ENVELOPE_MEMBER(pk, project->error_at, char);
}

static void tessaro_envelope_fault_is(const tessaro_envelope_project_t *project, void *pk, const char *fault)
{
	*TESSARO_ENVELOPE_MEMBER(pk, project->fault_at, const char *) = fault;
}

//a reading without the whole tree that left the message (result not 0) leaves the packet as it was
static int tessaro_envelope_streamed(const tessaro_envelope_project_t *project, void *pk, unsigned int kind, int version, int result)
{
	if(result != 0){
		project->free_packet(pk);
		memset(TESSARO_ENVELOPE_MEMBER(pk, project->msg_at, char), 0, project->msg_size);
		*TESSARO_ENVELOPE_MEMBER(pk, project->type_at, unsigned int) = kind;
		*TESSARO_ENVELOPE_MEMBER(pk, project->version_at, int) = version;
		tessaro_envelope_error(project, pk)[0] = '\0';
	}
	return result;
}

//the packet the struct stream fills, and the project's table of its kinds
typedef struct tessaro_envelope_filled_t{
	const tessaro_envelope_project_t	*project;
	void	*pk;
}tessaro_envelope_filled_t;

//the kind of the message whose Body's first element is cur (the first in the table it is named by),
//and the struct the reading fills: 0 where the reading takes the message, else 1
static int tessaro_envelope_struct_kind(tessaro_sax_t *reader, xmlNodePtr cur)
{
	const tessaro_envelope_filled_t	*filled = (const tessaro_envelope_filled_t *)reader->packet;
	const tessaro_envelope_project_t	*project = filled->project;
	const tessaro_envelope_kind_t	*kind;
	int	version = reader->version, direction = *TESSARO_ENVELOPE_MEMBER(filled->pk, project->direction_at, int);

	*TESSARO_ENVELOPE_MEMBER(filled->pk, project->version_at, int) = version;
	for(kind = project->struct_kinds; kind->name != NULL; kind++){
		if((kind->direction > 0 && direction != kind->direction) || (kind->direction < 0 && direction == -kind->direction) ||
				!tessaro_tree_named(cur, kind->ns, kind->name, project->namespaces))
			continue;
		if(kind->versions == 0)
			return 1;
		*TESSARO_ENVELOPE_MEMBER(filled->pk, project->type_at, unsigned int) = kind->msg_type;
		if((kind->versions & (version == 12 ? 2 : 1)) == 0)
			return 1;
		if(kind->part >= 0)
			tessaro_sax_part(reader, kind->part);
		return tessaro_sax_struct(reader, kind->type, TESSARO_ENVELOPE_MEMBER(filled->pk, kind->at, char));
	}
	return 1;
}

int tessaro_envelope_structs(const tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
	tessaro_decode_time_t *time, int road)
{
	tessaro_sax_t	reader;
	tessaro_envelope_filled_t	filled;
	unsigned int	kind = *TESSARO_ENVELOPE_MEMBER(pk, project->type_at, unsigned int);
	int	version = *TESSARO_ENVELOPE_MEMBER(pk, project->version_at, int);

	tessaro_sax_empty(&reader);
	filled.project = project;
	filled.pk = pk;
	reader.kind = tessaro_envelope_struct_kind;
	reader.packet = &filled;
	reader.names = project->struct_names;
	reader.soap11 = !project->soap12;
	reader.types = project->types;
	reader.members = project->members;
	reader.namespaces = project->namespaces;
	reader.road = road;
	return tessaro_envelope_streamed(project, pk, kind, version, tessaro_sax_read(&reader, xml, length, time));
}

int tessaro_envelope_items(const tessaro_envelope_project_t *project, const char *xml, size_t length, void *pk,
	tessaro_decode_time_t *time)
{
	tessaro_stream_t	reader;
	unsigned int	kind = *TESSARO_ENVELOPE_MEMBER(pk, project->type_at, unsigned int);
	int	version = *TESSARO_ENVELOPE_MEMBER(pk, project->version_at, int);

	memset(&reader, 0, sizeof(reader));
	reader.kind = project->item_kind;
	reader.packet = pk;
	reader.names = project->item_names;
	reader.soap11 = !project->soap12;
	reader.error = tessaro_envelope_error(project, pk);
	reader.encoded = project->items_encoded;
	return tessaro_envelope_streamed(project, pk, kind, version, tessaro_stream_read(&reader, xml, length, time));
}

//the Header's entries: each header part of the service decoded, each addressing header kept; -1 at
//the first that fails, or at an entry this node must understand and does not
static int tessaro_envelope_header(const tessaro_envelope_project_t *project, void *pk, const tessaro_envelope_at_t *at, xmlNodePtr cur)
{
	int	result = 0, known;

	for(cur = tessaro_decode_element(cur->xmlChildrenNode); cur != NULL; cur = tessaro_decode_element(cur->next)){
		known = project->header_part != NULL ? project->header_part(pk, at, cur) : 0;
		if(known < 0)
			return -1;
		if(project->wsa_read(pk, cur, &result) != 0){
			if(result != 0)
				return result;
			continue;
		}
		if(known || tessaro_envelope_understood(*TESSARO_ENVELOPE_MEMBER(pk, project->understood_at, const char *const *),
				*TESSARO_ENVELOPE_MEMBER(pk, project->wsse_at, const void *) != NULL, cur))
			continue;
		if(tessaro_envelope_must_understand(at->doc, cur, TESSARO_ENVELOPE_MEMBER(pk, project->not_understood_at, char),
				project->not_understood_size, project->error_size)){
			tessaro_envelope_fault_is(project, pk, "SOAP-ENV:MustUnderstand");
			return -1;
		}
	}
	return 0;
}

//the Body: the message its first element of the service starts, else a Fault; an empty Body where
//it stands for a message
static int tessaro_envelope_body(const tessaro_envelope_project_t *project, void *pk, const tessaro_envelope_at_t *at, xmlNodePtr body)
{
	int	result = 0;
	xmlNodePtr	cur = tessaro_decode_element(body->xmlChildrenNode);

	if(cur == NULL && project->empty_body != NULL && project->empty_body(pk, at, &result))
		return result;
	for(; cur != NULL; cur = tessaro_decode_element(cur->next)){
		if(project->body(pk, at, cur, &result))
			return result;
		if(tessaro_decode_is_soap(cur, "Fault")){
			*TESSARO_ENVELOPE_MEMBER(pk, project->type_at, unsigned int) = project->fault_type;
			return project->fault(pk, cur);
		}
	}
	cur = tessaro_decode_element(body->xmlChildrenNode);
	return tessaro_envelope_fail_at(at->doc, cur != NULL ? "the Body holds no message of the service and no Fault, but" : "the Body is empty",
		cur, project->error_size);
}

//the parsed message: an Envelope of the SOAP 1.1 or SOAP 1.2 namespace, whatever its prefix (an
//Envelope of another namespace is of a version this node does not speak), its Header's entries and
//its Body's message
static int tessaro_envelope_walk(const tessaro_envelope_project_t *project, void *pk, tessaro_envelope_at_t *at, size_t length,
	int references)
{
	xmlNodePtr	cur = xmlDocGetRootElement(at->doc);
	int	*version = TESSARO_ENVELOPE_MEMBER(pk, project->version_at, int);
	const char	*no_envelope = project->soap12 ? "the root element is no SOAP 1.1 or SOAP 1.2 Envelope:" : "the root element is no SOAP 1.1 Envelope:";
	int	result;

	*version = tessaro_decode_version(cur);
	if(cur != NULL && !xmlStrcmp(cur->name, (const xmlChar *)"Envelope") && (project->soap12 ? *version == 0 : *version != 11)){
		tessaro_envelope_fault_is(project, pk, "SOAP-ENV:VersionMismatch");
		return tessaro_envelope_fail_at(at->doc, no_envelope, cur, project->error_size);
	}
	if(!tessaro_decode_is_soap(cur, "Envelope"))
		return tessaro_envelope_fail_at(at->doc, no_envelope, cur, project->error_size);
	for(cur = tessaro_decode_element(cur->xmlChildrenNode); cur != NULL; cur = tessaro_decode_element(cur->next)){
		if(tessaro_decode_is_soap(cur, "Header")){
			at->header = cur;
			if((result = tessaro_envelope_header(project, pk, at, cur)) != 0)
				return result;
		}else if(tessaro_decode_is_soap(cur, "Body")){
			//values by reference stand where they are referred to (the parse saw whether any may)
			if(project->encoded && references && tessaro_reference_resolve(at->doc, cur, length, project->limits) != 0)
				return -1;
			return tessaro_envelope_body(project, pk, at, cur);
		}
	}
	return tessaro_envelope_fail_at(at->doc, "the Envelope holds no Body", NULL, project->error_size);
}

//the bytes behind the envelope (from xml_beg + root_end) up to the part's end into the packet's
//attachment, unless they are only blanks; a package's parts are its values', none an attachment
static void tessaro_envelope_attachment(const tessaro_envelope_project_t *project, void *pk, const char *buffer, size_t buffer_len,
	size_t xml_beg, size_t root_end, size_t part_end, int xop)
{
	size_t	attach_beg = root_end < part_end - xml_beg ? xml_beg + root_end : part_end, i;
	char	*attachment;

	if(xop)
		return;
	for(i = attach_beg; i < part_end; i++){
		if(buffer[i] != ' ' && buffer[i] != '\t' && buffer[i] != '\r' && buffer[i] != '\n')
			break;
	}
	if(i == part_end)
		attach_beg = part_end;
	//the CR LF a sender puts between the envelope and the attachment is not the attachment's
	else if(attach_beg + 1 < buffer_len && buffer[attach_beg] == '\r' && buffer[attach_beg + 1] == '\n')
		attach_beg += 2;
	if(attach_beg >= buffer_len)
		return;
	attachment = (char *)malloc(buffer_len - attach_beg + 1);
	if(attachment == NULL)
		return;
	memcpy(attachment, buffer + attach_beg, buffer_len - attach_beg);
	attachment[buffer_len - attach_beg] = '\0';
	*TESSARO_ENVELOPE_MEMBER(pk, project->attachment_at, char *) = attachment;
	*TESSARO_ENVELOPE_MEMBER(pk, project->attachment_length_at, int) = (int)(buffer_len - attach_beg);
}

//the message parsed whole (xml[0..length), behind the head at->buffer holds) and walked: 0, else -1 with
//why; its root's end in *root_end. A package's largest part may go to its value in room (see
//tessaro_envelope_read)
static int tessaro_envelope_parsed(const tessaro_envelope_project_t *project, void *pk, tessaro_envelope_at_t *at, const char *xml,
	size_t length, tessaro_decode_time_t *time, tessaro_mtom_package_t *package, tessaro_mtom_room_t *room, size_t *root_end)
{
	char	*error = tessaro_envelope_error(project, pk);
	int	references = 0, result;

	xmlResetLastError();
	at->doc = tessaro_decode_parse(xml, length, time, root_end, &references);
	if(at->doc == NULL){
		if(tessaro_decode_stopped(time, error, project->error_size) == 0)
			tessaro_decode_parse_failure(error, project->error_size, length);
		return -1;
	}
	//where a value that fails says which member it is
	at->doc->_private = error;
	//the elements a package's xop:Include elements stand in hold their parts
	if(package->xop && tessaro_mtom_include(at->doc, package, project->mtom) != 0)
		result = -1;
	else{
		//the message then holds only what lies in front of the largest part
		if(package->xop && room != NULL){
			tessaro_mtom_in_place(package, room, (size_t)(xml + length - at->buffer));
			at->buffer = room->text;
		}
		result = tessaro_envelope_walk(project, pk, at, length, references);
	}
	xmlFreeDoc(at->doc);
	return result;
}

//the message read without the whole tree where a stream takes it: 0 when one did
static int tessaro_envelope_stream(const tessaro_envelope_project_t *project, void *pk, const char *xml, size_t length,
	tessaro_decode_time_t *time, int *refused)
{
	//a plain document message of structs is read straight from its bytes into them, its markup held to
	//the bounds as it is read: no other reading passes over those bytes
	int	plain = project->structs != NULL ? project->structs(project, xml, length, pk, time, TESSARO_SAX_ROAD_PLAIN) : 2;
	char	*error = tessaro_envelope_error(project, pk);

	if(plain == 0)
		return 0;
	//markup that would make the parse dear is refused before it
	if(tessaro_decode_within_bounds(xml, length, project->limits, error, project->error_size) != 0){
		*refused = 1;
		return -1;
	}
	//a document message of structs the plain road left is read straight into them, without the tree
	if(project->structs != NULL && plain == 2 && project->structs(project, xml, length, pk, time, TESSARO_SAX_ROAD_PARSER) == 0)
		return 0;
	//a message of items the struct reading left is read item by item, without the whole tree
	if(project->items != NULL && project->items(project, xml, length, pk, time) == 0)
		return 0;
	return -1;
}

//where the head of buffer[0..buffer_len) ends, and its Content-Type (NULL: none): as the reader's walk
//found them where it gives them (head), else found in a walk of their own. buffer_len when it has no end
static size_t tessaro_envelope_head(const char *buffer, size_t buffer_len, const tessaro_http_head_found_t *head, const char **type,
	size_t *type_len)
{
	if(head == NULL || head->end == 0 || buffer_len < 4 || head->end > buffer_len - 4)
		return tessaro_http_head_field(buffer, buffer_len, "Content-Type", type, type_len);
	*type = head->type_at > 0 ? buffer + head->type_at : NULL;
	*type_len = head->type_len;
	return head->end;
}

static int tessaro_envelope_message(const tessaro_envelope_project_t *project, char *buffer, void *pk, tessaro_size_t buffer_len,
	const tessaro_http_head_found_t *head, tessaro_usec_t deadline, tessaro_mtom_room_t *room)
{
	size_t	header_end, xml_beg, part_end, root_end, type_len = 0;
	const char	*why = NULL, *type;
	char	*error = tessaro_envelope_error(project, pk);
	tessaro_mtom_package_t	package;
	tessaro_decode_time_t	time;
	tessaro_envelope_at_t	at;
	int	refused = 0, result;

	//the head's Content-Type is found once, in the walk that finds its end, for the part's search and
	//the package's reading both
	header_end = tessaro_envelope_head(buffer, buffer_len, head, &type, &type_len);
	if(header_end == buffer_len)
		return -1;
	*TESSARO_ENVELOPE_MEMBER(pk, project->direction_at, int) = strncmp(buffer, "HTTP", 4) == 0 ? project->response : project->request;
	if(tessaro_multipart_locate_typed(buffer, header_end, buffer_len, type, type_len, &xml_beg, &part_end, &why) != 0){
		snprintf(error, project->error_size, "%s", why);
		return -1;
	}
	tessaro_decode_copy(TESSARO_ENVELOPE_MEMBER(pk, project->boundary_at, char), project->boundary_size, buffer + header_end + 4,
		xml_beg - header_end - 4);
	//a XOP package's binary parts are found before its root is read, and kept where they lie
	//(a type other than a multipart one holds no package: no reading of one is needed)
	if(!tessaro_multipart_typed(type, type_len))
		memset(&package, 0, sizeof(package));
	else if(tessaro_mtom_read(buffer, header_end, buffer_len, xml_beg, &package, project->mtom, error, project->error_size) != 0){
		tessaro_mtom_free(&package);
		tessaro_envelope_fault_is(project, pk, "SOAP-ENV:Client");
		return -1;
	}
	tessaro_decode_time_start(&time, deadline, project->limits);
	*tessaro_decode_spending_slot() = &time;
	memset(&at, 0, sizeof(at));
	at.buffer = buffer;
	at.header_end = header_end;
	if(!package.xop && tessaro_envelope_stream(project, pk, buffer + xml_beg, part_end - xml_beg, &time, &refused) == 0){
		tessaro_envelope_attachment(project, pk, buffer, buffer_len, xml_beg, part_end - xml_beg, part_end, 0);
		return 0;
	}
	if(!refused && package.xop && tessaro_decode_within_bounds(buffer + xml_beg, part_end - xml_beg, project->limits, error, project->error_size) != 0)
		refused = 1;
	if(refused){
		tessaro_mtom_free(&package);
		tessaro_envelope_fault_is(project, pk, "SOAP-ENV:Client");
		return -1;
	}
	result = tessaro_envelope_parsed(project, pk, &at, buffer + xml_beg, part_end - xml_beg, &time, &package, room, &root_end);
	tessaro_mtom_free(&package);
	//a message that does not decode is the sender's fault, unless a header said otherwise
	if(result != 0){
		if(*TESSARO_ENVELOPE_MEMBER(pk, project->fault_at, const char *) == NULL)
			tessaro_envelope_fault_is(project, pk, "SOAP-ENV:Client");
		return result;
	}
	tessaro_envelope_attachment(project, pk, buffer, buffer_len, xml_beg, root_end, part_end, package.xop);
	return 0;
}

int tessaro_envelope_read(const tessaro_envelope_project_t *project, char *buffer, void *pk, tessaro_size_t buffer_len,
	const tessaro_http_head_found_t *head, tessaro_usec_t deadline, tessaro_mtom_room_t *room)
{
	tessaro_decode_time_t	*spending = *tessaro_decode_spending_slot();
	int	result = tessaro_envelope_message(project, buffer, pk, buffer_len, head, deadline, room);

	*tessaro_decode_spending_slot() = spending;
	return result;
}

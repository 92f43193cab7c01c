// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated server's dispatch of a request (see tessaro_server_dispatch.h). */
#include "tessaro_server_dispatch.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

#include "tessaro_http.h"
#include "tessaro_text.h"
#include "tessaro_util.h"
#include "tessaro_wsa.h"

void tessaro_server_note_line(char *line, tessaro_server_connection_t *connection)
{
	char	*target;

	//a request line is a method, a target and a version, one space between each
	if(line == NULL || (target = strchr(line, ' ')) == NULL)
		return;
	*target++ = '\0';
	*strchr(target, ' ') = '\0';
	connection->method = line;
	connection->path = target;
}

int tessaro_server_seconds(const tessaro_server_connection_t *connection)
{
	tessaro_usec_t	left = connection->deadline - tessaro_clock_usec();

	return left <= 0 ? 1 : (int)((left + TESSARO_USEC_PER_SEC - 1) / TESSARO_USEC_PER_SEC);
}

void tessaro_server_fault_text(char *text)
{
	size_t	at, n, length = strlen(text);

	for(at = 0; at < length; at += n){
		if((n = tessaro_xml_char((const unsigned char *)text + at, length - at)) == 0){
			text[at] = '?';
			n = 1;
		}
	}
}

int tessaro_server_begins(const char *text, const char *word)
{
	for(; *word != '\0'; text++, word++)
		if(*text != *word && !(*text >= 'A' && *text <= 'Z' && *text - 'A' + 'a' == *word))
			return 0;
	return 1;
}

//a member of a packet, fault or service at its offset
#define MEMBER(base, at, type)	((type *)((char *)(base) + (at)))
#define READ_MEMBER(base, at, type)	((const type *)((const char *)(base) + (at)))

//what the server's framing check kept of a request's head, taken from its bytes before its reader takes
//them, so that the head is not searched again: known 0 when it kept none (the packet's header fields are
//searched instead); the SOAP version its media type says (0: none that the packet's fields would hold) and
//the raw value of its HTTP action, in action (a header value's room; "" for none)
typedef struct served_head {
	int	known, version;
	char	*action;
} served_head_t;

//what a worker keeps between requests: a packet each way and the fault a function may fill (in the
//block after it, the room of head's action behind them), the operation of the request it holds and what the
//framing check kept of its head; between requests the answer and the fault are empty, cleared once an answer went
//rather than before the next request's call, so that the clearing does not hold its answer back. line:
//the last request's line, its method and target, which the server's access log is told of after its answer
typedef struct served_scratch {
	const tessaro_server_project_t	*project;
	const tessaro_served_operation_t	*operation;	//the request's (NULL: none takes it)
	char	*line;
	void	*request, *answer, *fault;
	served_head_t	head;
} served_scratch_t;

//a deferred answer (tessaro_served_defer): the set of calls it waits on and what makes it, then, once the
//server took it, the request's scratch (the worker's no longer) and what its serving knew
struct tessaro_served_deferral {
	const tessaro_server_waits_t	*waits;
	void	*set;
	tessaro_served_finish_t	finish;
	void	*state;
	const void	*service;
	served_scratch_t	*kept;
	tessaro_served_t	served;
	const char	*method, *path, *operation;
	int	keep;	//the request asked to keep the connection
};

//a packet's room rounded up so that the next one after it is aligned as any member may ask
static size_t served_room(size_t size)
{
	return (size + 15) & ~(size_t)15;
}

//on the heap, once a worker: a service's messages may not fit a thread's stack
static served_scratch_t *served_scratch_new(const tessaro_server_project_t *project)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	size_t	head = served_room(sizeof(served_scratch_t)), packet = served_room(layout->packet_size);
	served_scratch_t	*kept = (served_scratch_t *)calloc(1, head + 2 * packet + layout->fault_size + layout->header_value_size);

	if(kept == NULL)
		return NULL;
	kept->project = project;
	kept->request = (char *)kept + head;
	kept->answer = (char *)kept->request + packet;
	kept->fault = (char *)kept->answer + packet;
	kept->head.action = (char *)kept->fault + layout->fault_size;
	return kept;
}

void tessaro_served_free_scratch(void *scratch)
{
	served_scratch_t	*kept = (served_scratch_t *)scratch;

	kept->project->free_packet(kept->request);
	kept->project->release_packet(kept->answer);
	free(kept->line);
	free(kept);
}

static unsigned int served_type(const tessaro_server_layout_t *layout, const void *pk)
{
	return *READ_MEMBER(pk, layout->msg_type_at, unsigned int);
}

static int served_version(const tessaro_server_layout_t *layout, const void *pk)
{
	return *READ_MEMBER(pk, layout->soap_version_at, int);
}

//a packet's answer goes back the request's way and version
static void served_response(const tessaro_server_layout_t *layout, void *answer, int version)
{
	*MEMBER(answer, layout->soap_version_at, int) = version;
	*MEMBER(answer, layout->msg_direction_at, int) = TESSARO_SERVED_RESPONSE;
}

//the HTTP status of the answer a packet holds
static int served_status(const tessaro_server_project_t *project, const void *answer)
{
	unsigned int	type = served_type(&project->layout, answer);

	if(type == TESSARO_SERVED_HTTP)
		return *READ_MEMBER(answer, project->layout.status_at, int);
	return type == TESSARO_SERVED_FAULT ? project->fault_status(answer) : 200;
}

//the fault's code, string, subcode and its namespace
static char *fault_code(void *fault)
{
	return (char *)fault;
}

static char *fault_string(const tessaro_server_layout_t *layout, void *fault)
{
	return MEMBER(fault, layout->faultstring_at, char);
}

//the function's fault emptied for the next request as a read packet is: its texts ended at their start,
//the rest zero. Every project's fault declares faultcode and faultstring first, then its detail, then
//subcode, lang and subcode_ns, one after another, then what its service's fault messages add (its build
//checks that: TESSARO_SERVER_FAULT_ORDERED); most of its bytes are the texts, which nothing reads past their end
static void served_fault_empty(const tessaro_server_layout_t *layout, void *fault)
{
	char	*bytes = (char *)fault;
	size_t	string_end = layout->faultstring_at + layout->faultstring_size, codes_end = layout->subcode_ns_at + layout->faultcode_size;

	bytes[0] = '\0';
	bytes[layout->faultstring_at] = '\0';
	memset(bytes + string_end, 0, layout->subcode_at - string_end);
	bytes[layout->subcode_at] = '\0';
	bytes[layout->lang_at] = '\0';
	bytes[layout->subcode_ns_at] = '\0';
	memset(bytes + codes_end, 0, layout->fault_size - codes_end);
}

//empties the answer for a fault in the request's version. What a function filled is its own or the
//answer's memory (its pool), never freed member by member: the memory stays until the answer went, as
//the fault taken from the function may point into it too
static void *served_fault_answer(const tessaro_server_project_t *project, void *answer)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	int	version = served_version(layout, answer);
	void	**pool = MEMBER(answer, layout->pool_at, void *), *kept = *pool;

	*pool = NULL;
	project->release_packet(answer);
	memset(answer, 0, layout->packet_size);
	*MEMBER(answer, layout->pool_at, void *) = kept;
	served_response(layout, answer, version);
	*MEMBER(answer, layout->msg_type_at, unsigned int) = TESSARO_SERVED_FAULT;
	return MEMBER(answer, layout->fault_at, char);
}

//sets the answer to a fault of code (its version's name for it is chosen on sending) saying why, as
//format and what follows it say
static void served_fault(const tessaro_server_project_t *project, void *answer, const char *code, const char *format, ...)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*fault = served_fault_answer(project, answer);
	va_list	why;

	snprintf(fault_code(fault), layout->faultcode_size, "%s", code);
	va_start(why, format);
	vsnprintf(fault_string(layout, fault), layout->faultstring_size, format, why);
	va_end(why);
	tessaro_server_fault_text(fault_string(layout, fault));
}

//the fault a function filled goes out in place of its response, whose members are dropped; a fault
//without a code is the server's
static void served_take_fault(const tessaro_server_project_t *project, void *answer, void *fault)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*sent = served_fault_answer(project, answer);

	memcpy(sent, fault, layout->fault_size);
	served_fault_empty(layout, fault);
	if(fault_code(sent)[0] == '\0')
		snprintf(fault_code(sent), layout->faultcode_size, "SOAP-ENV:Server");
	tessaro_server_fault_text(fault_string(layout, sent));
}

//fills fault with the fault of a WS-Security result (a TESSARO_WSSE_ one): in SOAP 1.1 the faultcode is the
//WS-Security code itself, in SOAP 1.2 a Sender fault with it as the subcode; the faultstring stays
static void served_security_code(const tessaro_server_layout_t *layout, void *fault, int soap12, int security)
{
	const char	*ns;
	const char	*code = tessaro_wsse_fault_code(security, &ns);

	snprintf(fault_code(fault), layout->faultcode_size, "%s", soap12 ? "SOAP-ENV:Sender" : code);
	snprintf(MEMBER(fault, layout->subcode_at, char), layout->faultcode_size, "%s", soap12 ? code : "");
	snprintf(MEMBER(fault, layout->subcode_ns_at, char), layout->faultcode_size, "%s", ns);
}

//the fault of a request that failed its WS-Security check (security, a TESSARO_WSSE_ result)
static void served_security_fault(const tessaro_server_project_t *project, void *answer, int security, const char *why)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*fault = MEMBER(answer, layout->fault_at, char);

	served_fault(project, answer, "", "");
	served_security_code(layout, fault, served_version(layout, answer) == TESSARO_SERVED_SOAP_1_2, security);
	snprintf(fault_string(layout, fault), layout->faultstring_size, "the request failed its security check: %s", why);
}

int tessaro_served_refuse(const tessaro_server_project_t *project, const tessaro_served_t *served, void *fault, const char *why)
{
	const tessaro_server_layout_t	*layout = &project->layout;

	memset(fault, 0, layout->fault_size);
	served_security_code(layout, fault, served_version(layout, served->request) == TESSARO_SERVED_SOAP_1_2, TESSARO_WSSE_FAILED_AUTH);
	snprintf(fault_string(layout, fault), layout->faultstring_size, "%s", why != NULL ? why : "");
	return TESSARO_SERVED_FAULTED;
}

//the operation that takes a request of type, NULL when none does
static const tessaro_served_operation_t *served_operation(const tessaro_server_project_t *project, unsigned int type)
{
	const tessaro_served_operation_t	*operation;

	for(operation = project->operations; operation->request_type != 0; operation++)
		if(operation->request_type == type)
			return operation;
	return NULL;
}

//whether the request carries what its operation (row, or NULL) asks of its Security header: what the
//WSDL's policy for it asks, else what the service's settings ask of every request, as the service's
//wsse_policy sets it; the operation's name in *operation. 0, or -1 with the answer the fault that refuses it
static int served_security(const tessaro_server_project_t *project, const tessaro_service_head_t *service, tessaro_served_t *served,
	const tessaro_served_operation_t *row, void *answer, const char **operation)
{
	int	required = row != NULL ? row->policy : -1, security;
	char	why[160];

	*operation = row != NULL ? row->name : NULL;
	if(service->wsse == NULL)
		return 0;
	if(required < 0)
		required = service->wsse->use & TESSARO_WSSE_REQUIRED;
	if(service->wsse_policy != NULL && *operation != NULL)
		required = service->wsse_policy(served, *operation, required);
	security = tessaro_wsse_meets(required, READ_MEMBER(served->request, project->layout.wsse_identity_at, tessaro_wsse_identity_t),
		why, sizeof(why));
	if(security == 0)
		return 0;
	served_security_fault(project, answer, security, why);
	return -1;
}

int tessaro_served_defer(tessaro_served_t *served, const tessaro_server_waits_t *waits, void *set, tessaro_served_finish_t finish, void *state)
{
	tessaro_served_deferral_t	*deferral;

	if(served == NULL || waits == NULL || finish == NULL || served->deferral != NULL)
		return TESSARO_SERVED_ERR_ARGUMENT;
	if((deferral = (tessaro_served_deferral_t *)calloc(1, sizeof(*deferral))) == NULL)
		return TESSARO_SERVED_ERR_MEMORY;
	deferral->waits = waits;
	deferral->set = set;
	deferral->finish = finish;
	deferral->state = state;
	served->deferral = deferral;
	return TESSARO_SERVED_DEFERRED;
}

//finish, called once: the calls still in flight are cancelled first, and the set goes after it. Its
//result, which answers the request unless gone says no answer can go
static int served_finish(tessaro_served_deferral_t *deferral, tessaro_served_t *served, int gone)
{
	int	result;

	served->gone = gone;
	deferral->waits->cancel(deferral->set);
	result = deferral->finish(served, deferral->set, deferral->state);
	deferral->waits->release(deferral->set);
	return result;
}

//a deferral that will not be waited for: finished as gone, and freed (a second one finish made among them)
static void served_drop_deferral(tessaro_served_deferral_t *deferral, tessaro_served_t *served)
{
	tessaro_served_deferral_t	*again;

	while(deferral != NULL){
		served->deferral = NULL;
		served_finish(deferral, served, 1);
		again = served->deferral;
		free(deferral);
		deferral = again;
	}
	served->gone = 0;
}

//where the action parameter's value begins in the media type type[0..length), NULL without one
static const char *served_action_parameter(const char *type, size_t length)
{
	const char	*at, *end = type + length;

	for(at = type; at + 7 <= end && (at = (const char *)memchr(at, 'a', (size_t)(end - at))) != NULL && at + 7 <= end; at++)
		if(memcmp(at, "action=", 7) == 0)
			return at + 7;
	return NULL;
}

//whether the media type type[0..length) is SOAP 1.2's, whatever its parameters and the case of its letters
static int served_soap12_type(const char *type, size_t length)
{
	return length >= 20 && tessaro_http_is_word(type, 20, "application/soap+xml");
}

//the HTTP action of a request: its SOAPAction, or the action parameter of a SOAP 1.2 Content-Type, unquoted,
//into action (size bytes, at least a header value's room); "" for none. The packet's header fields searched
static void served_http_action(const tessaro_server_layout_t *layout, const void *request, char *action, size_t size)
{
	const char	*value = NULL, *at, *name, *field;
	int	i, count = *READ_MEMBER(request, layout->headers_count_at, int);

	action[0] = '\0';
	for(i = 0; i < count && (size_t)i < layout->headers_most && value == NULL; i++){
		name = READ_MEMBER(request, layout->headers_at + i * layout->header_size, char);
		field = name + layout->header_value_at - layout->headers_at;
		if(tessaro_server_begins(name, "soapaction") && name[10] == '\0')
			value = field;
		else if(tessaro_server_begins(name, "content-type") && name[12] == '\0' &&
			(at = served_action_parameter(field, strlen(field))) != NULL)
			value = at;
	}
	//one cut short by the packet's room is not known
	if(value != NULL && strlen(value) + 1 < layout->header_value_size)
		tessaro_wsa_http_action(value, action, size);
}

//the addressing version the service requires, 0 when the request's operation needs none (asked: its
//binding asks for it)
static int served_wsa_required(const tessaro_server_layout_t *layout, const void *service, int asked)
{
	int	addressing = *READ_MEMBER(service, layout->addressing_at, int);

	if(addressing == TESSARO_SERVED_WSA_1_0 || addressing == TESSARO_SERVED_WSA_2004)
		return addressing;
	return addressing == 0 && asked == 1 ? TESSARO_SERVED_WSA_1_0 : 0;
}

//the answer becomes the addressing fault named (its SOAP 1.1 code, a SOAP 1.2 Sender fault's subcode),
//saying why as format and what follows it say
static void served_wsa_fault(const tessaro_server_project_t *project, void *answer, int version, const char *name, const char *format, ...)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*fault = served_fault_answer(project, answer);
	va_list	why;

	if(served_version(layout, answer) == TESSARO_SERVED_SOAP_1_2){
		snprintf(fault_code(fault), layout->faultcode_size, "SOAP-ENV:Sender");
		snprintf(MEMBER(fault, layout->subcode_at, char), layout->faultcode_size, "wsa:%s", name);
		snprintf(MEMBER(fault, layout->subcode_ns_at, char), layout->faultcode_size, "%s", tessaro_wsa_namespace(version));
	}else{
		//the prefix is the one the answer's Envelope declares with its addressing headers
		snprintf(fault_code(fault), layout->faultcode_size, "wsa:%s", name);
	}
	va_start(why, format);
	vsnprintf(fault_string(layout, fault), layout->faultstring_size, format, why);
	va_end(why);
}

//the addressing fault the request (its operation row, or NULL) is refused with (the support library's
//check), made the answer: 1; 0 for a request taken
static int served_wsa_refusal(const tessaro_server_project_t *project, const void *service, const tessaro_served_operation_t *row,
	const served_head_t *head, const void *request, void *answer)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	const char	*fault;
	char	why[1024], room[1024], *http_action;
	tessaro_wsa_served_t	served;
	int	version;

	served.input = row != NULL ? row->input : NULL;
	served.soap_action = row != NULL ? row->soap_action : NULL;
	served.default_input = row != NULL ? row->default_input : NULL;
	served.required = served_wsa_required(layout, service, row != NULL ? row->addressing : -1);
	served.response_due = row != NULL && row->output != NULL;
	served.version = *READ_MEMBER(request, layout->wsa_version_at, int);
	served.action = READ_MEMBER(request, layout->wsa_action_at, char);
	served.message_id = READ_MEMBER(request, layout->wsa_message_id_at, char);
	served.reply_to = READ_MEMBER(request, layout->wsa_reply_to_at, char);
	served.fault_to = READ_MEMBER(request, layout->wsa_fault_to_at, char);
	if(served.version == 0 && served.required == 0)
		return 0;
	//the action is no longer than the header's value
	http_action = layout->header_value_size <= sizeof(room) ? room : (char *)malloc(layout->header_value_size);
	if(http_action == NULL)
		return 0;
	//the action the framing check kept (none: "" as it stands), else the one the packet's fields give
	if(head->known && head->action[0] == '\0')
		http_action[0] = '\0';
	else if(head->known)
		tessaro_wsa_http_action(head->action, http_action, layout->header_value_size);
	else
		served_http_action(layout, request, http_action, layout->header_value_size);
	served.http_action = http_action;
	fault = tessaro_wsa_refusal(&served, &version, why, sizeof(why));
	if(http_action != room)
		free(http_action);
	if(fault == NULL)
		return 0;
	served_wsa_fault(project, answer, version, fault, "%s", why);
	return 1;
}

//the answer's addressing headers, for a request (its operation row, or NULL) that had them or was refused
//for want of them
static void served_wsa_reply(const tessaro_server_project_t *project, const void *service, const tessaro_served_operation_t *row,
	const void *request, void *answer)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	const char	*output = row != NULL ? row->output : NULL;
	int	required = served_wsa_required(layout, service, row != NULL ? row->addressing : -1);
	int	version = *READ_MEMBER(request, layout->wsa_version_at, int);
	unsigned int	type = served_type(layout, answer);
	char	*action = MEMBER(answer, layout->wsa_action_at, char);
	const size_t	texts[] = {layout->wsa_action_at, layout->wsa_message_id_at, layout->wsa_to_at, layout->wsa_reply_to_at,
		layout->wsa_fault_to_at, layout->wsa_relates_to_at};
	size_t	i;

	version = version != 0 ? version : required;
	if(version == 0 || type == TESSARO_SERVED_HTTP)
		return;
	//what the function set of them goes, the texts ended at their start as a read packet's are
	for(i = 0; i < sizeof(texts) / sizeof(texts[0]); i++)
		*MEMBER(answer, texts[i], char) = '\0';
	*MEMBER(answer, layout->wsa_version_at, int) = version;
	if(type == TESSARO_SERVED_FAULT)
		snprintf(action, layout->wsa_uri_size, "%s/fault", tessaro_wsa_namespace(version));
	else if(output != NULL)
		snprintf(action, layout->wsa_uri_size, "%s", output);
	snprintf(MEMBER(answer, layout->wsa_relates_to_at, char), layout->wsa_uri_size, "%s",
		READ_MEMBER(request, layout->wsa_message_id_at, char));
}

//the answer to the function's result
static void served_result(const tessaro_server_project_t *project, const tessaro_service_head_t *service, served_scratch_t *kept,
	int result)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*answer = kept->answer;
	long	*mtom = MEMBER(answer, layout->mtom_at, long);

	//a function may have filled the packet anew: it goes back the request's way and version
	served_response(layout, answer, served_version(layout, kept->request));
	if(result == TESSARO_SERVED_NO_OPERATION){
		served_fault(project, answer, "SOAP-ENV:Client", "no operation of the service takes this message");
	}else if(result == TESSARO_SERVED_NO_FUNCTION){
		served_fault(project, answer, "SOAP-ENV:Server", "the service does not serve this operation");
	}else if(result == TESSARO_SERVED_FAULTED){
		served_take_fault(project, answer, kept->fault);
	}else if(result != 0){
		served_fault(project, answer, "SOAP-ENV:Server", "the operation failed (%d)", result);
	}else if(*mtom == 0){
		*mtom = service->mtom;
	}
}

//the answer to a request that was read: its operation's, or a fault that says why there is none. 1 when
//its function deferred it (served->deferral), else 0
static int served_answer(const tessaro_server_project_t *project, const void *context, served_scratch_t *kept, tessaro_served_t *served,
	const char **operation)
{
	const tessaro_service_head_t	*service = (const tessaro_service_head_t *)context;
	void	*answer = kept->answer;
	int	result;

	served_response(&project->layout, answer, served_version(&project->layout, kept->request));
	kept->operation = served_operation(project, served_type(&project->layout, kept->request));
	if(served_security(project, service, served, kept->operation, answer, operation) != 0)
		return 0;
	if(service->headers != NULL && service->headers(served, kept->fault) != 0){
		served_take_fault(project, answer, kept->fault);
		return 0;
	}
	if(served_wsa_refusal(project, context, kept->operation, &kept->head, kept->request, answer) != 0)
		return 0;
	result = project->call(context, served, kept->request, answer, kept->fault);
	if(result == TESSARO_SERVED_DEFERRED && served->deferral != NULL)
		return 1;
	//a deferral the function did not return is not waited for
	served_drop_deferral(served->deferral, served);
	served_result(project, service, kept, result);
	return 0;
}

//the SOAP version of a request whose envelope could not be read, by its media type as the packet's header
//fields hold it: a broken SOAP 1.2 message is refused in SOAP 1.2's terms
static int served_request_version(const tessaro_server_layout_t *layout, const void *request)
{
	const char	*name, *value;
	int	i, count = *READ_MEMBER(request, layout->headers_count_at, int);

	for(i = 0; i < count && (size_t)i < layout->headers_most; i++){
		name = READ_MEMBER(request, layout->headers_at + i * layout->header_size, char);
		if(tessaro_server_begins(name, "content-type") && name[12] == '\0'){
			value = name + layout->header_value_at - layout->headers_at;
			return served_soap12_type(value, strlen(value)) ? TESSARO_SERVED_SOAP_1_2 : TESSARO_SERVED_SOAP_1_1;
		}
	}
	return served_version(layout, request);
}

//the answer to a request the reader refused for its SOAP message: the fault it named (a Client fault
//unless a header must be understood, or its security check failed: security is its TESSARO_WSSE_ result)
static void served_refused_message(const tessaro_server_project_t *project, void *request, void *answer, int security)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	const char	*error = READ_MEMBER(request, layout->decode_error_at, char);
	const char	*code = *READ_MEMBER(request, layout->decode_fault_at, const char *);
	const char	*not_understood = READ_MEMBER(request, layout->not_understood_at, char);
	const char	*colon = error[0] != '\0' ? ": " : "";
	int	wsa = *READ_MEMBER(request, layout->wsa_version_at, int);

	if(security != 0){
		served_security_fault(project, answer, security, error);
	}else if(not_understood[0] != '\0'){
		//the entry named whole, and in SOAP 1.2 in a NotUnderstood block too
		served_fault(project, answer, "SOAP-ENV:MustUnderstand", "");
		snprintf(fault_string(layout, MEMBER(answer, layout->fault_at, char)), layout->faultstring_size,
			"header %.*s must be understood, and is not", (int)layout->faultstring_size - 40, not_understood);
		memcpy(MEMBER(answer, layout->not_understood_at, char), not_understood, layout->not_understood_size);
	}else if(code != NULL && strncmp(code, "wsa:", 4) == 0){
		//an addressing fault goes with the addressing headers that declare its prefix
		wsa = wsa != 0 ? wsa : TESSARO_SERVED_WSA_1_0;
		served_wsa_fault(project, answer, wsa, code + 4, "the request could not be read%s%s", colon, error);
		*MEMBER(answer, layout->wsa_version_at, int) = wsa;
		snprintf(MEMBER(answer, layout->wsa_action_at, char), layout->wsa_uri_size, "%s/fault", tessaro_wsa_namespace(wsa));
	}else{
		served_fault(project, answer, code != NULL ? code : "SOAP-ENV:Client", "the request could not be read%s%s", colon, error);
	}
}

//the answer to a request that could not be read: the HTTP status the reader chose for its form, else
//the fault it named for its SOAP message
static void served_refusal(const tessaro_server_project_t *project, served_scratch_t *kept, int security)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*request = kept->request, *answer = kept->answer;

	memset(answer, 0, layout->packet_size);
	if(served_type(layout, request) == TESSARO_SERVED_HTTP){
		memcpy(answer, request, layout->packet_size);
		memset(request, 0, layout->packet_size);
		return;
	}
	//(the media type's version as the framing check kept it, else as the packet's fields hold it)
	*MEMBER(answer, layout->soap_version_at, int) = served_version(layout, request) != 0 ? served_version(layout, request) :
		kept->head.known ? kept->head.version : served_request_version(layout, request);
	served_refused_message(project, request, answer, security);
	project->add_header(answer, "Connection", "close");
}

//the reader answered a GET or HEAD on the connection: 1 when the connection stays
static int served_document(const tessaro_trans_t *trans, tessaro_server_connection_t *connection)
{
	connection->status = trans->document_status > 0 ? trans->document_status : 0;
	return trans->keep_open && !connection->stopping;
}

//sends the answer; one that cannot be written (a required member NULL, a value outside its type: the
//sender says why in its decode_error, and sends nothing) goes as a Server fault that says why
static int served_send(const tessaro_server_project_t *project, tessaro_trans_t *trans, void *answer, const tessaro_wsse_t *wsse,
	int seconds)
{
	const tessaro_server_layout_t	*layout = &project->layout;
	char	*error, *why;

	trans->failure = 0;
	if(project->send(trans, answer, seconds) == 0)
		return 0;
	error = MEMBER(answer, layout->decode_error_at, char);
	if(trans->failure != 0 || error[0] == '\0' || served_type(layout, answer) == TESSARO_SERVED_HTTP)
		return -1;
	//the fault empties the packet the text is in
	if((why = (char *)malloc(layout->decode_error_size)) == NULL)
		return -1;
	memcpy(why, error, layout->decode_error_size);
	served_fault(project, answer, "SOAP-ENV:Server", "the answer could not be written: %s", why);
	free(why);
	*MEMBER(answer, layout->wsse_at, const tessaro_wsse_t *) = wsse;
	return project->send(trans, answer, seconds);
}

//the transport of the connection's answer: its socket, session and time
static void served_link(tessaro_trans_t *trans, tessaro_server_connection_t *connection)
{
	memset(trans, 0, sizeof(*trans));
	trans->socket = connection->socket;
	trans->tls = connection->tls;
	trans->deadline = connection->deadline;
	trans->connection = connection;
}

//sends the answer kept holds (keep: the connection stays after it; taken: the request could not be read)
//and empties kept for the next request: 1 when the connection stays
static int served_reply(const tessaro_service_head_t *service, served_scratch_t *kept, tessaro_trans_t *trans,
	tessaro_server_connection_t *connection, int keep, int taken)
{
	const tessaro_server_project_t	*project = kept->project;
	const tessaro_server_layout_t	*layout = &project->layout;
	void	*answer = kept->answer;

	if(!keep && taken == 0)
		project->add_header(answer, "Connection", "close");
	//a SOAP answer goes with the service's WS-Security (its Timestamp and signature, when they ask for them)
	*MEMBER(answer, layout->wsse_at, const tessaro_wsse_t *) = served_type(layout, answer) != TESSARO_SERVED_HTTP ? service->wsse : NULL;
	if(served_send(project, trans, answer, service->wsse, tessaro_server_seconds(connection)) != 0)
		keep = 0;
	connection->status = served_status(project, answer);
	//what a request that was read holds goes once the answer is out (a request that could not be read
	//holds nothing: its reader freed it), and of the answer only the memory it was given: whatever else
	//its members point at is the functions'. The answer is emptied as a read packet is, its texts ended
	//at their start: cleared whole, its addressing texts made most of a small request's work
	if(taken == 0)
		project->free_packet(kept->request);
	project->release_packet(answer);
	project->empty_packet(answer);
	served_fault_empty(layout, kept->fault);
	return keep;
}

//the answer deferred is due (connection NULL: none can go): finish makes it, and it goes as any answer;
//the request's scratch then goes back to the worker when it has none
static int served_deferred(void *state, tessaro_server_connection_t *connection)
{
	tessaro_served_deferral_t	*deferral = (tessaro_served_deferral_t *)state;
	served_scratch_t	*kept = deferral->kept;
	const tessaro_service_head_t	*service = (const tessaro_service_head_t *)deferral->service;
	tessaro_trans_t	trans;
	int	result = served_finish(deferral, &deferral->served, connection == NULL), keep = 0;

	//a deferral finish made is not waited for
	served_drop_deferral(deferral->served.deferral, &deferral->served);
	if(connection != NULL){
		connection->method = deferral->method;
		connection->path = deferral->path;
		connection->operation = deferral->operation;
		served_result(kept->project, service, kept, result);
		served_wsa_reply(kept->project, service, kept->operation, kept->request, kept->answer);
		served_link(&trans, connection);
		keep = served_reply(service, kept, &trans, connection, deferral->keep && !connection->stopping, 0);
	}
	if(connection != NULL && *connection->scratch == NULL)
		*connection->scratch = kept;
	else
		tessaro_served_free_scratch(kept);
	free(deferral);
	return keep;
}

//the server takes the answer the function deferred, with the request's scratch (the worker takes a new
//one for its next request): 0, or -1 when it cannot (no memory is left), the deferral then dropped and
//a Server fault the answer
static int served_defer(const void *service, served_scratch_t *kept, tessaro_served_t *served, tessaro_server_connection_t *connection,
	int keep)
{
	tessaro_served_deferral_t	*deferral = served->deferral;

	deferral->service = service;
	deferral->kept = kept;
	deferral->served = *served;
	deferral->served.deferral = NULL;
	deferral->method = connection->method;
	deferral->path = connection->path;
	deferral->operation = connection->operation;
	deferral->keep = keep;
	if(tessaro_server_defer(connection, deferral->waits, deferral->set, served_deferred, deferral) == 0){
		*connection->scratch = NULL;
		return 0;
	}
	served_drop_deferral(deferral, served);
	served_fault(kept->project, kept->answer, "SOAP-ENV:Server", "no memory is left to wait for the operation's calls");
	return -1;
}

//the transport a request is read with: whatever its Security header carries is checked as it is read
//(checked: the service's settings, less what must be carried, known once its operation is); the request
//has come whole, and is read from what the server read, what follows it staying there
static void served_reader(tessaro_trans_t *trans, const tessaro_service_head_t *service, tessaro_wsse_t *checked,
	tessaro_server_connection_t *connection)
{
	served_link(trans, connection);
	if(service->wsse != NULL){
		*checked = *service->wsse;
		checked->use &= ~TESSARO_WSSE_REQUIRED;
		trans->wsse = checked;
	}
	trans->understood = service->understood;
	trans->max_read = connection->max_request_bytes;
	trans->carry = connection->carry;
	trans->carry_length = connection->carry_length;
	trans->owned = connection->owned;
	trans->owned_room = connection->owned_room;
	trans->framed = connection->frame;
	trans->documents = connection->documents;
}

//the raw value of the HTTP action among the fields head kept of the head in text, as the packet's header
//fields give it: the first in the head of its SOAPAction and a Content-Type with an action parameter whose
//field a header value's room (size bytes) holds. NULL for none, and for one the room would hold only cut short
static const char *served_head_action(const char *text, const tessaro_http_request_head_t *head, size_t size, size_t *length)
{
	int	action = head->action_at > 0 && head->action_len < size;
	//(a SOAPAction before the Content-Type spares the search of its parameter)
	const char	*type = text + head->type_at, *parameter = head->type_at > 0 && (!action || head->type_at < head->action_at) ?
		served_action_parameter(type, head->type_len) : NULL;
	int	typed = parameter != NULL && head->type_len < size;

	if(action && (!typed || head->action_at < head->type_at)){
		*length = head->action_len;
		return head->action_len + 1 < size ? text + head->action_at : NULL;
	}
	*length = typed ? head->type_len - (size_t)(parameter - type) : 0;
	return typed && *length + 1 < size ? parameter : NULL;
}

//what the framing check kept of the head of the request the connection carries, noted in kept before the
//reader takes its bytes; a head it did not keep (no check, or another than the library's) is searched after
static void served_head_note(served_scratch_t *kept, const tessaro_server_connection_t *connection)
{
	const tessaro_server_layout_t	*layout = &kept->project->layout;
	const char	*text = connection->carry, *value;
	tessaro_http_request_head_t	head;
	size_t	length;

	kept->head.known = connection->frame != NULL && text != NULL && tessaro_http_framed_head(connection->frame, &head) &&
		head.end + 4 <= connection->carry_length && head.type_at + head.type_len <= head.end &&
		head.action_at + head.action_len <= head.end;
	if(!kept->head.known)
		return;
	kept->head.version = head.type_at == 0 || head.type_len >= layout->header_value_size ? 0 :
		served_soap12_type(text + head.type_at, head.type_len) ?
		TESSARO_SERVED_SOAP_1_2 : TESSARO_SERVED_SOAP_1_1;
	value = served_head_action(text, &head, layout->header_value_size, &length);
	length = value != NULL ? length : 0;
	memcpy(kept->head.action, value != NULL ? value : "", length);
	kept->head.action[length] = '\0';
}

int tessaro_served_serve(const tessaro_server_project_t *project, const void *context, tessaro_server_connection_t *connection)
{
	const tessaro_service_head_t	*service = (const tessaro_service_head_t *)context;
	served_scratch_t	*kept = (served_scratch_t *)*connection->scratch;
	tessaro_trans_t	trans;
	tessaro_wsse_t	checked;
	tessaro_served_t	served;
	int	keep, taken;

	if(kept == NULL){
		if((kept = served_scratch_new(project)) == NULL){
			tessaro_server_send_status(connection->socket, 503, "Service Unavailable", "no memory is left for a request\n", TESSARO_USEC_PER_SEC);
			connection->status = 503;
			return 0;
		}
		*connection->scratch = kept;
	}
	served_reader(&trans, service, &checked, connection);
	served_head_note(kept, connection);
	//a request line must come first: anything else is answered 400
	free(kept->line);
	kept->line = NULL;
	taken = project->read(&trans, kept->request, tessaro_server_seconds(connection), &kept->line);
	connection->carry = trans.carry;
	connection->carry_length = trans.carry_length;
	connection->owned = trans.owned;
	tessaro_server_note_line(kept->line, connection);
	if(trans.document_status != 0)
		return served_document(&trans, connection);
	//a connection that closes before a request, or after its last, wants no answer
	if(taken != 0 && trans.received == 0)
		return 0;
	if(taken != 0){
		served_refusal(project, kept, trans.wsse_result);
		//what the client still sends of a refused request is read away, so that the answer is not lost to a reset
		connection->linger = 1;
		keep = 0;
	}else{
		memset(&served, 0, sizeof(served));
		served.context = service->context;
		served.request = kept->request;
		served.answer = kept->answer;
		//a deferred answer is made once the calls it waits on are done, the worker serving others meanwhile
		if(served_answer(project, context, kept, &served, &connection->operation) != 0 &&
				served_defer(context, kept, &served, connection, trans.keep_open) == 0)
			return 1;
		served_wsa_reply(project, context, kept->operation, kept->request, kept->answer);
		keep = trans.keep_open && !connection->stopping;
	}
	return served_reply(service, kept, &trans, connection, keep, taken);
}

int tessaro_served_start(tessaro_server_t **server, const tessaro_server_config_t *config, const tessaro_server_project_t *project,
	int (*serve)(void *service, tessaro_server_connection_t *connection), const void *service)
{
	tessaro_server_handler_t	handler;

	//libxml2 sets itself up once, here, before the workers parse side by side: set up lazily by
	//several threads at once, it loses some of its state
	xmlInitParser();
	handler.serve = serve;
	handler.free_scratch = tessaro_served_free_scratch;
	handler.context = (void *)service;
	return tessaro_server_start_reading(server, config, &handler, project->frame);
}

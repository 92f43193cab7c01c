//the server: each request the support library's server hands over is read into the worker's request
//packet, passed to its operation's function and answered from the worker's answer packet; a request
//that cannot be read or taken is answered all the same, with the status or the fault that says why

//what the dispatch takes apart from the packets is the support library's (tessaro_server_dispatch.h)
#include "tessaro_server_dispatch.h"

#define KVPROJ_SERVER_NO_OPERATION	(-1000)
#define KVPROJ_SERVER_NO_FUNCTION	(-1001)

//hands the request to its operation's function (generated after this fragment, for the service's operations):
//the function's result, or why there is none
static int kvproj_server_call(const kvproj_service_t *service, kvproj_served_t *served, kvproj_proto_packet_t *request, kvproj_proto_packet_t *answer, kvproj_soap_fault_msg_t *fault);
//the operation a request is for (generated with the function above): its name into *operation (NULL: none),
//and what the WSDL's WS-SecurityPolicy asks its requests to carry (TESSARO_WSSE_ bits; -1: it says nothing)
static int kvproj_server_policy(const kvproj_proto_packet_t *request, const char **operation);
//WS-Addressing (after the service's own functions): 1 when the answer holds the fault that refuses the
//request's addressing, else 0; and the answer's addressing headers
static int kvproj_wsa_refusal(const kvproj_service_t *service, const kvproj_proto_packet_t *request, kvproj_proto_packet_t *answer);
static void kvproj_wsa_reply(const kvproj_service_t *service, const kvproj_proto_packet_t *request, kvproj_proto_packet_t *answer);
//the answer becomes the addressing fault named, in the addressing version given
static void kvproj_wsa_fault(kvproj_proto_packet_t *answer, int version, const char *name, const char *why);

//the packet reader's reading of a request (generated with it): a first line that is no request line is refused;
//and its framing check, which tells the server when a request has come whole
static int http_read_request(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *pk, int timeout, char **request_line);
static int http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, tessaro_server_frame_t *state);
//the HTTP status of the fault a packet holds (the fixed senders')
static int kvproj_fault_status(const kvproj_proto_packet_t *pk);

//what a worker keeps between requests: a packet each way and the fault a function may fill; between
//requests the answer and the fault are empty, cleared once an answer went rather than before the
//next request's call, so that the clearing does not hold its answer back. line: the last request's
//line, its method and target, which the server's access log is told of after its answer
typedef struct kvproj_server_scratch_t{
	kvproj_proto_packet_t	request;
	kvproj_proto_packet_t	answer;
	kvproj_soap_fault_msg_t	fault;
	char	*line;
}kvproj_server_scratch_t;

static void kvproj_server_free_scratch(void *scratch)
{
	kvproj_server_scratch_t	*kept = (kvproj_server_scratch_t *)scratch;

	kvproj_free_proto_packet(&kept->request);
	kvproj_release_packet(&kept->answer);
	free(kept->line);
	free(kept);
}

//the HTTP status of the answer a packet holds
static int kvproj_server_status(const kvproj_proto_packet_t *answer)
{
	if(answer->msg_type == KVPROJ_PROTO_HTTP)
		return answer->msg.http_msg.err_code;
	return answer->msg_type == KVPROJ_PROTO_SOAP_FAULT ? kvproj_fault_status(answer) : 200;
}

//empties the answer for a fault in the request's version. What a function filled is its own or the
//answer's memory (kvproj_alloc), never freed member by member: the memory stays until the answer went,
//as the fault taken from the function may point into it too
static kvproj_soap_fault_msg_t *kvproj_server_fault_answer(kvproj_proto_packet_t *answer)
{
	int	version = answer->soap_version;
	struct kvproj_pool_t	*pool = answer->pool;

	answer->pool = NULL;
	kvproj_release_packet(answer);
	memset(answer, 0, sizeof(*answer));
	answer->pool = pool;
	answer->soap_version = version;
	answer->msg_type = KVPROJ_PROTO_SOAP_FAULT;
	answer->msg_direction = KVPROJ_DIRECTION_RESPONSE;
	return &answer->msg.soap_fault;
}

//sets the answer to a fault of code (its version's name for it is chosen on sending) saying why
static void kvproj_server_fault(kvproj_proto_packet_t *answer, const char *code, const char *why)
{
	kvproj_soap_fault_msg_t	*fault = kvproj_server_fault_answer(answer);

	snprintf(fault->faultcode, sizeof(fault->faultcode), "%s", code);
	snprintf(fault->faultstring, sizeof(fault->faultstring), "%s", why);
	tessaro_server_fault_text(fault->faultstring);
}

//the fault a function filled goes out in place of its response, whose members are dropped; a fault
//without a code is the server's
static void kvproj_server_take_fault(kvproj_proto_packet_t *answer, kvproj_soap_fault_msg_t *fault)
{
	kvproj_soap_fault_msg_t	*sent = kvproj_server_fault_answer(answer);

	*sent = *fault;
	memset(fault, 0, sizeof(*fault));
	if(sent->faultcode[0] == '\0')
		snprintf(sent->faultcode, sizeof(sent->faultcode), "SOAP-ENV:Server");
	tessaro_server_fault_text(sent->faultstring);
}

//fills fault with the fault of a WS-Security result (a TESSARO_WSSE_ one): in SOAP 1.1 the faultcode is the
//WS-Security code itself, in SOAP 1.2 a Sender fault with it as the subcode; the faultstring stays
static void kvproj_security_fault_code(kvproj_soap_fault_msg_t *fault, int soap12, int security)
{
	const char	*ns;
	const char	*code = tessaro_wsse_fault_code(security, &ns);

	snprintf(fault->faultcode, sizeof(fault->faultcode), "%s", soap12 ? "SOAP-ENV:Sender" : code);
	snprintf(fault->subcode, sizeof(fault->subcode), "%s", soap12 ? code : "");
	snprintf(fault->subcode_ns, sizeof(fault->subcode_ns), "%s", ns);
}

//the fault of a request that failed its WS-Security check (security, a TESSARO_WSSE_ result)
static void kvproj_server_security_fault(kvproj_proto_packet_t *answer, int security, const char *why)
{
	kvproj_server_fault(answer, "", "");
	kvproj_security_fault_code(&answer->msg.soap_fault, answer->soap_version == KVPROJ_SOAP_1_2, security);
	snprintf(answer->msg.soap_fault.faultstring, sizeof(answer->msg.soap_fault.faultstring), "the request failed its security check: %s", why);
}

_declspec(dllexport) int WINAPI kvproj_served_refuse(const kvproj_served_t *served, kvproj_soap_fault_msg_t *fault, const char *why)
{
	memset(fault, 0, sizeof(*fault));
	kvproj_security_fault_code(fault, served->request->soap_version == KVPROJ_SOAP_1_2, TESSARO_WSSE_FAILED_AUTH);
	snprintf(fault->faultstring, sizeof(fault->faultstring), "%s", why != NULL ? why : "");
	return KVPROJ_FAULT;
}

//whether the request carries what its operation asks of its Security header: what the WSDL's policy for
//it asks, else what the service's settings ask of every request, as the service's wsse_policy sets it;
//the operation's name in *operation. 0, or -1 with the answer the fault that refuses it
static int kvproj_server_security(const kvproj_service_t *service, kvproj_served_t *served, kvproj_proto_packet_t *answer, const char **operation)
{
	int	required = kvproj_server_policy(served->request, operation), security;
	char	why[160];

	if(service->wsse == NULL)
		return 0;
	if(required < 0)
		required = service->wsse->use & TESSARO_WSSE_REQUIRED;
	if(service->wsse_policy != NULL && *operation != NULL)
		required = service->wsse_policy(served, *operation, required);
	if((security = tessaro_wsse_meets(required, &served->request->wsse_identity, why, sizeof(why))) == 0)
		return 0;
	kvproj_server_security_fault(answer, security, why);
	return -1;
}

//an answer deferred (kvproj_served_defer): the set of calls it waits on and what makes it, then, once
//the server took it, the request's scratch (the worker's no longer) and what its serving knew
struct kvproj_server_deferral_t{
	const tessaro_server_waits_t	*waits;
	void	*set;
	kvproj_finish_t	finish;
	void	*state;
	const kvproj_service_t	*service;
	kvproj_server_scratch_t	*kept;
	kvproj_served_t	served;
	const char	*method, *path, *operation;
	int	keep;	//the request asked to keep the connection
};

_declspec(dllexport) int WINAPI kvproj_served_defer(kvproj_served_t *served, const tessaro_server_waits_t *waits, void *set, kvproj_finish_t finish, void *state)
{
	struct kvproj_server_deferral_t	*deferral;

	if(served == NULL || waits == NULL || finish == NULL || served->deferral != NULL)
		return KVPROJ_ERR_ARGUMENT;
	if((deferral = (struct kvproj_server_deferral_t *)calloc(1, sizeof(*deferral))) == NULL)
		return KVPROJ_ERR_MEMORY;
	deferral->waits = waits;
	deferral->set = set;
	deferral->finish = finish;
	deferral->state = state;
	served->deferral = deferral;
	return KVPROJ_DEFERRED;
}

//finish, called once: the calls still in flight are cancelled first, and the set goes after it. Its
//result, which answers the request unless gone says no answer can go
static int kvproj_server_finish(struct kvproj_server_deferral_t *deferral, kvproj_served_t *served, int gone)
{
	int	result;

	served->gone = gone;
	deferral->waits->cancel(deferral->set);
	result = deferral->finish(served, deferral->set, deferral->state);
	deferral->waits->release(deferral->set);
	return result;
}

//a deferral that will not be waited for: finished as gone, and freed (a second one finish made among them)
static void kvproj_server_drop_deferral(struct kvproj_server_deferral_t *deferral, kvproj_served_t *served)
{
	struct kvproj_server_deferral_t	*again;

	while(deferral != NULL){
		served->deferral = NULL;
		kvproj_server_finish(deferral, served, 1);
		again = served->deferral;
		free(deferral);
		deferral = again;
	}
	served->gone = 0;
}

static void kvproj_server_result(const kvproj_service_t *service, kvproj_server_scratch_t *kept, int result);

//the answer to a request that was read: its operation's, or a fault that says why there is none. 1 when
//its function deferred it (served->deferral), else 0
static int kvproj_server_answer(const kvproj_service_t *service, kvproj_server_scratch_t *kept, kvproj_served_t *served, const char **operation)
{
	kvproj_proto_packet_t	*answer = &kept->answer;
	int	result;

	answer->soap_version = kept->request.soap_version;
	answer->msg_direction = KVPROJ_DIRECTION_RESPONSE;
	if(kvproj_server_security(service, served, answer, operation) != 0)
		return 0;
	if(service->headers != NULL && service->headers(served, &kept->fault) != 0){
		kvproj_server_take_fault(answer, &kept->fault);
		return 0;
	}
	if(kvproj_wsa_refusal(service, &kept->request, answer) != 0)
		return 0;
	result = kvproj_server_call(service, served, &kept->request, answer, &kept->fault);
	if(result == KVPROJ_DEFERRED && served->deferral != NULL)
		return 1;
	//a deferral the function did not return is not waited for
	kvproj_server_drop_deferral(served->deferral, served);
	kvproj_server_result(service, kept, result);
	return 0;
}

//the answer to the function's result
static void kvproj_server_result(const kvproj_service_t *service, kvproj_server_scratch_t *kept, int result)
{
	kvproj_proto_packet_t	*answer = &kept->answer;
	char	why[160];

	//a function may have filled the packet anew: it goes back the request's way and version
	answer->soap_version = kept->request.soap_version;
	answer->msg_direction = KVPROJ_DIRECTION_RESPONSE;
	if(result == KVPROJ_SERVER_NO_OPERATION){
		kvproj_server_fault(answer, "SOAP-ENV:Client", "no operation of the service takes this message");
	}else if(result == KVPROJ_SERVER_NO_FUNCTION){
		kvproj_server_fault(answer, "SOAP-ENV:Server", "the service does not serve this operation");
	}else if(result == KVPROJ_FAULT){
		kvproj_server_take_fault(answer, &kept->fault);
	}else if(result != 0){
		snprintf(why, sizeof(why), "the operation failed (%d)", result);
		kvproj_server_fault(answer, "SOAP-ENV:Server", why);
	}else if(answer->mtom == 0){
		answer->mtom = service->mtom;
	}
}

//the SOAP version of a request whose envelope could not be read, by its media type: a broken
//SOAP 1.2 message is refused in SOAP 1.2's terms
static int kvproj_server_request_version(const kvproj_proto_packet_t *request)
{
	int	i;

	for(i = 0; i < request->http_headers_count && i < KVPROJ_MAX_HTTP_HEADER_NUM; i++)
		if(tessaro_server_begins(request->http_headers[i].name, "content-type") && request->http_headers[i].name[12] == '\0')
			return tessaro_server_begins(request->http_headers[i].value, "application/soap+xml") ? KVPROJ_SOAP_1_2 : KVPROJ_SOAP_1_1;
	return request->soap_version;
}

//the answer to a request that could not be read: the HTTP status the reader chose for its form, else
//the fault it named for its SOAP message (a Client fault unless a header must be understood, or its
//security check failed: security is its TESSARO_WSSE_ result)
static void kvproj_server_refusal(kvproj_server_scratch_t *kept, int security)
{
	kvproj_proto_packet_t	*request = &kept->request, *answer = &kept->answer;
	char	why[KVPROJ_MAX_DECODE_ERROR_LEN+64];

	memset(answer, 0, sizeof(*answer));
	if(request->msg_type == KVPROJ_PROTO_HTTP){
		*answer = *request;
		memset(request, 0, sizeof(*request));
		return;
	}
	answer->soap_version = request->soap_version != 0 ? request->soap_version : kvproj_server_request_version(request);
	snprintf(why, sizeof(why), "the request could not be read%s%s", request->decode_error[0] != '\0' ? ": " : "", request->decode_error);
	if(security != 0){
		kvproj_server_security_fault(answer, security, request->decode_error);
	}else if(request->not_understood[0] != '\0'){
		//the entry named whole, and in SOAP 1.2 in a NotUnderstood block too
		kvproj_server_fault(answer, "SOAP-ENV:MustUnderstand", "");
		snprintf(answer->msg.soap_fault.faultstring, sizeof(answer->msg.soap_fault.faultstring), "header %.*s must be understood, and is not",
			(int)sizeof(answer->msg.soap_fault.faultstring) - 40, request->not_understood);
		memcpy(answer->not_understood, request->not_understood, sizeof(answer->not_understood));
	}else if(request->decode_fault != NULL && strncmp(request->decode_fault, "wsa:", 4) == 0){
		//an addressing fault goes with the addressing headers that declare its prefix
		kvproj_wsa_fault(answer, request->wsa.version != 0 ? request->wsa.version : KVPROJ_WSA_1_0, request->decode_fault + 4, why);
		answer->wsa.version = request->wsa.version != 0 ? request->wsa.version : KVPROJ_WSA_1_0;
		snprintf(answer->wsa.action, sizeof(answer->wsa.action), "%s/fault", kvproj_wsa_namespace(answer->wsa.version));
	}else{
		kvproj_server_fault(answer, request->decode_fault != NULL ? request->decode_fault : "SOAP-ENV:Client", why);
	}
	kvproj_add_http_header(answer, "Connection", "close");
}

//the reader answered a GET or HEAD on the connection: 1 when the connection stays
static int kvproj_server_document(const kvproj_proto_trans_t *trans, tessaro_server_connection_t *connection)
{
	connection->status = trans->document_status > 0 ? trans->document_status : 0;
	return trans->keep_open && !connection->stopping;
}

//sends the answer; one that cannot be written (a required member NULL, a value outside its type: the
//sender says why in its decode_error, and sends nothing) goes as a Server fault that says why
static int kvproj_server_send(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *answer, const tessaro_wsse_t *wsse, int seconds)
{
	char	why[KVPROJ_MAX_DECODE_ERROR_LEN+64];

	trans->failure = 0;
	if(kvproj_proto_sendpacket(trans, answer, seconds) == 0)
		return 0;
	if(trans->failure != 0 || answer->decode_error[0] == '\0' || answer->msg_type == KVPROJ_PROTO_HTTP)
		return -1;
	snprintf(why, sizeof(why), "the answer could not be written: %s", answer->decode_error);
	kvproj_server_fault(answer, "SOAP-ENV:Server", why);
	answer->wsse = wsse;
	return kvproj_proto_sendpacket(trans, answer, seconds);
}

//the transport of the connection's answer: its socket, session and time
static void kvproj_server_link(kvproj_proto_trans_t *trans, tessaro_server_connection_t *connection)
{
	memset(trans, 0, sizeof(*trans));
	trans->socket = connection->socket;
	trans->tls = connection->tls;
	trans->deadline = connection->deadline;
	trans->connection = connection;
}

//sends the answer kept holds (keep: the connection stays after it; taken: the request could not be read)
//and empties kept for the next request: 1 when the connection stays
static int kvproj_server_reply(const kvproj_service_t *service, kvproj_server_scratch_t *kept, kvproj_proto_trans_t *trans, tessaro_server_connection_t *connection, int keep, int taken)
{
	if(!keep && taken == 0)
		kvproj_add_http_header(&kept->answer, "Connection", "close");
	//a SOAP answer goes with the service's WS-Security (its Timestamp and signature, when they ask for them)
	kept->answer.wsse = kept->answer.msg_type != KVPROJ_PROTO_HTTP ? service->wsse : NULL;
	if(kvproj_server_send(trans, &kept->answer, service->wsse, tessaro_server_seconds(connection)) != 0)
		keep = 0;
	connection->status = kvproj_server_status(&kept->answer);
	//what a request that was read holds goes once the answer is out (a request that could not be read
	//holds nothing: its reader freed it), and of the answer only the memory it was given: whatever else
	//its members point at is the functions'
	if(taken == 0)
		kvproj_free_proto_packet(&kept->request);
	kvproj_release_packet(&kept->answer);
	memset(&kept->answer, 0, sizeof(kept->answer));
	memset(&kept->fault, 0, sizeof(kept->fault));
	return keep;
}

//the answer deferred is due (connection NULL: none can go): finish makes it, and it goes as any answer;
//the request's scratch then goes back to the worker when it has none
static int kvproj_server_deferred(void *state, tessaro_server_connection_t *connection)
{
	struct kvproj_server_deferral_t	*deferral = (struct kvproj_server_deferral_t *)state;
	kvproj_server_scratch_t	*kept = deferral->kept;
	kvproj_proto_trans_t	trans;
	int	result = kvproj_server_finish(deferral, &deferral->served, connection == NULL), keep = 0;

	//a deferral finish made is not waited for
	kvproj_server_drop_deferral(deferral->served.deferral, &deferral->served);
	if(connection != NULL){
		connection->method = deferral->method;
		connection->path = deferral->path;
		connection->operation = deferral->operation;
		kvproj_server_result(deferral->service, kept, result);
		kvproj_wsa_reply(deferral->service, &kept->request, &kept->answer);
		kvproj_server_link(&trans, connection);
		keep = kvproj_server_reply(deferral->service, kept, &trans, connection, deferral->keep && !connection->stopping, 0);
	}
	if(connection != NULL && *connection->scratch == NULL)
		*connection->scratch = kept;
	else
		kvproj_server_free_scratch(kept);
	free(deferral);
	return keep;
}

//the server takes the answer the function deferred, with the request's scratch (the worker takes a new
//one for its next request): 0, or -1 when it cannot (no memory is left), the deferral then dropped and
//a Server fault the answer
static int kvproj_server_defer(const kvproj_service_t *service, kvproj_server_scratch_t *kept, kvproj_served_t *served, tessaro_server_connection_t *connection, int keep)
{
	struct kvproj_server_deferral_t	*deferral = served->deferral;

	deferral->service = service;
	deferral->kept = kept;
	deferral->served = *served;
	deferral->served.deferral = NULL;
	deferral->method = connection->method;
	deferral->path = connection->path;
	deferral->operation = connection->operation;
	deferral->keep = keep;
	if(tessaro_server_defer(connection, deferral->waits, deferral->set, kvproj_server_deferred, deferral) == 0){
		*connection->scratch = NULL;
		return 0;
	}
	kvproj_server_drop_deferral(deferral, served);
	kvproj_server_fault(&kept->answer, "SOAP-ENV:Server", "no memory is left to wait for the operation's calls");
	return -1;
}

//serves one request of a connection: 1 when the connection stays for the next one
static int kvproj_server_serve(void *context, tessaro_server_connection_t *connection)
{
	const kvproj_service_t	*service = (const kvproj_service_t *)context;
	kvproj_server_scratch_t	*kept = (kvproj_server_scratch_t *)*connection->scratch;
	kvproj_proto_trans_t	trans;
	tessaro_wsse_t	checked;
	kvproj_served_t	served;
	int	keep;
	int	taken;

	if(kept == NULL){
		//on the heap, once a worker: a service's messages may not fit a thread's stack
		if((kept = (kvproj_server_scratch_t *)calloc(1, sizeof(*kept))) == NULL){
			tessaro_server_send_status(connection->socket, 503, "Service Unavailable", "no memory is left for a request\n", TESSARO_USEC_PER_SEC);
			connection->status = 503;
			return 0;
		}
		*connection->scratch = kept;
	}
	kvproj_server_link(&trans, connection);
	//whatever a request's Security header carries is checked as it is read; what it must carry, once its
	//operation is known
	if(service->wsse != NULL){
		checked = *service->wsse;
		checked.use &= ~TESSARO_WSSE_REQUIRED;
		trans.wsse = &checked;
	}
	trans.understood = service->understood;
	trans.max_read = connection->max_request_bytes;
	//the request has come whole: it is read from what the server read, and what follows it stays there
	trans.carry = connection->carry;
	trans.carry_length = connection->carry_length;
	trans.owned = connection->owned;
	trans.owned_room = connection->owned_room;
	trans.framed = connection->frame;
	trans.documents = connection->documents;
	//a request line must come first: anything else is answered 400
	free(kept->line);
	kept->line = NULL;
	taken = http_read_request(&trans, &kept->request, tessaro_server_seconds(connection), &kept->line);
	connection->carry = trans.carry;
	connection->carry_length = trans.carry_length;
	connection->owned = trans.owned;
	tessaro_server_note_line(kept->line, connection);
	if(trans.document_status != 0)
		return kvproj_server_document(&trans, connection);
	//a connection that closes before a request, or after its last, wants no answer
	if(taken != 0 && trans.received == 0)
		return 0;
	if(taken != 0){
		kvproj_server_refusal(kept, trans.wsse_result);
		//what the client still sends of a refused request is read away, so that the answer is not lost to a reset
		connection->linger = 1;
		keep = 0;
	}else{
		memset(&served, 0, sizeof(served));
		served.context = service->context;
		served.request = &kept->request;
		served.answer = &kept->answer;
		//a deferred answer is made once the calls it waits on are done, the worker serving others meanwhile
		if(kvproj_server_answer(service, kept, &served, &connection->operation) != 0 &&
				kvproj_server_defer(service, kept, &served, connection, trans.keep_open) == 0)
			return 1;
		kvproj_wsa_reply(service, &kept->request, &kept->answer);
		keep = trans.keep_open && !connection->stopping;
	}
	return kvproj_server_reply(service, kept, &trans, connection, keep, taken);
}

_declspec(dllexport) int WINAPI kvproj_server_start(tessaro_server_t **server, const tessaro_server_config_t *config, const kvproj_service_t *service)
{
	tessaro_server_handler_t	handler;

	//libxml2 sets itself up once, here, before the workers parse side by side: set up lazily by
	//several threads at once, it loses some of its state
	xmlInitParser();
	handler.serve = kvproj_server_serve;
	handler.free_scratch = kvproj_server_free_scratch;
	handler.context = (void *)service;
	return kvproj_support_result(tessaro_server_start_reading(server, config, &handler, http_frame_request), KVPROJ_ERR_SERVER);
}

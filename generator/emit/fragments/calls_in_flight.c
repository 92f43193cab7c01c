//calls in flight are the support library's (tessaro_calls.h): a set works with this project's packets
//through the functions of kvproj_calls_project, each the blocking call's own, and with its operations
//through their rows of kvproj_operations
#include "tessaro_calls.h"

//the request of the call from in, and the client at the port's address: 0 or why not
static int kvproj_operation_request(kvproj_client_t *client, const tessaro_operation_t *operation, kvproj_proto_packet_t *request, const void *in)
{
	int	result;

	request->msg_type = operation->request_type;
	request->soap_version = operation->soap_version;
	memcpy(&request->msg, in, operation->in_size);
	result = kvproj_wsa_request(client, request, operation->addressing, operation->input_action);
	if(result == 0)
		result = kvproj_call_port(client, operation->endpoint);
	return result;
}

//once the answer came (pk) or the call failed (result): the response into *out (whose arrays and
//binaries the packet's free then leaves), a fault into *fault, or why it is neither
static int kvproj_operation_taken(kvproj_client_t *client, const tessaro_operation_t *operation, const kvproj_proto_packet_t *request,
	kvproj_proto_packet_t *pk, void *out, kvproj_soap_fault_msg_t *fault, int result)
{
	size_t	i;

	if(result == 0)
		result = kvproj_wsa_answered(client, request, pk, operation->output_action);
	if(result != 0)
		return result;
	if(operation->out_size == 0){
		//a request without a response message is answered by an HTTP status of 2xx
		if(pk->msg_type == KVPROJ_PROTO_HTTP && pk->msg.http_msg.err_code / 100 == 2)
			return 0;
		return kvproj_call_answer(client, pk, fault);
	}
	for(i = 0; i < operation->answer_count; i++){
		if(pk->msg_type == operation->answer_types[i]){
			memcpy(out, &pk->msg, operation->out_size);
			memset(&pk->msg, 0, operation->out_size);
			return 0;
		}
	}
	return kvproj_call_answer(client, pk, fault);
}

//what the library's calls ask of the project's packets, each as the blocking call's own functions do it
static int kvproj_calls_addressed(const void *wsa)
{
	return kvproj_wsa_set((const kvproj_wsa_t *)wsa);
}

static int kvproj_calls_request(tessaro_client_t *client, const tessaro_operation_t *operation, void *request, const void *in)
{
	kvproj_request_begin(client, (kvproj_proto_packet_t *)request);
	return kvproj_operation_request(client, operation, (kvproj_proto_packet_t *)request, in);
}

static const tessaro_wsse_t *kvproj_calls_wsse_of(const tessaro_client_t *client, const void *request)
{
	return kvproj_wsse_of(client, (const kvproj_proto_packet_t *)request);
}

static int kvproj_calls_send(tessaro_client_t *client, void *request, const tessaro_wsse_t *wsse, const char *authorization, int *answered_proxy)
{
	return kvproj_send_request(client, (kvproj_proto_packet_t *)request, wsse, authorization, answered_proxy);
}

static int kvproj_calls_read(tessaro_client_t *client, void *pk, const tessaro_wsse_t *wsse)
{
	return kvproj_read_answer(client, (kvproj_proto_packet_t *)pk, wsse);
}

static int kvproj_calls_http_status(const void *packet, const char **head, size_t *end)
{
	const kvproj_proto_packet_t	*pk = (const kvproj_proto_packet_t *)packet;

	if(pk->msg_type != KVPROJ_PROTO_HTTP)
		return 0;
	if(head != NULL){
		*head = pk->msg.http_msg.buffer;
		*end = kvproj_head_end(pk);
	}
	return pk->msg.http_msg.err_code;
}

static int kvproj_calls_unauthorized(tessaro_client_t *client, const void *pk, int authorized, int sent_scheme, int attempt, int *stale_answered)
{
	return kvproj_unauthorized(client, (const kvproj_proto_packet_t *)pk, authorized, sent_scheme, attempt, stale_answered);
}

static int kvproj_calls_exchange_failure(tessaro_client_t *client, const void *pk, int result)
{
	return kvproj_exchange_failure(client, (const kvproj_proto_packet_t *)pk, result);
}

static int kvproj_calls_taken(tessaro_client_t *client, const tessaro_operation_t *operation, const void *request, void *pk, void *out, void *fault)
{
	//a request without addressing headers, for an answer read without one
	static const kvproj_proto_packet_t	unaddressed;

	return kvproj_operation_taken(client, operation, request != NULL ? (const kvproj_proto_packet_t *)request : &unaddressed,
		(kvproj_proto_packet_t *)pk, out, (kvproj_soap_fault_msg_t *)fault, 0);
}

static void kvproj_calls_free_packet(void *pk)
{
	kvproj_free_proto_packet((kvproj_proto_packet_t *)pk);
}

static const tessaro_calls_project_t	kvproj_calls_project = {sizeof(kvproj_proto_packet_t), sizeof(kvproj_soap_fault_msg_t),
	offsetof(kvproj_proto_packet_t, wsa), sizeof(kvproj_wsa_t), KVPROJ_MAX_READ_MESSAGE_LEN, kvproj_calls_addressed, kvproj_calls_request,
	kvproj_calls_wsse_of, kvproj_calls_send, kvproj_calls_read, kvproj_calls_http_status, kvproj_calls_unauthorized, kvproj_calls_exchange_failure,
	kvproj_strerror, kvproj_calls_taken, kvproj_calls_free_packet};

//an operation's blocking call; basic_first: Basic credentials go with the first request, else only
//after a challenge
static int kvproj_operation_call(kvproj_client_t *client, const tessaro_operation_t *operation, const void *in, void *out,
	kvproj_soap_fault_msg_t *fault, int basic_first)
{
	kvproj_proto_packet_t	*request, *pk;
	int	result;

	if((result = kvproj_call_begin(client, in != NULL && (operation->out_size == 0 || out != NULL))) != 0)
		return result;
	tessaro_operation_cleared(operation, out, fault, sizeof(*fault));
	//one block for both packets, neither cleared first: the request begins as the headers' copy or
	//empty and is sent as it is, and the answer's packet is emptied by its reader (or here when the
	//call goes no further)
	request = (kvproj_proto_packet_t *)malloc(2 * sizeof(*request));
	if(request == NULL)
		return kvproj_call_failed(client, KVPROJ_ERR_MEMORY, "no memory for the call's packets");
	pk = request + 1;
	kvproj_request_begin(client, request);
	result = kvproj_operation_request(client, operation, request, in);
	if(result == 0)
		result = tessaro_client_call_authorized(&kvproj_calls_project, client, request, pk, basic_first);
	else
		memset(pk, 0, sizeof(*pk));
	result = kvproj_operation_taken(client, operation, request, pk, out, fault, result);
	kvproj_free_proto_packet(pk);
	//the request's arrays and attachment are the caller's
	free(request);
	return result;
}

//an operation's call in flight
static int kvproj_operation_start(kvproj_calls_t *calls, tessaro_client_t *client, const tessaro_operation_t *operation, const void *in,
	void *out, kvproj_soap_fault_msg_t *fault, kvproj_call_t **call, int basic_first) KVPROJ_MAYBE_UNUSED;
static int kvproj_operation_start(kvproj_calls_t *calls, tessaro_client_t *client, const tessaro_operation_t *operation, const void *in,
	void *out, kvproj_soap_fault_msg_t *fault, kvproj_call_t **call, int basic_first)
{
	return tessaro_operation_start((tessaro_calls_t *)calls, client, operation, in, out, fault, (tessaro_call_t **)call, basic_first);
}

_declspec(dllexport) kvproj_calls_t *WINAPI kvproj_calls_new(int per_endpoint)
{
	return (kvproj_calls_t *)tessaro_calls_new(&kvproj_calls_project, per_endpoint);
}

_declspec(dllexport) void WINAPI kvproj_calls_free(kvproj_calls_t *calls)
{
	tessaro_calls_free((tessaro_calls_t *)calls);
}

_declspec(dllexport) int WINAPI kvproj_calls_in_flight(const kvproj_calls_t *calls)
{
	return tessaro_calls_in_flight((const tessaro_calls_t *)calls);
}

_declspec(dllexport) int WINAPI kvproj_calls_fds(kvproj_calls_t *calls, kvproj_pollfd_t *fds, int room)
{
	return tessaro_calls_fds((tessaro_calls_t *)calls, fds, room);
}

_declspec(dllexport) int WINAPI kvproj_calls_poll_timeout(const kvproj_calls_t *calls)
{
	return tessaro_calls_poll_timeout((const tessaro_calls_t *)calls);
}

_declspec(dllexport) int WINAPI kvproj_calls_advance(kvproj_calls_t *calls, const kvproj_pollfd_t *fds, int count)
{
	return tessaro_calls_advance((tessaro_calls_t *)calls, fds, count);
}

_declspec(dllexport) kvproj_call_t *WINAPI kvproj_calls_done(kvproj_calls_t *calls)
{
	return (kvproj_call_t *)tessaro_calls_done((tessaro_calls_t *)calls);
}

_declspec(dllexport) int WINAPI kvproj_calls_run(kvproj_calls_t *calls)
{
	return tessaro_calls_run((tessaro_calls_t *)calls);
}

_declspec(dllexport) void WINAPI kvproj_call_cancel(kvproj_call_t *call)
{
	tessaro_call_cancel((tessaro_call_t *)call);
}

_declspec(dllexport) void WINAPI kvproj_call_free(kvproj_call_t *call)
{
	tessaro_call_free((tessaro_call_t *)call);
}

_declspec(dllexport) void WINAPI kvproj_call_set_deadline(kvproj_call_t *call, tessaro_usec_t at)
{
	tessaro_call_set_deadline((tessaro_call_t *)call, at);
}

_declspec(dllexport) void WINAPI kvproj_call_set_user(kvproj_call_t *call, void *user)
{
	tessaro_call_set_user((tessaro_call_t *)call, user);
}

_declspec(dllexport) void *WINAPI kvproj_call_user(const kvproj_call_t *call)
{
	return tessaro_call_user((const tessaro_call_t *)call);
}

_declspec(dllexport) int WINAPI kvproj_call_phase(const kvproj_call_t *call)
{
	return tessaro_call_phase((const tessaro_call_t *)call);
}

_declspec(dllexport) int WINAPI kvproj_call_result(const kvproj_call_t *call)
{
	return tessaro_call_result((const tessaro_call_t *)call);
}

_declspec(dllexport) const char *WINAPI kvproj_call_error_detail(const kvproj_call_t *call)
{
	return tessaro_call_error_detail((const tessaro_call_t *)call);
}

_declspec(dllexport) int WINAPI kvproj_call_http_status(const kvproj_call_t *call)
{
	return tessaro_call_http_status((const tessaro_call_t *)call);
}

_declspec(dllexport) const tessaro_server_waits_t *WINAPI kvproj_calls_waits(void)
{
	return tessaro_calls_waits();
}

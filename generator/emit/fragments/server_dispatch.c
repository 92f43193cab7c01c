//the server: the support library's dispatch (tessaro_server_dispatch.h) reads each request the server hands
//over into a worker's request packet, passes it to its operation's function and answers it from the
//worker's answer packet, or with the status or the fault that says why it cannot be taken; the project's
//packets, reader, senders and operations are what its table says
#include "tessaro_server_dispatch.h"

//what the WSDL decides (generated after this fragment): the call of a request's operation's function,
//the operation a request is for and what its WS-SecurityPolicy asks, and its WS-Addressing Actions
static int kvproj_server_call(const void *service, tessaro_served_t *served, void *request, void *answer, void *fault);
static int kvproj_server_policy(const void *request, const char **operation);
static int kvproj_wsa_actions(unsigned int msg_type, const char **input, const char **soap_action, const char **output,
	const char **default_input);
//the packet reader's reading of a request and its framing check; the HTTP status of the fault a packet holds
static int http_read_request(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *pk, int timeout, char **request_line);
static int http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, tessaro_server_frame_t *state);
static int kvproj_fault_status(const kvproj_proto_packet_t *pk);

TESSARO_SERVER_PROJECT(kvproj, http_read_request, kvproj_fault_status, http_frame_request)

_declspec(dllexport) int WINAPI kvproj_served_refuse(const kvproj_served_t *served, kvproj_soap_fault_msg_t *fault, const char *why)
{
	return tessaro_served_refuse(&kvproj_server_project, (const tessaro_served_t *)served, fault, why);
}

_declspec(dllexport) int WINAPI kvproj_served_defer(kvproj_served_t *served, const tessaro_server_waits_t *waits, void *set, kvproj_finish_t finish, void *state)
{
	return tessaro_served_defer((tessaro_served_t *)served, waits, set, (tessaro_served_finish_t)finish, state);
}

_declspec(dllexport) int WINAPI kvproj_server_start(tessaro_server_t **server, const tessaro_server_config_t *config, const kvproj_service_t *service)
{
	return kvproj_support_result(tessaro_served_start(server, config, &kvproj_server_project, kvproj_server_serve, service), KVPROJ_ERR_SERVER);
}

//the project's table for the support library's dispatch (tessaro_server_dispatch.h), which reads each request
//the server hands over into a worker's request packet, passes it to its operation's function and answers it
//from the worker's answer packet, or with the status or the fault that says why it cannot be taken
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

//the endpoint's and the proxy's addresses are read by the support library (tessaro_address.h), which
//also tells what the calls' results mean (tessaro_call_failure.h)
#include "tessaro_address.h"
#include "tessaro_call_failure.h"

//the client's record and settings are the support library's (tessaro_client.h)
#define kvproj_support_result tessaro_client_support_result

_declspec(dllexport) int WINAPI kvproj_client_init(kvproj_client_t *client, const char *endpoint)
{
	return tessaro_client_init(client, endpoint, KVPROJ_DEFAULT_ENDPOINT);
}

_declspec(dllexport) void WINAPI kvproj_client_close(kvproj_client_t *client)
{
	tessaro_client_close(client);
}

_declspec(dllexport) int WINAPI kvproj_client_set_tls(kvproj_client_t *client, const char *ca_file, int verify)
{
	return tessaro_client_set_tls(client, ca_file, verify);
}

_declspec(dllexport) int WINAPI kvproj_client_set_proxy(kvproj_client_t *client, const char *proxy)
{
	return tessaro_client_set_proxy(client, proxy);
}

_declspec(dllexport) const char * WINAPI kvproj_client_error_detail(const kvproj_client_t *client)
{
	return tessaro_client_error_detail(client);
}

//the one table of results: every code the header declares, each with a meaning of its own; the words
//of those that point to the project's own functions are the project's, the others the support library's
_declspec(dllexport) const char * WINAPI kvproj_strerror(int result)
{
	switch(result){
	case KVPROJ_ERR_DECODE:
		return "the answer arrived but does not decode (no XML, no SOAP envelope, or a value that does not fit its member or type; kvproj_client_error_detail says which)";
	case KVPROJ_ERR_CERT_UNTRUSTED:
		return "the endpoint's certificate was refused: no trusted authority issued it (see kvproj_client_set_tls)";
	case KVPROJ_ERR_SECURITY:
		return "WS-Security failed: the request could not be secured, the answer failed its check, or a key or trust could not be read (kvproj_client_error_detail says which)";
	case KVPROJ_ERR_ADDRESSING:
		return "WS-Addressing failed: the answer carries another Action than the response's, none, or relates to another message than the request; or no MessageID could be made (kvproj_client_error_detail says which)";
	case KVPROJ_ERR_CANCELLED:
		return "the call in flight was cancelled (kvproj_call_cancel, or its set was freed)";
	}
	return tessaro_call_result_text(result);
}


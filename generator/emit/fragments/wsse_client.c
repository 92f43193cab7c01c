//WS-Security of the client's calls: each request carries the Security header set here (a call whose
//headers packet points to settings of its own, client->headers->wsse, carries those instead), and
//with a trust set every answer but a fault must be signed by a certificate it trusts; requests may
//go encrypted for the service's certificate, and encrypted answers are decrypted with the own key.
//The settings are the support library's (tessaro_wsse_settings.h); kvproj_client_error_detail says
//why a file could not be read
#include "tessaro_wsse_settings.h"

//a setter's result as the client's calls answer it
static int kvproj_wsse_setting(int result)
{
	return result == 0 ? 0 : result == TESSARO_WSSE_SET_ARGUMENT ? KVPROJ_ERR_ARGUMENT : KVPROJ_ERR_SECURITY;
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_user(kvproj_client_t *client, const char *user, const char *password, int how)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_user(&client->wsse, user, password, how));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_timestamp(kvproj_client_t *client, int seconds)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_timestamp(&client->wsse, seconds));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_signature(kvproj_client_t *client, const char *key_file, const char *cert_file,
	const char *password, int signature_method, int digest_method)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_signature(&client->wsse, key_file, cert_file,
		password, signature_method, digest_method, client->error_detail, sizeof(client->error_detail)));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_trust(kvproj_client_t *client, const char *pem_file)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_trust(&client->wsse, pem_file,
		client->error_detail, sizeof(client->error_detail)));
}

//the header blocks the WSDL's WS-SecurityPolicy has encrypted with the Body
static const char *const kvproj_wsse_policy_headers[] = KVPROJ_WSSE_POLICY_HEADERS;

//either method KVPROJ_WSSE_POLICY: the one the WSDL's WS-SecurityPolicy names
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption(kvproj_client_t *client, const char *cert_file, int data_method, int key_transport)
{
	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	return kvproj_wsse_setting(tessaro_wsse_set_encryption(&client->wsse, &client->xenc, cert_file,
		data_method == KVPROJ_WSSE_POLICY ? KVPROJ_WSSE_POLICY_DATA_METHOD : data_method,
		key_transport == KVPROJ_WSSE_POLICY ? KVPROJ_WSSE_POLICY_KEY_TRANSPORT : key_transport, kvproj_wsse_policy_headers,
		client->error_detail, sizeof(client->error_detail)));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_key_reference(kvproj_client_t *client, int reference)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_key_reference(&client->xenc, reference));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption_order(kvproj_client_t *client, int order)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_encryption_order(&client->xenc, order));
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption_required(kvproj_client_t *client, int required)
{
	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	tessaro_wsse_set_encryption_required(&client->wsse, &client->xenc, required);
	return 0;
}

_declspec(dllexport) int WINAPI kvproj_client_set_wsse_decryption(kvproj_client_t *client, const char *key_file, const char *cert_file,
	const char *password)
{
	return client == NULL ? KVPROJ_ERR_ARGUMENT : kvproj_wsse_setting(tessaro_wsse_set_decryption(&client->wsse, &client->xenc, key_file,
		cert_file, password, client->error_detail, sizeof(client->error_detail)));
}

//the settings a request goes with: its packet's own, else the client's when they ask for anything
#define kvproj_wsse_of(client, request) tessaro_wsse_chosen((request)->wsse, &(client)->wsse)

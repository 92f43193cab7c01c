// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated client's WS-Security settings (<proj>_client_set_wsse_*): each request carries
 * the Security header set here (a call whose headers packet points to settings of its own carries
 * those instead), and with a trust set every answer but a fault must be signed by a certificate it
 * trusts; requests may go encrypted for the service's certificate, and encrypted answers are
 * decrypted with the own key. The client's detail says why a file could not be read. */
#include "tessaro_client.h"

#include "tessaro_wsse_settings.h"

//a setter's result as the client's calls answer it
static int setting(int result)
{
	return result == 0 ? 0 : result == TESSARO_WSSE_SET_ARGUMENT ? TESSARO_CALL_ERR_ARGUMENT : TESSARO_CALL_ERR_SECURITY;
}

int tessaro_client_set_wsse_user(tessaro_client_t *client, const char *user, const char *password, int how)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_user(&client->wsse, user, password, how));
}

int tessaro_client_set_wsse_timestamp(tessaro_client_t *client, int seconds)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_timestamp(&client->wsse, seconds));
}

int tessaro_client_set_wsse_signature(tessaro_client_t *client, const char *key_file, const char *cert_file, const char *password,
	int signature_method, int digest_method)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_signature(&client->wsse, key_file, cert_file, password,
		signature_method, digest_method, client->error_detail, sizeof(client->error_detail)));
}

int tessaro_client_set_wsse_trust(tessaro_client_t *client, const char *pem_file)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_trust(&client->wsse, pem_file, client->error_detail,
		sizeof(client->error_detail)));
}

int tessaro_client_set_wsse_encryption(tessaro_client_t *client, const char *cert_file, int data_method, int key_transport,
	const char *const *headers)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_encryption(&client->wsse, &client->xenc, cert_file,
		data_method, key_transport, headers, client->error_detail, sizeof(client->error_detail)));
}

int tessaro_client_set_wsse_key_reference(tessaro_client_t *client, int reference)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_key_reference(&client->xenc, reference));
}

int tessaro_client_set_wsse_encryption_order(tessaro_client_t *client, int order)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_encryption_order(&client->xenc, order));
}

int tessaro_client_set_wsse_encryption_required(tessaro_client_t *client, int required)
{
	if(client == NULL)
		return TESSARO_CALL_ERR_ARGUMENT;
	tessaro_wsse_set_encryption_required(&client->wsse, &client->xenc, required);
	return 0;
}

int tessaro_client_set_wsse_decryption(tessaro_client_t *client, const char *key_file, const char *cert_file, const char *password)
{
	return client == NULL ? TESSARO_CALL_ERR_ARGUMENT : setting(tessaro_wsse_set_decryption(&client->wsse, &client->xenc, key_file,
		cert_file, password, client->error_detail, sizeof(client->error_detail)));
}

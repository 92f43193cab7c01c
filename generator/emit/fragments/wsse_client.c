//WS-Security of the client's calls: each request carries the Security header set here (a call whose
//headers packet points to settings of its own, client->headers->wsse, carries those instead), and
//with a trust set every answer but a fault must be signed by a certificate it trusts; requests may
//go encrypted for the service's certificate, and encrypted answers are decrypted with the own key

//user NULL: no UsernameToken. how: KVPROJ_WSSE_PASSWORD_TEXT or KVPROJ_WSSE_PASSWORD_DIGEST (which
//always sends a Nonce and Created), with KVPROJ_WSSE_NONCE and KVPROJ_WSSE_CREATED added as wanted
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_user(kvproj_client_t *client, const char *user, const char *password, int how)
{
	const int token = TESSARO_WSSE_USERNAME_TOKEN | TESSARO_WSSE_PASSWORD_DIGEST | TESSARO_WSSE_NONCE | TESSARO_WSSE_CREATED;

	if(client == NULL || (user != NULL && (password == NULL || strlen(user) > TESSARO_WSSE_USER_LEN ||
			strlen(password) > TESSARO_WSSE_PASSWORD_LEN || (how & ~token) != 0)))
		return KVPROJ_ERR_ARGUMENT;
	client->wsse.use &= ~token;
	memset(client->wsse.password, 0, sizeof(client->wsse.password));
	client->wsse.user[0] = '\0';
	if(user == NULL)
		return 0;
	strcpy(client->wsse.user, user);
	strcpy(client->wsse.password, password);
	client->wsse.use |= TESSARO_WSSE_USERNAME_TOKEN | how;
	return 0;
}

//a Timestamp whose Expires lies seconds after its Created; 0: none
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_timestamp(kvproj_client_t *client, int seconds)
{
	if(client == NULL || seconds < 0)
		return KVPROJ_ERR_ARGUMENT;
	client->wsse.use &= ~TESSARO_WSSE_TIMESTAMP;
	client->wsse.timestamp_seconds = seconds;
	if(seconds > 0)
		client->wsse.use |= TESSARO_WSSE_TIMESTAMP;
	return 0;
}

//the Body (and the Timestamp) signed with the PEM private key of key_file (encrypted with password
//unless NULL) and sent with its PEM certificate (cert_file, or key_file when NULL) as a
//BinarySecurityToken (on Windows key_file may also be a PFX, password its password); key_file NULL: no signature (what was loaded is freed).
//KVPROJ_ERR_SECURITY when they cannot be read, kvproj_client_error_detail says why
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_signature(kvproj_client_t *client, const char *key_file, const char *cert_file,
	const char *password, int signature_method, int digest_method)
{
	tessaro_wsse_key_t *key = NULL;

	if(client == NULL || (signature_method != KVPROJ_WSSE_RSA_SHA256 && signature_method != KVPROJ_WSSE_RSA_SHA1) ||
			(digest_method != KVPROJ_WSSE_DIGEST_SHA256 && digest_method != KVPROJ_WSSE_DIGEST_SHA1))
		return KVPROJ_ERR_ARGUMENT;
	client->error_detail[0] = '\0';
	if(key_file != NULL && tessaro_wsse_key_load(&key, key_file, cert_file, password, client->error_detail, sizeof(client->error_detail)) != 0)
		return KVPROJ_ERR_SECURITY;
	tessaro_wsse_key_free(client->wsse.key);
	client->wsse.key = key;
	client->wsse.signature_method = signature_method;
	client->wsse.digest_method = digest_method;
	client->wsse.use &= ~TESSARO_WSSE_SIGN;
	if(key != NULL)
		client->wsse.use |= TESSARO_WSSE_SIGN;
	return 0;
}

//answers verified against the PEM certificates of pem_file (a signer's own, or an authority that
//issued it): an answer unsigned, signed over other bytes or by another signer fails with
//KVPROJ_ERR_SECURITY; pem_file NULL: answers are taken unchecked (what was loaded is freed)
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_trust(kvproj_client_t *client, const char *pem_file)
{
	tessaro_wsse_trust_t *trust = NULL;

	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	client->error_detail[0] = '\0';
	if(pem_file != NULL && tessaro_wsse_trust_load(&trust, pem_file, client->error_detail, sizeof(client->error_detail)) != 0)
		return KVPROJ_ERR_SECURITY;
	tessaro_wsse_trust_free(client->wsse.trust);
	client->wsse.trust = trust;
	client->wsse.use &= ~TESSARO_WSSE_VERIFY;
	if(trust != NULL)
		client->wsse.use |= TESSARO_WSSE_VERIFY;
	return 0;
}

//the header blocks the WSDL's WS-SecurityPolicy has encrypted with the Body
static const char *const kvproj_wsse_policy_headers[] = KVPROJ_WSSE_POLICY_HEADERS;

//the client's encryption, in its settings once it holds a recipient or a key or requires it, else out of them
static void kvproj_wsse_encryption_in_use(kvproj_client_t *client)
{
	client->wsse.encryption = client->xenc.recipient != NULL || client->xenc.key != NULL || client->xenc.require ? &client->xenc : NULL;
}

//the Body of each request encrypted for the PEM certificate of cert_file (data_method:
//KVPROJ_WSSE_AES128_GCM, _AES256_GCM, _AES128_CBC or _AES256_CBC; key_transport: KVPROJ_WSSE_RSA_OAEP,
//_RSA_OAEP_SHA256, or _RSA_1_5 for a peer that takes nothing else, answers wrapped so then taken too;
//either KVPROJ_WSSE_POLICY: the one the WSDL's WS-SecurityPolicy names), with the header blocks its
//EncryptedParts name; cert_file NULL: requests go in the clear (what was loaded is freed).
//KVPROJ_ERR_SECURITY when it cannot be read, kvproj_client_error_detail says why
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption(kvproj_client_t *client, const char *cert_file, int data_method, int key_transport)
{
	tessaro_xenc_recipient_t *recipient = NULL;

	if(data_method == KVPROJ_WSSE_POLICY)
		data_method = KVPROJ_WSSE_POLICY_DATA_METHOD;
	if(key_transport == KVPROJ_WSSE_POLICY)
		key_transport = KVPROJ_WSSE_POLICY_KEY_TRANSPORT;
	if(client == NULL || data_method < TESSARO_XENC_AES128_GCM || data_method > TESSARO_XENC_AES256_CBC ||
			key_transport < TESSARO_XENC_RSA_OAEP || key_transport > TESSARO_XENC_RSA_1_5)
		return KVPROJ_ERR_ARGUMENT;
	client->error_detail[0] = '\0';
	if(cert_file != NULL && tessaro_xenc_recipient_load(&recipient, cert_file, client->error_detail, sizeof(client->error_detail)) != 0)
		return KVPROJ_ERR_SECURITY;
	tessaro_xenc_recipient_free((tessaro_xenc_recipient_t *)client->xenc.recipient);
	client->xenc.recipient = recipient;
	client->xenc.data_method = data_method;
	client->xenc.key_transport = key_transport;
	client->xenc.headers = kvproj_wsse_policy_headers;
	//PKCS#1 v1.5, open to padding oracles, is taken back only from a peer it was asked of
	client->xenc.accept_rsa_1_5 = key_transport == TESSARO_XENC_RSA_1_5;
	kvproj_wsse_encryption_in_use(client);
	return 0;
}

//how a request's EncryptedKey names the service's certificate: KVPROJ_WSSE_REF_TOKEN (a
//BinarySecurityToken holding it, the default), _REF_ISSUER_SERIAL, _REF_SKI or _REF_THUMBPRINT
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_key_reference(kvproj_client_t *client, int reference)
{
	if(client == NULL || reference < TESSARO_XENC_REF_TOKEN || reference > TESSARO_XENC_REF_THUMBPRINT)
		return KVPROJ_ERR_ARGUMENT;
	client->xenc.key_reference = reference;
	return 0;
}

//order: KVPROJ_WSSE_SIGN_THEN_ENCRYPT (a signed request's signature covers its plain Body) or
//KVPROJ_WSSE_ENCRYPT_THEN_SIGN (it covers the encrypted Body); answers are taken in either order
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption_order(kvproj_client_t *client, int order)
{
	if(client == NULL || (order != TESSARO_XENC_SIGN_THEN_ENCRYPT && order != TESSARO_XENC_ENCRYPT_THEN_SIGN))
		return KVPROJ_ERR_ARGUMENT;
	client->xenc.order = order;
	return 0;
}

//required non-zero: an answer must come with its Body encrypted (a fault may come in the clear), else
//the call fails with KVPROJ_ERR_SECURITY
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_encryption_required(kvproj_client_t *client, int required)
{
	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	client->xenc.require = required != 0;
	kvproj_wsse_encryption_in_use(client);
	return 0;
}

//encrypted answers decrypted with the PEM private key of key_file (encrypted with password unless
//NULL) whose certificate (cert_file, or key_file when NULL) they were encrypted for; an answer that
//cannot be decrypted fails with KVPROJ_ERR_SECURITY; key_file NULL: none (what was loaded is freed)
_declspec(dllexport) int WINAPI kvproj_client_set_wsse_decryption(kvproj_client_t *client, const char *key_file, const char *cert_file,
	const char *password)
{
	tessaro_wsse_key_t *key = NULL;

	if(client == NULL)
		return KVPROJ_ERR_ARGUMENT;
	client->error_detail[0] = '\0';
	if(key_file != NULL && tessaro_wsse_key_load(&key, key_file, cert_file, password, client->error_detail, sizeof(client->error_detail)) != 0)
		return KVPROJ_ERR_SECURITY;
	tessaro_wsse_key_free((tessaro_wsse_key_t *)client->xenc.key);
	client->xenc.key = key;
	kvproj_wsse_encryption_in_use(client);
	return 0;
}

//the settings a request goes with: its packet's own, else the client's when they ask for anything
static const tessaro_wsse_t *kvproj_wsse_of(const kvproj_client_t *client, const kvproj_proto_packet_t *request)
{
	if(request->wsse != NULL)
		return request->wsse;
	return client->wsse.use != 0 || client->wsse.encryption != NULL ? &client->wsse : NULL;
}

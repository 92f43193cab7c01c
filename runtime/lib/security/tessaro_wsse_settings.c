// SPDX-License-Identifier: Apache-2.0
/* tessaro: a client's WS-Security settings (see tessaro_wsse_settings.h). */
#include "tessaro_wsse_settings.h"

#include <string.h>

// Each argument is checked before anything changes. A non-NULL user needs a password, both must
// fit TESSARO_WSSE_USER_LEN and TESSARO_WSSE_PASSWORD_LEN, and how may hold only the four token
// bits; any refusal returns TESSARO_WSSE_SET_ARGUMENT and leaves the settings as they were.
int tessaro_wsse_set_user(tessaro_wsse_t *wsse, const char *user, const char *password, int how)
{
	const int token = TESSARO_WSSE_USERNAME_TOKEN | TESSARO_WSSE_PASSWORD_DIGEST | TESSARO_WSSE_NONCE | TESSARO_WSSE_CREATED;

	if(user != NULL && (password == NULL || strlen(user) > TESSARO_WSSE_USER_LEN || strlen(password) > TESSARO_WSSE_PASSWORD_LEN ||
			(how & ~token) != 0))
		return TESSARO_WSSE_SET_ARGUMENT;
	// Reached only after the checks pass. The old token bits, user and zeroed password go
	// together, so a NULL user turns the UsernameToken off and returns with nothing left behind.
	wsse->use &= ~token;
	memset(wsse->password, 0, sizeof(wsse->password));
	wsse->user[0] = '\0';
	if(user == NULL)
		return 0;
	// The lengths were checked above, so both copies stay within the limits the settings define.
	strcpy(wsse->user, user);
	strcpy(wsse->password, password);
	// A given user always sets TESSARO_WSSE_USERNAME_TOKEN, even with how 0. For example, how =
	// TESSARO_WSSE_PASSWORD_DIGEST | TESSARO_WSSE_NONCE yields those two bits plus the token bit.
	wsse->use |= TESSARO_WSSE_USERNAME_TOKEN | how;
	return 0;
}

// 0 turns the Timestamp off and stores 0. For example, 300 stores 300 and sets
// TESSARO_WSSE_TIMESTAMP. A negative value is refused with no change.
int tessaro_wsse_set_timestamp(tessaro_wsse_t *wsse, int seconds)
{
	if(seconds < 0)
		return TESSARO_WSSE_SET_ARGUMENT;
	wsse->use &= ~TESSARO_WSSE_TIMESTAMP;
	wsse->timestamp_seconds = seconds;
	if(seconds > 0)
		wsse->use |= TESSARO_WSSE_TIMESTAMP;
	return 0;
}

//the key of key_file (NULL: none) into *key: 0, or TESSARO_WSSE_SET_UNREADABLE with why
static int tessaro_wsse_key_of(tessaro_wsse_key_t **key, const char *key_file, const char *cert_file, const char *password, char *why,
	size_t why_size)
{
	*key = NULL;
	// Cleared first so a success, including a NULL key_file, leaves no stale reason behind.
	why[0] = '\0';
	if(key_file != NULL && tessaro_wsse_key_load(key, key_file, cert_file, password, why, why_size) != 0)
		return TESSARO_WSSE_SET_UNREADABLE;
	return 0;
}

// Both methods are checked before the key file is read, so a bad method never loads a key. A NULL
// key_file still stores the methods but clears the key and TESSARO_WSSE_SIGN.
int tessaro_wsse_set_signature(tessaro_wsse_t *wsse, const char *key_file, const char *cert_file, const char *password,
	int signature_method, int digest_method, char *why, size_t why_size)
{
	tessaro_wsse_key_t	*key;

	if((signature_method != TESSARO_WSSE_RSA_SHA256 && signature_method != TESSARO_WSSE_RSA_SHA1) ||
			(digest_method != TESSARO_WSSE_DIGEST_SHA256 && digest_method != TESSARO_WSSE_DIGEST_SHA1))
		return TESSARO_WSSE_SET_ARGUMENT;
	if(tessaro_wsse_key_of(&key, key_file, cert_file, password, why, why_size) != 0)
		return TESSARO_WSSE_SET_UNREADABLE;
	// The old key is freed only once the new one has loaded, so a load failure keeps the previous
	// signing key.
	tessaro_wsse_key_free(wsse->key);
	wsse->key = key;
	wsse->signature_method = signature_method;
	wsse->digest_method = digest_method;
	wsse->use &= ~TESSARO_WSSE_SIGN;
	if(key != NULL)
		wsse->use |= TESSARO_WSSE_SIGN;
	return 0;
}

int tessaro_wsse_set_trust(tessaro_wsse_t *wsse, const char *pem_file, char *why, size_t why_size)
{
	tessaro_wsse_trust_t	*trust = NULL;

	why[0] = '\0';
	// A NULL pem_file drops the trust and TESSARO_WSSE_VERIFY. A file that cannot be read keeps
	// the previous trust.
	if(pem_file != NULL && tessaro_wsse_trust_load(&trust, pem_file, why, why_size) != 0)
		return TESSARO_WSSE_SET_UNREADABLE;
	tessaro_wsse_trust_free(wsse->trust);
	wsse->trust = trust;
	wsse->use &= ~TESSARO_WSSE_VERIFY;
	if(trust != NULL)
		wsse->use |= TESSARO_WSSE_VERIFY;
	return 0;
}

//the encryption in the settings once it holds a recipient or a key or requires it, else out of them
static void tessaro_wsse_encryption_in_use(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc)
{
	// The settings point at xenc itself, not at a copy, and only while it holds a recipient, a
	// decryption key or the require flag. Otherwise the pointer is NULL, so a sent message is not
	// encrypted and tessaro_wsse_chosen sees no encryption.
	wsse->encryption = xenc->recipient != NULL || xenc->key != NULL || xenc->require ? xenc : NULL;
}

int tessaro_wsse_set_encryption(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, const char *cert_file, int data_method, int key_transport,
	const char *const *headers, char *why, size_t why_size)
{
	tessaro_xenc_recipient_t	*recipient = NULL;

	// Both ranges depend on the order of the constants: AES128_GCM through AES256_CBC, and
	// RSA_OAEP through RSA_1_5.
	if(data_method < TESSARO_XENC_AES128_GCM || data_method > TESSARO_XENC_AES256_CBC || key_transport < TESSARO_XENC_RSA_OAEP ||
			key_transport > TESSARO_XENC_RSA_1_5)
		return TESSARO_WSSE_SET_ARGUMENT;
	why[0] = '\0';
	if(cert_file != NULL && tessaro_xenc_recipient_load(&recipient, cert_file, why, why_size) != 0)
		return TESSARO_WSSE_SET_UNREADABLE;
	// The old recipient is freed only after the new certificate loads. A NULL cert_file leaves
	// xenc with no recipient.
	tessaro_xenc_recipient_free((tessaro_xenc_recipient_t *)xenc->recipient);
	xenc->recipient = recipient;
	xenc->data_method = data_method;
	xenc->key_transport = key_transport;
	// The headers array is kept as the pointer given, not copied, so it must outlive the settings.
	xenc->headers = headers;
	//PKCS#1 v1.5, open to padding oracles, is taken back only from a peer it was asked of
	xenc->accept_rsa_1_5 = key_transport == TESSARO_XENC_RSA_1_5;
	tessaro_wsse_encryption_in_use(wsse, xenc);
	return 0;
}

int tessaro_wsse_set_key_reference(tessaro_xenc_t *xenc, int reference)
{
	if(reference < TESSARO_XENC_REF_TOKEN || reference > TESSARO_XENC_REF_THUMBPRINT)
		return TESSARO_WSSE_SET_ARGUMENT;
	xenc->key_reference = reference;
	return 0;
}

int tessaro_wsse_set_encryption_order(tessaro_xenc_t *xenc, int order)
{
	if(order != TESSARO_XENC_SIGN_THEN_ENCRYPT && order != TESSARO_XENC_ENCRYPT_THEN_SIGN)
		return TESSARO_WSSE_SET_ARGUMENT;
	xenc->order = order;
	return 0;
}

void tessaro_wsse_set_encryption_required(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, int required)
{
	// Stored as 0 or 1 whatever nonzero value is passed. Clearing it can take the encryption out
	// of use when no recipient or key remains.
	xenc->require = required != 0;
	tessaro_wsse_encryption_in_use(wsse, xenc);
}

int tessaro_wsse_set_decryption(tessaro_wsse_t *wsse, tessaro_xenc_t *xenc, const char *key_file, const char *cert_file,
	const char *password, char *why, size_t why_size)
{
	tessaro_wsse_key_t	*key;

	// A NULL key_file removes the decryption key. A failed load keeps the old one.
	if(tessaro_wsse_key_of(&key, key_file, cert_file, password, why, why_size) != 0)
		return TESSARO_WSSE_SET_UNREADABLE;
	tessaro_wsse_key_free((tessaro_wsse_key_t *)xenc->key);
	xenc->key = key;
	tessaro_wsse_encryption_in_use(wsse, xenc);
	return 0;
}

const tessaro_wsse_t *tessaro_wsse_chosen(const tessaro_wsse_t *own, const tessaro_wsse_t *client)
{
	if(own != NULL)
		return own;
	// The operation's own settings win. Otherwise the client's are used only if they ask for
	// something or hold an encryption, and NULL means no WS-Security at all. client must be
	// non-NULL whenever own is NULL.
	return client->use != 0 || client->encryption != NULL ? client : NULL;
}

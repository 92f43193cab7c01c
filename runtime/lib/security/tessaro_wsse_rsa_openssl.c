// SPDX-License-Identifier: Apache-2.0
/* tessaro: WS-Security's keys, certificates and RSA signatures through
 * libcrypto, as the TLS layer uses it (Unix). */
#ifndef _WIN32
#include "tessaro_wsse_crypto.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_xenc_crypto.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

// The signing key, its certificate and that certificate's DER encoding, which is made once at load
// so that tessaro_wsse_key_certificate can hand it out without encoding it again;
// tessaro_wsse_key_free releases all three.
struct tessaro_wsse_key {
	EVP_PKEY *pkey;
	X509 *certificate;
	unsigned char *der;
	size_t der_length;
};

// One X509_STORE filled from a PEM file by tessaro_wsse_trust_load, with partial-chain
// verification switched on.
struct tessaro_wsse_trust {
	X509_STORE *store;
};

/* the reason libcrypto's last error gives, or the fallback */
static const char *tessaro_wsse_ssl_reason(const char *fallback)
{
	// Takes the most recent queued error; the clear below then empties the whole queue, so a later
	// call never reports this failure's reason.
	const char *reason = ERR_reason_error_string(ERR_peek_last_error());

	ERR_clear_error();
	return reason != NULL ? reason : fallback;
}

static const EVP_MD *tessaro_wsse_md(int method)
{
	// Any method other than TESSARO_WSSE_RSA_SHA1 selects SHA-256.
	return method == TESSARO_WSSE_RSA_SHA1 ? EVP_sha1() : EVP_sha256();
}

int tessaro_wsse_key_load(tessaro_wsse_key_t **key, const char *key_file, const char *cert_file, const char *password,
	char *why, size_t why_size)
{
	// calloc leaves every field NULL, so tessaro_wsse_key_free at failed can release a key that
	// was only partly loaded.
	tessaro_wsse_key_t *loaded = (tessaro_wsse_key_t *)calloc(1, sizeof(*loaded));
	// With no certificate file, the certificate is read from the key file, so one PEM file may
	// hold both.
	const char *cert_path = cert_file != NULL ? cert_file : key_file;
	BIO *bio = NULL;
	unsigned char *der = NULL;
	int length;

	*key = NULL;
	tessaro_wsse_fail_clear(why, why_size);
	if(loaded == NULL)
		return tessaro_wsse_fail(-1, why, why_size, "no memory");
	if(tessaro_wsse_readable(key_file, why, why_size) != 0 || tessaro_wsse_readable(cert_path, why, why_size) != 0){
		free(loaded);
		return -1;
	}
	// With no callback, PEM_read_bio_PrivateKey uses the user-data pointer as the passphrase, so a
	// NULL password is tried as an empty one.
	if((bio = BIO_new_file(key_file, "r")) == NULL ||
			(loaded->pkey = PEM_read_bio_PrivateKey(bio, NULL, NULL, (void *)(password != NULL ? password : ""))) == NULL){
		tessaro_wsse_fail(-1, why, why_size, "%s: no PEM private key could be read (%s)", key_file, tessaro_wsse_ssl_reason("no such file"));
		goto failed;
	}
	// The key's BIO is released before bio is reused for the certificate; the BIO_free calls
	// further down only ever see the certificate's BIO.
	BIO_free(bio);
	if((bio = BIO_new_file(cert_path, "r")) == NULL || (loaded->certificate = PEM_read_bio_X509(bio, NULL, NULL, NULL)) == NULL){
		tessaro_wsse_fail(-1, why, why_size, "%s: no PEM certificate could be read (%s)", cert_path, tessaro_wsse_ssl_reason("no such file"));
		goto failed;
	}
	// The private key must match the certificate's public key and be RSA, because signing and
	// verification here handle RSA only.
	if(X509_check_private_key(loaded->certificate, loaded->pkey) != 1 || EVP_PKEY_base_id(loaded->pkey) != EVP_PKEY_RSA){
		tessaro_wsse_fail(-1, why, why_size, "%s: the key is no RSA key of the certificate in %s", key_file, cert_path);
		ERR_clear_error();
		goto failed;
	}
	// With der pointing to NULL, i2d_X509 allocates the buffer itself; tessaro_wsse_key_free
	// releases it with OPENSSL_free.
	if((length = i2d_X509(loaded->certificate, &der)) <= 0){
		tessaro_wsse_fail(-1, why, why_size, "%s: the certificate cannot be written", cert_path);
		goto failed;
	}
	loaded->der = der;
	loaded->der_length = (size_t)length;
	BIO_free(bio);
	*key = loaded;
	return 0;
failed:
	BIO_free(bio);
	tessaro_wsse_key_free(loaded);
	return -1;
}

void tessaro_wsse_key_free(tessaro_wsse_key_t *key)
{
	if(key == NULL)
		return;
	EVP_PKEY_free(key->pkey);
	X509_free(key->certificate);
	OPENSSL_free(key->der);
	free(key);
}

int tessaro_wsse_trust_load(tessaro_wsse_trust_t **trust, const char *pem_file, char *why, size_t why_size)
{
	tessaro_wsse_trust_t *loaded = (tessaro_wsse_trust_t *)calloc(1, sizeof(*loaded));

	*trust = NULL;
	tessaro_wsse_fail_clear(why, why_size);
	if(tessaro_wsse_readable(pem_file, why, why_size) != 0){
		free(loaded);
		return -1;
	}
	if(loaded == NULL || (loaded->store = X509_STORE_new()) == NULL){
		free(loaded);
		return tessaro_wsse_fail(-1, why, why_size, "no memory");
	}
	// Every certificate in the PEM file is added to the store.
	if(X509_STORE_load_locations(loaded->store, pem_file, NULL) != 1){
		tessaro_wsse_fail(-1, why, why_size, "%s: no PEM certificate could be read (%s)", pem_file, tessaro_wsse_ssl_reason("no such file"));
		tessaro_wsse_trust_free(loaded);
		return -1;
	}
	/* a trusted signer's own certificate needs no issuer of its own */
	X509_STORE_set_flags(loaded->store, X509_V_FLAG_PARTIAL_CHAIN);
	*trust = loaded;
	return 0;
}

void tessaro_wsse_trust_free(tessaro_wsse_trust_t *trust)
{
	if(trust == NULL)
		return;
	X509_STORE_free(trust->store);
	free(trust);
}

int tessaro_wsse_sign_bytes(const tessaro_wsse_key_t *key, int method, const void *data, size_t length,
	unsigned char **signature, size_t *signature_length, char *why, size_t why_size)
{
	EVP_MD_CTX *context = EVP_MD_CTX_new();
	size_t size = 0;
	int done = 0;

	*signature = NULL;
	// Two passes: the first EVP_DigestSign with a NULL buffer gives the largest size a signature
	// can have, and the second writes the signature and sets size to its real length.
	if(context != NULL && EVP_DigestSignInit(context, NULL, tessaro_wsse_md(method), NULL, key->pkey) == 1 &&
			EVP_DigestSign(context, NULL, &size, (const unsigned char *)data, length) == 1 &&
			(*signature = (unsigned char *)malloc(size)) != NULL &&
			EVP_DigestSign(context, *signature, &size, (const unsigned char *)data, length) == 1)
		done = 1;
	EVP_MD_CTX_free(context);
	if(done){
		*signature_length = size;
		return 0;
	}
	// Releases a buffer that was allocated before a later step failed; when nothing was allocated,
	// *signature is still NULL.
	free(*signature);
	*signature = NULL;
	// The "no memory" fallback is reported when libcrypto queued no error, for example when the
	// context or the malloc failed.
	return tessaro_wsse_fail(-1, why, why_size, "signing failed (%s)", tessaro_wsse_ssl_reason("no memory"));
}

void *tessaro_wsse_key_handle(const tessaro_wsse_key_t *key)
{
	// The EVP_PKEY stays owned by key and is valid only until tessaro_wsse_key_free.
	return key->pkey;
}

// Hands out the key's own buffer without copying it; the caller must not free it.
int tessaro_wsse_key_certificate(const tessaro_wsse_key_t *key, const unsigned char **der, size_t *length)
{
	*der = key->der;
	*length = key->der_length;
	return 0;
}

static X509 *tessaro_wsse_read_der(const unsigned char *der, size_t length)
{
	const unsigned char *at = der;
	// d2i_X509 takes a long length, so longer input is refused; at is advanced past the bytes that
	// were parsed.
	X509 *certificate = length <= 0x7fffffff ? d2i_X509(NULL, &at, (long)length) : NULL;

	/* the whole token is the certificate, nothing after it */
	if(certificate != NULL && at != der + length){
		X509_free(certificate);
		return NULL;
	}
	return certificate;
}

int tessaro_wsse_verify_bytes(const unsigned char *der, size_t der_length, int method, const void *data, size_t length,
	const unsigned char *signature, size_t signature_length, char *why, size_t why_size)
{
	// Only the signature is checked against the certificate's key here; whether the certificate is
	// trusted is decided by tessaro_wsse_trusted.
	X509 *certificate = tessaro_wsse_read_der(der, der_length);
	EVP_MD_CTX *context;
	EVP_PKEY *pkey;
	int good = 0;

	if(certificate == NULL){
		ERR_clear_error();
		// An unreadable certificate gives TESSARO_WSSE_SECURITY_TOKEN, which the caller can tell
		// apart from TESSARO_WSSE_FAILED_CHECK for a signature that does not match.
		return tessaro_wsse_fail(TESSARO_WSSE_SECURITY_TOKEN, why, why_size, "the signer's certificate cannot be read");
	}
	pkey = X509_get0_pubkey(certificate);
	// A non-RSA key, or a context that cannot be made, leaves good at 0, and this is reported as a
	// mismatch.
	if(pkey != NULL && EVP_PKEY_base_id(pkey) == EVP_PKEY_RSA && (context = EVP_MD_CTX_new()) != NULL){
		good = EVP_DigestVerifyInit(context, NULL, tessaro_wsse_md(method), NULL, pkey) == 1 &&
			EVP_DigestVerify(context, signature, signature_length, (const unsigned char *)data, length) == 1;
		EVP_MD_CTX_free(context);
	}
	X509_free(certificate);
	ERR_clear_error();
	return good ? 0 : tessaro_wsse_fail(TESSARO_WSSE_FAILED_CHECK, why, why_size, "the signature does not match the signed information");
}

int tessaro_wsse_trust_certificate(const tessaro_wsse_trust_t *trust, int index, unsigned char **der, size_t *length)
{
	// index counts only the store's certificate objects, from 0; for a store of certificate, CRL,
	// certificate, index 1 returns the third object.
	STACK_OF(X509_OBJECT) *objects = trust != NULL ? X509_STORE_get0_objects(trust->store) : NULL;
	X509 *certificate;
	unsigned char *at;
	int i, n = 0, size;

	*der = NULL;
	for(i = 0; objects != NULL && i < sk_X509_OBJECT_num(objects); i++){
		if((certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) == NULL || n++ != index)
			continue;
		// The first i2d_X509 call only sizes the encoding; the caller frees *der with free, and -1
		// comes back when index is past the last certificate.
		if((size = i2d_X509(certificate, NULL)) <= 0 || (*der = (unsigned char *)malloc((size_t)size)) == NULL)
			return -1;
		at = *der;
		i2d_X509(certificate, &at);
		*length = (size_t)size;
		return 0;
	}
	return -1;
}

int tessaro_wsse_trusted(const tessaro_wsse_trust_t *trust, const unsigned char *der, size_t der_length, char *why, size_t why_size)
{
	X509 *certificate = tessaro_wsse_read_der(der, der_length);
	// result stays TESSARO_WSSE_FAILED_AUTH unless every check below passes.
	X509_STORE_CTX *context = X509_STORE_CTX_new();
	int result = TESSARO_WSSE_FAILED_AUTH;
	char subject[256] = "";

	if(certificate != NULL)
		X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof(subject));
	if(trust == NULL)
		tessaro_wsse_fail(result, why, why_size, "no certificate is trusted");
	else if(certificate == NULL || context == NULL || X509_STORE_CTX_init(context, trust->store, certificate, NULL) != 1)
		tessaro_wsse_fail(result, why, why_size, "the signer's certificate cannot be read");
	else if(X509_verify_cert(context) != 1)
		tessaro_wsse_fail(result, why, why_size, "the signer's certificate (%s) is not trusted: %s", subject,
			X509_verify_cert_error_string(X509_STORE_CTX_get_error(context)));
	/* the chain's checks leave the signer's own key usage alone: all bits when it has none */
	else if((X509_get_key_usage(certificate) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
		tessaro_wsse_fail(result, why, why_size, "the signer's certificate (%s) is not trusted: its key usage allows no signatures", subject);
	else
		result = 0;
	X509_STORE_CTX_free(context);
	X509_free(certificate);
	ERR_clear_error();
	return result;
}

/* the name as RFC 2253 text into text (size bytes) */
static void tessaro_wsse_name_text(const X509_NAME *name, char *text, size_t size)
{
	// A memory BIO collects the printed name; BIO_read takes at most size - 1 bytes, which leaves
	// room for the terminator and cuts longer names short.
	BIO *bio = BIO_new(BIO_s_mem());
	int length = 0;

	if(bio != NULL && X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253) >= 0)
		length = BIO_read(bio, text, (int)size - 1);
	// A failed print or read leaves length at 0 or below, and the text is empty.
	text[length > 0 ? length : 0] = '\0';
	BIO_free(bio);
}

int tessaro_wsse_certificate_names(const unsigned char *der, size_t der_length, char *subject, char *issuer, size_t size)
{
	X509 *certificate = tessaro_wsse_read_der(der, der_length);

	// Both buffers, each size bytes, are emptied first, so they hold empty strings when -1 is
	// returned.
	subject[0] = issuer[0] = '\0';
	if(certificate == NULL)
		return -1;
	tessaro_wsse_name_text(X509_get_subject_name(certificate), subject, size);
	tessaro_wsse_name_text(X509_get_issuer_name(certificate), issuer, size);
	X509_free(certificate);
	return 0;
}
#endif

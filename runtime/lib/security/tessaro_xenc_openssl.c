// SPDX-License-Identifier: Apache-2.0
/* tessaro: XML Encryption's crypto through libcrypto (Unix): RSA key
 * transport, AES-GCM and AES-CBC, certificates read from PEM and DER. */
#ifndef _WIN32
#include "tessaro_xenc_crypto.h"
#include "tessaro_xenc_xml.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_hash.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

struct tessaro_xenc_recipient {
	EVP_PKEY *pkey;
	unsigned char *der;
	size_t der_length;
};

// OPENSSL_cleanse is used instead of memset so the compiler cannot drop the wipe as a store to
// memory that is never read again.
void tessaro_xenc_wipe(void *bytes, size_t length)
{
	OPENSSL_cleanse(bytes, length);
}

tessaro_xenc_recipient_t *tessaro_xenc_recipient_read(const char *pem_file)
{
	// Each step runs only if the one before it succeeded. A failure at any point leaves length at
	// 0, and the partly filled recipient is then freed and NULL returned.
	tessaro_xenc_recipient_t *loaded = (tessaro_xenc_recipient_t *)calloc(1, sizeof(*loaded));
	BIO *bio = loaded != NULL ? BIO_new_file(pem_file, "r") : NULL;
	X509 *certificate = bio != NULL ? PEM_read_bio_X509(bio, NULL, NULL, NULL) : NULL;
	unsigned char *der = NULL;
	int length = 0;

	// Only a certificate whose public key is RSA is kept. With der NULL, i2d_X509 allocates the
	// encoding, which recipient_free later releases with OPENSSL_free.
	if(certificate != NULL && (loaded->pkey = X509_get_pubkey(certificate)) != NULL && EVP_PKEY_base_id(loaded->pkey) == EVP_PKEY_RSA)
		length = i2d_X509(certificate, &der);
	BIO_free(bio);
	X509_free(certificate);
	// Drops whatever errors libcrypto queued here, so they cannot surface in a later, unrelated
	// call on this thread.
	ERR_clear_error();
	if(length <= 0){
		// pkey may already be set here (a non-RSA key), so the shared free path releases it.
		tessaro_xenc_recipient_free(loaded);
		return NULL;
	}
	loaded->der = der;
	loaded->der_length = (size_t)length;
	return loaded;
}

void tessaro_xenc_recipient_free(tessaro_xenc_recipient_t *recipient)
{
	if(recipient == NULL)
		return;
	EVP_PKEY_free(recipient->pkey);
	OPENSSL_free(recipient->der);
	free(recipient);
}

void tessaro_xenc_recipient_der(const tessaro_xenc_recipient_t *recipient, const unsigned char **der, size_t *length)
{
	*der = recipient->der;
	*length = recipient->der_length;
}

int tessaro_xenc_certificate_names(const unsigned char *der, size_t length, tessaro_xenc_names_t *names)
{
	const unsigned char *at = der;
	// d2i_X509 takes a long, so lengths above 0x7fffffff are refused before the cast rather than
	// wrapped.
	X509 *certificate = length <= 0x7fffffff ? d2i_X509(NULL, &at, (long)length) : NULL;
	const ASN1_INTEGER *serial;
	const ASN1_OCTET_STRING *ski;
	BIO *text = BIO_new(BIO_s_mem());
	int done = 0, size;

	memset(names, 0, sizeof(*names));
	// The serial must fit names->serial or the whole call fails. The issuer is printed in RFC 2253
	// form without escaping high bytes, so UTF-8 stays as it is. At most sizeof(issuer)-1 bytes
	// are read, which leaves room for the terminator and cuts longer names.
	if(certificate != NULL && text != NULL && (serial = X509_get0_serialNumber(certificate)) != NULL &&
			(size_t)serial->length <= sizeof(names->serial) &&
			X509_NAME_print_ex(text, X509_get_issuer_name(certificate), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) >= 0 &&
			(size = BIO_read(text, names->issuer, (int)sizeof(names->issuer) - 1)) >= 0){
		names->issuer[size] = '\0';
		memcpy(names->serial, serial->data, (size_t)serial->length);
		names->serial_length = (size_t)serial->length;
		// The subject key identifier is optional: when absent or too long, ski_length stays 0 from
		// the memset.
		if((ski = X509_get0_subject_key_id(certificate)) != NULL && (size_t)ski->length <= sizeof(names->ski)){
			memcpy(names->ski, ski->data, (size_t)ski->length);
			names->ski_length = (size_t)ski->length;
		}
		done = 1;
	}
	BIO_free(text);
	X509_free(certificate);
	ERR_clear_error();
	return done ? 0 : -1;
}

/* the context's RSA padding for the transport: OAEP's digests, or PKCS#1 v1.5 */
static int tessaro_xenc_padding(EVP_PKEY_CTX *context, int transport)
{
	// SHA-256 for TESSARO_XENC_RSA_OAEP_SHA256 and SHA-1 for every other OAEP transport, used for
	// both the OAEP digest and MGF1.
	const EVP_MD *md = transport == TESSARO_XENC_RSA_OAEP_SHA256 ? EVP_sha256() : EVP_sha1();

	if(transport == TESSARO_XENC_RSA_1_5)
		return EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) > 0;
	return EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0 && EVP_PKEY_CTX_set_rsa_oaep_md(context, md) > 0 &&
		EVP_PKEY_CTX_set_rsa_mgf1_md(context, md) > 0;
}

int tessaro_xenc_wrap_key(const tessaro_xenc_recipient_t *recipient, int transport, const unsigned char *key, size_t length,
	unsigned char **wrapped, size_t *wrapped_length)
{
	EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(recipient->pkey, NULL);
	size_t size = 0;
	int done;

	*wrapped = NULL;
	// The first EVP_PKEY_encrypt only reports the output size, and the second writes into a buffer
	// of that size. The caller frees *wrapped.
	done = context != NULL && EVP_PKEY_encrypt_init(context) > 0 && tessaro_xenc_padding(context, transport) &&
		EVP_PKEY_encrypt(context, NULL, &size, key, length) > 0 && (*wrapped = (unsigned char *)malloc(size)) != NULL &&
		EVP_PKEY_encrypt(context, *wrapped, &size, key, length) > 0;
	EVP_PKEY_CTX_free(context);
	ERR_clear_error();
	if(!done){
		free(*wrapped);
		*wrapped = NULL;
		return -1;
	}
	*wrapped_length = size;
	return 0;
}

int tessaro_xenc_unwrap_key(const tessaro_wsse_key_t *own, int transport, const unsigned char *wrapped, size_t wrapped_length,
	unsigned char *key, size_t length)
{
	EVP_PKEY *pkey = (EVP_PKEY *)tessaro_wsse_key_handle(own);
	EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(pkey, NULL);
	unsigned char plain[1024], zeros[1024];
	size_t size = sizeof(plain), modulus = (size_t)EVP_PKEY_size(pkey);
	/* a wrapped key of another size than the modulus is decrypted as zeros of that size, and refused */
	int fits = wrapped_length == modulus && modulus <= sizeof(zeros), good;

	memset(zeros, 0, sizeof(zeros));
	good = context != NULL && modulus <= sizeof(zeros) && EVP_PKEY_decrypt_init(context) > 0 && tessaro_xenc_padding(context, transport) &&
		EVP_PKEY_decrypt(context, plain, &size, fits ? wrapped : zeros, modulus) > 0;
	// Combined with & so every check is evaluated. A key is accepted only when the wrapped length
	// matched the modulus and the decrypted length is exactly the expected key length.
	good &= fits & (size == length);
	if(good)
		memcpy(key, plain, length);
	EVP_PKEY_CTX_free(context);
	ERR_clear_error();
	// plain held the decrypted key, so it is wiped on every path.
	tessaro_xenc_wipe(plain, sizeof(plain));
	return good ? 0 : -1;
}

static const EVP_CIPHER *tessaro_xenc_cipher(int method)
{
	switch(method){
	case TESSARO_XENC_AES256_GCM:
		return EVP_aes_256_gcm();
	case TESSARO_XENC_AES128_CBC:
		return EVP_aes_128_cbc();
	case TESSARO_XENC_AES256_CBC:
		return EVP_aes_256_cbc();
	}
	// Any method not listed above, including unknown values, gets AES-128-GCM.
	return EVP_aes_128_gcm();
}

int tessaro_xenc_aes(int method, int encrypt, const unsigned char *key, const unsigned char *iv, unsigned char *tag,
	const unsigned char *in, size_t length, unsigned char *out)
{
	int gcm = tessaro_xenc_is_gcm(method);
	EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
	int written = 0, last = 0, good;

	// Padding is switched off, so output length equals input length and CBC input must already be
	// whole blocks. The GCM IV length is set before the key and IV are given. On decryption the
	// expected tag is set before EVP_CipherFinal_ex checks it.
	good = context != NULL && length <= 0x7fffffff && EVP_CipherInit_ex(context, tessaro_xenc_cipher(method), NULL, NULL, NULL, encrypt) == 1 &&
		(!gcm || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, TESSARO_XENC_GCM_IV, NULL) == 1) &&
		EVP_CipherInit_ex(context, NULL, NULL, key, iv, encrypt) == 1 && EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
		EVP_CipherUpdate(context, out, &written, in, (int)length) == 1 &&
		(encrypt || !gcm || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, TESSARO_XENC_GCM_TAG, tag) == 1);
	/* a wrong tag shows here: a failure before keeps going to the same end */
	good &= context != NULL && EVP_CipherFinal_ex(context, out + written, &last) == 1;
	// && so the tag is read only after a successful encryption; it is written into the caller's
	// tag buffer.
	good = good && (!encrypt || !gcm || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, TESSARO_XENC_GCM_TAG, tag) == 1);
	EVP_CIPHER_CTX_free(context);
	ERR_clear_error();
	return good ? 0 : -1;
}
#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: XML Encryption's crypto on Windows: RSA key transport and AES in
 * GCM and CBC through BCrypt, certificates read through CryptoAPI. */
#ifdef _WIN32
#include "tessaro_xenc_crypto.h"
#include "tessaro_xenc_xml.h"
#include "tessaro_wsse_xml.h"
#include "tessaro_hash.h"
#include "tessaro_pem.h"

#include <stdlib.h>
#include <string.h>

#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

// Pairs the certificate context with its public key imported as a BCrypt handle: the key wraps
// session keys, the context supplies the DER.
struct tessaro_xenc_recipient {
	PCCERT_CONTEXT certificate;
	BCRYPT_KEY_HANDLE key;
};

void tessaro_xenc_wipe(void *bytes, size_t length)
{
	SecureZeroMemory(bytes, length);
}

tessaro_xenc_recipient_t *tessaro_xenc_recipient_read(const char *pem_file)
{
	tessaro_xenc_recipient_t *loaded = (tessaro_xenc_recipient_t *)calloc(1, sizeof(*loaded));
	size_t length = 0;
	char *text = loaded != NULL ? tessaro_pem_read(pem_file, &length) : NULL;
	const char *at = text;
	unsigned char *der = NULL;
	unsigned long der_length = 0;

	// Only the first CERTIFICATE block of the file is used. Each step runs only if the one before
	// succeeded, and success is judged at the end by whether a key was imported, so any failure
	// frees what was built and returns NULL.
	if(text != NULL && (der = tessaro_pem_block(&at, "CERTIFICATE", &der_length)) != NULL &&
			(loaded->certificate = CertCreateCertificateContext(X509_ASN_ENCODING, der, der_length)) != NULL)
		CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, &loaded->certificate->pCertInfo->SubjectPublicKeyInfo, 0, NULL, &loaded->key);
	free(der);
	free(text);
	if(loaded != NULL && loaded->key == NULL){
		tessaro_xenc_recipient_free(loaded);
		loaded = NULL;
	}
	return loaded;
}

void tessaro_xenc_recipient_free(tessaro_xenc_recipient_t *recipient)
{
	if(recipient == NULL)
		return;
	// Accepts a partly built recipient, as tessaro_xenc_recipient_read passes one on failure.
	if(recipient->key != NULL)
		BCryptDestroyKey(recipient->key);
	if(recipient->certificate != NULL)
		CertFreeCertificateContext(recipient->certificate);
	free(recipient);
}

// The DER stays owned by the certificate context and is valid until the recipient is freed.
void tessaro_xenc_recipient_der(const tessaro_xenc_recipient_t *recipient, const unsigned char **der, size_t *length)
{
	*der = recipient->certificate->pbCertEncoded;
	*length = recipient->certificate->cbCertEncoded;
}

/* the subject key identifier extension's bytes into names */
static void tessaro_xenc_ski(const CERT_INFO *info, tessaro_xenc_names_t *names)
{
	PCERT_EXTENSION extension = CertFindExtension(szOID_SUBJECT_KEY_IDENTIFIER, info->cExtension, info->rgExtension);
	// Holds the decoded blob header and its bytes together, so blob->pbData points inside this
	// buffer; a SKI longer than names->ski fails the decode or the size check and leaves
	// ski_length at 0.
	BYTE decoded[sizeof(CRYPT_DATA_BLOB) + sizeof(names->ski)];
	DWORD size = sizeof(decoded);
	const CRYPT_DATA_BLOB *blob = (const CRYPT_DATA_BLOB *)decoded;

	if(extension != NULL && CryptDecodeObject(X509_ASN_ENCODING, szOID_SUBJECT_KEY_IDENTIFIER, extension->Value.pbData,
			extension->Value.cbData, 0, decoded, &size) && blob->cbData <= sizeof(names->ski)){
		memcpy(names->ski, blob->pbData, blob->cbData);
		names->ski_length = blob->cbData;
	}
}

int tessaro_xenc_certificate_names(const unsigned char *der, size_t length, tessaro_xenc_names_t *names)
{
	// Lengths a DWORD cannot carry are refused before CryptoAPI sees them.
	PCCERT_CONTEXT certificate = length <= 0x7fffffff ? CertCreateCertificateContext(X509_ASN_ENCODING, der, (DWORD)length) : NULL;
	const CERT_INFO *info;
	DWORD i;

	// Names are zeroed first, so on failure they are empty and an absent SKI has length 0.
	memset(names, 0, sizeof(*names));
	if(certificate == NULL)
		return -1;
	info = certificate->pCertInfo;
	/* RFC 2253's order and separators: the last name first, commas between */
	CertNameToStrA(X509_ASN_ENCODING, (PCERT_NAME_BLOB)&info->Issuer, CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG | CERT_NAME_STR_COMMA_FLAG,
		names->issuer, sizeof(names->issuer));
	/* CryptoAPI's serial is little-endian */
	for(i = 0; i < info->SerialNumber.cbData && i < sizeof(names->serial); i++)
		names->serial[i] = info->SerialNumber.pbData[info->SerialNumber.cbData - 1 - i];
	names->serial_length = i;
	tessaro_xenc_ski(info, names);
	CertFreeCertificateContext(certificate);
	return 0;
}

/* the padding of the transport: its flag, and OAEP's digest into oaep */
static ULONG tessaro_xenc_padding(int transport, BCRYPT_OAEP_PADDING_INFO *oaep, void **info)
{
	// Zeroing leaves OAEP with no label. RSA 1.5 uses PKCS#1 padding with no info; other
	// transports use OAEP, with SHA-256 only for OAEP_SHA256 and SHA-1 otherwise.
	memset(oaep, 0, sizeof(*oaep));
	oaep->pszAlgId = transport == TESSARO_XENC_RSA_OAEP_SHA256 ? BCRYPT_SHA256_ALGORITHM : BCRYPT_SHA1_ALGORITHM;
	*info = transport == TESSARO_XENC_RSA_1_5 ? NULL : oaep;
	return transport == TESSARO_XENC_RSA_1_5 ? BCRYPT_PAD_PKCS1 : BCRYPT_PAD_OAEP;
}

int tessaro_xenc_wrap_key(const tessaro_xenc_recipient_t *recipient, int transport, const unsigned char *key, size_t length,
	unsigned char **wrapped, size_t *wrapped_length)
{
	BCRYPT_OAEP_PADDING_INFO oaep;
	void *info;
	ULONG flags = tessaro_xenc_padding(transport, &oaep, &info), size = 0;

	*wrapped = NULL;
	// The first call, with no output buffer, asks BCrypt for the ciphertext size; the second fills
	// a buffer of that size. On any failure *wrapped is NULL and nothing is left to free.
	if(BCryptEncrypt(recipient->key, (PUCHAR)key, (ULONG)length, info, NULL, 0, NULL, 0, &size, flags) != 0 ||
			(*wrapped = (unsigned char *)malloc(size)) == NULL ||
			BCryptEncrypt(recipient->key, (PUCHAR)key, (ULONG)length, info, NULL, 0, *wrapped, size, &size, flags) != 0){
		free(*wrapped);
		*wrapped = NULL;
		return -1;
	}
	*wrapped_length = size;
	return 0;
}

/* the size of the key's modulus in bytes, 0 when it cannot be had */
static ULONG tessaro_xenc_modulus_size(BCRYPT_KEY_HANDLE key)
{
	// Room past the header for exponent and modulus; a key whose public blob is larger fails the
	// export and gives 0.
	BYTE blob[sizeof(BCRYPT_RSAKEY_BLOB) + 2048];
	ULONG size = 0;

	if(BCryptExportKey(key, NULL, BCRYPT_RSAPUBLIC_BLOB, blob, sizeof(blob), &size, 0) != 0)
		return 0;
	return ((const BCRYPT_RSAKEY_BLOB *)blob)->cbModulus;
}

int tessaro_xenc_unwrap_key(const tessaro_wsse_key_t *own, int transport, const unsigned char *wrapped, size_t wrapped_length,
	unsigned char *key, size_t length)
{
	BCRYPT_KEY_HANDLE handle = (BCRYPT_KEY_HANDLE)tessaro_wsse_key_handle(own);
	BCRYPT_OAEP_PADDING_INFO oaep;
	void *info;
	ULONG flags = tessaro_xenc_padding(transport, &oaep, &info), size = 0, modulus = tessaro_xenc_modulus_size(handle);
	// plain holds a whole modulus of up to 1024 bytes, that is keys of at most 8192 bits.
	unsigned char plain[1024], zeros[1024];
	/* a wrapped key of another size than the modulus is decrypted as zeros of that size, and refused */
	int fits = wrapped_length == modulus && modulus <= sizeof(zeros), good;

	memset(zeros, 0, sizeof(zeros));
	good = modulus > 0 && modulus <= sizeof(zeros) &&
		BCryptDecrypt(handle, (PUCHAR)(fits ? wrapped : zeros), modulus, info, NULL, 0, plain, sizeof(plain), &size, flags) == 0;
	// The key is accepted only when the input had the modulus size and the decrypted length is
	// exactly length, for instance 32 bytes for AES-256.
	good &= fits & (size == length);
	if(good)
		memcpy(key, plain, length);
	// plain is wiped whether or not it was used, so no decrypted key stays on the stack.
	tessaro_xenc_wipe(plain, sizeof(plain));
	return good ? 0 : -1;
}

/* an AES key of the method's mode; NULL when none can be made */
static BCRYPT_KEY_HANDLE tessaro_xenc_aes_key(int method, const unsigned char *key)
{
	BCRYPT_ALG_HANDLE algorithm = NULL;
	BCRYPT_KEY_HANDLE handle = NULL;
	const WCHAR *mode = tessaro_xenc_is_gcm(method) ? BCRYPT_CHAIN_MODE_GCM : BCRYPT_CHAIN_MODE_CBC;
	// 32-byte keys for the two AES-256 methods, 16 bytes for every other method.
	ULONG size = method == TESSARO_XENC_AES256_GCM || method == TESSARO_XENC_AES256_CBC ? 32 : 16;

	if(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_AES_ALGORITHM, NULL, 0) != 0)
		return NULL;
	// The mode string's length is given in bytes with its terminator counted.
	if(BCryptSetProperty(algorithm, BCRYPT_CHAINING_MODE, (PUCHAR)mode, (ULONG)((wcslen(mode) + 1) * sizeof(WCHAR)), 0) != 0 ||
			BCryptGenerateSymmetricKey(algorithm, &handle, NULL, 0, (PUCHAR)key, size, 0) != 0)
		handle = NULL;
	/* the key keeps what it needs of its provider */
	BCryptCloseAlgorithmProvider(algorithm, 0);
	return handle;
}

int tessaro_xenc_aes(int method, int encrypt, const unsigned char *key, const unsigned char *iv, unsigned char *tag,
	const unsigned char *in, size_t length, unsigned char *out)
{
	BCRYPT_KEY_HANDLE handle = tessaro_xenc_aes_key(method, key);
	BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
	UCHAR chain[TESSARO_XENC_BLOCK];
	void *padding = NULL;
	PUCHAR vector = NULL;
	ULONG vector_length = 0, written = 0;
	NTSTATUS status;

	// Lengths past a ULONG's signed range are refused, and the key made above is destroyed first.
	if(handle == NULL || length > 0x7fffffff){
		if(handle != NULL)
			BCryptDestroyKey(handle);
		return -1;
	}
	// GCM takes the fixed-size nonce and tag through the authenticated-cipher info: encrypting
	// writes the tag, decrypting checks it and fails on a mismatch.
	if(tessaro_xenc_is_gcm(method)){
		BCRYPT_INIT_AUTH_MODE_INFO(info);
		info.pbNonce = (PUCHAR)iv;
		info.cbNonce = TESSARO_XENC_GCM_IV;
		info.pbTag = tag;
		info.cbTag = TESSARO_XENC_GCM_TAG;
		padding = &info;
	}else{
		/* a copy: BCrypt moves the IV on */
		memcpy(chain, iv, sizeof(chain));
		vector = chain;
		vector_length = sizeof(chain);
	}
	// No padding flag is passed, so out is sized as in and no padding is added or removed; success
	// needs every byte written.
	status = encrypt ? BCryptEncrypt(handle, (PUCHAR)in, (ULONG)length, padding, vector, vector_length, out, (ULONG)length, &written, 0) :
		BCryptDecrypt(handle, (PUCHAR)in, (ULONG)length, padding, vector, vector_length, out, (ULONG)length, &written, 0);
	BCryptDestroyKey(handle);
	return status == 0 && written == length ? 0 : -1;
}
#endif

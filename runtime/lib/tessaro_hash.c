// SPDX-License-Identifier: Apache-2.0
/* tessaro: digests and random bytes from the platform's crypto. */
#include "tessaro_hash.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <limits.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#ifdef _WIN32
// Picks the digest size from kind (16 for MD5, 20 for SHA-1, otherwise 32) and returns the number
// of digest bytes written, or 0 on any failure.
size_t tessaro_hash(int kind, const void *data, size_t length, unsigned char *digest)
{
	BCRYPT_ALG_HANDLE algorithm = NULL;
	BCRYPT_HASH_HANDLE hash = NULL;
	ULONG size = kind == TESSARO_HASH_MD5 ? 16 : kind == TESSARO_HASH_SHA1 ? 20 : 32;
	LPCWSTR name = kind == TESSARO_HASH_MD5 ? BCRYPT_MD5_ALGORITHM : kind == TESSARO_HASH_SHA1 ? BCRYPT_SHA1_ALGORITHM : BCRYPT_SHA256_ALGORITHM;
	int done = 0;

	// The ternaries above treat an unknown kind as SHA-256, so the kind is checked here first;
	// lengths beyond the 32-bit ULONG that BCryptHashData takes are refused rather than cut short.
	if((kind != TESSARO_HASH_MD5 && kind != TESSARO_HASH_SHA256 && kind != TESSARO_HASH_SHA1) || length > 0xffffffffu)
		return 0;
	if(!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, name, NULL, 0)))
		return 0;
	// The hash object is destroyed whether or not hashing worked, and the provider is closed on
	// every path after it opened.
	if(BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, NULL, 0, NULL, 0, 0))){
		// The && skips BCryptFinishHash once BCryptHashData fails, which leaves done at 0 and
		// makes the result 0.
		done = BCRYPT_SUCCESS(BCryptHashData(hash, (PUCHAR)data, (ULONG)length, 0)) &&
			BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, size, 0));
		BCryptDestroyHash(hash);
	}
	BCryptCloseAlgorithmProvider(algorithm, 0);
	return done ? size : 0;
}

int tessaro_random(void *bytes, size_t count)
{
	// BCryptGenRandom takes a ULONG count, so larger requests fail with -1 instead of being
	// truncated.
	if(count > 0xffffffffu)
		return -1;
	return BCRYPT_SUCCESS(BCryptGenRandom(NULL, (PUCHAR)bytes, (ULONG)count, BCRYPT_USE_SYSTEM_PREFERRED_RNG)) ? 0 : -1;
}
#else
size_t tessaro_hash(int kind, const void *data, size_t length, unsigned char *digest)
{
	unsigned int size = 0;
	// An unknown kind gives a NULL md, so the function returns 0.
	const EVP_MD *md = kind == TESSARO_HASH_MD5 ? EVP_md5() : kind == TESSARO_HASH_SHA256 ? EVP_sha256() :
		kind == TESSARO_HASH_SHA1 ? EVP_sha1() : NULL;

	if(md == NULL || EVP_Digest(data, length, digest, &size, md, NULL) != 1)
		return 0;
	return size;
}

int tessaro_random(void *bytes, size_t count)
{
	// RAND_bytes takes an int count, so counts above INT_MAX are refused.
	if(count > INT_MAX)
		return -1;
	return RAND_bytes((unsigned char *)bytes, (int)count) == 1 ? 0 : -1;
}
#endif

// hex needs room for 2 * size + 1 chars; on failure size is 0, so hex becomes an empty string and
// -1 is returned.
int tessaro_hash_hex(int kind, const void *data, size_t length, char *hex)
{
	static const char digits[] = "0123456789abcdef";
	unsigned char digest[TESSARO_HASH_MAX_SIZE];
	size_t size = tessaro_hash(kind, data, length, digest);
	size_t i;

	for(i = 0; i < size; i++){
		// The high nibble comes first, so the byte 0xa7 becomes "a7".
		hex[2 * i] = digits[digest[i] >> 4];
		hex[2 * i + 1] = digits[digest[i] & 15];
	}
	hex[2 * size] = '\0';
	return size > 0 ? 0 : -1;
}

/* the hash of the text joined of count parts with ':' between, as hex */
static int digest_joined(int algorithm, const char *const *parts, size_t count, char *hex)
{
	size_t	length = 0, at = 0, i, n;
	char	*text;
	int	result;

	// Each part reserves one extra byte for its ':'. For the parts "u", "r", "p", length is 6 and
	// text is "u:r:p:", and only at - 1 = 5 bytes are hashed, which drops the trailing ':'.
	for(i = 0; i < count; i++)
		length += strlen(parts[i]) + 1;
	if((text = (char *)malloc(length)) == NULL)
		return -1;
	for(i = 0; i < count; i++){
		n = strlen(parts[i]);
		memcpy(text + at, parts[i], n);
		at += n;
		text[at++] = ':';
	}
	result = tessaro_hash_hex(algorithm, text, at - 1, hex);
	// The joined text may hold a password, so it is wiped before it is freed.
	memset(text, 0, length);
	free(text);
	return result;
}

// HA1 hashes user:realm:password, and in session mode it is hashed again with the nonce and
// cnonce; HA2 hashes method:uri; the response hashes HA1, the nonce and HA2, plus nc, cnonce and
// "auth" when qop is asked.
int tessaro_digest_response(const tessaro_digest_ask *ask, const char *user, const char *password, const char *method,
		const char *uri, const char *nc, const char *cnonce, char *response)
{
	char	ha1[TESSARO_HASH_MAX_HEX], ha2[TESSARO_HASH_MAX_HEX];
	const char	*a1[] = {user, ask->realm, password};
	const char	*a1_sess[] = {ha1, ask->nonce, cnonce};
	const char	*a2[] = {method, uri};
	const char	*with_qop[] = {ha1, ask->nonce, nc, cnonce, "auth", ha2};
	const char	*without_qop[] = {ha1, ask->nonce, ha2};
	int	result;

	result = digest_joined(ask->algorithm, a1, 3, ha1);
	if(result == 0 && ask->session)
		result = digest_joined(ask->algorithm, a1_sess, 3, ha1);
	if(result == 0)
		result = digest_joined(ask->algorithm, a2, 2, ha2);
	if(result == 0)
		result = ask->qop ? digest_joined(ask->algorithm, with_qop, 6, response)
			: digest_joined(ask->algorithm, without_qop, 3, response);
	// ha1 is derived from the password, so it is wiped before return.
	memset(ha1, 0, sizeof(ha1));
	return result;
}

/* appends text at value[*at..size), kept ended; -1 when it does not fit */
static int digest_put(char *value, size_t size, size_t *at, const char *text)
{
	size_t	n = strlen(text);

	// The >= keeps one byte for the terminator: with size 10 and *at 5, a 5-char text is refused
	// because it needs 11 bytes.
	if(*at + n >= size)
		return -1;
	memcpy(value + *at, text, n + 1);
	*at += n;
	return 0;
}

/* the same as a quoted string: a quote or a backslash escaped */
static int digest_put_quoted(char *value, size_t size, size_t *at, const char *text)
{
	char	piece[3] = {'\\', 0, 0};

	if(digest_put(value, size, at, "\"") != 0)
		return -1;
	for(; *text != '\0'; text++){
		piece[1] = *text;
		// piece holds a backslash and then the char; piece + 1 is the char alone, so a"b is
		// written as "a\"b".
		if(digest_put(value, size, at, *text == '"' || *text == '\\' ? piece : piece + 1) != 0)
			return -1;
	}
	return digest_put(value, size, at, "\"");
}

/* the value's parameters in order, each put after the one before it (a parameter without text is
 * left out); -1 at the first that does not fit */
static int digest_put_fields(char *value, size_t size, const tessaro_digest_ask *ask, const char *user, const char *uri,
		const char *algorithm, const char *response, const char *count, const char *cnonce)
{
	// The order of the table fixes the order of the header's fields. A NULL text drops the lead as
	// well, so without qop the nc and cnonce fields vanish, and a NULL opaque is left out.
	const struct {
		const char *lead;
		const char *text;
		int quoted;
	} fields[] = {
		{"Digest username=", user, 1}, {", realm=", ask->realm, 1}, {", nonce=", ask->nonce, 1}, {", uri=", uri, 1},
		{", algorithm=", algorithm, 0}, {", response=", response, 1},
		{", qop=auth, nc=", ask->qop ? count : NULL, 0}, {", cnonce=", ask->qop ? cnonce : NULL, 1},
		{", opaque=", ask->opaque, 1},
	};
	size_t	at = 0, i;

	value[0] = '\0';
	for(i = 0; i < sizeof(fields) / sizeof(fields[0]); i++){
		if(fields[i].text == NULL)
			continue;
		if(digest_put(value, size, &at, fields[i].lead) != 0 || (fields[i].quoted ? digest_put_quoted(value, size, &at, fields[i].text)
				: digest_put(value, size, &at, fields[i].text)) != 0)
			return -1;
	}
	return 0;
}

int tessaro_digest_value(const tessaro_digest_ask *ask, unsigned long nc, const char *user, const char *password,
		const char *method, const char *uri, char *value, size_t size)
{
	static const char *const algorithms[] = {"MD5", "SHA-256", "MD5-sess", "SHA-256-sess"};
	unsigned char	random[16];
	char	cnonce[2 * sizeof(random) + 1], count[16], response[TESSARO_HASH_MAX_HEX];
	size_t	i;
	int	result;

	if(size == 0 || tessaro_random(random, sizeof(random)) != 0)
		return -1;
	for(i = 0; i < sizeof(random); i++)
		snprintf(cnonce + 2 * i, 3, "%02x", random[i]);
	// nc is masked to 32 bits and written as 8 hex digits, so 1 becomes "00000001".
	snprintf(count, sizeof(count), "%08lx", nc & 0xffffffffUL);
	if(tessaro_digest_response(ask, user, password, method, uri, count, cnonce, response) != 0)
		return -1;
	result = digest_put_fields(value, size, ask, user, uri,
		algorithms[2 * (ask->session != 0) + (ask->algorithm == TESSARO_HASH_SHA256)], response, count, cnonce);
	memset(response, 0, sizeof(response));
	return result;
}

const char *tessaro_basic_value(const char *user, const char *password, char *value, size_t size)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	char pair[2 * 256 + 2];
	unsigned long bits;
	size_t length, i, o = 6;
	int n;

	// A ':' in the user name is refused because ':' separates the user from the password.
	if(strchr(user, ':') != NULL)
		return NULL;
	n = snprintf(pair, sizeof(pair), "%s:%s", user, password);
	// The encoded pair needs (n + 2) / 3 * 4 chars after the 6-char "Basic " and before the
	// terminator. For the pair "ab:c", n is 4, giving 8 chars and a required size of at least 15.
	if(n < 0 || (size_t)n >= sizeof(pair) || o + ((size_t)n + 2) / 3 * 4 >= size){
		memset(pair, 0, sizeof(pair));
		return NULL;
	}
	length = (size_t)n;
	memcpy(value, "Basic ", o);
	for(i = 0; i < length; i += 3){
		// Up to three bytes are packed into 24 bits and split into four 6-bit digits, and '='
		// stands in for missing bytes, so "Ma" encodes as "TWE=".
		bits = (unsigned long)(unsigned char)pair[i] << 16;
		if(i + 1 < length)
			bits |= (unsigned long)(unsigned char)pair[i + 1] << 8;
		if(i + 2 < length)
			bits |= (unsigned char)pair[i + 2];
		value[o++] = digits[bits >> 18 & 63];
		value[o++] = digits[bits >> 12 & 63];
		value[o++] = i + 1 < length ? digits[bits >> 6 & 63] : '=';
		value[o++] = i + 2 < length ? digits[bits & 63] : '=';
	}
	value[o] = '\0';
	memset(pair, 0, sizeof(pair));
	return value;
}

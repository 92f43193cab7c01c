// SPDX-License-Identifier: Apache-2.0
/* The support library's decryption of a message, as a generated server would run it on a request:
 * any bytes as the envelope, parsed as the server parses (no network, no entities loaded), then
 * decrypted with the test signer's key, with PKCS#1 v1.5 key transport refused and taken. Every
 * refusal names its cause, and a failed decryption always the same one. A crash, a leak or a
 * sanitizer report is a finding. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

#include "tessaro_xenc.h"

#define FUZZ_MAX_INPUT (256 * 1024)

static tessaro_wsse_key_t *own_key(void)
{
	static tessaro_wsse_key_t *key;
	char why[256];

	if(key == NULL && tessaro_wsse_key_load(&key, KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/signer.key",
			KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/signer.pem", NULL, why, sizeof(why)) != 0){
		fprintf(stderr, "xenc_decrypt: %s\n", why);
		abort();
	}
	return key;
}

static void decrypt(xmlDocPtr doc, int accept_rsa_1_5)
{
	tessaro_xenc_t settings;
	tessaro_xenc_work_t work;
	char why[256];
	int result;

	memset(&settings, 0, sizeof(settings));
	memset(&work, 0, sizeof(work));
	settings.key = own_key();
	settings.accept_rsa_1_5 = accept_rsa_1_5;
	result = tessaro_xenc_decrypt_doc(&settings, doc, &work, why, sizeof(why));
	if(result != 0 && result != TESSARO_WSSE_INVALID && result != TESSARO_WSSE_FAILED_CHECK)
		abort();
	if((result != 0 && why[0] == '\0') || (result == TESSARO_WSSE_FAILED_CHECK && strcmp(why, "the message cannot be decrypted") != 0))
		abort();
	/* each part takes every step once, however it fails */
	if(work.key_unwraps != work.random_keys || work.key_unwraps != work.data_decodes || work.key_unwraps != work.data_decrypts ||
			work.key_unwraps != work.plaintext_parses)
		abort();
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	xmlDocPtr doc;
	int accept;

	if(size > FUZZ_MAX_INPUT)
		return 0;
	for(accept = 0; accept <= 1; accept++){
		/* a document of its own each time: a decryption changes the one it succeeds on */
		doc = xmlReadMemory((const char *)data, (int)size, NULL, NULL,
			XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NODICT);
		if(doc == NULL)
			return 0;
		decrypt(doc, accept);
		xmlFreeDoc(doc);
	}
	return 0;
}

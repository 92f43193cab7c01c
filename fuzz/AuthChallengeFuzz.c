// SPDX-License-Identifier: Apache-2.0
/* The Digest challenge reader of the support library, as the generated client (the example
 * calculator with Digest authentication, project "fd") calls it through the library: any
 * bytes as the value of a WWW-Authenticate line. A challenge it takes is answered, as the client
 * would, so that every field it kept is hashed. The same bytes, as text, are a proxy's challenges
 * one a line and a proxy address whose credentials are decoded. A crash or a sanitizer report is
 * a finding. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fd_api.c"

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static const char head[] = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: ";
	/* exactly the head and the bytes given: a read past them is a finding */
	char *text = (char *)malloc(sizeof(head) - 1 + size);
	char response[TESSARO_HASH_MAX_HEX];
	fd_digest_t found;
	tessaro_digest_ask ask;
	char host[256], user[FD_MAX_PROXY_CREDENTIAL], password[FD_MAX_PROXY_CREDENTIAL], *line;
	tessaro_port_t port;
	int stale = 0;

	if(text == NULL)
		return 0;
	memcpy(text, head, sizeof(head) - 1);
	memcpy(text + sizeof(head) - 1, data, size);
	if(tessaro_digest_state_from_head(text, sizeof(head) - 1 + size, "WWW-Authenticate:", &found, &stale) == TESSARO_AUTH_DIGEST){
		ask = tessaro_digest_state_ask(&found);
		tessaro_digest_response(&ask, "user", "password", "POST", "/soap", "00000001", "0a4f113b", response);
	}
	free(text);
	if((line = (char *)malloc(size + 1)) == NULL)
		return 0;
	memcpy(line, data, size);
	line[size] = '\0';
	tessaro_digest_state_from_list(line, &found, &stale);
	tessaro_proxy_address(line, 1, host, sizeof(host), &port, user, password, sizeof(user));
	free(line);
	return 0;
}

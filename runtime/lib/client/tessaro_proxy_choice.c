// SPDX-License-Identifier: Apache-2.0
/* tessaro: the proxy the environment names for a connection (see tessaro_proxy_choice.h). */
#include "tessaro_proxy_choice.h"

#include <stdlib.h>
#include <string.h>

int tessaro_no_proxy(const char *list, const char *host)
{
	size_t host_len = strlen(host), len;
	const char *entry = list;

	while(entry != NULL && *entry != '\0'){
		entry += strspn(entry, ", \t");
		len = strcspn(entry, ", \t");
		if(len == 1 && entry[0] == '*')
			return 1;
		if(len > 1 && entry[0] == '.'){
			entry++;
			len--;
		}
		if(len > 0 && len <= host_len && strncasecmp(host + host_len - len, entry, len) == 0 &&
			(len == host_len || host[host_len - len - 1] == '.'))
			return 1;
		entry += len;
	}
	return 0;
}

//the first of the environment's variables names (NULL ended) that is set and not empty, or NULL
static const char *environment(const char *const *names)
{
	const char *value;

	for(; *names != NULL; names++){
		if((value = getenv(*names)) != NULL && value[0] != '\0')
			return value;
	}
	return NULL;
}

const char *tessaro_environment_proxy(int tls, const char *host)
{
	static const char *const bypass[] = {"no_proxy", "NO_PROXY", NULL};
	static const char *const for_https[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", NULL};
	static const char *const for_http[] = {"http_proxy", "all_proxy", "ALL_PROXY", NULL};
	const char *hosts = environment(bypass);

	if(hosts != NULL && tessaro_no_proxy(hosts, host))
		return NULL;
	return environment(tls ? for_https : for_http);
}

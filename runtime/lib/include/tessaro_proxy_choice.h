// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The proxy the environment names for a
 * connection, read as curl reads it: http_proxy for http (never HTTP_PROXY, which a CGI program's
 * request can set), https_proxy or HTTPS_PROXY for https, all_proxy and ALL_PROXY for both; no_proxy
 * and NO_PROXY name the hosts reached directly. */
#ifndef TESSARO_PROXY_CHOICE_H
#define TESSARO_PROXY_CHOICE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the no_proxy list (names or addresses, separated by commas or blanks; "*" for every
 * host) names host or a domain it lies in (".example.com" and "example.com" both name the domain). */
int tessaro_no_proxy(const char *list, const char *host);

/* The environment's proxy address for a connection to host (https when tls is set), as it is
 * written there; NULL for none, or when host is to be reached directly. */
const char *tessaro_environment_proxy(int tls, const char *host);

#ifdef __cplusplus
}
#endif

#endif

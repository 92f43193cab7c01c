// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The addresses a client is given: a
 * service's endpoint, http[s]://host[:port][/path], and a proxy's, http://[user[:password]@]host[:port]
 * with its credentials percent-encoded. No byte of a taken address is a control character or a
 * blank, so that nothing of it can become a header line of its own. */
#ifndef TESSARO_ADDRESS_H
#define TESSARO_ADDRESS_H

#include <stddef.h>

#include "tessaro_type.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The refusals of tessaro_address_parse, by what is wrong. */
#define TESSARO_ADDRESS_SCHEME	(-1)	/* another scheme than http or https */
#define TESSARO_ADDRESS_BLANK	(-2)	/* a blank or a control character */
#define TESSARO_ADDRESS_HOST	(-3)	/* no host, credentials before it, or a host longer than host_size */
#define TESSARO_ADDRESS_PORT	(-4)	/* a port that is no number from 1 to 65535 */
#define TESSARO_ADDRESS_PATH	(-5)	/* a path longer than path_size */

/* address split: *tls tells https; an IPv6 host stands in brackets (kept without them); the port
 * is 80 or 443 unless given (default_port instead when not 0); the path "/" when none is given.
 * 0, or a refusal above, with nothing of the outputs to be used. */
int tessaro_address_parse(const char *address, unsigned long default_port, int *tls, char *host, size_t host_size,
	tessaro_port_t *port, char *path, size_t path_size);

/* Why an endpoint is refused, for a refusal of tessaro_address_parse ("has a port that is ..."),
 * for hosts and paths of up to 255 bytes. */
const char *tessaro_address_refusal(int refusal);

/* A proxy's address proxy split: its host and port (1080 unless given), its user and password
 * decoded into theirs (credential_size bytes each, "" when it gives none). scheme_optional: an
 * address without "://" is taken as http. 0, or -1 when it is no plain http:// address of a host,
 * or its credentials do not decode or fit (user and password then cleared). */
int tessaro_proxy_address(const char *proxy, int scheme_optional, char *host, size_t host_size, tessaro_port_t *port,
	char *user, char *password, size_t credential_size);

/* The address of a request's line and its Host line's value for host, port and path: the path
 * alone, or the whole address for plain http through a proxy (absolute); an IPv6 host in brackets.
 * -1 when either does not fit its room (nothing cut). */
int tessaro_request_target(const char *host, tessaro_port_t port, const char *path, int absolute, char *url, size_t url_size,
	char *host_line, size_t host_line_size);

#ifdef __cplusplus
}
#endif

#endif

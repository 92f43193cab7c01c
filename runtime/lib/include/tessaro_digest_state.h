// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A client's record of the challenge a
 * service or a proxy sent it last, and the values of the Authorization or Proxy-Authorization lines
 * that answer it: Basic's, or Digest's, whose nonce goes on serving the requests after it, counted,
 * until another comes. A project keeps one as its <proj>_digest_t. */
#ifndef TESSARO_DIGEST_STATE_H
#define TESSARO_DIGEST_STATE_H

#include <stddef.h>

#include "tessaro_digest_challenge.h"
#include "tessaro_hash.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The longest realm, nonce or opaque value kept, as every project's <PROJ>_MAX_AUTHINFO_LEN. */
#define TESSARO_AUTHINFO_LEN	512

typedef struct tessaro_digest_state_t {
	char realm[TESSARO_AUTHINFO_LEN + 1];
	char nonce[TESSARO_AUTHINFO_LEN + 1];
	char opaque[TESSARO_AUTHINFO_LEN + 1];
	int opaque_given;
	int algorithm;		/* TESSARO_HASH_MD5 or TESSARO_HASH_SHA256 */
	int session;		/* the -sess variant of the algorithm */
	int qop;		/* 1 qop=auth; 0 a server without qop */
	unsigned long nc;	/* the requests sent with the nonce */
	const char *endpoint;	/* a generated client's port_endpoint when the challenge came */
} tessaro_digest_state_t;

/* The challenge to answer among the values of the header lines named name (with its colon) of an
 * HTTP head, text[0..end) with its status line first (tessaro_digest_head_challenge): TESSARO_AUTH_DIGEST
 * with the challenge in *found (anew, its count 0) and its stale in *stale, TESSARO_AUTH_BASIC, or 0 for
 * none the client takes (*stale 0 for both). */
int tessaro_digest_state_from_head(const char *text, size_t end, const char *name, tessaro_digest_state_t *found, int *stale);

/* The same among challenge values one a line, as tessaro_proxy_tunnel_as keeps them. */
int tessaro_digest_state_from_list(const char *values, tessaro_digest_state_t *found, int *stale);

/* What the recorded challenge asks of its answer (pointing into state). */
tessaro_digest_ask tessaro_digest_state_ask(const tessaro_digest_state_t *state);

/* The value of a request's Authorization or Proxy-Authorization line (method and uri as its request
 * line names them) answering scheme with the credentials, into value (size bytes): Basic's, or
 * Digest's for the challenge in state, which counts one more use of its nonce. NULL for no scheme,
 * when no random cnonce could be had, or the value does not fit (a Basic user name that holds a colon). */
const char *tessaro_digest_state_answer(int scheme, tessaro_digest_state_t *state, const char *user, const char *password,
	const char *method, const char *uri, char *value, size_t size);

#ifdef __cplusplus
}
#endif

#endif

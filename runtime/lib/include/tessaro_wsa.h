// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. WS-Addressing of a message: its
 * addressing headers (Action, MessageID, To, ReplyTo, FaultTo, RelatesTo), of either namespace,
 * read into a packet's values and written from them, and those of a call's request made and its
 * answer's checked. A project holds the values in its own <proj>_wsa_t, each of its own bound, and
 * hands them over as a view. */
#ifndef TESSARO_WSA_H
#define TESSARO_WSA_H

#include <stddef.h>

#include "tessaro_text.h"

#ifdef __cplusplus
extern "C" {
#endif

struct _xmlNode;

#define TESSARO_WSA_1_0		1	/* http://www.w3.org/2005/08/addressing */
#define TESSARO_WSA_2004	2	/* http://schemas.xmlsoap.org/ws/2004/08/addressing */

/* The values in the order of their headers. */
enum { TESSARO_WSA_ACTION, TESSARO_WSA_MESSAGE_ID, TESSARO_WSA_TO, TESSARO_WSA_REPLY_TO, TESSARO_WSA_FAULT_TO, TESSARO_WSA_RELATES_TO,
       TESSARO_WSA_FIELDS };

/* A packet's addressing: its version (0: none) and its values, each a buffer of size bytes. */
typedef struct tessaro_wsa_view_t {
    int *version;
    char *values[TESSARO_WSA_FIELDS];
    size_t size;
} tessaro_wsa_view_t;

/* Where addressing headers' version and values (each size bytes) lie from a base address. */
typedef struct tessaro_wsa_place_t {
    size_t version_at, values_at[TESSARO_WSA_FIELDS], size;
} tessaro_wsa_place_t;

/* The view of the addressing headers that lie at base as place says. */
void tessaro_wsa_view_at(const tessaro_wsa_place_t *place, void *base, tessaro_wsa_view_t *view);

/* The namespace of the version. */
const char *tessaro_wsa_namespace(int version);

/* 1 when the header entry is an addressing header (kept in wsa when it is one a packet holds, a
 * value without the blanks around it), with *result -1, why (why_size bytes) and the fault that
 * answers it in *fault when it cannot be taken: in another namespace than the message's others,
 * twice (wsa:InvalidAddressingHeader), too long, an endpoint reference without its Address; 0 for any
 * other entry. */
int tessaro_wsa_read(const tessaro_wsa_view_t *wsa, struct _xmlNode *entry, char *why, size_t why_size, const char **fault, int *result);

/* The body's envelope, from its XML on (from), with the addressing headers of wsa (those left empty
 * stay out) first in its Header (one is made where it has none), their namespace declared on the
 * Envelope; -1 with the body spent when they do not fit or a value is no XML text. */
int tessaro_wsa_address_body(const tessaro_wsa_view_t *wsa, tessaro_cursor_t *body, char *from);

/* A request's addressing headers in the version: those the caller left empty made, its Action,
 * a new MessageID, To (the endpoint, https when tls is set) and an anonymous ReplyTo. -1 when the
 * platform gave no random bytes for the MessageID. */
int tessaro_wsa_request(const tessaro_wsa_view_t *wsa, int version, const char *action, int tls, const char *host, unsigned port,
                        const char *path);

/* The answer to a request that went with addressing headers in asked_version (0: none), checked: 0,
 * or -1 with why. plain: the answer is an HTTP one without an envelope; fault: it is a fault, which
 * may carry any Action; action is the response's (NULL: the operation has none). */
int tessaro_wsa_answered(int asked_version, const char *message_id, const char *relates_to, const char *got_action, int plain, int fault,
                         const char *action, char *why, size_t why_size);

/* A request served, as its addressing is checked: its version (0: it had no addressing headers),
 * the version the service requires of it (0: none), its values, the action its HTTP head names ("" for
 * none), and the Actions of its operation: input NULL for a kind no operation takes, soap_action and
 * default_input "" unless given, response_due when a response is due. */
typedef struct tessaro_wsa_served_t {
	int version;
	int required;
	const char *action;
	const char *message_id;
	const char *reply_to;
	const char *fault_to;
	const char *http_action;
	const char *input;
	const char *soap_action;
	const char *default_input;
	int response_due;
} tessaro_wsa_served_t;

/* The addressing fault a request served is refused with, by its name ("ActionMismatch"), in
 * *version and with why (why_size bytes); NULL when it is taken: one without an Action, or without a
 * MessageID where a response is due and addressing is required; an Action other than the HTTP one, or
 * than its operation's; an answer asked to go elsewhere than back on the connection. */
const char *tessaro_wsa_refusal(const tessaro_wsa_served_t *served, int *version, char *why, size_t why_size);

/* The action of an HTTP header's value (a SOAPAction's, or what follows a SOAP 1.2 Content-Type's
 * "action="): without its quotes and the blanks around it, into action (size bytes). */
void tessaro_wsa_http_action(const char *value, char *action, size_t size);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: a client's record of the challenge it answers (see tessaro_digest_state.h). */
#include "tessaro_digest_state.h"

#include <string.h>

#include "tessaro_digest_challenge.h"

//where a challenge read lands: the record, emptied
static tessaro_digest_challenge reading_into(tessaro_digest_state_t *state)
{
	tessaro_digest_challenge	reading;

	// Emptying the whole record first also sets its nonce count back to 0, so each challenge read
	// starts counting afresh.
	memset(state, 0, sizeof(*state));
	memset(&reading, 0, sizeof(reading));
	reading.realm = state->realm;
	reading.nonce = state->nonce;
	reading.opaque = state->opaque;
	reading.room = sizeof(state->realm);
	return reading;
}

//the scheme chosen, what the reading found kept in the record beside its texts
static int chosen(int scheme, const tessaro_digest_challenge *reading, tessaro_digest_state_t *state, int *stale)
{
	// The scheme passes through unchanged; even when the reading found nothing, the record was
	// still emptied and these flags are copied as the reading left them.
	state->opaque_given = reading->opaque_given;
	state->algorithm = reading->algorithm;
	state->session = reading->session;
	state->qop = reading->qop;
	*stale = reading->stale;
	return scheme;
}

int tessaro_digest_state_from_head(const char *text, size_t end, const char *name, tessaro_digest_state_t *found, int *stale)
{
	tessaro_digest_challenge	reading = reading_into(found);

	return chosen(tessaro_digest_head_challenge(text, end, name, &reading), &reading, found, stale);
}

int tessaro_digest_state_from_list(const char *values, tessaro_digest_state_t *found, int *stale)
{
	tessaro_digest_challenge	reading = reading_into(found);

	return chosen(tessaro_digest_list_challenge(values, &reading), &reading, found, stale);
}

tessaro_digest_ask tessaro_digest_state_ask(const tessaro_digest_state_t *state)
{
	tessaro_digest_ask	ask;

	ask.realm = state->realm;
	ask.nonce = state->nonce;
	// A NULL opaque is given only when the challenge named none, so a given but empty opaque is
	// still sent back.
	ask.opaque = state->opaque_given ? state->opaque : NULL;
	ask.algorithm = state->algorithm;
	ask.session = state->session;
	ask.qop = state->qop;
	return ask;
}

const char *tessaro_digest_state_answer(int scheme, tessaro_digest_state_t *state, const char *user, const char *password,
	const char *method, const char *uri, char *value, size_t size)
{
	tessaro_digest_ask	ask;

	// Basic needs nothing from the record, and any other scheme but Digest yields NULL, meaning no
	// value.
	if(scheme == TESSARO_AUTH_BASIC)
		return tessaro_basic_value(user, password, value, size);
	if(scheme != TESSARO_AUTH_DIGEST)
		return NULL;
	ask = tessaro_digest_state_ask(state);
	// The count rises before the value is built, so the first answer to a fresh challenge goes
	// with 1, the next with 2; it stays raised even when building fails.
	state->nc++;
	return tessaro_digest_value(&ask, state->nc, user, password, method, uri, value, size) == 0 ? value : NULL;
}

// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_CALLSINFLIGHT_H
#define KELVANE_GENERATOR_EMIT_CALLSINFLIGHT_H

class CEmitContext;
class CTextBuffer;

// Calls in flight: many calls at once from one thread, moved on by the caller's
// own loop. The results only they give, declared in every header (the one
// table of results names them).
void writeCallsInFlightErrors(const CEmitContext& context, CTextBuffer& header);
// The set, its calls and the loop that runs them, where the service has calls.
void writeCallsInFlightDeclarations(const CEmitContext& context, CTextBuffer& header);

#endif

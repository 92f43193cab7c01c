// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_OPERATIONCALLLIST_H
#define KELVANE_GENERATOR_EMIT_OPERATIONCALLLIST_H

#include "generator/model/ListRun.h"

#include <vector>

class CEmitContext;
struct CMessageKey;
struct CStructDef;
struct CViewOperation;
struct CViewPortType;

// What one operation's call reads and writes: the entities whose names
// its text holds, so that working the calls out (for the header, then for
// the source) makes no text of its own.
struct COperationCall {
    const CViewPortType* portType = nullptr;
    const CViewOperation* operation = nullptr;
    const CStructDef* request = nullptr;
    const CMessageKey* requestKey = nullptr;
    // Null for a call that waits for no response message.
    const CStructDef* response = nullptr;
    // The kinds its response may come as (see COperationCalls).
    CListRun<const CMessageKey*> responseKeys;
    // Whether it has a form that starts it in flight: its functions, "<proj>_<operation>_start" and
    // "<proj>_<operation>_answered", are no other operation's call nor names the generated code takes.
    bool startsInFlight = false;
};

// The calls in operation order; an operation whose request the packet API
// cannot send (no message id, no struct) or whose name is taken gets none.
// The calls' runs point into the context's message keys or, for a response
// that may come with an empty Body, into responseKeys: a move keeps its
// buffer, a copy would point into the original.
struct COperationCalls {
    COperationCalls() = default;
    COperationCalls(const COperationCalls&) = delete;
    COperationCalls& operator=(const COperationCalls&) = delete;
    COperationCalls(COperationCalls&&) = default;
    COperationCalls& operator=(COperationCalls&&) = default;

    std::vector<COperationCall> calls;
    std::vector<const CMessageKey*> responseKeys; // the runs with an empty Body's kinds, side by side
};

// The calls of the context's service. The emitters read the run's list, which
// the context makes once (CEmitContext::operationCalls).
COperationCalls operationCalls(const CEmitContext& context);

#endif

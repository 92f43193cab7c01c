// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_WSSECURITY_H
#define KELVANE_GENERATOR_EMIT_WSSECURITY_H

#include "generator/model/ListRun.h"

#include <string>
#include <vector>

class CEmitContext;
class CTextBuffer;

// WS-Security in the generated code: the client's settings and the calls
// that set them, the Security header of messages sent, the check of
// messages read. The support library (tessaro_wsse.h) does the work.

// <PROJ>_ERR_SECURITY and the constants the setters take.
void writeWsSecurityConstants(const CEmitContext& context, CTextBuffer& header);
// <proj>_client_set_wsse_user, _timestamp, _signature and _trust.
void writeWsSecurityDeclarations(const CEmitContext& context, CTextBuffer& header);
// What the sender uses (before the sender frame) and what the reader uses
// (before the packet reader); the client's settings are the support library's.
void writeWsSecuritySender(const CEmitContext& context, CTextBuffer& source);
void writeWsSecurityReader(const CEmitContext& context, CTextBuffer& source);
// The header blocks the WS-SecurityPolicy of some operation served encrypts ("{namespace}name", a
// name of "*" for any), each once, in the order of the operations: the reader tells for each whether
// it came in the clear.
std::vector<std::string> sealedHeaderNames(const CEmitContext& context);
// What the WS-SecurityPolicy an operation's requests are under asks them to carry, as a C expression
// of TESSARO_WSSE_ bits ("-1" when no policy says anything of them).
std::string wsseRequirement(CListRun<std::string> assertions);

#endif

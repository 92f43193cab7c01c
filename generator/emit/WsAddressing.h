// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_WSADDRESSING_H
#define KELVANE_GENERATOR_EMIT_WSADDRESSING_H

class CEmitContext;
class CTextBuffer;

#include <string>

// WS-Addressing in the generated code: the headers a packet carries, the
// client's and the service's setting, the headers of each call and the check
// of its answer, the server's check of a request and the headers of its
// answer. The work is the fragments' (wsa_*.c).

// <PROJ>_WSA_* and <proj>_wsa_t, before the packet that holds one.
void writeWsAddressingTypes(const CEmitContext& context, CTextBuffer& header);
// The packet's member.
void writeWsAddressingPacketMember(const CEmitContext& context, CTextBuffer& header);
// <PROJ>_ERR_ADDRESSING, beside the calls' other results.
void writeWsAddressingError(const CEmitContext& context, CTextBuffer& header);
// The setting of <proj>_service_t.
void writeWsAddressingServiceMember(const CEmitContext& context, CTextBuffer& header);
// The sender's and the reader's are the fragments WsaSender and WsaReader;
// the client's and the server's are the support library's, the server's given
// each served operation's Actions (ServerDispatch.h).

#endif

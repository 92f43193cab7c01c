// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/WsAddressing.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/NameForms.h"
#include "generator/model/ServiceView.h"

// Writes the version constants first, then the length bound, then the struct, because the struct's
// arrays are sized by <PROJ>_MAX_WSA_URI_LEN. p names the type and P the macros, so project demo
// gives demo_wsa_t and DEMO_WSA_OFF.
void writeWsAddressingTypes(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    header.line("//WS-Addressing: the namespace of a packet's addressing headers (wsa.version; 0: it has none), and");
    header.line("//what a client's or a service's addressing is set to: 0 as the WSDL says (on for the operations");
    header.line("//whose binding asks for it, in ", P, "_WSA_1_0), ", P, "_WSA_1_0 or _WSA_2004 on, ", P,
                "_WSA_OFF off (a server");
    header.line("//still answers a request that carries addressing headers with them)");
    header.line("#define ", P, "_WSA_1_0\t1//http://www.w3.org/2005/08/addressing");
    header.line("#define ", P, "_WSA_2004\t2//http://schemas.xmlsoap.org/ws/2004/08/addressing");
    header.line("#define ", P, "_WSA_OFF\t3");
    header.line("#define ", P, "_MAX_WSA_URI_LEN\t1024");
    header.line("//a message's addressing headers: an empty one is left out on sending (ReplyTo and FaultTo hold");
    header.line("//their Address); one longer than ", P, "_MAX_WSA_URI_LEN fails the message read");
    header.line("typedef struct ", p, "_wsa_t{");
    header.line("\tint version;");
    // Each of the six headers is a char array one longer than the bound, to hold its terminator.
    for (const char* member : {"action", "message_id", "to", "reply_to", "fault_to", "relates_to"})
        header.line("\tchar ", member, "[", P, "_MAX_WSA_URI_LEN+1];");
    header.line("}", p, "_wsa_t;");
    header.emptyLine();
}

// The line is indented for a struct body. It goes inside the packet's braces, after
// writeWsAddressingTypes has declared <proj>_wsa_t.
void writeWsAddressingPacketMember(const CEmitContext& context, CTextBuffer& header)
{
    header.line("\t//the WS-Addressing headers the message came with, or goes with when wsa.version is set");
    header.line("\t", context.proj(), "_wsa_t\twsa;");
}

// Writes only the comment and the macro, so the code can stand among the calls' other result
// codes.
void writeWsAddressingError(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& P = context.projUpper();
    header.line("//WS-Addressing: the answer carries another Action than the response's, none, or relates to another");
    header.line("//message than the request; or no MessageID could be made");
    header.line("#define ", P, "_ERR_ADDRESSING\t(-45)");
}

// The member is written unindented and named addressing. Its 0 leaves the choice to the WSDL, as
// its comment line says.
void writeWsAddressingServiceMember(const CEmitContext& context, CTextBuffer& header)
{
    header.line("//WS-Addressing required of requests: 0 as the WSDL says, ", context.projUpper(),
                "_WSA_1_0 or _WSA_2004 always, _WSA_OFF never");
    header.line("int addressing;");
}

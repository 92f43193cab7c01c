// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/Mtom.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"

// Writes the packet struct's mtom member, tab-indented to sit inside a struct body, with the two
// comment lines the generated header shows above it.
void writeMtomPacketMember(CTextBuffer& header)
{
    header.line("\t//MTOM: non-zero sends the message as a XOP package, each base64Binary value of at least this many");
    header.line("\t//bytes as a binary part of its own (1: every one); a call takes the client's, an answer the service's");
    header.line("\tlong\tmtom;");
}

// Writes the service's mtom member at column zero, unlike the packet's; its comment also says that
// requests are read whether or not they come as XOP packages.
void writeMtomServiceMember(CTextBuffer& header)
{
    header.line("//MTOM: non-zero sends every answer as a XOP package, its base64Binary values of at least this many");
    header.line("//bytes as binary parts (1: every one); 0 sends them as text. Requests are read either way");
    header.line("long mtom;");
}

void writeMtomDeclarations(const CEmitContext& context, CTextBuffer& header)
{
    // The project prefix names both the function and its client type: with prefix "ab" the
    // declaration reads ab_client_set_mtom(ab_client_t *client, long least_bytes).
    const std::string& p = context.proj();
    header.line("//MTOM: each request goes as a XOP package, its base64Binary values of at least least_bytes bytes as");
    header.line("//binary parts (1: every one); 0 turns it off. Answers are read as XOP packages or not, as they come");
    header.line("_declspec(dllexport) int WINAPI ", p, "_client_set_mtom(", p, "_client_t *client, long least_bytes);");
}

// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/SenderFrame.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"

// Writes the head, opening brace and packet cast only; the body, writeSendEnd's statement and the
// closing brace are left to the caller.
void writeSenderOpen(const CEmitContext& context, CTextBuffer& source, const CSenderStart& start, bool readsPacket)
{
    const std::string& p = context.proj();
    source.line("static int ", p, "_", start.name, "_send(mycursor_t *body, void *packet, tessaro_sending_t *sending)");
    source.line("{");
    // No pk local is declared then, and packet is voided so the unused parameter draws no warning.
    if (!readsPacket) { // a message without parts
        source.line("\t(void)packet;");
        source.emptyLine();
        return;
    }
    source.line("\t", p, "_proto_packet_t\t*pk = (", p, "_proto_packet_t *)packet;");
    source.emptyLine();
}

void writeSendEnd(const CEmitContext&, CTextBuffer& body, const CSenderStart& start, const std::string& soapAction)
{
    // formatted becomes the literal 1 or 0; soapAction is pasted as given.
    body.line("return tessaro_sending(sending, ", start.formatted ? "1" : "0", ", ", soapAction, ");");
}

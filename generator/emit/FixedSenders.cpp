// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/FixedSenders.h"

#include "generator/emit/EmitContext.h"
#include "generator/model/NameForms.h"
#include "generator/model/XmlNamespaces.h"
#include "generator/model/OperationWalk.h"
#include "generator/emit/ExportedFunctions.h"
#include "generator/emit/FaultDetails.h"
#include "generator/emit/Fragments.h"
#include "generator/emit/MetIndexes.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/UriPrefixes.h"


namespace {

// "<indent>result = <proj>_send_envelope(trans, pk, <proj>_<message>_send, timeout);": the library sends
// what the message's sender writes.
void writeSendCall(const CEmitContext& context, CTextBuffer& out, const char* indent, const std::string& message)
{
    const std::string& p = context.proj();
    out.line(indent, "result = ", p, "_send_envelope(trans, pk, ", p, "_", message, "_send, timeout);");
}

// The case of a kind of one message, a line of the macro writeCaseForm defines.
void writeCase(const CEmitContext& context, CTextBuffer& out, const std::string& label, const std::string& message)
{
    out.line("\t\t", context.projUpper(), "_SEND(", label, ", ", message, ")");
}

// The macro of a kind's case: the kind and the message its sender writes.
void writeCaseForm(const CEmitContext& context, CTextBuffer& out)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    out.line("#define ", P, "_SEND(k, m) case ", P, "_PROTO_##k: result = ", p, "_send_envelope(trans, pk, ", p,
             "_##m##_send, timeout); break;");
}

// The case of a message kind of every project, sent by "<proj>_<sender>_send(trans, pk, timeout)".
void writeFixedCase(const CEmitContext& context, CTextBuffer& out, const char* label, const char* sender)
{
    out.line("\t\tcase ", context.projUpper(), "_PROTO_", label, ":");
    out.line("\t\t\tresult = ", context.proj(), "_", sender, "_send(trans, pk, timeout);");
    out.line("\t\t\tbreak;");
}

// A kind whose request and response are different messages: the packet's
// direction picks the message, the first use's when it says none.
void writeTwoWayCase(const CEmitContext& context, CTextBuffer& out, const CMessageKey& key)
{
    const int other = key.otherDirection();
    out.line("\t\tcase ", context.projUpper(), "_PROTO_", key.id, ":");
    out.line("\t\t\tif(pk->msg_direction == ", context.directionConstant(other), ")");
    writeSendCall(context, out, "\t\t\t\t", std::string(key.messages[other]->cName));
    out.line("\t\t\telse");
    writeSendCall(context, out, "\t\t\t\t", std::string(key.messages[key.firstDirection]->cName));
    out.line("\t\t\tbreak;");
}

// The envelopes a version mismatch fault names as understood, SOAP 1.2's
// first: none for a service of SOAP 1.1 alone.
void writeUpgradeHeader(const CEmitContext& context, CTextBuffer& out)
{
    std::string upgrade;
    if (bindsSoapVersion(context.view(), 12)) {
        upgrade = std::string("<upg:Upgrade xmlns:upg=\"") + CXmlNamespaces::Envelope12Uri + "\">" +
            "<upg:SupportedEnvelope qname=\"ns1:Envelope\" xmlns:ns1=\"" + CXmlNamespaces::Envelope12Uri + "\"/>";
        if (bindsSoapVersion(context.view(), 11))
            upgrade += std::string("<upg:SupportedEnvelope qname=\"ns2:Envelope\" xmlns:ns2=\"") +
                CXmlNamespaces::EnvelopeUri + "\"/>";
        upgrade += "</upg:Upgrade>";
    }
    if (upgrade.empty())
        return;
    out.line("//the header block of a version mismatch fault: the envelopes the service understands");
    out.line("#define ", context.projUpper(), "_SOAP_UPGRADE\t", cStringLiteral(upgrade));
    out.emptyLine();
}

} // namespace

void writeFixedSenders(const CEmitContext& context, CTextBuffer& source)
{
    if (!context.keys().hasOperations()) {
        // Without operations the header has no message ids; plain responses
        // and faults can still be sent, with the ids they always have.
        const std::string& P = context.projUpper();
        source.line("enum{");
        source.line("\t", P, "_PROTO_HTTP\t=0x1,");
        source.line("\t", P, "_PROTO_SOAP_FAULT\t=0x2,");
        source.line("};");
        source.emptyLine();
    }
    writeFragment(context, CFragment::ThreadKept, source);
    writeFragment(context, CFragment::SenderFrame, source);
    writeUpgradeHeader(context, source);
    writeFaultDetailSenderHook(context, source);
    writeFragment(context, CFragment::FixedSenders, source);
    // the tables and senders further on name the service's Actions and namespaces by these
    context.uriPrefixes().writeDefinitions(source);
}

void writePacketDispatch(const CEmitContext& context, CTextBuffer& source)
{
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    const std::string arguments = "(" + p + "_proto_trans_t *trans, " + p + "_proto_packet_t *pk, int timeout)";
    source.line("static int send_packet", arguments);
    source.line("{");
    source.emptyLine();
    source.line("\tint result = 0;");
    source.emptyLine();
    writeCaseForm(context, source);
    source.line("\tswitch (pk->msg_type)");
    source.line("\t{");
    writeFixedCase(context, source, "HTTP", "http_resp");
    writeFixedCase(context, source, "SOAP_FAULT", "soap_fault");
    // A message kind met again (a shared element or operation name) keeps
    // the case of its first message.
    CMetIndexes labels; // by key index
    forEachBoundMessage(context.view(), [&](const CViewPortType&, const CViewOperation& operation, int direction,
                                            const CViewDirection& side) {
        for (const CMessageKey* key : context.keys().keysOf(operation, direction)) {
            if (!labels.firstTime(key->index))
                continue;
            const int other = key->otherDirection();
            if (other >= 0 && context.layout().structOf(key->messages[other]) != nullptr)
                writeTwoWayCase(context, source, *key);
            else
                writeCase(context, source, std::string(key->id), std::string(side.message->cName));
        }
    });
    source.line("\t}");
    source.line("#undef ", P, "_SEND");
    source.emptyLine();
    source.line("\treturn result;");
    source.line("}");
    source.emptyLine();
    source.line(exportedDefinitionHead(p, CExportedFunction::SendPacket));
    source.line("{");
    source.line("\tif(trans == NULL || pk == NULL)");
    source.line("\t\treturn ", P, "_ERR_ARGUMENT;");
    source.line("\treturn send_packet(trans, pk, timeout) != 0 ? ", P, "_ERR_SEND : 0;");
    source.line("}");
    source.emptyLine();
}

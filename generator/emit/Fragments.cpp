// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/Fragments.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/TextBuffer.h"

#include <string>

namespace {

// Each fragment is a string literal read in from its .inc file; the lone ";" below each include
// ends the declaration.
const char* const TextCursor =
#include "fragments/text_cursor.inc"
    ;
const char* const TransportIo =
#include "fragments/transport_io.inc"
    ;
const char* const TransportExports =
#include "fragments/transport_exports.inc"
    ;
const char* const PacketPool =
#include "fragments/packet_pool.inc"
    ;
const char* const ThreadKept =
#include "fragments/thread_kept.inc"
    ;
const char* const SenderFrame =
#include "fragments/sender_frame.inc"
    ;
const char* const FixedSenders =
#include "fragments/fixed_senders.inc"
    ;
const char* const NumberWriters =
#include "fragments/number_writers.inc"
    ;
const char* const ValueChecks =
#include "fragments/value_checks.inc"
    ;
const char* const PacketReader =
#include "fragments/packet_reader.inc"
    ;
const char* const DecodeNames =
#include "fragments/decode_names.inc"
    ;
const char* const EnvelopeReader =
#include "fragments/envelope_reader.inc"
    ;
const char* const ItemStream =
#include "fragments/item_stream.inc"
    ;
const char* const StructStream =
#include "fragments/struct_stream.inc"
    ;
const char* const ClientExports =
#include "fragments/client_exports.inc"
    ;
    ;
    ;
const char* const CallsInFlight =
#include "fragments/calls_in_flight.inc"
    ;
const char* const WsseSender =
#include "fragments/wsse_sender.inc"
    ;
const char* const WsseReader =
#include "fragments/wsse_reader.inc"
    ;
const char* const WsaSender =
#include "fragments/wsa_sender.inc"
    ;
const char* const WsaReader =
#include "fragments/wsa_reader.inc"
    ;
const char* const DemoRoad =
#include "fragments/demo_road.inc"
    ;
const char* const ServerDispatch =
#include "fragments/server_dispatch.inc"
    ;
const char* const MtomSender =
#include "fragments/mtom_sender.inc"
    ;
const char* const MtomValues =
#include "fragments/mtom_values.inc"
    ;
const char* const MtomReader =
#include "fragments/mtom_reader.inc"
    ;

// Each search resumes just past the inserted name, so a name that itself contains stand is not
// replaced again. For example, "kvproj_t kvproj" with "demo" gives "demo_t demo".
void replaceAll(std::string& line, const std::string& stand, const std::string& name)
{
    for (std::size_t at = line.find(stand); at != std::string::npos; at = line.find(stand, at + name.size()))
        line.replace(at, stand.size(), name);
}

} // namespace

// A value outside the enumeration gives the empty text, and writeFragment then writes no lines.
const char* fragmentText(CFragment fragment)
{
    switch (fragment) {
    case CFragment::TextCursor: return TextCursor;
    case CFragment::TransportIo: return TransportIo;
    case CFragment::TransportExports: return TransportExports;
    case CFragment::PacketPool: return PacketPool;
    case CFragment::ThreadKept: return ThreadKept;
    case CFragment::SenderFrame: return SenderFrame;
    case CFragment::FixedSenders: return FixedSenders;
    case CFragment::NumberWriters: return NumberWriters;
    case CFragment::ValueChecks: return ValueChecks;
    case CFragment::PacketReader: return PacketReader;
    case CFragment::DecodeNames: return DecodeNames;
    case CFragment::EnvelopeReader: return EnvelopeReader;
    case CFragment::ItemStream: return ItemStream;
    case CFragment::StructStream: return StructStream;
    case CFragment::ClientExports: return ClientExports;
    case CFragment::CallsInFlight: return CallsInFlight;
    case CFragment::WsseSender: return WsseSender;
    case CFragment::WsseReader: return WsseReader;
    case CFragment::WsaSender: return WsaSender;
    case CFragment::WsaReader: return WsaReader;
    case CFragment::DemoRoad: return DemoRoad;
    case CFragment::ServerDispatch: return ServerDispatch;
    case CFragment::MtomSender: return MtomSender;
    case CFragment::MtomValues: return MtomValues;
    case CFragment::MtomReader: return MtomReader;
    }
    return "";
}

void writeFragment(const CEmitContext& context, CFragment fragment, CTextBuffer& out)
{
    writeProjectText(context, fragmentText(fragment), out);
}

// The text is cut at each '\n', and every line is written through out.line. Only lines ended by
// '\n' are written, so the fixed text's last line needs its newline.
void writeProjectText(const CEmitContext& context, const char* fixedText, CTextBuffer& out)
{
    const std::string text = fixedText;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        // A checkout with CR LF line ends gives the same lines.
        const std::size_t length = end > start && text[end - 1] == '\r' ? end - 1 - start : end - start;
        std::string line = text.substr(start, length);
        replaceAll(line, "kvproj", context.proj());
        replaceAll(line, "KVPROJ", context.projUpper());
        out.line(line);
        start = end + 1;
    }
}

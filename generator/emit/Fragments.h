// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_FRAGMENTS_H
#define KELVANE_GENERATOR_EMIT_FRAGMENTS_H

class CEmitContext;
class CTextBuffer;

// The fixed runs of generated C. Each is kept as a C file of its own in
// fragments/, so that it is read, linted and diffed as C, and embedded at
// build time. The project's names stand in them as kvproj (<proj>) and
// KVPROJ (<PROJ>).
enum class CFragment {
    TextCursor,       // mycursor_t and its bounded appends
    TransportIo,      // the one receive and the one send every message goes through
    TransportExports, // <proj>_set_attachment and <proj>_add_http_header
    PacketPool,       // <proj>_alloc, <proj>_strdup and <proj>_release_packet: the memory a built packet holds
    ThreadKept,       // what a thread keeps between messages: a parser context, an input buffer, a message buffer
    SenderFrame,      // myrawcat, <proj>_send_begin and <proj>_send_end
    FixedSenders,     // <proj>_http_resp_send and <proj>_soap_fault_send
    NumberWriters,    // myfloatcat, where a type holds floating values
    ValueChecks,      // the lexical forms of the values held as text
    PacketReader,     // read_packet and the HTTP framing helpers
    DecodeNames,      // the support library's reading under its short names, with the project's limits
    EnvelopeReader,   // the envelope's place in a message, faults, values by reference
    ItemStream,       // the library's reading of items one at a time, where the service has messages of items
    StructStream,     // the library's reading of a document message straight into its struct, where its type allows
    ClientExports,    // <proj>_client_init and <proj>_strerror: the support library's client under the project's names
    CallsInFlight,    // the library's calls and calls in flight given the project's packet layout
    WsseSender,       // the Security header of a message sent
    WsseReader,       // the security check of a message read
    WsaSender,        // the WS-Addressing headers of a message sent
    WsaReader,        // the WS-Addressing headers of a message read
    DemoRoad,         // the demo's call of one operation and its server's answers
    ServerDispatch,   // the generated server's table for the support library's serving of a request
    MtomSender,       // a message sent as a XOP package, its binary values as parts
    MtomValues,       // the parts of a XOP package read, as the values' readers take them
    MtomReader        // finding a XOP package's parts and taking its xop:Include elements
};

// Every fragment of "<proj>_api.c", in the order they stand there (DemoRoad
// stands in the demo; the authentication's in projects with one, one
// scheme's of the two; the item stream in services with messages of items,
// the struct stream in those with document messages it reads; the calls' where
// there are calls; the server's last).
constexpr CFragment AllFragments[] = {CFragment::TextCursor,     CFragment::TransportIo,   CFragment::TransportExports,
                                      CFragment::PacketPool,
                                      CFragment::WsseSender,     CFragment::MtomSender,    CFragment::WsaSender,
                                      CFragment::ThreadKept,     CFragment::SenderFrame,   CFragment::FixedSenders,
                                      CFragment::NumberWriters,
                                      CFragment::ValueChecks,    CFragment::PacketReader,  CFragment::DecodeNames,
                                      CFragment::MtomValues,     CFragment::EnvelopeReader, CFragment::MtomReader,
                                      CFragment::ItemStream,     CFragment::StructStream,  CFragment::WsseReader,
                                      CFragment::WsaReader,      CFragment::ClientExports, CFragment::CallsInFlight,
                                      CFragment::ServerDispatch};

// The fragment as its file holds it.
const char* fragmentText(CFragment fragment);

// The fragment for the context's project, a generated line for each line of
// its file.
void writeFragment(const CEmitContext& context, CFragment fragment, CTextBuffer& out);
// Fixed text of the generated code, written as a fragment is: line by line, the project's names in it.
void writeProjectText(const CEmitContext& context, const char* fixedText, CTextBuffer& out);

#endif

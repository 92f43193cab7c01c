// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ExportedFunctions.h"

namespace {

// The export word every exported prototype begins with; exportedDefinitionHead leaves it off the
// print function alone.
const char* const Export = "_declspec(dllexport) ";

// "<type> WINAPI <proj>_<name>(<parameters>)".
std::string signature(const std::string& p, CExportedFunction function)
{
    // The two parameters most signatures share, built once: with proj "demo" they read
    // "demo_proto_trans_t *trans" and "demo_proto_packet_t *pk".
    const std::string trans = p + "_proto_trans_t *trans";
    const std::string packet = p + "_proto_packet_t *pk";
    switch (function) {
    case CExportedFunction::ReadPacket:
        return "int WINAPI " + p + "_proto_readpacket(" + trans + ", " + packet + ", int timeout)";
    case CExportedFunction::SendPacket:
        return "int WINAPI " + p + "_proto_sendpacket(" + trans + ", " + packet + ", int timeout)";
    case CExportedFunction::ConnectServer:
        return "int WINAPI " + p + "_connect_server(" + trans + ", const char *ip, const char *url, tessaro_port_t port)";
    case CExportedFunction::SetAttachment:
        return "int WINAPI " + p + "_set_attachment(" + packet + ", const char *attachment, unsigned int attachment_length)";
    case CExportedFunction::AddHttpHeader:
        return "int WINAPI " + p + "_add_http_header(" + packet + ", const char *name, const char *value)";
    case CExportedFunction::PrintPacket:
        // The print function takes its packet as const, so it spells the parameter out instead of
        // using packet.
        return "void WINAPI " + p + "_print_proto_packet_t(const " + p + "_proto_packet_t* pk)";
    case CExportedFunction::FreePacket:
        return "void WINAPI " + p + "_free_proto_packet(" + packet + ")";
    case CExportedFunction::FreeFault:
        return "void WINAPI " + p + "_free_fault(" + p + "_soap_fault_msg_t *fault)";
    case CExportedFunction::HttpHeader:
        return "const char *WINAPI " + p + "_http_header(const " + p + "_proto_packet_t *pk, const char *name, size_t *length)";
    case CExportedFunction::Alloc:
        return "void *WINAPI " + p + "_alloc(" + packet + ", size_t size)";
    case CExportedFunction::Strdup:
        return "char *WINAPI " + p + "_strdup(" + packet + ", const char *text)";
    case CExportedFunction::ReleasePacket:
        return "void WINAPI " + p + "_release_packet(" + packet + ")";
    }
    // Reached only by a value outside the enumeration, since every listed case returns; the
    // prototype is then the export word alone.
    return std::string();
}

} // namespace

std::string exportedPrototype(const std::string& proj, CExportedFunction function)
{
    return Export + signature(proj, function);
}

std::string exportedDefinitionHead(const std::string& proj, CExportedFunction function)
{
    // With proj "demo", PrintPacket gives "void WINAPI demo_print_proto_packet_t(const
    // demo_proto_packet_t* pk)"; every other function gets its full prototype with
    // "_declspec(dllexport) " in front.
    return function == CExportedFunction::PrintPacket ? signature(proj, function) : exportedPrototype(proj, function);
}

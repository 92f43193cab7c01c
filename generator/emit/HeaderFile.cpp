// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/HeaderFile.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/ExportedFunctions.h"
#include "generator/emit/HeaderConstants.h"
#include "generator/emit/HeaderStructs.h"
#include "generator/emit/OperationCalls.h"
#include "generator/emit/PrintFunctions.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/TextBuffer.h"

void writeHeaderPreamble(const CEmitContext& context, CTextBuffer& header)
{
    const std::string& P = context.projUpper();
    header.line("#ifndef ", P, "_API_H");
    header.line("#define ", P, "_API_H");
    header.emptyLine();
    // For a Windows target nothing is defined, and WINAPI and _declspec come from the platform's
    // own headers.
    if (!context.project().isWindowsTarget()) {
        // The Windows calling-convention and export words of the prototypes
        // vanish elsewhere. Callers may use the two macros too, so they stay;
        // a program's own definitions (its Windows headers, a compatibility
        // header), before this header, are kept.
        header.line("/* WINAPI and _declspec(dllexport) mark the exported functions for Windows; elsewhere");
        header.line("   they are empty, unless the program defined them before. */");
        header.line("#ifndef WINAPI");
        header.line("#define WINAPI ");
        header.line("#endif");
        header.line("#ifndef _declspec");
        // A function-like macro whose parameter is named dllexport: any _declspec(x) expands to
        // nothing.
        header.line("#define _declspec(dllexport) ");
        header.line("#endif");
    }
    header.emptyLine();
    // The winsock2 include depends on the compiler's _WIN32, not on the project's target, so a
    // non-Windows project built on Windows still gets it.
    header.line("#ifdef _WIN32");
    header.line("#include <winsock2.h>");
    header.line("#endif");
    header.emptyLine();
    header.line("#include \"tessaro_type.h\"");
    header.line("#include \"tessaro_xenc.h\"");
    header.line("#include \"tessaro_server.h\"");
    header.line("#include \"tessaro_server_defer.h\"");
    header.line("#include \"tessaro_trans.h\"");
    header.line("#include \"tessaro_digest_state.h\"");
    header.line("#include \"tessaro_client.h\"");
    header.emptyLine();
    // Wraps the declarations in extern "C" for C++ callers; writeHeaderTail closes the brace.
    header.line("#ifdef __cplusplus");
    header.line("extern \"C\"{");
    header.line("#endif");
    header.emptyLine();
    header.emptyLine();
}

void writeHeaderPrototypes(const CEmitContext& context, CTextBuffer& header)
{
    // The lines written here are comments in the generated header, ahead of the prototypes they
    // describe.
    header.line("//timeout:waiting seconds when sending or reading message");
    const std::string& p = context.proj();
    const std::string& P = context.projUpper();
    header.line("//reading gives 0, ", P, "_ERR_RECEIVE (nothing came whole as HTTP: time-out, closed connection, wrong form)");
    header.line("//or ", P, "_ERR_DECODE (a SOAP message that does not decode); sending 0 or ", P, "_ERR_SEND (not sent, or refused");
    header.line("//by its encoders); both ", P, "_ERR_ARGUMENT without a transport or packet. pk->decode_error says why");
    // The notes go in before ConnectServer's and Alloc's prototypes, so they follow those two
    // entries wherever they stand in ExportedFunctions.
    for (CExportedFunction function : ExportedFunctions) {
        if (function == CExportedFunction::ConnectServer)
            header.line("//these copy what they are given: the address into the transport, the attachment and header into the packet");
        if (function == CExportedFunction::Alloc) {
            header.line("//memory for a packet one fills (an answer, a request): ", p, "_alloc gives size bytes zeroed, ", p, "_strdup");
            header.line("//a copy of text (NULL for NULL); NULL without memory. ", p, "_release_packet frees both at once, with the");
            header.line("//attachment ", p, "_set_attachment copied, and nothing else: a filled packet's members may point at");
            header.line("//such memory, literals, static or one's own. ", p, "_free_proto_packet is for a packet a reader filled:");
            header.line("//it frees every member's storage, then what ", p, "_release_packet frees");
        }
        // The prototype text gets its terminating semicolon here.
        header.line(exportedPrototype(p, function), ";");
    }
    // The print function's name reads as a type's: the alias reads as a function's.
    header.line("#define ", context.proj(), "_print_proto_packet(pk)\t", context.proj(), "_print_proto_packet_t(pk)");
    header.emptyLine();
    header.emptyLine();
}

void writeHeaderTail(CTextBuffer& header)
{
    // Closes the extern "C" block and then the include guard opened in the preamble, in the
    // reverse of their opening order.
    header.emptyLine();
    header.line("#ifdef __cplusplus");
    header.line("}");
    header.line("#endif");
    header.emptyLine();
    header.line("#endif");
    header.emptyLine();
    header.emptyLine();
}

void writeHeaderFile(const CEmitContext& context, CTextBuffer& header)
{
    // The order matters to C: the struct section sizes arrays with the limit macros written before
    // it, and the prototypes and later declarations refer to the struct types.
    writeHeaderPreamble(context, header);
    writeHeaderLimitsAndTags(context, header);
    writeHeaderMessageIds(context, header);
    writeHeaderStructs(context, header);
    writeHeaderPrototypes(context, header);
    writePrintFunctionDeclarations(context, header);
    writeOperationCallDeclarations(context, header);
    writeServerDeclarations(context, header);
    writeHeaderTail(header);
}

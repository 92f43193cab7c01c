// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/SourceFile.h"

#include "generator/emit/EmitContext.h"
#include "generator/emit/FaultDetails.h"
#include "generator/emit/FixedSenders.h"
#include "generator/emit/HeaderFile.h"
#include "generator/emit/MessageSenders.h"
#include "generator/emit/OperationCalls.h"
#include "generator/emit/PacketDecoder.h"
#include "generator/emit/PacketFree.h"
#include "generator/emit/PacketReader.h"
#include "generator/emit/PartsTogether.h"
#include "generator/emit/PrintFunctions.h"
#include "generator/emit/ResponseDecoders.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/SourceRuntime.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/TypeEncoders.h"

namespace {

// The file in parts that run at the same time, each a stretch of the file
// that takes about as long as the others on a large service. The packet
// decoder takes the longest of them, so the parts before it are passed on
// while it is written and only the text after it waits for it; the code that
// frees a packet, which follows it in the file, goes with the part after it.
void writeRuntimeAndEncoders(const CEmitContext& context, CTextBuffer& source)
{
    writeSourceIncludes(context, source);
    writeSourceRuntime(context, source);
    writeFixedSenders(context, source);
    writeTypeEncoders(context, source);
}

void writeSendersAndReader(const CEmitContext& context, CTextBuffer& source)
{
    writeMessageSenders(context, source);
    writeFaultDetailSender(context, source);
    writePacketDispatch(context, source);
    writeSourcePacketReader(context, source);
}

void writeFreeAndPrint(const CEmitContext& context, CTextBuffer& source)
{
    writePacketFree(context, source);
    source.emptyLine();
    writePrintFunctions(context, source);
}

void writeCallsAndDispatch(const CEmitContext& context, CTextBuffer& source)
{
    writeOperationCalls(context, source);
    writeServerDispatch(context, source);
}

} // namespace

void writeSourceFile(const CEmitContext& context, CTextBuffer& source)
{
    writePartsTogether(source, {[&](CTextBuffer& part) { writeRuntimeAndEncoders(context, part); },
                                [&](CTextBuffer& part) { writeSendersAndReader(context, part); },
                                [&](CTextBuffer& part) { writeResponseDecoders(context, part); },
                                [&](CTextBuffer& part) { writePacketDecoder(context, part); },
                                [&](CTextBuffer& part) { writeFreeAndPrint(context, part); },
                                [&](CTextBuffer& part) { writeCallsAndDispatch(context, part); }});
}

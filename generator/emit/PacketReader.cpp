// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/PacketReader.h"

#include "generator/emit/Fragments.h"

void writeSourcePacketReader(const CEmitContext& context, CTextBuffer& source)
{
    // The reader and its helpers come from the PacketReader fragment, written into source with
    // context.
    writeFragment(context, CFragment::PacketReader, source);
}

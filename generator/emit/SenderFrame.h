// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_SENDERFRAME_H
#define KELVANE_GENERATOR_EMIT_SENDERFRAME_H

#include <string>
#include <string_view>

class CEmitContext;
class CTextBuffer;

// The opening and closing of every generated sender. A sender writes its
// message's envelope alone, into the body its caller gives, and says the way
// the message goes (a request or an answer, and its soapAction); the support
// library's tessaro_send_envelope (tessaro_send.h) gives it the body, a heap
// buffer with room for the head in front, and adds the headers, attachment
// and head behind it and sends the message in one piece.

// A sender "<proj>_<name>_send": its message's name, and whether it goes as
// a request (formatted: the library writes its request line) or as a 200
// answer. The views are of text that outlives the sender's writing.
struct CSenderStart {
    std::string_view name;
    std::string_view line;
    bool formatted = false;
};

// The opening of a sender: its head and, where it reads it, the packet it writes from.
void writeSenderOpen(const CEmitContext& context, CTextBuffer& source, const CSenderStart& start, bool readsPacket);

// The statement that ends a sender, written to body: the way the message goes,
// its soapAction a C expression ("NULL" for none).
void writeSendEnd(const CEmitContext& context, CTextBuffer& body, const CSenderStart& start,
                  const std::string& soapAction);

#endif

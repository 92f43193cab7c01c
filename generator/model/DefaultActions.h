// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_DEFAULTACTIONS_H
#define KELVANE_GENERATOR_MODEL_DEFAULTACTIONS_H

#include "generator/model/ShortText.h"

#include <string>
#include <string_view>

namespace Wsdl {
class Operation;
}

struct CViewOperation;
struct CViewPortType;

// The WS-Addressing Action of an operation's messages where the document
// gives none: namespace, port type and message name joined by '/' (':' for a
// URN namespace; no second '/' behind a namespace that ends in one), the
// message named by its element's name, else by the operation's name with
// what its kind adds ("Request" and "Response", "Solicit", nothing alone).
// One serves every operation of a port type: the namespace and port type
// are joined once, and each Action is put together in the same buffer.
class CDefaultActions {
public:
    CDefaultActions(const std::string& ns, const std::string& portType);

    // The Action of the operation's input or output, valid until the next one is asked for.
    std::string_view input(const Wsdl::Operation& operation);
    std::string_view output(const Wsdl::Operation& operation);
    // What every Action of the port type begins with.
    const std::string& prefix() const { return prefix_; }
    // Whether the operation's input or output (Wsdl::Operation::Input, Output) is named by the
    // operation's name and its kind, rather than by its element's name.
    static bool namedByOperation(const Wsdl::Operation& operation, int kind);
    // The operation's kind as CDefaultActionMarks holds it.
    static unsigned char kindOf(const Wsdl::Operation& operation);

private:
    std::string_view named(const Wsdl::Operation& operation, int kind);

    std::string prefix_; // namespace, port type and their delimiters
    std::string text_;   // the last Action worked out
};

// The Actions of the view's operations as the emitters write them: the text
// the view holds, or the default pattern's put together from the port
// type's prefix. Each kind of Action is put together in a buffer of its own:
// what one of them gives stays valid until the same one is asked for again.
class CViewActions {
public:
    std::string_view input(const CViewPortType& portType, const CViewOperation& operation);
    std::string_view output(const CViewPortType& portType, const CViewOperation& operation);
    // The default pattern's request Action beside a request's soapAction; empty for none.
    std::string_view defaultInput(const CViewPortType& portType, const CViewOperation& operation);

private:
    // text where marked is false, else the default Action of direction (Wsdl::Operation::Input, Output).
    static std::string_view held(CShortText text, bool marked, const CViewPortType& portType,
                                 const CViewOperation& operation, int direction, std::string& into);

    std::string input_;
    std::string output_;
    std::string defaultInput_;
};

#endif

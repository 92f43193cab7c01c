// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_DEFAULTACTIONS_H
#define KELVANE_GENERATOR_MODEL_DEFAULTACTIONS_H

#include <string>
#include <string_view>

namespace Wsdl {
class Operation;
}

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

private:
    std::string_view named(const Wsdl::Operation& operation, int kind);

    std::string prefix_; // namespace, port type and their delimiters
    std::string text_;   // the last Action worked out
};

#endif

// SPDX-License-Identifier: Apache-2.0
#include "generator/model/DefaultActions.h"

#include "generator/model/ServiceView.h"
#include "wsdl/Operation.h"

namespace {

// Compares the "urn:" prefix without regard to case: "URN:example" is true, and "urn" (only three
// characters) is false.
bool isUrn(const std::string& ns)
{
    return ns.size() >= 4 && (ns[0] == 'u' || ns[0] == 'U') && (ns[1] == 'r' || ns[1] == 'R') &&
        (ns[2] == 'n' || ns[2] == 'N') && ns[3] == ':';
}

// What the operation's name takes by its type (none, one-way, notification, request-response,
// solicit-response) in the message of kind (Wsdl::Operation::Input, Output).
const char* nameEnd(int type, int kind)
{
    // Rows are the operation types 0 to 4, and columns are input and output. Only request-response
    // (Request, Response) and solicit-response (Response, Solicit) add anything.
    static const char* const ends[5][2] = {{"", ""}, {"", ""}, {"", ""}, {"Request", "Response"}, {"Response", "Solicit"}};
    // An out-of-range type falls back to row 0, which adds nothing. Any kind other than Input
    // takes the output column.
    return ends[type >= 0 && type < 5 ? type : 0][kind == Wsdl::Operation::Input ? 0 : 1];
}

} // namespace

CDefaultActions::CDefaultActions(const std::string& ns, const std::string& portType)
{
    const char delimiter = isUrn(ns) ? ':' : '/';
    prefix_ = ns;
    // An empty namespace gets no delimiter in front, so the prefix becomes "P/".
    if (!prefix_.empty() && prefix_.back() != '/')
        prefix_ += delimiter;
    prefix_ += portType;
    prefix_ += delimiter;
}

bool CDefaultActions::namedByOperation(const Wsdl::Operation& operation, int kind)
{
    // An empty addressing name means the message is named by the operation's name and its kind.
    return operation.getAddressing(kind).name.empty();
}

unsigned char CDefaultActions::kindOf(const Wsdl::Operation& operation)
{
    const int type = operation.getType();
    // Clamped in the same way as nameEnd's row, so the stored kind always selects a valid row
    // later.
    return static_cast<unsigned char>(type >= 0 && type < 5 ? type : 0);
}

// kind: the operation's input or output.
std::string_view CDefaultActions::named(const Wsdl::Operation& operation, int kind)
{
    // Resetting text_ to the prefix on every call is what makes the previous input's or output's
    // view invalid.
    text_.assign(prefix_);
    if (!namedByOperation(operation, kind))
        return text_.append(operation.getAddressing(kind).name);
    return text_.append(operation.getName()).append(nameEnd(operation.getType(), kind));
}

std::string_view CDefaultActions::input(const Wsdl::Operation& operation)
{
    return named(operation, Wsdl::Operation::Input);
}

std::string_view CDefaultActions::output(const Wsdl::Operation& operation)
{
    return named(operation, Wsdl::Operation::Output);
}

std::string_view CViewActions::held(CShortText text, bool marked, const CViewPortType& portType,
                                    const CViewOperation& operation, int direction, std::string& into)
{
    // A text that is not marked is returned as held, and the buffer is left untouched.
    if (!marked)
        return text;
    // Built in the caller's buffer for this kind of Action, so the input and output views do not
    // overwrite each other.
    into.assign(portType.actionPrefix.view());
    return into.append(operation.name.view()).append(nameEnd(operation.defaultActions.kind, direction));
}

std::string_view CViewActions::input(const CViewPortType& portType, const CViewOperation& operation)
{
    return held(operation.inputActionText, operation.defaultActions.input, portType, operation, Wsdl::Operation::Input,
                input_);
}

std::string_view CViewActions::output(const CViewPortType& portType, const CViewOperation& operation)
{
    return held(operation.outputActionText, operation.defaultActions.output, portType, operation,
                Wsdl::Operation::Output, output_);
}

std::string_view CViewActions::defaultInput(const CViewPortType& portType, const CViewOperation& operation)
{
    // Uses the separate secondInput mark and its own text, kept in a third buffer.
    return held(operation.defaultInputActionText, operation.defaultActions.secondInput, portType, operation,
                Wsdl::Operation::Input, defaultInput_);
}

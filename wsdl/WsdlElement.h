// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_WSDL_WSDLELEMENT_H
#define KELVANE_WSDL_WSDLELEMENT_H

#include "schema/SharedText.h"
#include "wsdl/SmallIntRow.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Wsdl {

class WsdlParser;

// Base of the WSDL element classes. Protocol details live with the extension
// handlers; an element keeps only the integer ids they hand out. Elements are
// created and owned by the parser and refer to each other without owning.
class WsdlElement {
public:
    explicit WsdlElement(WsdlParser* parser);
    virtual ~WsdlElement();
    WsdlElement(const WsdlElement&) = delete;
    WsdlElement& operator=(const WsdlElement&) = delete;

    // Diagnostic listing: the extensibility-element ids, then the attribute ids.
    virtual void print(std::ostream& out) const;

    const std::string& getName() const { return name_; }
    // Copied straight from the text it views: a name read from the document needs no string of its own first.
    void setName(std::string_view name) { name_.assign(name.data(), name.size()); }
    // The target namespace of the document that defines the element: a
    // service may be spread over documents of several namespaces.
    const std::string& getNamespace() const { return namespace_.str(); }
    void setNamespace(Schema::SharedText ns) { namespace_ = std::move(ns); }

    void addExtElement(int id);
    std::vector<int> getExtElements() const;
    void addExtAttribute(int id) { extIds_.push_back(id); }
    std::vector<int> getExtAttributes() const;

    // The text belongs to the parser's documentation list; null when none.
    const std::string* getDocumentation() const { return documentation_; }
    void setDocumentation(const std::string* text) { documentation_ = text; }

    WsdlParser* getWsdlParser() const { return parser_; }

private:
    std::string name_;
    Schema::SharedText namespace_;
    // The extensibility-element ids, then the attribute ids, in one row: a
    // description holds thousands of messages and operations, most with one
    // element id and no attribute id.
    SmallIntRow<2> extIds_;
    const std::string* documentation_ = nullptr;
    WsdlParser* parser_;
    std::uint32_t extElementCount_ = 0; // last: a derived class's members may fill the space after it
};

} // namespace Wsdl

#endif

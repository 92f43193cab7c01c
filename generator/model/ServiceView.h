// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_SERVICEVIEW_H
#define KELVANE_GENERATOR_MODEL_SERVICEVIEW_H

#include "generator/model/BuiltinName.h"
#include "generator/model/BuiltinTypes.h"
#include "generator/model/CompactList.h"
#include "generator/model/PairHash.h"
#include "generator/model/ShortText.h"
#include "generator/model/StableList.h"
#include "generator/model/TextArena.h"
#include "generator/model/TextPool.h"
#include "generator/model/ValueFacets.h"
#include "generator/model/ViewIndexed.h"
#include "schema/Wildcard.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CViewType;

// What a type id stands for once it is read in the table it belongs to.
struct CTypeRef {
    CTypeRef() = default;
    CTypeRef(int builtin, const CViewType* user) : builtin(builtin), user(user) {}

    int builtin = 0; // a row of BuiltinTypes.h; 0 for a user or an unknown type
    // The built-in type's local name where the schema named one (types such
    // as nonNegativeInteger have no id of their own); null otherwise. It
    // stands beside builtin, so that a reference takes two words.
    CBuiltinName xsdName;
    const CViewType* user = nullptr; // null for a built-in or an unknown type

    bool isText() const { return isTextTypeId(builtin); }
    bool isNumeric() const { return isNumericTypeId(builtin); }
    bool isUser() const { return user != nullptr; }
    bool isKnown() const { return builtin != 0 || user != nullptr; }
};

// Every namespace an entity below holds is the service view's one copy of
// it (CServiceView::namespaceText); every name is the service view's copy
// of it (CServiceView::nameText). They are held as CShortTexts: the view
// holds tens of thousands of them beside the layout at its largest.

struct CViewAttribute {
    CShortText name; // as in the document; an anyAttribute's is its namespace list
    CTypeRef type;
    // In documents the name stands in ns when qualified, in none otherwise.
    bool qualified = false;
    bool required = false; // use="required"
    CShortText ns;
    // The value its declaration fixes, else its default; empty without.
    CShortText givenValue;
    bool isWildcard() const { return isWildcardTypeId(type.builtin); }
};

// A direct element entry of a content model (nested groups and sequences
// are not entered). A wildcard stands as an element named "*".
struct CViewParticle {
    CShortText name;
    CTypeRef type;
    int minOccurs = 1;
    int maxOccurs = 1;
    bool nillable = false; // may stand as xsi:nil="true"
    // In documents the name stands in ns when qualified, in none otherwise.
    bool qualified = false;
    // It stands in a branch of a choice other than the choice's first (the
    // choice its own type's model or a nested one).
    bool laterBranch = false;
    // An xsd:any's processContents: what a validator asks of the elements it takes.
    Schema::ProcessContents process = Schema::ProcessContents::Strict;
    CShortText ns;
    bool isWildcard() const { return name == "*"; }
    // An xsd:any: any element goes here; its name is its namespace list.
    bool isAnyElement() const { return isWildcardTypeId(type.builtin) && !isWildcard(); }
};

// One user type, however many schemas list it. Its ids are read in the
// table of the schema that defines it.
class CViewType {
public:
    static constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);
    std::size_t index = NoIndex; // position in the view's list of types
    CShortText name;
    CShortText ns;
    CShortText cName;     // unique among the header's struct names
    CTypeRef base;
    // What a union's or a list's values are made of: its first member type,
    // its item type, held by the view; null for every other type and where
    // it is unknown (few types are unions or lists).
    const CTypeRef* madeOf = nullptr;
    // A simple type's own facets but its enumerations, held by the view;
    // null when it has none (most types are complex).
    const CValueFacets* facets = nullptr;
    // A simple type's enumeration facets in document order; empty without
    // (a restriction of an enumerated type may have none of its own). The
    // lists take one pointer each: a large service has thousands of types,
    // and most leave one or two of them empty.
    CCompactList<std::string> enumerations;
    CCompactList<CViewAttribute> attributes;
    CCompactList<CViewParticle> particles;
    int maxLength = -1;    // a simple type's length or maxLength facet; -1 without
    // The built-in type the values finally have (simple types and simple
    // content); 0 when unknown or complex.
    int valueType = 0;
    short contentKind = 0; // 1 simple content, 2 complex content, 3 mixed
    bool simple = false;
    bool hasContentModel = false;
    bool soapArray = false; // derived from the SOAP encoding's Array
    bool anonymous = false; // declared inside an element: no name documents can use
    bool choice = false;    // its content model is a choice: one of its elements stands in a document

    bool isNamedArray() const { return name == "Array"; }
    bool hasSimpleContent() const { return !simple && contentKind == 1; }
    // A complex type whose elements make a struct of their own.
    bool isStructured() const { return !simple && !hasSimpleContent() && hasContentModel && !isNamedArray(); }
    // The values its enumeration allows: its own, or those of the type it
    // restricts; null when it has none.
    const CCompactList<std::string>* allowedValues() const;
};

struct CViewElement {
    static constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);
    std::size_t index = NoIndex; // position in the view's list of elements
    CShortText name;
    CShortText ns;
    CShortText cName; // unique among the header's struct names
    CTypeRef type;
    int schemaIndex = -1;
};

struct CViewSchema {
    int index = 0; // 0 for the first schema of the document's types
    std::string_view ns;
    // Slot i stands for type id Schema::FIRST_USER_TYPE + i of this schema; null for a type
    // referenced and never defined.
    std::vector<const CViewType*> types;
    // Global element declarations in declaration order ("schema" left out).
    std::vector<const CViewElement*> elements;

    CTypeRef resolve(int typeId) const;
};

struct CViewPart {
    enum RefKind { ElementRef = 1, TypeRef = 2 };
    CShortText name;
    CShortText cName; // unique among the members of its message
    int refKind = TypeRef;
    const CViewElement* element = nullptr; // element parts only; null when unresolved
    CTypeRef type; // the part's type, or its element's
};

struct CViewMessage {
    static constexpr std::size_t NoIndex = static_cast<std::size_t>(-1);
    std::size_t index = NoIndex; // position in the view's list of messages
    CShortText ns;        // the target namespace of the document that defines it
    CShortText name;      // whole name
    CShortText cName;     // from shortName(), unique among messages and structs
    std::vector<CViewPart> parts;

    // The name behind its first '.'.
    std::string_view shortName() const;
};

// The part a soap:header names: a message and a position in it.
struct CHeaderPart {
    const CViewMessage* message = nullptr;
    int partIndex = -1;
    const CViewPart* part() const;
};

// One direction of a bound operation: the message, and the soap:headers of
// the SOAP binding's record for it.
struct CViewDirection {
    const CViewMessage* message = nullptr;
    // Every soap:header that names a message, in document order.
    CCompactList<CHeaderPart> headers;
    // The soap:body's namespace attribute.
    CShortText bodyNamespace;
    bool encoded = false; // the soap:body's use="encoded"

    // The first of the headers; one naming no message where there is none.
    const CHeaderPart& header() const;
};

// Which Actions of an operation are the default pattern's: each is put
// together where it is written, from its port type's actionPrefix, the
// operation's name and the end the operation's kind gives its message, so
// that a large service keeps no text of its own for each.
struct CDefaultActionMarks {
    CDefaultActionMarks() : input(0), output(0), secondInput(0), kind(0) {}
    unsigned char input : 1;       // the input's Action
    unsigned char output : 1;      // the output's
    unsigned char secondInput : 1; // the request's Action beside its soapAction
    unsigned char kind : 3;        // the operation's Wsdl::Operation::Type
};

// Operations are the records a large service holds most of (two of each
// where a port type has a binding of each SOAP version, both held while the
// files are written): the lists they nearly always leave empty take one
// pointer each, the small numbers and flags stand together at the end.
struct CViewOperation {
    enum Style { Rpc = 0, Document = 1 };
    CShortText name; // the view's copy (the demo's writer keeps its address)
    CShortText cName;
    const CViewMessage* input = nullptr;
    const CViewMessage* output = nullptr;
    CShortText soapAction; // the view's copy (CServiceView::nameText)
    CViewDirection in;
    CViewDirection out;
    // The messages of its wsdl:faults, in document order: what a fault's
    // detail may hold.
    CCompactList<const CViewMessage*> faults;
    // The Action its request and response go with (the document's, else for
    // the request its soapAction, else the default pattern's), and the
    // default pattern's request Action where the request's is its soapAction
    // (a request may go with either; none otherwise). Where the document
    // gives the Action or names the message, a nameText copy; the default
    // pattern's is held as a mark in defaultActions and the text left empty.
    // Emitters read them all through CViewActions.
    CShortText inputActionText;
    CShortText outputActionText;
    CShortText defaultInputActionText;
    // The WS-SecurityPolicy assertions its requests are under (its binding's and its own), each once.
    CCompactList<std::string> securityPolicy;
    // Set when the port type has a SOAP binding with a record of this
    // operation's name.
    bool soapBound = false;
    bool hasSoapOperation = false; // the record holds a soap:operation
    // WS-Addressing: whether its binding asks for it (the Actions above).
    bool addressing = false;
    CDefaultActionMarks defaultActions;
    short style = Document; // the binding's default without one
    // The SOAP version of the binding it is bound by (11 or 12): the envelope
    // and HTTP headers its messages go in.
    short soapVersion = 11;

    const CViewDirection& direction(int d) const { return d == 0 ? in : out; }
};

struct CViewBinding {
    std::string_view ns;
    std::string name;
    std::string protocolNamespace;
    std::string portTypeName;
    int soapVersion = 0; // 11 or 12 for a SOAP binding, else 0
    // The WS-SecurityPolicy assertions its policies make (tokens, security bindings), in document order.
    std::vector<std::string> securityPolicy;
};

struct CViewPortType {
    std::string_view ns;
    std::string name;
    // What its operations' default Actions begin with: namespace, port type
    // and their delimiters (CDefaultActions); a nameText copy.
    CShortText actionPrefix;
    // In blocks: one list of a large port type's size, made while the
    // reader's model still stood, took fresh memory past it.
    CStableList<CViewOperation> operations;
    // The first SOAP 1.1 binding of the port type, else its first SOAP 1.2 one.
    const CViewBinding* soapBinding = nullptr;
    // The port type once more, for its SOAP 1.2 binding beside a SOAP 1.1
    // one: the same operations, whose C names end in "_soap12".
    bool secondVersion = false;
};

struct CViewService {
    struct Port {
        std::string name;
        const CViewBinding* binding = nullptr;
        std::string address; // the soap:address location; empty without
    };
    std::string name;
    std::vector<Port> ports;
};

// The parsed service as every emitter reads it, built once after the parse
// and never changed by the emitters. Lists keep document order; the order
// in which emitters visit types is computed on separate lists (TypeOrder.h).
// Objects live in stable lists, so pointers into the view stay valid while
// entities are added.
// Several threads read one view at once (the layout beside the message
// keys, the files and the source's parts beside each other): every const
// member only reads. The look-ups by name write their indexes, so they are
// not const and need the view to themselves.
class CServiceView {
public:
    CServiceView() = default;
    CServiceView(const CServiceView&) = delete;
    CServiceView& operator=(const CServiceView&) = delete;
    CServiceView(CServiceView&&) = default;
    CServiceView& operator=(CServiceView&&) = default;

    // Building, by the reader of the parse or by hand in tests. An entity's
    // ns and name stay as given: the indexes look at them.
    CViewType& addType(const std::string& ns, const std::string& name);
    CViewElement& addElement(const std::string& ns, const std::string& name, CTypeRef type, int schemaIndex);
    CViewSchema& addSchema(const std::string& ns);
    CViewMessage& addMessage(const std::string& name, const std::string& ns = std::string());
    CViewPortType& addPortType(const std::string& name);
    CViewBinding& addBinding(const std::string& name);
    CViewService& addService(const std::string& name);
    void setTargetNamespace(const std::string& ns) { targetNamespace_ = ns; }
    // Gives a type facets of its own (empty until filled).
    CValueFacets& addFacets(CViewType& type);
    // Gives a union or a list what its values are made of, where it is known.
    void setMadeOf(CViewType& type, CTypeRef madeOf);
    // The view's one copy of a namespace (entities hold it, valid while the
    // view lives); empty for an empty one.
    CShortText namespaceText(std::string_view ns) { return namespaces_.intern(ns).data(); }
    // How many namespaces the view holds a copy of, and whether ns is one.
    std::size_t namespaceCount() const { return namespaces_.size(); }
    bool holdsNamespace(std::string_view ns) const { return namespaces_.contains(ns); }
    // The view's copy of a name (entities hold it, valid while the view
    // lives); empty for an empty one. Names are many and mostly differ, so
    // they are kept side by side rather than looked up.
    CShortText nameText(std::string_view name) { return names_.keepTerminated(name); }
    // A C name worked out from a name the view holds (or the end of one): most
    // are spelt as the name itself, and share its text.
    CShortText cNameText(std::string_view name, std::string_view cName)
    {
        return cName == name ? heldText(name) : nameText(cName);
    }
    // Gives every type, element, message, part and operation its C name.
    // Called once, when everything is added.
    void assignNames();

    const std::string& targetNamespace() const { return targetNamespace_; }
    const CStableList<CViewSchema>& schemas() const { return schemas_; }
    // Every user type once, in the order the schemas' slots first list them.
    const CStableList<CViewType>& types() const { return types_; }
    const CStableList<CViewElement>& elements() const { return elements_; }
    const CStableList<CViewMessage>& messages() const { return messages_; }
    const CStableList<CViewPortType>& portTypes() const { return portTypes_; }
    const CStableList<CViewBinding>& bindings() const { return bindings_; }
    const CStableList<CViewService>& services() const { return services_; }

    // By (namespace, local name); null when none. The first one added wins.
    // Only readers of a view by hand look entities up by name: the indexes
    // are brought up to date by the look-ups, so a run of the emitters
    // builds none.
    const CViewType* findType(const std::string& ns, const std::string& name);
    const CViewElement* findElement(const std::string& ns, const std::string& name);
    const CViewMessage* findMessage(const std::string& name);
    // A service may be spread over documents of several namespaces, each
    // with messages of the same names.
    const CViewMessage* findMessage(const std::string& ns, const std::string& name);
    // A type id read in the table of schema index; unknown outside the schemas.
    CTypeRef resolve(int schemaIndex, int typeId) const;
    // The global element that has type first (document order); null when none.
    const CViewElement* firstElementOfType(const CViewType* type) const;

    // Struct names the generated code uses for itself.
    static const std::vector<std::string>& reservedStructNames();
    static const std::vector<std::string>& reservedMessageNames();

private:
    // The name a part's member is called by: its element's, else its own.
    static CShortText partName(const CViewPart& part);
    // The C form of a name with no other in its scope: the name itself
    // where it is an identifier already, else the view's copy of its form.
    CShortText ownCName(std::string_view name);
    // A name the view holds, or the end of one, as a short text: the view's
    // copies end in a NUL.
    static CShortText heldText(std::string_view held);

    // Views of the names the entities themselves hold (list elements
    // never move), so that an index keeps no second copy of them.
    using Key = std::pair<std::string_view, std::string_view>;

    // An index of the entities of a list by key, holding those added since
    // it was last brought up to date on the next look-up.
    template <class Entity, class IndexKey, class Hash = std::hash<IndexKey>>
    class CLazyIndex {
    public:
        template <class KeyOf>
        const Entity* find(const CStableList<Entity>& entities, const IndexKey& key, KeyOf keyOf)
        {
            for (; indexed_ < entities.size(); ++indexed_)
                index_.emplace(keyOf(entities[indexed_]), &entities[indexed_]); // the first one stays
            const auto found = index_.find(key);
            return found == index_.end() ? nullptr : found->second;
        }

    private:
        std::unordered_map<IndexKey, const Entity*, Hash> index_;
        std::size_t indexed_ = 0;
    };

    std::string targetNamespace_;
    CTextPool namespaces_;
    CTextArena names_;
    CStableList<CViewSchema> schemas_;
    CStableList<CViewType> types_;
    CStableList<CViewElement> elements_;
    CStableList<CViewMessage> messages_;
    CStableList<CViewPortType> portTypes_;
    CStableList<CViewBinding> bindings_;
    CStableList<CViewService> services_;
    CStableList<CValueFacets> facets_;
    CStableList<CTypeRef> madeOf_;
    CLazyIndex<CViewType, Key, CPairHash> typeIndex_;
    CLazyIndex<CViewElement, Key, CPairHash> elementIndex_;
    CLazyIndex<CViewMessage, std::string_view> messageIndex_;
    CLazyIndex<CViewMessage, Key, CPairHash> qualifiedMessageIndex_;
    CViewIndexed<CViewType, const CViewElement*> firstElementByType_;
};

#endif

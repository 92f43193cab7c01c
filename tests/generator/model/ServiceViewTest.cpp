// SPDX-License-Identifier: Apache-2.0
// The view the emitters read: binding records matched to operations by name,
// unbound operations and missing messages passed over, look-ups by name.

#include "GeneratorTestSupport.h"
#include "generator/model/DefaultActions.h"
#include "generator/model/OperationWalk.h"
#include "generator/model/ValueFacets.h"

#include <iterator>

using namespace gentest;

namespace {

// An empty fixture. The helpers the tests below call unqualified (view, parse, write,
// schemaDocument, parser_, diagnostics_) come through GeneratorTest or the gentest namespace
// brought in above.
class ServiceViewTest : public GeneratorTest {};

// The binding names B before A and has no record for C. The expected rows below follow the port
// type's order A, B, C, so a view listing operations in binding order, or dropping C, fails the
// row-by-row comparison.
TEST_F(ServiceViewTest, BindingRecordsAreMatchedByOperationName)
{
    // The binding lists the operations in another order than the port type,
    // leaves one out and gives one a header and the rpc style.
    CServiceView& v = view(schemaDocument(
        "<xsd:element name=\"Auth\" type=\"xsd:string\"/>",
        "<message name=\"H\"><part name=\"token\" element=\"tns:Auth\"/></message>"
        "<message name=\"M\"><part name=\"x\" type=\"xsd:int\"/></message>"
        "<portType name=\"P\"><operation name=\"A\"><input message=\"tns:M\"/></operation>"
        "<operation name=\"B\"><input message=\"tns:M\"/><output message=\"tns:M\"/></operation>"
        "<operation name=\"C\"><input message=\"tns:M\"/></operation></portType>\n"
        "<binding name=\"S\" type=\"tns:P\"><soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<operation name=\"B\"><soap:operation soapAction=\"urn:b\" style=\"rpc\"/><input>"
        "<soap:header message=\"tns:H\" part=\"token\" use=\"literal\"/><soap:body use=\"literal\"/></input>"
        "<output><soap:body use=\"literal\"/></output></operation>"
        "<operation name=\"A\"><soap:operation soapAction=\"urn:a\"/><input><soap:body use=\"literal\"/></input></operation>"
        "</binding>\n"));
    // The one port type P, read from the port type itself rather than from the binding.
    ASSERT_EQ(v.portTypes().size(), 1u);
    // Operations stand in port type order; the binding's order leaves it unchanged.
    const CStableList<CViewOperation>& ops = v.portTypes().front().operations;
    ASSERT_EQ(ops.size(), 3u);
    // A row per operation in port type order. A has a soap:operation with no style, so it takes
    // the binding's document style. B sets rpc on its own operation, which overrides the binding.
    // C has no binding record, so it is unbound, stays at Document and has an empty soapAction.
    const struct {
        bool bound;
        int style;
        const char* action;
        bool header;
        bool output;
    } expected[] = {{true, CViewOperation::Document, "urn:a", false, false},
                    {true, CViewOperation::Rpc, "urn:b", true, true},
                    {false, CViewOperation::Document, "", false, false}};
    // Rows are matched by position, so this loop also checks that the operations keep the port
    // type's order.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(ops[i].name);
        EXPECT_EQ(ops[i].soapBound, expected[i].bound);
        EXPECT_EQ(ops[i].style, expected[i].style);
        EXPECT_EQ(ops[i].soapAction, expected[i].action);
        // Only B's input carries a soap:header, so only B has a header part.
        EXPECT_EQ(ops[i].in.header().part() != nullptr, expected[i].header);
        // Only B declares an output in the port type; A and C have an input alone.
        EXPECT_EQ(ops[i].output != nullptr, expected[i].output);
    }
    // The header part's element is the very record the view files under urn:t as Auth, not a
    // second copy of it.
    EXPECT_EQ(ops[1].in.header().part()->element, v.findElement("urn:t", "Auth"));

    // Each visit appends the operation name, the direction number and the message name, so the
    // order of visits shows in the list.
    std::vector<std::string> walked;
    // forEachBoundMessage visits the messages of bound operations only, input as direction 0 and
    // output as direction 1, in port type order.
    forEachBoundMessage(v, [&](const CViewPortType&, const CViewOperation& op, int direction, const CViewDirection& side) {
        walked.push_back(std::string(op.name) + std::to_string(direction) + std::string(side.message->name));
    });
    // Worked: A has an input only, giving "A0M"; B has both, giving "B0M" then "B1M". C declares
    // an input too but is skipped, because no binding record names it.
    EXPECT_EQ(walked, (std::vector<std::string>{"A0M", "B0M", "B1M"}));
}

// Two schemas each define a type T, in urn:a and urn:b. The look-ups, the C names and the id
// resolution must all keep the two apart.
TEST_F(ServiceViewTest, LooksUpByNamespaceAndLocalName)
{
    CServiceView& v = view(wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:a\"><xsd:complexType name=\"T\"><xsd:sequence>"
        "<xsd:element name=\"x\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
        "<xsd:element name=\"E\" type=\"xsd:int\"/></xsd:schema>"
        "<xsd:schema targetNamespace=\"urn:b\"><xsd:complexType name=\"T\"><xsd:sequence>"
        "<xsd:element name=\"y\" type=\"xsd:string\"/></xsd:sequence></xsd:complexType></xsd:schema></types>\n"
        "<message name=\"a.Get\"/><message name=\"b.Get\"/>"));
    const CViewType* a = v.findType("urn:a", "T");
    const CViewType* b = v.findType("urn:b", "T");
    ASSERT_TRUE(a && b);
    // Two distinct records, although both local names are T.
    EXPECT_NE(a, b);
    ASSERT_EQ(a->particles.size(), 1u);
    ASSERT_EQ(b->particles.size(), 1u);
    EXPECT_EQ(a->particles[0].name, "x");
    // b's member y, declared xsd:string, carries builtin id 2. This shows b's T really is urn:b's
    // type, not a's with member x.
    EXPECT_EQ(b->particles[0].type.builtin, 2);
    // Local names alike do not give C names alike: each T gets a C name of its own.
    EXPECT_NE(a->cName, b->cName);
    // resolve takes a schema's position in document order and an id from that schema's table. The
    // same id 29 leads to a's T in schema 0 and to b's T in schema 1.
    EXPECT_EQ(v.resolve(0, 29).user, a);
    EXPECT_EQ(v.resolve(1, 29).user, b);
    // An id that is a builtin in schema 0 resolves to that builtin. E, declared xsd:int, carries
    // the same 4 below.
    EXPECT_EQ(v.resolve(0, 4).builtin, 4);
    // There are two schemas only, so position 5 resolves to nothing known.
    EXPECT_FALSE(v.resolve(5, 29).isKnown());
    EXPECT_EQ(v.findElement("urn:a", "E")->type.builtin, 4);
    // E is declared in urn:a only; asking urn:b for it finds nothing.
    EXPECT_EQ(v.findElement("urn:b", "E"), nullptr);
    // Two messages with one short name get two C names.
    ASSERT_NE(v.findMessage("a.Get"), nullptr);
    // The short name drops the text up to the dot: "a.Get" gives "Get".
    EXPECT_EQ(v.findMessage("a.Get")->shortName(), "Get");
    // "a.Get" and "b.Get" share the short name "Get", so one of them must take another C name.
    EXPECT_NE(v.findMessage("a.Get")->cName, v.findMessage("b.Get")->cName);
}

// Messages and port types of two documents of two namespaces, with the same
// local names: each keeps its namespace and gets a C name of its own.
TEST_F(ServiceViewTest, NamesOfSeveralWsdlNamespacesStayApart)
{
    // The imported document is built from the same template as the main one, and then its
    // namespace is swapped below.
    std::string other = wsdltest::definitions("<message name=\"Req\"><part name=\"a\" type=\"xsd:int\"/></message>"
                                              "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:Req\"/>"
                                              "</operation></portType>\n");
    // This must match exactly the namespace text definitions writes. If find returned npos,
    // replace would throw std::out_of_range, because that position lies past the string's end.
    const std::string ours = "xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\"";
    other.replace(other.find(ours), ours.size(), "xmlns:tns=\"urn:o\" targetNamespace=\"urn:o\"");
    // Written under the name the import below gives as its location.
    write("other.wsdl", other);
    // The main document imports urn:o and declares its own Req. Its binding names the port type
    // through the prefix o, which is passed as the extra namespace declaration.
    CServiceView& v = view(wsdltest::definitions(
        "<import namespace=\"urn:o\" location=\"other.wsdl\"/>\n"
        "<message name=\"Req\"><part name=\"b\" type=\"xsd:string\"/></message>\n"
        "<binding name=\"B\" type=\"o:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><soap:operation soapAction=\"\"/>"
        "<input><soap:body use=\"literal\"/></input></operation></binding>\n",
        " xmlns:o=\"urn:o\""));
    // The namespace-taking findMessage tells the two messages named Req apart.
    const CViewMessage* theirs = v.findMessage("urn:o", "Req");
    const CViewMessage* mine = v.findMessage("urn:t", "Req");
    ASSERT_TRUE(theirs && mine);
    EXPECT_NE(theirs, mine);
    EXPECT_NE(theirs->cName, mine->cName);
    EXPECT_EQ(theirs->parts.at(0).name, "a");
    EXPECT_EQ(mine->parts.at(0).name, "b");
    // Only the imported document declares a port type, so the view holds one.
    ASSERT_EQ(v.portTypes().size(), 1u);
    EXPECT_EQ(v.portTypes().front().ns, "urn:o");
    ASSERT_EQ(v.portTypes().front().operations.size(), 1u);
    // The imported port type's input resolves to Req in its own namespace urn:o (part a), not to
    // the main document's Req of the same name.
    EXPECT_EQ(v.portTypes().front().operations.front().in.message, theirs);
    // The binding stays in the namespace of the document that declares it, even though its port
    // type comes from urn:o.
    EXPECT_EQ(v.bindings().front().ns, "urn:t");
}

// Types of three schemas, two of one namespace, whose tables hand out the
// same ids: each type is read in the table of the schema that defines it,
// so every member finds the type its own schema means by that name.
TEST_F(ServiceViewTest, TypesOfSchemasSharingANamespaceResolveInTheirOwnTables)
{
    // Builds a complex type whose sequence holds one element member of the given type.
    const auto complexType = [](const std::string& name, const std::string& member, const std::string& type) {
        return "<xsd:complexType name=\"" + name + "\"><xsd:sequence><xsd:element name=\"" + member + "\" type=\"" +
            type + "\"/></xsd:sequence></xsd:complexType>";
    };
    // Two schemas share urn:t and one uses urn:u, with A defined in both urn:t and urn:u. Each
    // member's type must be looked up in its own schema: A to A2, B to C, and urn:u's A to D.
    CServiceView& v = view(wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\">" + complexType("A", "a", "tns:A2") +
        complexType("A2", "n", "xsd:int") + "</xsd:schema>\n<xsd:schema targetNamespace=\"urn:t\">" +
        complexType("B", "b", "tns:C") + complexType("C", "s", "xsd:string") +
        "</xsd:schema>\n<xsd:schema targetNamespace=\"urn:u\" xmlns:u=\"urn:u\">" + complexType("A", "u", "u:D") +
        complexType("D", "d", "xsd:boolean") + "</xsd:schema></types>\n"));
    const struct {
        const char* ns;
        const char* type;
        const char* memberNs; // the namespace and name of the member's type
        const char* memberType;
    } cases[] = {
        {"urn:t", "A", "urn:t", "A2"},
        {"urn:t", "B", "urn:t", "C"},
        {"urn:u", "A", "urn:u", "D"},
    };
    // Each member's type pointer must equal the type found by the namespace and name its own
    // schema means. A member read in another schema's table would point at a different type or at
    // none.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + " " + c.type);
        const CViewType* type = v.findType(c.ns, c.type);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->particles.size(), 1u);
        const CViewType* member = type->particles.front().type.user;
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member, v.findType(c.memberNs, c.memberType));
    }
    // The leaf types end the chains, each with a builtin member; a nonzero builtin shows that
    // member resolved. Only D lives in urn:u, so the first letter picks the namespace.
    for (const char* builtIn : {"A2", "C", "D"}) {
        const CViewType* type = v.findType(builtIn[0] == 'D' ? "urn:u" : "urn:t", builtIn);
        ASSERT_NE(type, nullptr) << builtIn;
        ASSERT_EQ(type->particles.size(), 1u) << builtIn;
        EXPECT_NE(type->particles.front().type.builtin, 0) << builtIn;
    }
}

// A schema may import one namespace from several files: m.xsd imports urn:c
// from c1.xsd (which includes c2.xsd), and from c2.xsd alone through the file
// it includes and the schema it imports. A type extending a base of c1.xsd
// keeps the members of the base and of its base, though the namespace's
// import record names the file imported last.
TEST_F(ServiceViewTest, BasesFromEachFileOfAnImportedNamespaceAreInherited)
{
    // Wraps a body in a schema that binds the prefix c to urn:c and qualifies its elements.
    const auto schemaFile = [](const std::string& ns, const std::string& body) {
        return "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + ns +
            "\" xmlns:c=\"urn:c\" elementFormDefault=\"qualified\">" + body + "</xsd:schema>";
    };
    // c1 includes c2 and defines BaseReq, which extends BaseCoreReq. BaseCoreReq refers to
    // Billing, defined in c2, and carries the attribute TraceId.
    write("c/c1.xsd", schemaFile("urn:c", "<xsd:include schemaLocation=\"c2.xsd\"/><xsd:complexType name=\"BaseReq\">"
                                          "<xsd:complexContent><xsd:extension base=\"c:BaseCoreReq\"><xsd:sequence>"
                                          "<xsd:element name=\"Pcc\" type=\"xsd:string\"/></xsd:sequence>"
                                          "</xsd:extension></xsd:complexContent></xsd:complexType>"
                                          "<xsd:complexType name=\"BaseCoreReq\"><xsd:sequence>"
                                          "<xsd:element ref=\"c:Billing\"/></xsd:sequence>"
                                          "<xsd:attribute name=\"TraceId\" type=\"xsd:string\"/></xsd:complexType>"));
    // c2 holds Other, used by Req's own member, and the Billing element that BaseCoreReq refers
    // to.
    write("c/c2.xsd", schemaFile("urn:c", "<xsd:complexType name=\"Other\"><xsd:sequence><xsd:element name=\"o\" "
                                          "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
                                          "<xsd:element name=\"Billing\" type=\"xsd:string\"/>"));
    // r imports urn:c again, this time from c2 alone.
    write("r/r.xsd", schemaFile("urn:r", "<xsd:import namespace=\"urn:c\" schemaLocation=\"../c/c2.xsd\"/>"));
    // m2, included by m, also imports urn:c from c2. The imports read after m's own one therefore
    // all name c2, while BaseReq and BaseCoreReq live in c1.
    write("m/m2.xsd", schemaFile("urn:t", "<xsd:import namespace=\"urn:c\" schemaLocation=\"../c/c2.xsd\"/>"));
    // m imports urn:c from c1 first, then imports r and includes m2. Req extends c:BaseReq and
    // adds own, whose type comes from c2.
    write("m/m.xsd", schemaFile("urn:t", "<xsd:import namespace=\"urn:c\" schemaLocation=\"../c/c1.xsd\"/>"
                                         "<xsd:import namespace=\"urn:r\" schemaLocation=\"../r/r.xsd\"/>"
                                         "<xsd:include schemaLocation=\"m2.xsd\"/><xsd:complexType name=\"Req\">"
                                         "<xsd:complexContent><xsd:extension base=\"c:BaseReq\"><xsd:sequence>"
                                         "<xsd:element name=\"own\" type=\"c:Other\"/></xsd:sequence>"
                                         "</xsd:extension></xsd:complexContent></xsd:complexType>"
                                         "<xsd:element name=\"ReqIn\" type=\"tns:Req\" xmlns:tns=\"urn:t\"/>"));
    // The WSDL schema reaches m.xsd only through its import. The message In refers to ReqIn, whose
    // type is Req.
    CServiceView& v = view(wsdltest::definitions("<types><xsd:schema targetNamespace=\"urn:w\">"
                                                 "<xsd:import namespace=\"urn:t\" schemaLocation=\"m/m.xsd\"/>"
                                                 "</xsd:schema></types>\n"
                                                 "<message name=\"In\"><part name=\"p\" element=\"tns:ReqIn\"/></message>"));
    const CViewType* req = v.findType("urn:t", "Req");
    ASSERT_NE(req, nullptr);
    std::vector<std::string> members;
    for (const auto& particle : req->particles)
        members.emplace_back(particle.name);
    for (const auto& attribute : req->attributes)
        members.emplace_back(attribute.name);
    // Inherited particles come first, deepest base first: Billing from BaseCoreReq, Pcc from
    // BaseReq, then Req's own member. The one attribute, TraceId, comes from the base's base.
    EXPECT_EQ(members, (std::vector<std::string>{"Billing", "Pcc", "own", "TraceId"}));
}

// The view outlives the model it was read from: every name it holds, and
// every C name it works out, is its own copy, so reading them after the
// parser is gone finds the document's names (a name left pointing into the
// model, or into a string made while working C names out, reads freed memory).
TEST_F(ServiceViewTest, NamesStayReadableOnceTheModelIsGone)
{
    // parse leaves the parser in parser_. The view is then read by moving it in, so nothing keeps
    // the model alive for the view.
    parse(schemaDocument(
        "<xsd:complexType name=\"Order\"><xsd:sequence><xsd:element name=\"quantityOrdered\" type=\"xsd:int\"/>"
        "</xsd:sequence><xsd:attribute name=\"currencyOfThePrice\" type=\"xsd:string\"/></xsd:complexType>"
        "<xsd:element name=\"PlaceTheOrderRequest\" type=\"tns:Order\"/>",
        "<message name=\"PlaceTheOrderMessage\"><part name=\"theOrderItself\" element=\"tns:PlaceTheOrderRequest\"/>"
        "</message><portType name=\"P\"><operation name=\"PlaceTheOrderNow\"><input message=\"tns:PlaceTheOrderMessage\"/>"
        "</operation></portType>\n"));
    ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
    // After this move parser_ no longer holds the model, so every name compared below is read from
    // the view alone.
    CServiceView v = readServiceView(std::move(parser_));
    const CViewType* order = v.findType("urn:t", "Order");
    const CViewMessage* message = v.findMessage("PlaceTheOrderMessage");
    ASSERT_TRUE(order && message && v.portTypes().size() == 1);
    ASSERT_TRUE(order->particles.size() == 1 && order->attributes.size() == 1 && message->parts.size() == 1);
    ASSERT_TRUE(message->parts[0].element != nullptr);
    // Each held name is a string_view. It reads the expected text only if the view owns the
    // characters it points at.
    const struct {
        std::string_view held;
        const char* expected;
    } names[] = {
        {order->name, "Order"},
        {order->particles[0].name, "quantityOrdered"},
        {order->attributes[0].name, "currencyOfThePrice"},
        {message->name, "PlaceTheOrderMessage"},
        {message->parts[0].name, "theOrderItself"},
        {message->parts[0].element->name, "PlaceTheOrderRequest"},
        {v.portTypes().front().operations.at(0).name, "PlaceTheOrderNow"},
        {order->cName, "Order"},
        {message->cName, "PlaceTheOrderMessage"},
        {message->parts[0].cName, "PlaceTheOrderRequest"},
        {message->parts[0].element->cName, "PlaceTheOrderRequest"},
        {v.portTypes().front().operations.at(0).cName, "PlaceTheOrderNow"},
    };
    // Comparing reads through every string_view, which is where a dangling name would show.
    for (const auto& name : names)
        EXPECT_EQ(name.held, name.expected);
}

// A parser given up lets its schemas go before the bindings are read: the
// view is the same as that of a parser kept, headers, element parts and the
// bindings of both SOAP versions included.
TEST_F(ServiceViewTest, AParserGivenUpGivesTheViewOfOneKept)
{
    // One document covers every feature the comparison needs: a header, element parts, a type
    // part, and bindings of SOAP 1.1 and SOAP 1.2 on one port type.
    const std::string document = wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\">"
        "<xsd:element name=\"Auth\" type=\"xsd:string\"/>"
        "<xsd:complexType name=\"Pair\"><xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/>"
        "</xsd:sequence></xsd:complexType><xsd:element name=\"Order\" type=\"tns:Pair\"/></xsd:schema></types>\n"
        "<message name=\"H\"><part name=\"token\" element=\"tns:Auth\"/></message>"
        "<message name=\"M\"><part name=\"o\" element=\"tns:Order\"/></message>"
        "<message name=\"R\"><part name=\"p\" type=\"tns:Pair\"/></message>"
        "<portType name=\"P\"><operation name=\"Put\"><input message=\"tns:M\"/><output message=\"tns:R\"/>"
        "</operation></portType>\n"
        "<binding name=\"S\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Put\">"
        "<soap:operation soapAction=\"urn:put\"/><input><soap:header message=\"tns:H\" part=\"token\" "
        "use=\"literal\"/><soap:body use=\"literal\"/></input><output><soap:body use=\"literal\"/></output>"
        "</operation></binding>\n"
        "<binding name=\"S12\" type=\"tns:P\"><soap12:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Put\">"
        "<soap12:operation soapAction=\"urn:put12\"/><input><soap12:body use=\"literal\"/></input>"
        "<output><soap12:body use=\"literal\"/></output></operation></binding>\n",
        " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\"");
    // Flattens each operation and the parts of M, R and H into one text, so that the two views are
    // compared with a single equality.
    const auto summary = [](CServiceView& v) {
        std::string text;
        for (const CViewPortType& portType : v.portTypes()) {
            for (const CViewOperation& op : portType.operations) {
                // Dereferences input and output unchecked. That holds here because Put declares
                // both, in each of the two readings.
                text += std::string(op.cName) + " " + std::string(op.soapAction) + " v" +
                    std::to_string(op.soapVersion) + " in:" + std::string(op.input->cName) +
                    " out:" + std::string(op.output->cName);
                // Adds the header's element C name only when the input has a header.
                if (const CViewPart* header = op.in.header().part())
                    text += " header:" + std::string(header->element->cName);
                text += ";";
            }
        }
        // All three messages exist in this document; findMessage's result is used unchecked.
        for (const char* name : {"M", "R", "H"}) {
            const CViewMessage* message = v.findMessage(name);
            for (const CViewPart& part : message->parts)
                text += std::string(part.cName) + (part.element ? " element " : " type ") +
                    std::string(part.type.user ? part.type.user->cName : "builtin") + ";";
        }
        return text;
    };
    parse(document);
    ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
    // The first view reads from the parser by reference, so parser_ keeps its schemas throughout.
    CServiceView kept = readServiceView(*parser_);
    // Parsing again puts a fresh parser in parser_ for the reading that takes ownership.
    parse(document);
    ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
    CServiceView givenUp = readServiceView(std::move(parser_));
    // Two port types: P as bound by SOAP 1.1, and P again for its SOAP 1.2 binding.
    ASSERT_EQ(givenUp.portTypes().size(), 2u);
    // Guards the equality below: the summaries must contain the header's element, so two summaries
    // emptied alike cannot pass.
    EXPECT_NE(summary(kept).find("header:Auth"), std::string::npos) << summary(kept);
    EXPECT_EQ(summary(givenUp), summary(kept));
}

// A parser given up loses each type's attributes and content model as soon
// as the type is read: whatever the reading finds later (a derived type's
// base, a group defined after its use, a type reached only through an
// element or an anonymous one) reads the same as from a parser kept.
TEST_F(ServiceViewTest, TypesReadFromAParserGivenUpAreThoseOfOneKept)
{
    // Prints every type with its base, contentKind, "c" for a choice, "m" for a content model,
    // then each particle's type, bounds and later-branch flag, and each attribute's given value
    // with "!" for required.
    const auto summary = [](const CServiceView& v) {
        std::string text;
        for (const CViewType& type : v.types()) {
            text += std::string(type.name) + "<" + std::string(type.base.user ? type.base.user->name : "") + ">" +
                std::to_string(type.contentKind) + (type.choice ? "c" : "") + (type.hasContentModel ? "m" : "") + "{";
            for (const CViewParticle& particle : type.particles)
                text += std::string(particle.name) + ":" + std::string(particle.type.user ? particle.type.user->name : "") +
                    std::to_string(particle.type.builtin) + "[" + std::to_string(particle.minOccurs) + "," +
                    std::to_string(particle.maxOccurs) + "]" + (particle.laterBranch ? "l" : "") + " ";
            for (const CViewAttribute& attribute : type.attributes)
                text += "@" + std::string(attribute.name) + "=" + std::string(attribute.givenValue) +
                    (attribute.required ? "!" : "") + " ";
            text += "}\n";
        }
        return text;
    };
    // Each case sets up an order of reading that finds something after the type it belongs to has
    // been read.
    const struct {
        const char* name;
        const char* schema;
    } cases[] = {
        {"a derived type read before its base",
         "<xsd:complexType name=\"Derived\"><xsd:complexContent><xsd:extension base=\"tns:Base\"><xsd:sequence>"
         "<xsd:element name=\"d\" type=\"xsd:int\"/></xsd:sequence><xsd:attribute name=\"da\" type=\"xsd:string\" "
         "default=\"x\"/></xsd:extension></xsd:complexContent></xsd:complexType>"
         "<xsd:complexType name=\"Base\"><xsd:choice><xsd:element name=\"b1\" type=\"xsd:int\"/>"
         "<xsd:element name=\"b2\" type=\"tns:Leaf\" maxOccurs=\"3\"/></xsd:choice>"
         "<xsd:attribute name=\"ba\" type=\"xsd:int\" use=\"required\"/></xsd:complexType>"
         "<xsd:complexType name=\"Leaf\"><xsd:sequence><xsd:element name=\"l\" type=\"xsd:string\"/>"
         "</xsd:sequence></xsd:complexType>"},
        {"a group used before it is defined, in two types",
         "<xsd:complexType name=\"A\"><xsd:sequence><xsd:group ref=\"tns:G\"/><xsd:element name=\"a\" "
         "type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
         "<xsd:complexType name=\"B\"><xsd:sequence><xsd:group ref=\"tns:G\" minOccurs=\"0\"/></xsd:sequence>"
         "</xsd:complexType><xsd:group name=\"G\"><xsd:choice><xsd:element name=\"g1\" type=\"xsd:int\"/>"
         "<xsd:element name=\"g2\" type=\"tns:A\"/></xsd:choice></xsd:group>"},
        {"anonymous types and one reached through an element only",
         "<xsd:element name=\"Top\"><xsd:complexType><xsd:sequence><xsd:element name=\"inner\">"
         "<xsd:complexType><xsd:sequence><xsd:element ref=\"tns:Item\" maxOccurs=\"unbounded\"/></xsd:sequence>"
         "<xsd:attribute name=\"f\" type=\"xsd:string\" fixed=\"y\"/></xsd:complexType></xsd:element>"
         "</xsd:sequence></xsd:complexType></xsd:element>"
         "<xsd:element name=\"Item\" type=\"tns:Money\"/><xsd:complexType name=\"Money\"><xsd:simpleContent>"
         "<xsd:extension base=\"xsd:decimal\"><xsd:attribute name=\"currency\" type=\"xsd:string\"/>"
         "</xsd:extension></xsd:simpleContent></xsd:complexType>"},
    };
    // Each case parses the same text twice, once for each way of reading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = schemaDocument(c.schema);
        parse(document);
        ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
        // Read by reference first, while parser_ still holds the schemas.
        const CServiceView kept = readServiceView(*parser_);
        parse(document);
        ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
        // Read again from a new parse, this time handing the parser over.
        const CServiceView givenUp = readServiceView(std::move(parser_));
        // Spaces are printed only after particles and attributes, so a space shows that the
        // summary holds members. Two empty summaries cannot pass the equality below.
        EXPECT_NE(summary(kept).find(" "), std::string::npos) << summary(kept);
        EXPECT_EQ(summary(givenUp), summary(kept));
    }
}

// A type holds facets of its own only when its schema gives it some; the
// facets that bound a value are still gathered along its restrictions.
TEST_F(ServiceViewTest, FacetsAreHeldByTheTypesThatHaveThem)
{
    // Code restricts string with maxLength 8 and a pattern. SameCode restricts Code and adds
    // nothing. LongCode restricts SameCode and adds minLength 2. Colour has an enumeration alone,
    // and Box is complex.
    parse(schemaDocument(
        "<xsd:simpleType name=\"Code\"><xsd:restriction base=\"xsd:string\"><xsd:maxLength value=\"8\"/>"
        "<xsd:pattern value=\"[A-Z]+\"/></xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"SameCode\"><xsd:restriction base=\"tns:Code\"/></xsd:simpleType>"
        "<xsd:simpleType name=\"LongCode\"><xsd:restriction base=\"tns:SameCode\"><xsd:minLength value=\"2\"/>"
        "</xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"Colour\"><xsd:restriction base=\"xsd:string\"><xsd:enumeration value=\"red\"/>"
        "</xsd:restriction></xsd:simpleType>"
        "<xsd:complexType name=\"Box\"><xsd:sequence><xsd:element name=\"c\" type=\"tns:LongCode\"/>"
        "</xsd:sequence></xsd:complexType>"));
    ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
    // Read by taking over the parser.
    CServiceView v = readServiceView(std::move(parser_));
    // own tells whether the type holds facets itself. The other columns are what valueFacets
    // gathers along the restrictions, with -1 for no bound and an empty pattern for none.
    const struct {
        const char* type;
        bool own;
        int minLength, maxLength;
        const char* pattern;
    } rows[] = {
        {"Code", true, -1, 8, "[A-Z]+"},
        {"SameCode", false, -1, 8, "[A-Z]+"},
        {"LongCode", true, 2, 8, "[A-Z]+"},
        {"Colour", false, -1, -1, ""},
        {"Box", false, -1, -1, ""},
    };
    // Worked: LongCode owns minLength 2 and gathers maxLength 8 and the pattern from Code through
    // SameCode. SameCode owns nothing yet still reports Code's bounds. Colour's enumeration gives
    // it no facets of its own here.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        const CViewType* type = v.findType("urn:t", row.type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->facets != nullptr, row.own);
        // Wraps the user type in a CTypeRef, leaving the builtin at its default, so that
        // valueFacets walks from this type.
        CTypeRef ref;
        ref.user = type;
        const CValueFacets facets = valueFacets(ref, false);
        EXPECT_EQ(facets.minLength, row.minLength);
        EXPECT_EQ(facets.maxLength, row.maxLength);
        EXPECT_EQ(facets.pattern, row.pattern);
    }
}

// Look-ups between additions: an entity added after a look-up is found by
// the next one, and the first of two with one name stays the one found.
TEST(ServiceViewByHand, LookUpsFindEntitiesAddedAfterEarlierLookUps)
{
    // A view built without a parser; its schema is added before anything is put in it.
    CServiceView v;
    v.addSchema("urn:h");
    const CViewType& first = v.addType("urn:h", "T");
    const CViewMessage& request = v.addMessage("a.Req", "urn:h");
    // Looked up before the later additions, so the look-ups that follow must see entities added
    // after this one.
    EXPECT_EQ(v.findType("urn:h", "T"), &first);
    EXPECT_EQ(v.findType("urn:h", "U"), nullptr);
    EXPECT_EQ(v.findMessage("a.Req"), &request);
    // A second T in the same namespace; the look-up must keep returning the first.
    const CViewType& again = v.addType("urn:h", "T");
    const CViewType& later = v.addType("urn:h", "U");
    // E and F both have type U. firstElementOfType returns E, the one added earlier.
    const CViewElement& element = v.addElement("urn:h", "E", CTypeRef{0, &later}, 0);
    v.addElement("urn:h", "F", CTypeRef{0, &later}, 0);
    const CViewMessage& response = v.addMessage("a.Resp", "urn:h");
    // A second a.Req in another namespace. The name-only look-up keeps finding the first, while
    // the namespace-taking one finds this one.
    v.addMessage("a.Req", "urn:other");
    // Pointers are compared as void*, so that types, elements and messages can share one table.
    const struct {
        const void* found;
        const void* expected;
    } cases[] = {
        {v.findType("urn:h", "T"), &first},
        {v.findType("urn:h", "U"), &later},
        {v.findType("urn:x", "U"), nullptr},
        {v.findElement("urn:h", "E"), &element},
        {v.findMessage("a.Resp"), &response},
        {v.findMessage("a.Req"), &request},
        {v.findMessage("urn:h", "a.Resp"), &response},
        {v.findMessage("urn:other", "a.Req"), &v.messages().back()},
        {v.firstElementOfType(&later), &element},
        {v.firstElementOfType(&again), nullptr},
    };
    // The index in the message tells a failing row apart.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}

// Builds Point by hand with one particle x of builtin 14, gives it the element origin, and checks
// the struct the header writer emits.
TEST(ServiceViewByHand, StructsOfAViewBuiltByHand)
{
    CServiceView v;
    CViewSchema& schema = v.addSchema("urn:h");
    CViewType& point = v.addType("urn:h", "Point");
    // Set by hand; these are fields that reading a schema would otherwise fill.
    point.contentKind = 2;
    point.hasContentModel = true;
    CViewParticle x;
    x.name = "x";
    // Builtin 14 is emitted as double, per the expected text below.
    x.type = CTypeRef{14, nullptr};
    point.particles.push_back(x);
    // The type is also put in its schema's own type list, beside the view's list that addType
    // fills.
    schema.types.push_back(&point);
    // The element's struct name geo_origin_t leads the typedef, and the type's geo_Point_t follows
    // as a second name.
    v.addElement("urn:h", "origin", CTypeRef{0, &point}, 0);
    // C names are worked out here and must exist before anything is emitted.
    v.assignNames();
    CProjectRecord project;
    project.name = "geo";
    // The context pairs the project with the view; the project's name "geo" prefixes the struct
    // names.
    const CEmitContext context(project, v);
    CTextBuffer header;
    writeHeaderStructs(context, header);
    // The expected text fixes CRLF line ends and tab separators exactly.
    EXPECT_NE(header.text().find("typedef struct geo_origin_t{\r\n\tdouble\tx;\r\n}geo_origin_t,geo_Point_t;\r\n"),
              std::string::npos)
        << header.text();
}

// A message's name must be free as a message and, with "_msg", as a
// struct; a taken one gets the first "_2", "_3" ... free in both, over more
// messages than the names worked out ahead of them.
TEST(ServiceViewNames, MessageNamesAreFreeAsMessagesAndAsStructs)
{
    // Messages are listed in the order they are added; each row gives the C name expected for it.
    const struct {
        // Worked: M2 in urn:a takes M2, so M2 in urn:b gets M2_2 and M2 in urn:c gets M2_3. The
        // later M2_2 finds its own name taken and gets M2_2_2. "M-4" maps to M_4, so the later M_4
        // gets M_4_2.
        const char* name;
        const char* ns;
        const char* expected;
    } cases[] = {
        {"M0", "urn:a", "M0"},
        {"M1_msg", "urn:a", "M1_msg"},   // its struct "M1_msg_msg" is free
        {"M1", "urn:a", "M1_2"},         // "M1_msg" is the type's struct
        {"http_msg", "urn:a", "http_msg_2"}, // the packet's own member
        {"M2", "urn:a", "M2"},
        {"M2", "urn:b", "M2_2"},
        {"M2", "urn:c", "M2_3"},
        {"M2_2", "urn:a", "M2_2_2"},
        {"a.M3", "urn:a", "M3"},
        {"M-4", "urn:a", "M_4"},
        {"M_4", "urn:a", "M_4_2"},
        {"soap_fault", "urn:a", "soap_fault_2"},
        {"M5", "urn:a", "M5"},
        {"Taken", "urn:a", "Taken_2"}, // "Taken_msg" is an element's struct
    };
    CServiceView view;
    // A type named M1_msg occupies the struct name M1's message would take, pushing M1 to M1_2.
    view.addType("urn:a", "M1_msg");
    // An element named Taken_msg does the same for Taken; it has an empty type reference.
    view.addElement("urn:a", "Taken_msg", CTypeRef{}, -1);
    for (const auto& c : cases)
        view.addMessage(c.name, c.ns);
    // A short name that stands many times takes the suffixes in turn.
    const std::size_t repeated = 200;
    // 200 more messages short-named M0 in urn:d. M0 is already taken by the first row, so they
    // take M0_2, M0_3 and onward.
    for (std::size_t i = 0; i < repeated; ++i)
        view.addMessage("d" + std::to_string(i) + ".M0", "urn:d");
    // Names are worked out once, after every message has been added.
    view.assignNames();
    std::size_t position = 0;
    for (const CViewMessage& message : view.messages()) {
        // Worked: position 14, the first repeated message, expects "M0_" + (14 - 14 + 2) = "M0_2".
        // The last, at position 213, expects "M0_201".
        const std::string expected = position < std::size(cases)
            ? cases[position].expected
            : "M0_" + std::to_string(position - std::size(cases) + 2);
        EXPECT_EQ(message.cName, expected) << message.name;
        ++position;
    }
    // Every message was visited: 14 rows plus the 200 repeats.
    EXPECT_EQ(position, std::size(cases) + repeated);
}

// A part's C name is unique among its message's members only: a lone part
// takes its own form, sharing the name's text where that is an identifier
// already; parts of one message that map alike get suffixes.
TEST(ServiceViewNames, PartNamesAreUniqueWithinTheirMessage)
{
    // Each row is one message's part names and their expected C names. Examples: return becomes
    // return_msg, int becomes _int, inline becomes inline_, ERROR becomes _ERROR, 9lives becomes
    // _9lives, and the empty name becomes "_".
    const struct {
        std::vector<const char*> parts;
        std::vector<const char*> expected;
    } cases[] = {
        {{"body"}, {"body"}},
        {{"return"}, {"return_msg"}},
        {{"int"}, {"_int"}},
        {{"inline"}, {"inline_"}},
        {{"ERROR"}, {"_ERROR"}},
        {{"9lives"}, {"_9lives"}},
        {{"a-b.c"}, {"a_b_c"}},
        {{""}, {"_"}},
        {{"a-b", "a_b", "a.b"}, {"a_b_2", "a_b", "a_b_3"}},
        {{"x", "return", "x"}, {"x", "return_msg", "x_2"}},
    };
    // Each row gets its own message M0 to M9. The x of one message and the x of another therefore
    // never collide; only the second x within one message gets a suffix.
    CServiceView view;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CViewMessage& message = view.addMessage("M" + std::to_string(i), "urn:a");
        for (const char* name : cases[i].parts) {
            CViewPart part;
            // The part's name is taken through nameText; the text sharing checked at the end
            // relies on it.
            part.name = view.nameText(name);
            message.parts.push_back(part);
        }
    }
    // Assigning names fills the part C names checked below.
    view.assignNames();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Messages keep the order of the rows, so index i matches row i.
        const CViewMessage& message = view.messages()[i];
        ASSERT_EQ(message.parts.size(), cases[i].expected.size());
        for (std::size_t k = 0; k < message.parts.size(); ++k) {
            SCOPED_TRACE(cases[i].parts[k]);
            EXPECT_EQ(message.parts[k].cName, cases[i].expected[k]);
        }
    }
    // A lone part that is an identifier already shares its name's text.
    EXPECT_EQ(view.messages()[0].parts[0].cName.data(), view.messages()[0].parts[0].name.data());
}

// The SOAP 1.2 binding is read as the SOAP 1.1 one is. A port type bound
// by both versions stands twice, the second time for SOAP 1.2 with C names
// of their own; one bound by SOAP 1.2 alone keeps its plain names.
TEST_F(ServiceViewTest, Soap12BindingsAreReadBesideSoap11Ones)
{
    // Declares the soap12 prefix, passed to definitions as an extra namespace.
    const std::string soap12 = " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\"";
    // Types, messages and the port type shared by both cases. H is a type part, used as every
    // binding's input header.
    const std::string types = "<types><xsd:schema targetNamespace=\"urn:t\"><xsd:element name=\"Get\" type=\"xsd:int\"/>"
                              "<xsd:element name=\"Got\" type=\"xsd:string\"/></xsd:schema></types>\n"
                              "<message name=\"In\"><part name=\"p\" element=\"tns:Get\"/></message>"
                              "<message name=\"Out\"><part name=\"p\" element=\"tns:Got\"/></message>"
                              "<message name=\"H\"><part name=\"h\" type=\"xsd:string\"/></message>"
                              "<portType name=\"P\"><operation name=\"Get\"><input message=\"tns:In\"/>"
                              "<output message=\"tns:Out\"/></operation></portType>\n";
    // Builds a binding whose prefix picks the SOAP version. Its soapAction is "urn:" plus the
    // binding's name, and its input always carries H's part h as a header.
    const auto binding = [](const std::string& name, const std::string& prefix, const std::string& style) {
        return "<binding name=\"" + name + "\" type=\"tns:P\"><" + prefix + ":binding style=\"" + style +
            "\" transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Get\"><" + prefix +
            ":operation soapAction=\"urn:" + name + "\" soapActionRequired=\"false\"/><input><" + prefix +
            ":header message=\"tns:H\" part=\"h\" use=\"literal\"/><" + prefix + ":body use=\"literal\"/></input><output><" +
            prefix + ":body use=\"literal\"/></output></operation></binding>\n";
    };
    // Builds a port whose address is made from the binding's name, under the given prefix.
    const auto port = [](const std::string& name, const std::string& prefix) {
        return "<port name=\"" + name + "Port\" binding=\"tns:" + name + "\"><" + prefix +
            ":address location=\"http://h/" + name + "\"/></port>";
    };
    // The 1.1 attribute soapActionRequired is no part of the SOAP 1.1 binding.
    std::string soap11Binding = binding("B11", "soap", "document");
    // 27 is the length of the erased attribute text: 1 space, 18 letters, "=" and 7 for the quoted
    // false. If the text were absent, find's npos would make erase throw std::out_of_range.
    soap11Binding.erase(soap11Binding.find(" soapActionRequired=\"false\""), 27);
    // Expected per port type: the binding's name, the SOAP version (11 or 12), whether it is the
    // second reading, the style, and the operation's C name.
    struct Expected {
        const char* binding;
        int version;
        bool second;
        int style;
        const char* cName;
    };
    // The first case binds SOAP 1.2 alone with rpc style. The second writes the SOAP 1.2 binding
    // before the SOAP 1.1 one, yet SOAP 1.1 comes first and SOAP 1.2 is the second reading, named
    // Get_soap12.
    const struct Case {
        const char* name;
        std::string document;
        std::vector<Expected> portTypes;
        std::vector<const char*> addresses;
    } cases[] = {
        {"SOAP 1.2 only",
         wsdltest::definitions(types + binding("B12", "soap12", "rpc") + "<service name=\"S\">" + port("B12", "soap12") +
                                   "</service>\n",
                               soap12),
         {{"B12", 12, false, CViewOperation::Rpc, "Get"}},
         {"http://h/B12"}},
        {"SOAP 1.2 before SOAP 1.1",
         wsdltest::definitions(types + binding("B12", "soap12", "document") + soap11Binding + "<service name=\"S\">" +
                                   port("B12", "soap12") + port("B11", "soap") + "</service>\n",
                               soap12),
         {{"B11", 11, false, CViewOperation::Document, "Get"}, {"B12", 12, true, CViewOperation::Document, "Get_soap12"}},
         {"http://h/B12", "http://h/B11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CServiceView& v = view(c.document);
        // No diagnostics at all, so soapActionRequired on the SOAP 1.2 binding is accepted.
        EXPECT_EQ(diagnostics_.str(), "");
        ASSERT_EQ(v.portTypes().size(), c.portTypes.size());
        for (std::size_t i = 0; i < c.portTypes.size(); ++i) {
            const CViewPortType& portType = v.portTypes()[i];
            const Expected& expected = c.portTypes[i];
            // Each port type reading is tied to one binding record, named and versioned below.
            ASSERT_NE(portType.soapBinding, nullptr);
            EXPECT_EQ(portType.soapBinding->name, expected.binding);
            EXPECT_EQ(portType.soapBinding->soapVersion, expected.version);
            EXPECT_EQ(portType.secondVersion, expected.second);
            ASSERT_EQ(portType.operations.size(), 1u);
            const CViewOperation& operation = portType.operations.front();
            EXPECT_TRUE(operation.soapBound);
            EXPECT_EQ(operation.soapVersion, expected.version);
            EXPECT_EQ(operation.style, expected.style);
            // The soapAction comes from the binding that this reading stands for.
            EXPECT_EQ(operation.soapAction, std::string("urn:") + expected.binding);
            EXPECT_EQ(operation.cName, expected.cName);
            ASSERT_NE(operation.in.header().part(), nullptr);
            // The header is read the same way under either prefix.
            EXPECT_EQ(operation.in.header().part()->name, "h");
        }
        ASSERT_EQ(v.services().size(), 1u);
        // The port's index comes from its address within the contiguous ports array. Addresses
        // therefore follow the ports in document order, whatever the binding order.
        for (const CViewService::Port& p : v.services().front().ports)
            EXPECT_EQ(p.address, c.addresses.at(&p - v.services().front().ports.data()));
    }
}

// A port type bound by SOAP 1.1 and SOAP 1.2 is read twice; the second
// reading holds the texts that are the same as the first's (operation
// names, Actions, the default Actions' beginning) as views of the first's
// copies, and an input Action taken from the soapAction as a view of that,
// so that a service of thousands of operations keeps each text once; the
// default pattern's Actions neither reading holds as texts. Texts that
// differ stay each their own.
TEST_F(ServiceViewTest, APortTypeReadForItsSecondBindingSharesTheTextsItRepeats)
{
    // Declares the soap12 and wsaw prefixes, passed as extra namespaces.
    const std::string namespaces = " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""
                                   " xmlns:wsaw=\"http://www.w3.org/2006/05/addressing/wsdl\"";
    // One element and one message, used as both input and output of every operation.
    const std::string messages = "<types><xsd:schema targetNamespace=\"urn:t\"><xsd:element name=\"E\" type=\"xsd:int\"/>"
                                 "</xsd:schema></types>\n<message name=\"M\"><part name=\"p\" element=\"tns:E\"/></message>";
    // Two operations, so that each reading pairs an operation with its own twin.
    const auto portType = [](const std::string& inputAction) {
        // Get and Put each use M both ways; the given attribute text goes on each input.
        std::string text = "<portType name=\"P\">";
        for (const char* name : {"Get", "Put"})
            text += std::string("<operation name=\"") + name + "\"><input message=\"tns:M\"" + inputAction +
                "/><output message=\"tns:M\"/></operation>";
        return text + "</portType>\n";
    };
    // The binding is named "B" plus the prefix, and each operation's soapAction is given
    // separately.
    const auto binding = [](const std::string& prefix, const std::string& actionOfGet, const std::string& actionOfPut) {
        std::string text = "<binding name=\"B" + prefix + "\" type=\"tns:P\"><" + prefix + ":binding style=\"document\" "
                           "transport=\"http://schemas.xmlsoap.org/soap/http\"/>";
        for (const auto& [name, action] : {std::pair(std::string("Get"), actionOfGet), std::pair(std::string("Put"), actionOfPut)})
            text += "<operation name=\"" + name + "\"><" + prefix + ":operation soapAction=\"" + action + "\"/><input><" +
                prefix + ":body use=\"literal\"/></input><output><" + prefix + ":body use=\"literal\"/></output></operation>";
        return text + "</binding>\n";
    };
    // Expected per case. Each array is indexed by operation: Get first, then Put.
    struct Expected {
        const char* soapAction[2];  // Get's, Put's: first binding, then second
        const char* soap12Action[2];
        const char* inputAction[2]; // of the second reading; the first's alike where the soapActions are
        bool soapActionShared;
    };
    // Worked defaults: with no soapAction and no wsaw:Action, the input Action is the namespace,
    // port type and operation name joined with ":" plus "Request", as in urn:t:P:GetRequest.
    const struct {
        const char* name;
        std::string document;
        Expected expected;
    } cases[] = {
        {"the same soapActions",
         wsdltest::definitions(messages + portType("") + binding("soap", "urn:g", "urn:p") + binding("soap12", "urn:g", "urn:p"),
                               namespaces),
         {{"urn:g", "urn:p"}, {"urn:g", "urn:p"}, {"urn:g", "urn:p"}, true}},
        {"soapActions of each binding",
         wsdltest::definitions(messages + portType("") + binding("soap", "urn:g", "urn:p") +
                                   binding("soap12", "urn:g12", "urn:p12"),
                               namespaces),
         {{"urn:g", "urn:p"}, {"urn:g12", "urn:p12"}, {"urn:g12", "urn:p12"}, false}},
        {"no soapActions: the default input Actions",
         wsdltest::definitions(messages + portType("") + binding("soap", "", "") + binding("soap12", "", ""), namespaces),
         {{"", ""}, {"", ""}, {"urn:t:P:GetRequest", "urn:t:P:PutRequest"}, true}},
        {"input Actions of the port type",
         wsdltest::definitions(messages + portType(" wsaw:Action=\"urn:in\"") + binding("soap", "urn:g", "urn:p") +
                                   binding("soap12", "urn:g12", "urn:p12"),
                               namespaces),
         {{"urn:g", "urn:p"}, {"urn:g12", "urn:p12"}, {"urn:in", "urn:in"}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CServiceView& v = view(c.document);
        EXPECT_EQ(diagnostics_.str(), "");
        // Two readings of P: the SOAP 1.1 binding's first, then the SOAP 1.2 one's.
        ASSERT_EQ(v.portTypes().size(), 2u);
        const CViewPortType& first = v.portTypes()[0];
        const CViewPortType& second = v.portTypes()[1];
        ASSERT_TRUE(second.secondVersion);
        ASSERT_EQ(first.operations.size(), 2u);
        ASSERT_EQ(second.operations.size(), 2u);
        // Works out each operation's Actions from its port type and the operation's own fields.
        CViewActions actions;
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const CViewOperation& one = first.operations[i];
            const CViewOperation& two = second.operations[i];
            EXPECT_EQ(one.name, i == 0 ? "Get" : "Put");
            EXPECT_EQ(two.name, one.name);
            // The second reading's name points at the first's characters, not at a copy.
            EXPECT_EQ(two.name.data(), one.name.data());
            EXPECT_EQ(one.soapAction, c.expected.soapAction[i]);
            EXPECT_EQ(two.soapAction, c.expected.soap12Action[i]);
            // Sharing is checked only where there is a soapAction, since an empty view's data
            // pointer says nothing.
            if (!one.soapAction.empty())
                EXPECT_EQ(two.soapAction.data() == one.soapAction.data(), c.expected.soapActionShared);
            // The second reading's input Action. It is taken from its soapAction when there is one
            // and the port type gives no wsaw:Action.
            const std::string input(actions.input(second, two));
            EXPECT_EQ(input, c.expected.inputAction[i]);
            // An input Action equal to the soapAction is held as a view of the soapAction's text.
            if (!two.soapAction.empty() && input == two.soapAction) {
                EXPECT_EQ(two.inputActionText.data(), two.soapAction.data());
            }
            // When both readings give the same input Action, the second holds the first's text.
            if (input == actions.input(first, one)) {
                EXPECT_EQ(two.inputActionText.data(), one.inputActionText.data());
            }
            // a default Action is held as no text in either reading
            EXPECT_EQ(bool(two.defaultActions.input), two.inputActionText.empty());
            // A default input Action is flagged and holds no text, in the first reading as in the
            // second.
            EXPECT_EQ(bool(one.defaultActions.input), one.inputActionText.empty());
            // Output Actions are always the defaults here: the namespace, port type and operation
            // joined with ":" plus "Response", as in urn:t:P:GetResponse.
            const std::string output(actions.output(first, one));
            EXPECT_EQ(output, std::string("urn:t:P:") + (i == 0 ? "Get" : "Put") + "Response");
            EXPECT_EQ(actions.output(second, two), output);
            // Both readings flag the output Action as a default and keep no text for it.
            EXPECT_TRUE(one.defaultActions.output && two.defaultActions.output);
            EXPECT_TRUE(one.outputActionText.empty() && two.outputActionText.empty());
        }
        // The default Actions' common beginning is held once, with the second reading pointing at
        // the first's copy.
        EXPECT_EQ(second.actionPrefix.data(), first.actionPrefix.data());
    }
}

} // namespace

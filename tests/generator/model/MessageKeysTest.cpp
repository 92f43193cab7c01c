// SPDX-License-Identifier: Apache-2.0
// The message keys of each bound operation's request and response, found
// by the operation's place in its port type, across several port types.

#include "GeneratorTestSupport.h"
#include "generator/model/MessageKeys.h"

using namespace gentest;

namespace {

// The fixture supplies view(), which parses a document into a service view, and schemaDocument,
// which wraps schema and WSDL text into one document.
class MessageKeysTest : public GeneratorTest {};

// Joins each key's text in the set's order with commas; an empty set gives an empty string, two
// keys give for example "A,B".
std::string keyList(const CKeysOfUse& keys)
{
    std::string list;
    for (const CMessageKey* key : keys)
        list += (list.empty() ? "" : ",") + std::string(key->key);
    return list;
}

// Builds a document-style SOAP HTTP binding of the named port type around the given operation
// text.
std::string binding(const std::string& name, const std::string& portType, const std::string& operations)
{
    return "<binding name=\"" + name + "\" type=\"tns:" + portType +
           "\"><soap:binding style=\"document\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>" + operations +
           "</binding>\n";
}

// Binds one operation with soapAction "urn:" plus its name and a literal body on both input and
// output; style picks document or rpc.
std::string boundOperation(const std::string& name, const std::string& style = "document")
{
    return "<operation name=\"" + name + "\"><soap:operation soapAction=\"urn:" + name + "\" style=\"" + style +
           "\"/><input><soap:body use=\"literal\"/></input><output><soap:body use=\"literal\"/></output></operation>";
}

TEST_F(MessageKeysTest, EachUseFindsItsOwnKeysInPartOrder)
{
    // P holds a two-part request, a one-way and an rpc operation; Q, bound
    // after an unbound port type and an empty one, shares P's element A.
    const CServiceView& v = view(schemaDocument(
        "<xsd:element name=\"A\" type=\"xsd:int\"/><xsd:element name=\"B\" type=\"xsd:int\"/>"
        "<xsd:element name=\"C\" type=\"xsd:int\"/>",
        "<message name=\"AB\"><part name=\"a\" element=\"tns:A\"/><part name=\"b\" element=\"tns:B\"/></message>"
        "<message name=\"MA\"><part name=\"a\" element=\"tns:A\"/></message>"
        "<message name=\"MC\"><part name=\"c\" element=\"tns:C\"/></message>"
        "<message name=\"R\"><part name=\"x\" type=\"xsd:int\"/></message>"
        "<portType name=\"P\"><operation name=\"Two\"><input message=\"tns:AB\"/><output message=\"tns:MC\"/></operation>"
        "<operation name=\"One\"><input message=\"tns:MC\"/></operation>"
        "<operation name=\"Rpc\"><input message=\"tns:R\"/><output message=\"tns:R\"/></operation></portType>\n"
        "<portType name=\"Unbound\"><operation name=\"U\"><input message=\"tns:MA\"/></operation></portType>\n"
        "<portType name=\"Empty\"/>\n"
        "<portType name=\"Q\"><operation name=\"Shared\"><input message=\"tns:MA\"/><output message=\"tns:AB\"/></operation>"
        "</portType>\n" +
            binding("PB", "P", boundOperation("Two") + boundOperation("One") + boundOperation("Rpc", "rpc")) +
            binding("QB", "Q", boundOperation("Shared"))));
    // The keys are worked out once from the view; every lookup below reads from this one object.
    const CMessageKeys keys(v);
    // The four port types in document order are P, Unbound, Empty and Q, so Q stands at index 3.
    ASSERT_EQ(v.portTypes().size(), 4u);
    // direction 0 asks for the request's keys and 1 for the response's.
    const struct {
        std::size_t portType;
        std::size_t operation;
        int direction;
        const char* keys;
    } cases[] = {
        {0, 0, 0, "A,B"}, {0, 0, 1, "C"}, {0, 1, 0, "C"}, {0, 1, 1, ""},        {0, 2, 0, "Rpc"},
        {0, 2, 1, "RpcResponse"},         {1, 0, 0, ""},  {1, 0, 1, ""},        {3, 0, 0, "A"},
        {3, 0, 1, "A,B"},
    };
    // A one-way operation has no response keys, an rpc operation's keys are its name and its name
    // plus "Response", and the operation of the unbound port type has none either way.
    for (const auto& c : cases) {
        const CViewOperation& op = v.portTypes()[c.portType].operations[c.operation];
        SCOPED_TRACE(std::string(op.name) + " " + std::to_string(c.direction));
        EXPECT_EQ(keyList(keys.keysOf(op, c.direction)), c.keys);
    }
    // Keys are numbered by their place in the list; a use shares the key of
    // an element met before.
    for (std::size_t i = 0; i < keys.keys().size(); ++i)
        EXPECT_EQ(keys.keys()[i].index, i);
    // Q's request and P's two-part request both start with element A, and both uses hand back the
    // very same key.
    EXPECT_EQ(keys.keysOf(v.portTypes()[3].operations[0], 0).front(),
              keys.keysOf(v.portTypes()[0].operations[0], 0).front());
}

// Port types far longer than the blocks their operations are kept in: each
// operation of each finds its own keys, whichever block it stands in.
TEST_F(MessageKeysTest, EveryOperationOfLongPortTypesFindsItsKeys)
{
    // Seventy, thirty-three and one operation per port type, so operations fall at the start,
    // middle and end of whatever blocks hold them.
    const struct {
        const char* portType;
        int operations;
    } portTypes[] = {{"P", 70}, {"Q", 33}, {"S", 1}};
    std::string portTypeText;
    std::string bindings;
    for (const auto& p : portTypes) {
        std::string operations;
        std::string bound;
        // Every operation is rpc with the same message R, so its keys can only come from its own
        // name: P12 gives "P12" and "P12Response".
        for (int i = 0; i < p.operations; ++i) {
            const std::string name = p.portType + std::to_string(i);
            operations += "<operation name=\"" + name + "\"><input message=\"tns:R\"/><output message=\"tns:R\"/></operation>";
            bound += boundOperation(name, "rpc");
        }
        portTypeText += "<portType name=\"" + std::string(p.portType) + "\">" + operations + "</portType>\n";
        bindings += binding(std::string(p.portType) + "B", p.portType, bound);
    }
    // The schema part is empty, since rpc keys need no elements.
    const CServiceView& v = view(schemaDocument(
        "", "<message name=\"R\"><part name=\"x\" type=\"xsd:int\"/></message>" + portTypeText + bindings));
    const CMessageKeys keys(v);
    ASSERT_EQ(v.portTypes().size(), std::size(portTypes));
    for (std::size_t t = 0; t < std::size(portTypes); ++t) {
        const CViewPortType& portType = v.portTypes()[t];
        ASSERT_EQ(portType.operations.size(), std::size_t(portTypes[t].operations));
        for (const CViewOperation& op : portType.operations) {
            SCOPED_TRACE(std::string(op.name));
            EXPECT_EQ(keyList(keys.keysOf(op, 0)), std::string(op.name));
            EXPECT_EQ(keyList(keys.keysOf(op, 1)), std::string(op.name) + "Response");
        }
    }
}

TEST_F(MessageKeysTest, AnOperationOutsideTheViewHasNoKeys)
{
    const CServiceView& v = view(schemaDocument(
        "<xsd:element name=\"A\" type=\"xsd:int\"/>",
        "<message name=\"MA\"><part name=\"a\" element=\"tns:A\"/></message>"
        "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:MA\"/><output message=\"tns:MA\"/></operation>"
        "</portType>\n" +
            binding("PB", "P", boundOperation("Op"))));
    const CMessageKeys keys(v);
    const CViewOperation& inView = v.portTypes()[0].operations[0];
    // A copy equal in content to the view's operation still gets no keys, so keysOf goes by the
    // operation object in the view, not by what it holds.
    const CViewOperation copy = inView;
    const CViewOperation other;
    for (const CViewOperation* op : {&copy, &other}) {
        for (int direction = 0; direction < 2; ++direction)
            EXPECT_TRUE(keys.keysOf(*op, direction).empty());
    }
    // The view's own operation does find its key, so the empty results above are not from a failed
    // build.
    EXPECT_EQ(keyList(keys.keysOf(inView, 1)), "A");
}

// Each key's id is its name upper-cased, kept apart from the fixed kinds'
// and from each other's by a number, whatever the name's length; the ids
// stay the keys' own however many keys follow.
TEST_F(MessageKeysTest, EachKeyHasAnIdOfItsOwn)
{
    // Element names a and A clash once upper-cased, and the long name checks that length does not
    // change the id; message None has no parts.
    const CServiceView& v = view(schemaDocument(
        "<xsd:element name=\"a\" type=\"xsd:int\"/><xsd:element name=\"A\" type=\"xsd:int\"/>"
        "<xsd:element name=\"http\" type=\"xsd:int\"/><xsd:element name=\"aVeryVeryLongElementName\" type=\"xsd:int\"/>",
        "<message name=\"Ma\"><part name=\"p\" element=\"tns:a\"/></message>"
        "<message name=\"MA\"><part name=\"p\" element=\"tns:A\"/></message>"
        "<message name=\"Mh\"><part name=\"p\" element=\"tns:http\"/></message>"
        "<message name=\"ML\"><part name=\"p\" element=\"tns:aVeryVeryLongElementName\"/></message>"
        "<message name=\"R\"><part name=\"x\" type=\"xsd:int\"/></message><message name=\"None\"/>"
        "<portType name=\"P\"><operation name=\"One\"><input message=\"tns:Ma\"/><output message=\"tns:MA\"/></operation>"
        "<operation name=\"Two\"><input message=\"tns:Mh\"/><output message=\"tns:ML\"/></operation>"
        "<operation name=\"Rpc\"><input message=\"tns:R\"/><output message=\"tns:R\"/></operation>"
        "<operation name=\"Bare\"><input message=\"tns:None\"/><output message=\"tns:None\"/></operation></portType>\n" +
            binding("PB", "P",
                    boundOperation("One") + boundOperation("Two") + boundOperation("Rpc", "rpc") + boundOperation("Bare"))));
    const CMessageKeys keys(v);
    // "A" becomes "A_2" because "a" took "A" first, and "http" gets "HTTP_2" because HTTP is
    // already held; RpcResponse splits into words as "RPC_RESPONSE", and the part-less Bare
    // operation's keys begin with '#', which its ids drop.
    const struct {
        const char* key;
        const char* id;
    } expected[] = {{"a", "A"},           {"A", "A_2"},
                    {"http", "HTTP_2"},   {"aVeryVeryLongElementName", "AVERYVERYLONGELEMENTNAME"},
                    {"Rpc", "RPC"},       {"RpcResponse", "RPC_RESPONSE"},
                    {"#Bare", "BARE"},    {"#BareResponse", "BARE_RESPONSE"}};
    // Eight keys: one for each of the four elements, two for Rpc and two for Bare, in the order
    // they are first used.
    ASSERT_EQ(keys.keys().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(keys.keys()[i].key, expected[i].key);
        EXPECT_EQ(keys.keys()[i].id, expected[i].id);
    }
}

} // namespace

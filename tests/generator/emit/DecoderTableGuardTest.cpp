// SPDX-License-Identifier: Apache-2.0
// A struct's tree decoder is a row per member of a table the support library reads: a type of n
// members brings n rows and no code of its own. Should the decoders' blocks per member come back
// written out (the name tested, the element refused twice, nil read, the value converted, seen
// flags checked), the source grows by them with each member, and its tests of names with it. A SOAP
// array's decoder is a row too: its item's placing, growing and nil flag written out come back with
// each array.

#include "GeneratorTestSupport.h"
#include "generator/emit/SourceFile.h"
#include "generator/emit/TextBuffer.h"

#include <string>

using namespace gentest;

namespace {

// A document service whose one operation takes and answers an element of a type of n members of
// each kind the table holds: numbers, texts of a lexical form, nillable and optional ones, and a
// struct of a type of its own.
std::string serviceOfMembers(int n)
{
    static const char* const kinds[] = {
        "type=\"xsd:int\"", "type=\"xsd:string\" nillable=\"true\"", "type=\"xsd:dateTime\" minOccurs=\"0\"",
        "type=\"xsd:double\"", "type=\"tns:Sub\" minOccurs=\"0\"", "type=\"xsd:boolean\" nillable=\"true\"",
    };
    std::string members;
    for (int i = 0; i < n; ++i)
        members += "<xsd:element name=\"m" + std::to_string(i) + "\" " + kinds[i % 6] + "/>";
    return "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:tns=\"urn:x\" targetNamespace=\"urn:x\"><types>"
           "<xsd:schema targetNamespace=\"urn:x\" elementFormDefault=\"qualified\">"
           "<xsd:complexType name=\"Sub\"><xsd:sequence><xsd:element name=\"a\" type=\"xsd:long\"/></xsd:sequence>"
           "</xsd:complexType><xsd:complexType name=\"Item\"><xsd:sequence>" +
        members +
        "</xsd:sequence></xsd:complexType><xsd:element name=\"Get\" type=\"tns:Item\"/>"
        "<xsd:element name=\"GetResponse\" type=\"tns:Item\"/></xsd:schema></types>"
        "<message name=\"In\"><part name=\"p\" element=\"tns:Get\"/></message>"
        "<message name=\"Out\"><part name=\"p\" element=\"tns:GetResponse\"/></message>"
        "<portType name=\"P\"><operation name=\"Get\"><input message=\"tns:In\"/><output message=\"tns:Out\"/></operation>"
        "</portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Get\"><soap:operation soapAction=\"urn:x#Get\"/>"
        "<input><soap:body use=\"literal\"/></input><output><soap:body use=\"literal\"/></output></operation></binding>"
        "<service name=\"S\"><port name=\"SP\" binding=\"tns:B\"><soap:address location=\"http://localhost/x\"/></port>"
        "</service></definitions>";
}

// The same service whose type holds n SOAP arrays, of structs and of texts in turn.
std::string serviceOfArrays(int n)
{
    std::string arrays, members;
    for (int i = 0; i < n; ++i) {
        const std::string name = "Arr" + std::to_string(i);
        arrays += "<xsd:complexType name=\"" + name + "\"><xsd:complexContent><xsd:restriction base=\"soapenc:Array\">"
                  "<xsd:attribute ref=\"soapenc:arrayType\" wsdl:arrayType=\"" + (i % 2 == 0 ? "tns:Sub" : "xsd:string") +
                  "[]\"/></xsd:restriction></xsd:complexContent></xsd:complexType>";
        members += "<xsd:element name=\"a" + std::to_string(i) + "\" type=\"tns:" + name + "\"/>";
    }
    std::string wsdl = serviceOfMembers(0);
    const std::string item = "<xsd:complexType name=\"Item\"><xsd:sequence>";
    wsdl.insert(wsdl.find(item) + item.size(), members);
    wsdl.insert(wsdl.find("<xsd:complexType name=\"Item\">"), arrays);
    wsdl.insert(wsdl.find(" targetNamespace"), " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                                                 "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\"");
    return wsdl;
}

// The sources of the services of 6 and of 30 members.
class DecoderTableGuardTest : public GeneratorTest {
protected:
    void SetUp() override
    {
        for (const int members : {6, 30}) {
            view(serviceOfMembers(members));
            emitHeader("tab", programPlatform());
            CTextBuffer source;
            writeSourceFile(*context_, source);
            (members == 6 ? six_ : thirty_) = source.text();
        }
    }

    std::string six_, thirty_;
};

TEST_F(DecoderTableGuardTest, AStructsDecoderIsARowPerMemberAndNoCode)
{
    const struct {
        const char* what;
        const char* text;
    } perMember[] = {
        {"a member's name tested", "mydecode_named(cur, "},
        {"a member's name tested in one of the service's namespaces", "mydecode_own(cur, "},
        {"a member refused when it stands twice", "mydecode_once("},
        {"a member's xsi:nil read", "mydecode_nil(cur)"},
        {"a required member's seen flag", "seen"},
    };
    for (const auto& code : perMember)
        EXPECT_EQ(occurrences(thirty_, code.text), occurrences(six_, code.text)) << code.what;
    EXPECT_NE(thirty_.find("return mydecode_struct(doc, cur, value, "), std::string::npos);
}

// What a member costs the whole source (its row here, its encoder's, printer's and freeing lines,
// its struct stream row, some 430 bytes): with the decoders' blocks written out it was over 600.
TEST_F(DecoderTableGuardTest, EachMembersTextStaysWithinItsBytes)
{
    ASSERT_GT(thirty_.size(), six_.size());
    EXPECT_LT((thirty_.size() - six_.size()) / 24, 500u);
}

TEST_F(DecoderTableGuardTest, ASoapArraysDecoderIsARowAndNoCodePerItem)
{
    std::string sources[2];
    for (const int arrays : {2, 6}) {
        view(serviceOfArrays(arrays));
        emitHeader("tab", programPlatform());
        CTextBuffer source;
        writeSourceFile(*context_, source);
        sources[arrays == 2 ? 0 : 1] = source.text();
    }
    const struct {
        const char* what;
        const char* text;
    } perItem[] = {
        {"an item placed", "myarray_place("},
        {"an item's room grown", "mydecode_grow(doc, \""},
        {"a nil item's flags allocated", "mydecode_flags(doc, \""},
        {"an item's xsi:nil read", "mydecode_nil(cur)"},
    };
    for (const auto& code : perItem)
        EXPECT_EQ(occurrences(sources[1], code.text), occurrences(sources[0], code.text)) << code.what;
    EXPECT_EQ(occurrences(sources[1], "return tessaro_tree_array(&mydecode_arrays, "), 6u);
    EXPECT_EQ(occurrences(sources[1], "return tessaro_tree_array_item(&mydecode_arrays, "), 6u);
}

} // namespace

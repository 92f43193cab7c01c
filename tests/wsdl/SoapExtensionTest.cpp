// SPDX-License-Identifier: Apache-2.0
// The SOAP binding extension: element ids and their kinds, what each element
// records, the reports, the guards of the info calls, and its schema.

#include "schema/SchemaValidatorTestSupport.h"
#include "support/LocatedMessage.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "wsdl/Message.h"
#include "wsdl/SoapExtension.h"
#include "wsdl/WsdlNamespaces.h"
#include "wsdl/WsdlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include <climits>

using namespace Wsdl;
using namespace validatortest;

namespace {

// A fixture that gives each test a SOAP extension whose ids start at 1, with its schema loaded and
// the WSDL parser set, over a document that defines the message Hdr with the parts user and token;
// a test that builds its own extension points soap_ at it and must point soap_ away before that
// extension goes out of scope.
class SoapExtensionTest : public ::testing::Test {
protected:
    SoapExtensionTest()
    {
        // folder_ is constructed before this body runs, so the document is written into the test's
        // own scoped folder before the parser is made on it.
        testsupport::writeBytes("doc.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"/>)");
        parser_ = std::make_unique<WsdlParser>("doc.wsdl", diagnostics_, builtInSchemaFolder());
        soap_ = parser_->getSoapExtension();
        // Start id 1 is what the tests count from: the first element handled gets id 1, the next
        // recorded one 2, and so on.
        soap_->setStartId(1);
        soap_->setSchemaParser(loadSchema(soap_->getExtensibilitySchema()));
        soap_->setWsdlParser(parser_.get());

        // Parts are numbered in the order they are added, user 0 and token 1, which is the part
        // index the header tests expect.
        Message* header = parser_->getMessageOrCreate(Schema::QualifiedName("tns:Hdr"));
        const int stringType = Schema::XSD_STRING;
        header->addPart("user", Part::TypeRef, &stringType, 0);
        header->addPart("token", Part::TypeRef, &stringType, 0);
        // Only a defined message has its parts looked up when a header is read; an undefined one
        // such as Nope gets index -1 and is named later by resolveHeaders.
        header->setDefined();
        // Drops whatever setup reported, so each test's first report check sees only its own
        // messages.
        takeDiagnostics();
    }

    std::unique_ptr<Schema::SchemaParser> loadSchema(const std::string& location)
    {
        // A failed parse fails the test and shows the diagnostics, but the schema is returned
        // either way, so the fixture still runs.
        auto schema = std::make_unique<Schema::SchemaParser>(location, SoapBindingUri, diagnostics_);
        EXPECT_TRUE(schema->parseSchemaTag()) << diagnostics_.str();
        return schema;
    }

    // Hands the element to the extension as the WSDL parser does, and checks
    // that the pull parser is left on the element's end tag.
    int handle(const std::string& element, int parentKind = WsdlParser::OPERATION)
    {
        Instance instance(soapElement(element));
        // The name is taken while the pull parser is on the start tag; comparing it after the call
        // shows the parser stopped on this element's end tag and not a nested one's.
        const std::string name = instance.xpp.getName();
        // The id returned is 0 when nothing was recorded, as the failure cases show.
        const int id = soap_->handleElement(parentKind, instance.xpp);
        EXPECT_EQ(instance.xpp.getEventType(), XmlPullParser::END_TAG) << element;
        EXPECT_EQ(instance.xpp.getName(), name) << element;
        return id;
    }

    // The line from "Soap Processing" on when it starts "doc.wsdl: " or "doc.wsdl:<line>:<column>: "
    // before it; else the whole line.
    static std::string_view withoutDocument(std::string_view line)
    {
        const std::string_view document = "doc.wsdl";
        // A line that does not start with the document name is returned whole and then fails the
        // count check in takeDiagnostics.
        if (line.substr(0, document.size()) != document)
            return line;
        std::string_view rest = line.substr(document.size());
        // A line number needs a colon right after "doc.wsdl"; lineDigits stays 0 for "doc.wsdl:
        // Soap Processing ...", which leaves rest as ": Soap Processing ...".
        const std::size_t lineDigits = rest.empty() || rest[0] != ':' ? 0 : testsupport::leadingDigits(rest.substr(1));
        // Example: for "doc.wsdl:3:7: Soap Processing x", rest is ":3:7: Soap Processing x",
        // lineDigits is 1 and rest[2] is ':', columnDigits is 1, and removing 1+2+1 characters
        // leaves ": Soap Processing x".
        if (lineDigits > 0 && rest.size() > lineDigits + 1 && rest[lineDigits + 1] == ':') {
            const std::size_t columnDigits = testsupport::leadingDigits(rest.substr(lineDigits + 2));
            if (columnDigits > 0)
                rest.remove_prefix(lineDigits + 2 + columnDigits);
        }
        const std::string_view soap = ": Soap Processing";
        // substr(2) drops ": ", so the result starts at "Soap Processing"; any other shape gives
        // back the full line.
        return rest.substr(0, soap.size()) == soap ? rest.substr(2) : line;
    }

    // The messages without the document they name at their start (each must).
    std::string takeDiagnostics()
    {
        const std::string text = diagnostics_.str();
        diagnostics_.str("");
        std::string bare;
        for (std::size_t start = 0; start < text.size();) {
            // When no line end is left, find gives npos and the min caps it at the last character,
            // so a final line without "\n" still runs to the end; for "a\nb" the ends are 2 and
            // then 3.
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            bare += withoutDocument(std::string_view(text).substr(start, end - start));
            start = end;
        }
        // The search restarts one past each hit, so overlapping occurrences are counted too.
        const auto count = [](const std::string& in, const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1))
                ++n;
            return n;
        };
        // Every message must carry the document name and be a Soap Processing message: one
        // "doc.wsdl" in the raw text has to turn into exactly one "Soap Processing" in the
        // stripped text.
        EXPECT_EQ(count(text, "doc.wsdl"), count(bare, "Soap Processing")) << text;
        return bare;
    }

    // Declared first, so it is built before the constructor body writes the document and destroyed
    // after the parser.
    testsupport::ScopedWorkingFolder folder_;
    std::ostringstream diagnostics_;
    std::unique_ptr<WsdlParser> parser_;
    // Starts as the parser's extension; tests that swap it reset it to nullptr or to the fixture's
    // extension before their own goes away.
    SoapExtension* soap_ = nullptr;
};

TEST_F(SoapExtensionTest, InfoCallsAnswerOnlyForIdsOfTheirOwnKindAndRange)
{
    // Runs once with ids starting at 1 and once in a second handler's block, so range checks are
    // tested away from zero as well.
    for (const int start : {1, WsdlExtensionHandler::ElementIdBlockSize + 1}) {
        SCOPED_TRACE(start);
        SoapExtension soap(builtInSchemaFolder());
        soap.setStartId(start);
        soap.setSchemaParser(loadSchema(soap.getExtensibilitySchema()));
        soap.setWsdlParser(parser_.get());
        // handle() works on whatever soap_ points at; it is reset at the end of each pass because
        // soap is destroyed with the loop body.
        soap_ = &soap;
        const int operation = handle(R"(<soap:operation soapAction="urn:op" style="rpc"/>)");
        const int body = handle(R"(<soap:body use="encoded"/>)");
        const int header = handle(R"(<soap:header message="tns:Hdr" part="token"/>)");
        const int address = handle(R"(<soap:address location="http://host/"/>)");
        // Ids are handed out in order, so body and header fall between these, at start+1 and
        // start+2.
        ASSERT_EQ(operation, start);
        ASSERT_EQ(address, start + 3);

        struct Probe {
            int id;
            bool operation, header, body, address;
        };
        // Each row says which info call must answer for that id; the ids just outside the block,
        // zero, negatives and the int extremes must be answered by none.
        const Probe probes[] = {
            {operation, true, false, false, false}, {body, false, false, true, false},
            {header, false, true, false, false},    {address, false, false, false, true},
            {start - 1, false, false, false, false}, {start + 4, false, false, false, false},
            {0, false, false, false, false},         {-1, false, false, false, false},
            {INT_MIN, false, false, false, false},   {INT_MAX, false, false, false, false},
        };
        // The sentinels "untouched" and -7 show that a call answering false leaves its outputs as
        // they were.
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.id);
            std::string action = "untouched";
            int style = -7;
            EXPECT_EQ(soap.getOperationInfo(p.id, action, style), p.operation);
            EXPECT_EQ(action, p.operation ? "urn:op" : "untouched");
            EXPECT_EQ(style, p.operation ? SoapExtension::Rpc : -7);

            int partIndex = -7;
            Message* message = nullptr;
            EXPECT_EQ(soap.getHeaderInfo(p.id, partIndex, message), p.header);
            // Index 1 because token is Hdr's second part.
            EXPECT_EQ(partIndex, p.header ? 1 : -7);
            // The header named "tns:Hdr" resolves to the message registered under the bare name
            // Hdr.
            EXPECT_EQ(message, p.header ? parser_->getMessage(Schema::QualifiedName("Hdr")) : nullptr);
            EXPECT_EQ(soap.isSoapHeader(p.id), p.header);

            int use = -7;
            std::string encodingStyle, ns;
            EXPECT_EQ(soap.getBodyInfo(p.id, use, encodingStyle, ns), p.body);
            EXPECT_EQ(use, p.body ? 1 : -7);

            std::string location;
            EXPECT_EQ(soap.getAddressLocation(p.id, location), p.address);
        }
        soap_ = nullptr;
    }
}

TEST_F(SoapExtensionTest, OperationsTakeTheBindingStyleUnlessTheyNameOne)
{
    struct Case {
        const char* binding; // empty: no binding element before the operation
        const char* operation;
        const char* soapAction;
        int style;
    };
    const Case cases[] = {
        {"", R"(<soap:operation/>)", "", SoapExtension::Document},
        {R"(<soap:binding/>)", R"(<soap:operation soapAction="urn:a"/>)", "urn:a", SoapExtension::Document},
        {R"(<soap:binding style="rpc"/>)", R"(<soap:operation/>)", "", SoapExtension::Rpc},
        {R"(<soap:binding style="rpc"/>)", R"(<soap:operation style="document"/>)", "", SoapExtension::Document},
        {R"(<soap:binding style="rpc"/>)", R"(<soap:operation style="weird"/>)", "", SoapExtension::Document},
        {R"(<soap:binding style="document"/>)", R"(<soap:operation style="rpc"/>)", "", SoapExtension::Rpc},
        {R"(<soap:binding style="weird"/>)", R"(<soap:operation soapAction=""/>)", "", SoapExtension::Document},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.binding) + c.operation);
        // A binding handled in an earlier case stays in force for later cases that have none; only
        // the first case has none, so it sees the extension's starting default, Document.
        if (*c.binding != '\0')
            handle(c.binding, WsdlParser::BINDING);
        std::string action = "untouched";
        int style = -1;
        // An operation style other than rpc or document, such as "weird", reads as Document, as
        // does a binding style of "weird".
        EXPECT_TRUE(soap_->getOperationInfo(handle(c.operation), action, style));
        EXPECT_EQ(action, c.soapAction);
        EXPECT_EQ(style, c.style);
    }
}

TEST_F(SoapExtensionTest, BindingAndBodyRecordWhatTheyRead)
{
    struct Transport {
        const char* binding;
        bool http;
    };
    const Transport transports[] = {
        {R"(<soap:binding/>)", true},
        {R"(<soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>)", true},
        {R"(<soap:binding transport="http://schemas.xmlsoap.org/soap/smtp"/>)", false},
    };
    // A binding without a transport counts as HTTP; the SMTP transport does not.
    for (const Transport& t : transports) {
        handle(t.binding, WsdlParser::BINDING);
        EXPECT_EQ(soap_->isHttpTransport(), t.http) << t.binding;
    }

    struct Body {
        const char* element;
        int use;
        const char* encodingStyle;
        const char* ns;
    };
    // use reads 0 when literal or absent and 1 when encoded or any other value; absent
    // encodingStyle and namespace come back empty, overwriting the "x" sentinels.
    const Body bodies[] = {
        {R"(<soap:body use="literal"/>)", 0, "", ""},
        {R"(<soap:body use="encoded" encodingStyle="http://schemas.xmlsoap.org/soap/encoding/" namespace="urn:n"/>)", 1,
         "http://schemas.xmlsoap.org/soap/encoding/", "urn:n"},
        {R"(<soap:body/>)", 0, "", ""},
        {R"(<soap:body use="other"/>)", 1, "", ""},
    };
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.element);
        int use = -1;
        std::string encodingStyle = "x", ns = "x";
        EXPECT_TRUE(soap_->getBodyInfo(handle(b.element), use, encodingStyle, ns));
        EXPECT_EQ(use, b.use);
        EXPECT_EQ(encodingStyle, b.encodingStyle);
        EXPECT_EQ(ns, b.ns);
    }

    std::string location;
    EXPECT_TRUE(soap_->getAddressLocation(handle(R"(<soap:address location="http://h/s"/>)"), location));
    EXPECT_EQ(location, "http://h/s");
}

TEST_F(SoapExtensionTest, HeadersNameAMessageAndOneOfItsParts)
{
    struct Case {
        const char* element;
        const char* message;
        int partIndex; // a message not defined yet: its part is looked up at the end
        const char* report;
    };
    // The prefix on the message name is dropped whatever it is; with both parts and part given,
    // the index follows parts (token, 1), and an unknown part gives -1 with the report spelled as
    // the code writes it.
    const Case cases[] = {
        {R"(<soap:header message="tns:Hdr" part="token"/>)", "Hdr", 1, ""},
        {R"(<soap:header message="Hdr" part="user"/>)", "Hdr", 0, ""},
        {R"(<soap:header message="x:Hdr" parts="token" part="user"/>)", "Hdr", 1, ""},
        {R"(<soap:header message="tns:Hdr" part="zz"/>)", "Hdr", -1, "Soap Processing  Unkown part type :zz\n"},
        {R"(<soap:header message="tns:Nope" part="user"/>)", "Nope", -1, ""},
    };
    // Nothing else is handled in this test, so each header takes the next id starting at 1.
    int expectedId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const int id = handle(c.element);
        EXPECT_EQ(takeDiagnostics(), c.report);
        EXPECT_EQ(id, expectedId++);
        int partIndex = -7;
        Message* message = nullptr;
        ASSERT_TRUE(soap_->getHeaderInfo(id, partIndex, message));
        EXPECT_EQ(partIndex, c.partIndex);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getName(), c.message);
        EXPECT_TRUE(soap_->isSoapHeader(id));
    }
    // The undefined message Nope is the one resolveHeaders names after all elements are read.
    EXPECT_EQ(soap_->resolveHeaders(), "Nope");
}

TEST_F(SoapExtensionTest, ProblemsAreReportedAndReadingGoesOn)
{
    // What the extension reports when the schema refuses an element.
    const auto invalid = [](const std::string& message, const std::string& element) {
        // A schema refusal yields three lines: the exception message, a general line, and the
        // qualified element name in the SOAP binding namespace.
        return "Soap Processing  Schema Parser Exception : " + message +
            "\nError validating schema instance\nEncountered error while validating {" + SoapBindingUri + "}:" +
            element + "\n";
    };
    struct Case {
        const char* element;
        int id; // 0: nothing recorded
        std::string report;
    };
    // Ids run 1, 2, 3, 4, 5 over the cases that record something; a case reported with id 0 does
    // not use up an id.
    const Case cases[] = {
        {R"(<soap:operation bogus="1" soapAction="urn:a"/>)", 1, invalid("Unknown attribute \"bogus\"", "operation")},
        {R"(<soap:address location=""/>)", 2, invalid("Required attribute \"location\" missing or empty", "address")},
        // after an error inside the element, reading goes on from its end tag
        {R"(<soap:header message="tns:Hdr" part="user"><x:odd><soap:body/></x:odd><soap:headerfault/></soap:header>)",
         3, invalid("Could not find element odd in header", "header")},
        {R"(<soap:header bogus="1" message="tns:Hdr"><soap:headerfault message="tns:Hdr"/></soap:header>)", 0,
         invalid("Unknown attribute \"bogus\"", "header") + "Soap Processing  Unkown message \n"},
        {R"(<soap:unknown><soap:body/></soap:unknown>)", 0, "Soap Processing  Unknown element\n"},
        // text where only elements may stand is reported like any other violation
        {R"(<soap:address location="http://x/">see docs</soap:address>)", 4,
         invalid("Unexpected text in address", "address")},
        {R"(<soap:header message="tns:Hdr" part="user">text<soap:headerfault message="tns:Hdr"/></soap:header>)", 5,
         invalid("Unexpected text in header", "header")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(handle(c.element), c.id);
        EXPECT_EQ(takeDiagnostics(), c.report);
    }
    // The operation keeps what was read before its error.
    std::string action;
    int style = -1;
    // bogus stands before soapAction, so the action was never read and the operation recorded at
    // id 1 holds an empty one.
    EXPECT_TRUE(soap_->getOperationInfo(1, action, style));
    EXPECT_EQ(action, "");
}

// What an extension recorded for an element id, in words.
std::string recorded(const SoapExtension& soap, int id)
{
    // Everything the info calls answer for one id, plus the extension-wide transport and default
    // style, in one line so two extensions can be compared with a single check.
    std::ostringstream out;
    std::string action, encodingStyle, ns, location;
    int style = -1, use = -1;
    out << "id " << id << " type " << soap.getExtElementType(id);
    if (soap.getOperationInfo(id, action, style))
        out << " operation [" << action << "] " << style;
    if (soap.getBodyInfo(id, use, encodingStyle, ns))
        out << " body " << use << " [" << encodingStyle << "] [" << ns << "]";
    if (soap.getAddressLocation(id, location))
        out << " address [" << location << "]";
    out << " http " << soap.isHttpTransport() << " style " << soap.getDefaultStyle();
    return out.str();
}

// An element written as one tag is read straight off it when validation
// could say nothing of it; with an end tag of its own it always goes through
// the validator. Both must record and report the same.
TEST_F(SoapExtensionTest, ElementsWrittenAsOneTagRecordWhatValidationRecords)
{
    struct Case {
        const char* tag;
        const char* attributes;
        int parentKind;
    };
    const Case cases[] = {
        {"binding", R"( style="rpc" transport="urn:t")", WsdlParser::BINDING},
        {"binding", "", WsdlParser::BINDING},
        {"operation", R"( soapAction="urn:a" style="document")", WsdlParser::OPERATION},
        {"operation", R"( style="RPC" soapAction="")", WsdlParser::OPERATION},
        // in the SOAP namespace an attribute is the validator's own; in another one it is passed over
        {"operation", R"( soap:style="document" soapAction="urn:b")", WsdlParser::OPERATION},
        {"operation", R"( x:soapAction="urn:x" soapAction="urn:c")", WsdlParser::OPERATION},
        {"operation", R"( soapAction="urn:d" bogus="1" style="rpc")", WsdlParser::OPERATION},
        {"body", R"( use="encoded" encodingStyle="urn:e1 urn:e2" namespace="urn:n" parts="a b")", WsdlParser::INPUT},
        {"body", R"( use="literal" soap:namespace="urn:n2")", WsdlParser::OUTPUT},
        {"body", R"( use="" encodingStyle="" namespace="")", WsdlParser::INPUT},
        {"fault", R"( name="f" use="literal")", WsdlParser::FAULT},
        {"fault", R"( name="f" style="rpc")", WsdlParser::FAULT},
        {"address", R"( location="http://h/s")", WsdlParser::PORT},
        {"address", R"( location="")", WsdlParser::PORT},
        {"address", "", WsdlParser::PORT},
        {"address", R"( soap:location="http://h/p")", WsdlParser::PORT},
        // values as written: blanks, line ends and references stand as the validator keeps them
        {"operation", R"( style=" rpc" soapAction="a&#10;b")", WsdlParser::OPERATION},
        {"body", R"( use=" literal " encodingStyle="  urn:a	  urn:b  " namespace="urn:&amp;n")", WsdlParser::INPUT},
        {"body", "\n use=\"bogus\"\r\n parts=\"a,b\" ", WsdlParser::OUTPUT},
        {"address", R"( location="&#32;")", WsdlParser::PORT},
        {"address", R"( location=" http://h/s&#9;")", WsdlParser::PORT},
    };
    // Both extensions start at id 1 and get the same elements in the same order, so the ids match
    // pair by pair whenever both record or refuse alike.
    SoapExtension* oneTag = soap_;
    SoapExtension twoTags(builtInSchemaFolder());
    twoTags.setStartId(1);
    twoTags.setSchemaParser(loadSchema(twoTags.getExtensibilitySchema()));
    twoTags.setWsdlParser(parser_.get());
    for (const Case& c : cases) {
        const std::string start = std::string("<soap:") + c.tag + c.attributes;
        SCOPED_TRACE(start);
        // Binding cases change the default style and transport of each extension in turn, and
        // recorded() compares those too.
        soap_ = oneTag;
        const int oneTagId = handle(start + "/>", c.parentKind);
        const std::string oneTagReport = takeDiagnostics();
        soap_ = &twoTags;
        const int twoTagsId = handle(start + "></soap:" + c.tag + ">", c.parentKind);
        EXPECT_EQ(oneTagReport, takeDiagnostics());
        EXPECT_EQ(recorded(*oneTag, oneTagId), recorded(twoTags, twoTagsId));
    }
    // twoTags is about to be destroyed, so soap_ goes back to the fixture's extension.
    soap_ = oneTag;
}

TEST_F(SoapExtensionTest, AFullBlockOfIdsGivesNoMore)
{
    // A second handler's block of three ids.
    const int start = WsdlExtensionHandler::ElementIdBlockSize + 1;
    // The second argument limits this extension to a block of three ids.
    SoapExtension soap(builtInSchemaFolder(), 3);
    soap.setStartId(start);
    soap.setSchemaParser(loadSchema(soap.getExtensibilitySchema()));
    soap.setWsdlParser(parser_.get());
    soap_ = &soap;
    struct Case {
        const char* element;
        int id; // 0: refused
        const char* report;
    };
    // Once body takes start+2 the block is used up: every later element is refused with id 0 and
    // only the "Too many" report, even one with content inside.
    const Case cases[] = {
        {R"(<soap:binding/>)", start, ""},
        {R"(<soap:operation soapAction="urn:a"/>)", start + 1, ""},
        {R"(<soap:fault name="f"/>)", start + 1, ""},
        {R"(<soap:body/>)", start + 2, ""},
        {R"(<soap:body><x:inside/></soap:body>)", 0, "Soap Processing  Too many soap extensibility elements\n"},
        {R"(<soap:address location="http://h/"/>)", 0, "Soap Processing  Too many soap extensibility elements\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(handle(c.element), c.id);
        EXPECT_EQ(takeDiagnostics(), c.report);
    }
    // Type 0 is what getExtElementType gives for an id with no element recorded.
    EXPECT_EQ(soap.getExtElementType(start + 3), 0);
    std::string action;
    int style = -1;
    // The operation recorded before the block filled keeps its action.
    EXPECT_TRUE(soap.getOperationInfo(start + 1, action, style));
    EXPECT_EQ(action, "urn:a");
    soap_ = nullptr;
}

TEST(SoapExtensionSchemaTest, SchemaLocationsJoinTheFolderAsGiven)
{
    struct Case {
        const char* folder;
        const char* schema;
        const char* encoding;
    };
    // A folder not ending in "/" or "\" gets "/" added; an empty folder gives bare file names.
    const Case cases[] = {
        {"schemas/", "schemas/soap.xsd", "schemas/soap-encoding.xsd"},
        {"schemas", "schemas/soap.xsd", "schemas/soap-encoding.xsd"},
        {"schemas\\", "schemas\\soap.xsd", "schemas\\soap-encoding.xsd"},
        {"", "soap.xsd", "soap-encoding.xsd"},
    };
    for (const Case& c : cases) {
        SoapExtension soap(c.folder);
        EXPECT_EQ(soap.getExtensibilitySchema(), c.schema);
        EXPECT_EQ(soap.getEncodingSchema(), c.encoding);
        // setSchemaPath replaces the folder given at construction.
        soap.setSchemaPath("other/");
        EXPECT_EQ(soap.getExtensibilitySchema(), "other/soap.xsd");
    }
    SoapExtension soap("");
    EXPECT_EQ(soap.getNamespace(), SoapBindingUri);
    // The namespace must match exactly, trailing slash included.
    EXPECT_TRUE(soap.isNamespaceHandler("http://schemas.xmlsoap.org/wsdl/soap/"));
    EXPECT_FALSE(soap.isNamespaceHandler("http://schemas.xmlsoap.org/wsdl/soap"));
    EXPECT_FALSE(soap.isNamespaceHandler("http://schemas.xmlsoap.org/wsdl/"));
    // A new extension has neither parser until the set calls are made.
    EXPECT_FALSE(soap.hasWsdlParser());
    EXPECT_EQ(soap.getSchemaParser(), nullptr);
    soap.setNamespacePrefix("soap");
    EXPECT_EQ(soap.getNamespacePrefix(), "soap");
    Instance instance(soapElement(R"(<soap:operation soapAction="a"/>)"));
    // With neither schema parser nor WSDL parser set, handleAttribute returns 0 even for
    // soapAction on an operation.
    EXPECT_EQ(soap.handleAttribute(WsdlParser::OPERATION, "soapAction", instance.xpp), 0);
}

} // namespace

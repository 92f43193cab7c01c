// SPDX-License-Identifier: Apache-2.0
// The request the "call the service" window starts from: the calculator's Add whole, each kind of
// content model's sample, and an rpc operation of a SOAP 1.2 binding.

#include "GeneratorTestSupport.h"
#include "generator/sample/SampleRequest.h"

using namespace gentest;

namespace {

// Adds two helpers to the shared generator fixture: one finds an operation by name in a built
// view, and one cuts the Body's contents out of a sample envelope.
class SampleRequestTest : public GeneratorTest {
protected:
    // Looks through every port type in order and returns the first operation of that name. It
    // returns a reference into the view, so the view must outlive it.
    const CViewOperation& operation(CServiceView& v, const std::string& name)
    {
        for (const CViewPortType& portType : v.portTypes())
            for (const CViewOperation& op : portType.operations)
                if (op.name == name)
                    return op;
        // On a miss the test is marked failed but goes on with the first operation of the first
        // port type, so the later expectations still report what they see.
        ADD_FAILURE() << "no operation " << name;
        return v.portTypes().front().operations.front();
    }
    // The lines between <soap:Body> and </soap:Body>.
    static std::string body(const std::string& envelope)
    {
        // 12 is the length of "<soap:Body>" plus its newline, so the text starts at the first
        // content line, with its indentation.
        const std::size_t begin = envelope.find("<soap:Body>\n") + 12;
        // The end is the closing tag with its two-space indent. The result therefore stops after
        // the last content line's newline, and each case's expected body is written to match that.
        return envelope.substr(begin, envelope.find("  </soap:Body>") - begin);
    }
};

// Checks the whole envelope byte for byte: the XML declaration, the envelope prefix soap, and ns1
// declared on the Envelope for the calculator's namespace. Add and both of its children are
// qualified with ns1.
TEST_F(SampleRequestTest, TheCalculatorsAddIsAQualifiedDocumentOfTwoNumbers)
{
    // The source-tree prefix macro and the literal join into one path by string-literal
    // concatenation, so the test reads the example WSDL kept with the sources.
    CServiceView& v = viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    const CSampleRequest request = sampleRequest(operation(v, "Add"));
    EXPECT_EQ(request.envelope,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:ns1=\"urn:kelvane:calculator\">\n"
              "  <soap:Body>\n"
              "    <ns1:Add>\n"
              "      <ns1:a>1</ns1:a>\n"
              "      <ns1:b>2</ns1:b>\n"
              "    </ns1:Add>\n"
              "  </soap:Body>\n"
              "</soap:Envelope>\n");
    EXPECT_EQ(request.soapAction, "urn:kelvane:calculator#Add");
    // text/xml with a charset is the SOAP 1.1 content type. Here the action sits only in its own
    // field, whereas the SOAP 1.2 case at the end also carries it inside the content type.
    EXPECT_EQ(request.contentType, "text/xml; charset=utf-8");
}

// Each content model as the sample fills it (the schema leaves local elements unqualified).
TEST_F(SampleRequestTest, EachContentModelIsFilledAsTheDemoFillsIt)
{
    // Each case pairs a schema fragment with the text expected between the Body tags. The
    // fragments name their own types with tns, and the check below finds ns1 bound to urn:t, so In
    // is qualified while its local children stand unprefixed. Worked through the first case: count
    // gets 1, the optional note still stands as note2, the unbounded item appears twice as 3.5 and
    // 4.5, and then on and at follow.
    const struct {
        const char* schema;   // declares the global element "In"
        // Expected lines keep their indentation: four spaces for In and two more per level. The
        // recursive Node case shows this, with the optional next repeated four levels deep and
        // ending empty. Where no declared element fits a strict wildcard, the namespace appears as
        // "urn:none- -x", since an XML comment may not hold two hyphens in a row.
        const char* body;
    } cases[] = {
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence>"
         "<xsd:element name=\"count\" type=\"xsd:int\"/><xsd:element name=\"note\" type=\"xsd:string\" minOccurs=\"0\"/>"
         "<xsd:element name=\"item\" type=\"xsd:double\" maxOccurs=\"unbounded\"/><xsd:element name=\"on\" type=\"xsd:boolean\"/>"
         "<xsd:element name=\"at\" type=\"xsd:dateTime\"/></xsd:sequence></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <count>1</count>\n      <note>note2</note>\n      <item>3.5</item>\n      <item>4.5</item>\n"
         "      <on>true</on>\n      <at>2001-02-03T04:05:06</at>\n    </ns1:In>\n"},
        {"<xsd:simpleType name=\"Colour\"><xsd:restriction base=\"xsd:string\"><xsd:enumeration value=\"red &amp; blue\"/>"
         "<xsd:enumeration value=\"green\"/></xsd:restriction></xsd:simpleType>"
         "<xsd:element name=\"In\"><xsd:complexType><xsd:choice><xsd:element name=\"colour\" type=\"tns:Colour\"/>"
         "<xsd:element name=\"code\" type=\"xsd:int\"/></xsd:choice></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <colour>red &amp; blue</colour>\n    </ns1:In>\n"},
        {"<xsd:complexType name=\"Node\"><xsd:sequence><xsd:element name=\"next\" type=\"tns:Node\" minOccurs=\"0\"/>"
         "</xsd:sequence></xsd:complexType><xsd:element name=\"In\" type=\"tns:Node\"/>",
         "    <ns1:In>\n      <next>\n        <next>\n          <next>\n            <next/>\n"
         "          </next>\n        </next>\n      </next>\n    </ns1:In>\n"},
        {"<xsd:element name=\"In\" type=\"xsd:string\"/>", "    <ns1:In>In1</ns1:In>\n"},
        // Attributes a document must give, with the value fixed or defaulted where the schema gives one.
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:element name=\"x\" type=\"xsd:int\"/>"
         "</xsd:sequence><xsd:attribute name=\"id\" type=\"xsd:string\" use=\"required\"/>"
         "<xsd:attribute name=\"v\" type=\"xsd:string\" use=\"required\" fixed=\"2.0\"/>"
         "<xsd:attribute name=\"lang\" type=\"xsd:string\" use=\"required\" default=\"en\"/>"
         "<xsd:attribute name=\"note\" type=\"xsd:string\"/></xsd:complexType></xsd:element>",
         "    <ns1:In id=\"id1\" v=\"2.0\" lang=\"en\">\n      <x>2</x>\n    </ns1:In>\n"},
        // An extension holds its base's elements before its own.
        {"<xsd:complexType name=\"Base\"><xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/></xsd:sequence>"
         "</xsd:complexType><xsd:complexType name=\"Derived\"><xsd:complexContent><xsd:extension base=\"tns:Base\">"
         "<xsd:sequence><xsd:element name=\"b\" type=\"xsd:int\"/></xsd:sequence></xsd:extension></xsd:complexContent>"
         "</xsd:complexType><xsd:element name=\"In\" type=\"tns:Derived\"/>",
         "    <ns1:In>\n      <a>1</a>\n      <b>2</b>\n    </ns1:In>\n"},
        // Of a choice nested in a sequence only its first branch stands, a nested sequence whole.
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/>"
         "<xsd:choice><xsd:sequence><xsd:element name=\"b\" type=\"xsd:int\"/><xsd:element name=\"c\" type=\"xsd:int\"/>"
         "</xsd:sequence><xsd:element name=\"d\" type=\"xsd:int\"/></xsd:choice>"
         "<xsd:element name=\"e\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <a>1</a>\n      <b>2</b>\n      <c>3</c>\n      <e>4</e>\n    </ns1:In>\n"},
        // A group named by reference stands where it is named; of a choice group its first element.
        {"<xsd:group name=\"G\"><xsd:choice><xsd:element name=\"g1\" type=\"xsd:int\"/>"
         "<xsd:element name=\"g2\" type=\"xsd:int\"/></xsd:choice></xsd:group>"
         "<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:element name=\"a\" type=\"xsd:int\"/>"
         "<xsd:group ref=\"tns:G\"/><xsd:element name=\"z\" type=\"xsd:int\"/></xsd:sequence></xsd:complexType>"
         "</xsd:element>",
         "    <ns1:In>\n      <a>1</a>\n      <g1>2</g1>\n      <z>3</z>\n    </ns1:In>\n"},
        // Simple content takes the facets of the simple type it extends.
        {"<xsd:simpleType name=\"Code\"><xsd:restriction base=\"xsd:string\"><xsd:length value=\"2\"/>"
         "</xsd:restriction></xsd:simpleType><xsd:element name=\"In\"><xsd:complexType><xsd:sequence>"
         "<xsd:element name=\"code\"><xsd:complexType><xsd:simpleContent><xsd:extension base=\"tns:Code\"/>"
         "</xsd:simpleContent></xsd:complexType></xsd:element></xsd:sequence></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <code>co</code>\n    </ns1:In>\n"},
        // A lax wildcard a document must hold gets an element of the namespace it names, the samples'
        // own where it takes others.
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:any namespace=\"urn:other ##local\" "
         "processContents=\"lax\"/></xsd:sequence></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <ns2:item/>\n    </ns1:In>\n"},
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:any namespace=\"##other\" "
         "processContents=\"skip\"/></xsd:sequence></xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <ns2:item/>\n    </ns1:In>\n"},
        // A strict one takes a declared element its list admits: not In, which asks for such a
        // wildcard itself, and of the others the one with the least to fill.
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:any namespace=\"##targetNamespace\"/>"
         "</xsd:sequence></xsd:complexType></xsd:element><xsd:element name=\"Pair\"><xsd:complexType><xsd:sequence>"
         "<xsd:element name=\"a\" type=\"xsd:int\"/><xsd:element name=\"b\" type=\"xsd:int\"/></xsd:sequence>"
         "</xsd:complexType></xsd:element><xsd:element name=\"Note\" type=\"xsd:string\"/>",
         "    <ns1:In>\n      <ns1:Note>Note1</ns1:Note>\n    </ns1:In>\n"},
        // With none declared it says so rather than make one up.
        {"<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:any namespace=\"urn:none--x\"/>"
         "</xsd:sequence></xsd:complexType></xsd:element><xsd:element name=\"Note\" type=\"xsd:string\"/>",
         "    <ns1:In>\n      <!-- a strict wildcard (namespaces \"urn:none- -x\") takes only a declared element, "
         "and none fits -->\n    </ns1:In>\n"},
        // A repeated element stands as often as its minOccurs asks; a union's value is its first member's.
        {"<xsd:simpleType name=\"PageOrAll\"><xsd:union><xsd:simpleType><xsd:restriction base=\"xsd:positiveInteger\"/>"
         "</xsd:simpleType><xsd:simpleType><xsd:restriction base=\"xsd:string\"><xsd:enumeration value=\"All\"/>"
         "</xsd:restriction></xsd:simpleType></xsd:union></xsd:simpleType>"
         "<xsd:element name=\"In\"><xsd:complexType><xsd:sequence><xsd:element name=\"u\" type=\"xsd:int\" "
         "minOccurs=\"3\" maxOccurs=\"3\"/><xsd:element name=\"page\" type=\"tns:PageOrAll\"/></xsd:sequence>"
         "</xsd:complexType></xsd:element>",
         "    <ns1:In>\n      <u>1</u>\n      <u>2</u>\n      <u>3</u>\n      <page>1</page>\n    </ns1:In>\n"},
    };
    for (const auto& c : cases) {
        // Every failure in this iteration carries the schema fragment, which tells the cases
        // apart.
        SCOPED_TRACE(c.schema);
        // Each fragment gets the same message, port type and document/literal binding around it.
        // The one part names tns:In by element, so the Body holds In itself.
        CServiceView& v = view(schemaDocument(
            c.schema,
            "<message name=\"M\"><part name=\"p\" element=\"tns:In\"/></message>"
            "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:M\"/></operation></portType>"
            "<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
            "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><soap:operation soapAction=\"\"/>"
            "<input><soap:body use=\"literal\"/></input></operation></binding>\n"));
        const CSampleRequest request = sampleRequest(operation(v, "Op"), &v);
        // Only the Body's contents are compared, so the cases share no envelope text; the whole
        // envelope is printed on failure.
        EXPECT_EQ(body(request.envelope), c.body) << request.envelope;
        // Whatever prefixes the wildcard cases add, In's own namespace keeps the first prefix.
        EXPECT_NE(request.envelope.find("xmlns:ns1=\"urn:t\""), std::string::npos);
    }
}

// A part that soap:header binds stands in the Header and not in the Body, in either SOAP version.
TEST_F(SampleRequestTest, AHeaderPartStandsInTheHeader)
{
    // Each case gives a binding extension prefix and the envelope namespace its SOAP version must
    // produce. The envelope's own prefix stays soap in both.
    const struct {
        const char* prefix;    // of the binding's extensions
        const char* envelope;  // the SOAP version's
    } cases[] = {
        {"soap", "http://schemas.xmlsoap.org/soap/envelope/"},
        {"soap12", "http://www.w3.org/2003/05/soap-envelope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // This is a std::string so that + can splice the prefix between string literals, which
        // cannot be added to each other.
        const std::string p = c.prefix;
        // The second argument declares the soap12 prefix on the definitions. The auth part is
        // bound by header, and parts="p" leaves only p for the body.
        CServiceView& v = view(wsdltest::definitions(
            "<types><xsd:schema targetNamespace=\"urn:t\"><xsd:element name=\"Token\" type=\"xsd:string\"/>"
            "<xsd:element name=\"In\" type=\"xsd:int\"/></xsd:schema></types>\n"
            "<message name=\"M\"><part name=\"auth\" element=\"tns:Token\"/><part name=\"p\" element=\"tns:In\"/></message>"
            "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:M\"/></operation></portType>"
            "<binding name=\"B\" type=\"tns:P\"><" + p + ":binding style=\"document\" "
            "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><" + p + ":operation soapAction=\"\"/>"
            "<input><" + p + ":header message=\"tns:M\" part=\"auth\" use=\"literal\"/><" + p +
            ":body use=\"literal\" parts=\"p\"/></input></operation></binding>\n",
            " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""));
        const std::string envelope = sampleRequest(operation(v, "Op")).envelope;
        EXPECT_NE(envelope.find(std::string("<soap:Envelope xmlns:soap=\"") + c.envelope), std::string::npos) << envelope;
        // The Header must come before the Body. The string element Token is filled as Token1 and
        // the int element In as 2.
        EXPECT_NE(envelope.find("  <soap:Header>\n    <ns1:Token>Token1</ns1:Token>\n  </soap:Header>\n"
                                "  <soap:Body>\n    <ns1:In>2</ns1:In>\n  </soap:Body>\n"),
                  std::string::npos)
            << envelope;
    }
}

// An rpc operation's body is one element named after the operation, in the soap12:body namespace
// urn:rpc. It holds each part as an unqualified child named after that part.
TEST_F(SampleRequestTest, AnRpcOperationOfASoap12BindingIsWrappedAndSaysItsAction)
{
    // The soapAction attribute holds &quot;, which the parser turns into a literal quote, so the
    // quoting of the content type's action parameter is exercised.
    CServiceView& v = view(wsdltest::definitions(
        "<message name=\"M\"><part name=\"x\" type=\"xsd:int\"/><part name=\"label\" type=\"xsd:string\"/></message>"
        "<portType name=\"P\"><operation name=\"Sum\"><input message=\"tns:M\"/></operation></portType>"
        "<binding name=\"B\" type=\"tns:P\"><soap12:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>"
        "<operation name=\"Sum\"><soap12:operation soapAction=\"urn:s&quot;um\"/>"
        "<input><soap12:body use=\"literal\" namespace=\"urn:rpc\"/></input></operation></binding>\n",
        " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""));
    const CSampleRequest request = sampleRequest(operation(v, "Sum"));
    // The prefix stays soap but its namespace is SOAP 1.2's, and ns1 binds urn:rpc, taken from the
    // body.
    EXPECT_EQ(request.envelope,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns1=\"urn:rpc\">\n"
              "  <soap:Body>\n"
              "    <ns1:Sum>\n"
              "      <x>1</x>\n"
              "      <label>label2</label>\n"
              "    </ns1:Sum>\n"
              "  </soap:Body>\n"
              "</soap:Envelope>\n");
    // The action is a quoted string in the header.
    EXPECT_EQ(request.soapAction, "urn:s\"um");
    // SOAP 1.2 carries the action as the action parameter of application/soap+xml. It is a quoted
    // string in which the inner quote is escaped with a backslash.
    EXPECT_EQ(request.contentType, "application/soap+xml; charset=utf-8; action=\"urn:s\\\"um\"");
}

}  // namespace

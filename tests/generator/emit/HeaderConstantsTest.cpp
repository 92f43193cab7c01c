// SPDX-License-Identifier: Apache-2.0
// The header's limits, tags and message ids, and its frame: each case a
// small document and the lines the header must (or must not) hold.

#include "GeneratorTestSupport.h"
#include "support/CaseFile.h"

using namespace gentest;

namespace {

// Builds a binding named <portType>Soap for the port type. It uses SOAP over HTTP in the given
// style, wraps the operations text, and ends with a newline.
std::string binding(const std::string& portType, const std::string& style, const std::string& operations)
{
    return "<binding name=\"" + portType + "Soap\" type=\"tns:" + portType + "\"><soap:binding style=\"" + style +
        "\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>" + operations + "</binding>\n";
}

// Builds one bound operation with an empty soapAction and literal bodies. inputExtra goes inside
// input ahead of the body, and output=false drops the output, which makes the operation one-way.
std::string boundOperation(const std::string& name, const std::string& inputExtra = std::string(), bool output = true)
{
    return "<operation name=\"" + name + "\"><soap:operation soapAction=\"\"/><input>" + inputExtra +
        "<soap:body use=\"literal\"/></input>" + (output ? "<output><soap:body use=\"literal\"/></output>" : "") +
        "</operation>";
}

// Shares the fixture helpers used below.
class HeaderConstantsTest : public FixedTextsTest {};

// Rows of data/header.cases: a document of data/header/, what it shows, then
// texts the header must hold (+) or must not hold (-).
TEST_F(HeaderConstantsTest, LimitsTagsAndIds)
{
    // In each row, c[0] is the document's base name under data/header/ and c[1] describes the
    // case. Every field from index 2 is a text prefixed by '+' or '-'.
    for (const auto& c : testsupport::caseTable("generator/emit/data/header.cases", "constants")) {
        SCOPED_TRACE(c[1]);
        view(testsupport::fixture("generator/emit/data/header/" + c[0] + ".wsdl"));
        const std::string text = emitHeader("demo");
        // The first character picks the expectation and the rest is searched for. "+X" passes when
        // X occurs in the header, "-X" when it does not.
        for (std::size_t i = 2; i < c.fields.size(); ++i)
            EXPECT_EQ(text.find(c[i].substr(1)) != std::string::npos, c[i][0] == '+') << c[i] << "\n----\n" << text;
        // Each row's header must also compile as C wherever a compiler exists.
        if (canCompileC()) {
            const CompileResult compiled = compileHeader();
            EXPECT_EQ(compiled.status, 0) << compiled.output;
        }
    }
}

// A text's length: its type's length facet, else its maxLength facet, else
// the project's text length.
TEST_F(HeaderConstantsTest, TextLengthsFromFacetsOrTheProjectLength)
{
    // Code carries length 10, Name carries maxLength 20, and Both carries minLength 2 and length
    // 3. Row's note element is a plain xsd:string with neither facet.
    view(schemaDocument(
        "<xsd:simpleType name=\"Code\"><xsd:restriction base=\"xsd:string\"><xsd:length value=\"10\"/>"
        "</xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"Name\"><xsd:restriction base=\"xsd:string\"><xsd:maxLength value=\"20\"/>"
        "</xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"Both\"><xsd:restriction base=\"xsd:string\"><xsd:minLength value=\"2\"/>"
        "<xsd:length value=\"3\"/></xsd:restriction></xsd:simpleType>"
        "<xsd:complexType name=\"Row\"><xsd:sequence><xsd:element name=\"code\" type=\"tns:Code\"/>"
        "<xsd:element name=\"note\" type=\"xsd:string\"/></xsd:sequence></xsd:complexType>"));
    // The project length reaches only texts that have neither facet, so note gets 300.
    project_.textLength = 300;
    const std::string text = emitHeader("demo");
    // Both takes 3 from length, and minLength plays no part. The member's array has one char more
    // than the length, as note[DEMO_MAX_NOTE_LEN+1] shows.
    for (const char* line : {"//the default string length is 300,you can modify it as your requirement.\r\n",
                             "#define DEMO_MAX_CODE_LEN\t10\r\n", "#define DEMO_MAX_NAME_LEN\t20\r\n",
                             "#define DEMO_MAX_BOTH_LEN\t3\r\n", "#define DEMO_MAX_NOTE_LEN\t300\r\n",
                             "\tchar\tnote[DEMO_MAX_NOTE_LEN+1];\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n----\n" << text;
}

// Each value of an enumeration gets a constant holding its text as written
// (a number type's: the number);
// values whose names would meet stay apart, numbers and an anonymous type's
// values included, and a restriction without values of its own adds none.
TEST_F(HeaderConstantsTest, EnumerationValuesBecomeConstants)
{
    // Color's values test name clashes: red against Red, a space, a quote with a backslash, and
    // the empty value. Size holds int values. Warm restricts Color without values of its own.
    // mode's type is anonymous.
    view(schemaDocument(
        "<xsd:simpleType name=\"Color\"><xsd:restriction base=\"xsd:string\"><xsd:enumeration value=\"red\"/>"
        "<xsd:enumeration value=\"Red\"/><xsd:enumeration value=\"dark blue\"/><xsd:enumeration value=\"a&quot;b\\\"/>"
        "<xsd:enumeration value=\"\"/></xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"Size\"><xsd:restriction base=\"xsd:int\"><xsd:enumeration value=\"10\"/>"
        "<xsd:enumeration value=\"-1\"/></xsd:restriction></xsd:simpleType>"
        "<xsd:simpleType name=\"Warm\"><xsd:restriction base=\"tns:Color\"/></xsd:simpleType>"
        "<xsd:element name=\"mode\"><xsd:simpleType><xsd:restriction base=\"xsd:string\">"
        "<xsd:enumeration value=\"on\"/></xsd:restriction></xsd:simpleType></xsd:element>"));
    const std::string text = emitHeader("demo");
    const struct {
        const char* line;
        bool present;
    } rows[] = {
        {"//the values of each enumerated type, as they are written\r\n#define DEMO_COLOR_RED\t\"red\"\r\n", true},
        {"#define DEMO_COLOR_RED_2\t\"Red\"\r\n", true},
        {"#define DEMO_COLOR_DARK_BLUE\t\"dark blue\"\r\n", true},
        {"#define DEMO_COLOR_A_B_\t\"a\\\"b\\\\\"\r\n", true},
        {"#define DEMO_COLOR_\t\"\"\r\n", true},
        {"#define DEMO_SIZE_10\t10\r\n#define DEMO_SIZE__1\t(-1)\r\n", true}, // numbers, as the member holds them
        {"\"on\"\r\n", true},
        {"DEMO_WARM_", false},
    };
    // Each row passes when its text's presence matches the row's flag.
    for (const auto& row : rows)
        EXPECT_EQ(text.find(row.line) != std::string::npos, row.present) << row.line << "\n----\n" << text;
    if (canCompileC()) {
        const CompileResult compiled = compileHeader();
        EXPECT_EQ(compiled.status, 0) << compiled.output;
    }
}

// Nine parts yield keys E1 to E9. The expected run fixes E7 at 0x9, E8 at 0x10 and E9 at 0x11.
TEST_F(HeaderConstantsTest, EighthKeyIsHexTen)
{
    std::string elements, parts;
    // Each of the nine int elements becomes one part of message M.
    for (int i = 1; i <= 9; ++i) {
        elements += "<xsd:element name=\"e" + std::to_string(i) + "\" type=\"xsd:int\"/>";
        parts += "<part name=\"p" + std::to_string(i) + "\" element=\"tns:e" + std::to_string(i) + "\"/>";
    }
    // Declares one document-style operation O that takes M as input and has no output.
    view(schemaDocument(elements, "<message name=\"M\">" + parts + "</message><portType name=\"P\"><operation name=\"O\">"
                                  "<input message=\"tns:M\"/></operation></portType>\n" +
                                      binding("P", "document", boundOperation("O", "", false))));
    const std::string text = emitHeader("demo");
    // The three lines must appear consecutively, tab-separated and ending in CR LF.
    EXPECT_NE(text.find("\tDEMO_PROTO_E7\t= 0x9,\r\n\tDEMO_PROTO_E8\t= 0x10,\r\n\tDEMO_PROTO_E9\t= 0x11,\r\n"),
              std::string::npos)
        << text;
}

TEST_F(HeaderConstantsTest, FrameByTarget)
{
    // An empty schema still produces the header's whole frame.
    view(schemaDocument(""));
    const std::string windows = emitHeader("MyProj", CProjectRecord::Windows);
    // rfind from position 0 tests for a prefix. The Windows header opens with its upper-case
    // guard, two blank lines, and then #ifdef _WIN32.
    EXPECT_EQ(windows.rfind("#ifndef MYPROJ_API_H\r\n#define MYPROJ_API_H\r\n\r\n\r\n#ifdef _WIN32\r\n", 0), 0u);
    EXPECT_NE(windows.find("_declspec(dllexport) int WINAPI MyProj_proto_readpacket(MyProj_proto_trans_t *trans, "
                           "MyProj_proto_packet_t *pk, int timeout);\r\n"),
              std::string::npos);
    // The Unix header instead inserts empty fallbacks for WINAPI and _declspec, each behind
    // #ifndef so that a program's earlier definitions stand.
    const std::string unix = emitHeader("MyProj", CProjectRecord::Unix);
    EXPECT_EQ(unix.rfind("#ifndef MYPROJ_API_H\r\n#define MYPROJ_API_H\r\n\r\n"
                         "/* WINAPI and _declspec(dllexport) mark the exported functions for Windows; elsewhere\r\n"
                         "   they are empty, unless the program defined them before. */\r\n"
                         "#ifndef WINAPI\r\n#define WINAPI \r\n#endif\r\n"
                         "#ifndef _declspec\r\n#define _declspec(dllexport) \r\n#endif\r\n\r\n#ifdef _WIN32\r\n",
                         0),
              0u);
    // Kept for callers, and said so.
    EXPECT_NE(unix.find("kept for callers that size arrays of their own with it\r\n#define MYPROJ_MAX_ARRAY_NUM\t5\r\n"),
              std::string::npos);
    // A program's own definitions of the Windows words, before the header,
    // stand: no redefinition.
    if (canCompileC()) {
        // writeHeaderFile renders the header from the fixture's context for the program below.
        CTextBuffer header;
        writeHeaderFile(*context_, header);
        // The program defines both words before the header and includes the header twice. The
        // guard must make the second include empty, and the #ifndef checks must leave these
        // definitions in place.
        const std::string program = "#define WINAPI __attribute__((unused))\n"
                                    "#define _declspec(how) __attribute__((visibility(\"default\")))\n"
                                    "#include \"MyProj_api.h\"\n#include \"MyProj_api.h\"\n";
        // The header is supplied under the name the program includes, MyProj_api.h.
        const CompileResult compiled = compileC(program, {{"MyProj_api.h", header.text()}});
        EXPECT_EQ(compiled.status, 0) << compiled.output;
    }
    // Both targets must end by closing the extern "C" block and the include guard, followed by two
    // empty lines.
    for (const std::string& text : {windows, unix}) {
        const std::string tail = "\r\n#ifdef __cplusplus\r\n}\r\n#endif\r\n\r\n#endif\r\n\r\n\r\n";
        // Keeps the size subtraction below from wrapping around on a shorter text.
        ASSERT_GT(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    }
    // Both compiles run only where a Windows compiler exists. The first uses the fixture's current
    // target, and the second switches it to Windows.
    if (canCompileForWindows()) {
        const CompileResult compiled = compileHeader();
        EXPECT_EQ(compiled.status, 0) << compiled.output;
        project_.targetPlatform = CProjectRecord::Windows;
        const CompileResult windowsCompiled = compileHeader();
        EXPECT_EQ(windowsCompiled.status, 0) << windowsCompiled.output;
    }
}

} // namespace

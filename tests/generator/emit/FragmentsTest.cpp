// SPDX-License-Identifier: Apache-2.0
// The fixed runs of generated C kept as C files: each compiles as C on its
// own (after the header and the fragments it builds on) for both targets,
// and the emitted text carries the project's names wherever the fragment
// holds kvproj or KVPROJ.

#include "GeneratorTestSupport.h"
#include "generator/emit/ExportedFunctions.h"
#include "generator/emit/Fragments.h"

using namespace gentest;

namespace {

// Gives these tests the generator fixture's helpers (view, emitHeader, compileC, fragmentText,
// context_) and adds nothing of its own.
class FragmentsTest : public GeneratorTest {};

// What the generated source includes and defines ahead of its fragments.
const char* const Includes = "#include <locale.h>\n#include <stdarg.h>\n#include <stdio.h>\n#include <stdlib.h>\n#include \"tessaro_socket.h\"\n"
                             "#include \"tessaro_tls.h\"\n#include \"tessaro_util.h\"\n#include \"tessaro_http.h\"\n#include \"tessaro_fault.h\"\n#include \"tessaro_text.h\"\n"
                             "#include \"tessaro_check.h\"\n#include \"tessaro_pool.h\"\n#include \"kvproj_api.h\"\n"
                             "#define KVPROJ_MAYBE_UNUSED __attribute__((unused))\n";
// These includes are added after Includes only for rows that set usesXml. Such rows also need the
// libxml2 include flag, and they are passed over for any target that has none.
const char* const XmlIncludes = "#include \"libxml/parser.h\"\n#include \"libxml/parserInternals.h\"\n"
                                "#include \"libxml/SAX2.h\"\n#include \"libxml/tree.h\"\n#include \"libxml/xmlreader.h\"\n"
                                "#include \"tessaro_kept.h\"\n#include \"tessaro_mtom.h\"\n#include \"tessaro_decode.h\"\n";

// Where the libxml2 headers of a target lie; empty when they are not known.
std::string xmlIncludeFlag(int platform)
{
    // Every target other than Windows takes the system's libxml2 folder. Only the Windows target
    // depends on a build-time setting.
    if (platform != CProjectRecord::Windows)
        return "-I/usr/include/libxml2";
#ifdef KELVANE_MINGW_XML2_INCLUDE_DIR
    // String-literal concatenation joins the flag with the configured folder at compile time, and
    // LIBXML_STATIC is defined for the Windows build as well.
    return "-DLIBXML_STATIC -I" KELVANE_MINGW_XML2_INCLUDE_DIR;
#else
    // An empty result makes the test pass over every XML-using row for Windows.
    return std::string();
#endif
}

// For each target and row, this builds one C unit and compiles it against the header emitted for
// the project kvproj. The unit holds the common includes, the XML includes when needed, each
// fragment the row builds on in the listed order, the row's before text, the fragment itself, and
// then its after text.
TEST_F(FragmentsTest, EachFragmentCompilesAsCOnItsOwn)
{
    // Without a C compiler nothing can be checked, so the whole test is skipped rather than
    // failed.
    if (!canCompileC())
        GTEST_SKIP() << "no C compiler";
    // what the service's code defines ahead of the server's table: the operations, their call, and the
    // reader's and senders' functions the table names
    const char* const ServedFunctions =
        "#include \"tessaro_server_dispatch.h\"\n"
        "static const tessaro_served_operation_t kvproj_server_operations[] = {{0, NULL, -1, 0, NULL, NULL, NULL, NULL}};\n"
        "static int kvproj_server_call(const void *service, tessaro_served_t *served, void *request, void *answer, void *fault)\n"
        "{\n\t(void)service; (void)served; (void)request; (void)answer; (void)fault;\n\treturn TESSARO_SERVED_NO_OPERATION;\n}\n"
        "static int http_read_request(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *pk, int timeout, char **request_line)\n"
        "{\n\t(void)trans; (void)pk; (void)timeout; (void)request_line;\n\treturn -1;\n}\n"
        "static int http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, "
        "tessaro_server_frame_t *state)\n{\n\t(void)bytes; (void)have; (void)max_request_bytes; (void)state;\n\treturn TESSARO_FRAME_WHOLE;\n}\n"
        "static int kvproj_fault_status(const kvproj_proto_packet_t *pk)\n{\n\t(void)pk;\n\treturn 500;\n}\n";
    // what the generated reader defines after its fragment: the header blocks a policy encrypts (none)
    const char* const SealedHeaders =
        "static const char *const *kvproj_wsse_sealed_headers(void)\n{\n\tstatic const char *const names[] = {NULL};\n\treturn names;\n}\n"
        "static int kvproj_wsse_headers_sealed(int msg_type, const unsigned char *sealed)\n{\n\t(void)msg_type;\n\t(void)sealed;\n"
        "\treturn 1;\n}\n";
    // Each row gives a fragment with a label for the trace. buildsOn lists the fragments whose
    // full text must come first, in order, because a C unit needs declarations before their use.
    // The table must cover every entry of AllFragments plus DemoRoad, which the size assertion
    // checks.
    const struct {
        CFragment fragment;
        const char* name;
        std::vector<CFragment> buildsOn;
        // Aggregate initialisation fills these fields in order. A row that gives before must
        // therefore also give usesXml and after, as ServerDispatch does with an empty after.
        // WsseReader gives only after.
        bool usesXml = false;
        // what the service's own code defines after the fragment, and ahead of it
        const char* after = "";
        const char* before = "";
    } cases[] = {
        {CFragment::TextCursor, "text cursor", {}},
        {CFragment::TransportIo, "transport io", {}},
        {CFragment::TransportExports, "transport exports", {CFragment::TransportIo}},
        {CFragment::PacketPool, "packet pool", {CFragment::TransportIo}},
        {CFragment::ThreadKept, "thread keeping", {}, true},
        {CFragment::SenderFrame, "sender frame",
         {CFragment::TextCursor, CFragment::TransportIo, CFragment::TransportExports, CFragment::MtomSender,
          CFragment::WsseSender, CFragment::WsaSender, CFragment::ThreadKept},
         true},
        {CFragment::FixedSenders, "fixed senders",
         {CFragment::TextCursor, CFragment::TransportIo, CFragment::TransportExports, CFragment::MtomSender,
          CFragment::WsseSender, CFragment::WsaSender, CFragment::ThreadKept, CFragment::SenderFrame},
         true},
        {CFragment::NumberWriters, "number writers", {CFragment::TextCursor}},
        {CFragment::ValueChecks, "value checks", {CFragment::TextCursor}},
        {CFragment::PacketReader, "packet reader", {CFragment::TransportIo}},
        {CFragment::DecodeNames, "decode names", {}, true},
        {CFragment::EnvelopeReader, "envelope reader",
         {CFragment::TransportIo, CFragment::PacketReader, CFragment::ThreadKept, CFragment::DecodeNames},
         true},
        {CFragment::ItemStream, "item stream", {}, true},
        {CFragment::StructStream, "struct stream", {}, true},
        {CFragment::ClientExports, "client exports", {}},
        {CFragment::CallsInFlight, "calls in flight", {CFragment::TransportIo, CFragment::ClientExports}},
        {CFragment::WsaSender, "WS-Addressing sender", {CFragment::TextCursor}},
        {CFragment::WsaReader, "WS-Addressing reader",
         {CFragment::TextCursor, CFragment::WsaSender, CFragment::TransportIo, CFragment::PacketReader, CFragment::ThreadKept,
          CFragment::DecodeNames, CFragment::EnvelopeReader},
         true},
        {CFragment::WsseSender, "WS-Security sender", {CFragment::TextCursor, CFragment::TransportIo, CFragment::MtomSender}},
        {CFragment::WsseReader, "WS-Security reader",
         {CFragment::TransportIo, CFragment::PacketReader, CFragment::MtomValues, CFragment::ThreadKept, CFragment::DecodeNames, CFragment::EnvelopeReader,
          CFragment::MtomReader},
         true, SealedHeaders},
        {CFragment::MtomSender, "MTOM sender", {CFragment::TextCursor, CFragment::TransportIo}},
        {CFragment::MtomValues, "MTOM values", {}, true},
        {CFragment::MtomReader, "MTOM reader",
         {CFragment::TransportIo, CFragment::PacketReader, CFragment::MtomValues, CFragment::ThreadKept, CFragment::DecodeNames, CFragment::EnvelopeReader},
         true},
        {CFragment::DemoRoad, "demo road", {}},
        {CFragment::ServerDispatch, "server dispatch",
         {CFragment::TextCursor, CFragment::TransportIo, CFragment::PacketPool, CFragment::WsaSender, CFragment::ClientExports},
         true, "", ServedFunctions},
    };
    // The demo's fragment stands in no list of the library's.
    ASSERT_EQ(std::size(cases), std::size(AllFragments) + 1);
    // Reads the calculator document into the fixture, so that emitHeader has a service to
    // describe.
    view(wsdltest::calculator());
    // The header of a project with Digest authentication holds what every fragment uses.
    project_.authType = CProjectRecord::AuthDigest;
    // Unix is always tried. Windows is tried only where a Windows cross compiler is available.
    for (int platform : {CProjectRecord::Unix, CProjectRecord::Windows}) {
        if (platform == CProjectRecord::Windows && !canCompileForWindows())
            continue;
        // The header is emitted once per target, with the Digest setting already applied, and
        // every row of that target shares it.
        const std::string header = emitHeader("kvproj", platform);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (platform == CProjectRecord::Windows ? " for Windows" : " for Unix"));
            // An XML row with no known libxml2 folder for this target is skipped, not failed, for
            // example Windows when KELVANE_MINGW_XML2_INCLUDE_DIR is undefined.
            const std::string xmlFlag = c.usesXml ? xmlIncludeFlag(platform) : std::string();
            if (c.usesXml && xmlFlag.empty())
                continue;
            std::string unit = std::string(Includes) + (c.usesXml ? XmlIncludes : "");
            // Dependencies are pasted whole and are not resolved further. A listed fragment that
            // needs another must therefore have it earlier in the same list; FixedSenders, for
            // example, puts SenderFrame after everything SenderFrame itself builds on.
            for (CFragment before : c.buildsOn)
                unit += fragmentText(before);
            unit += c.before;
            unit += fragmentText(c.fragment);
            unit += c.after;
            // The header is supplied under the name kvproj_api.h, which Includes uses.
            // -Wno-unused-function quiets static functions that a lone unit defines but never
            // calls.
            const CompileResult result = compileC(unit, {{"kvproj_api.h", header}}, platform == CProjectRecord::Windows,
                                                  "-Wno-unused-function " + xmlFlag);
            // A nonzero status fails the row and prints the compiler's output.
            EXPECT_EQ(result.status, 0) << result.output;
        }
    }
}

// Compares writeFragment with the raw fragment text. Each line's LF becomes CR LF, and every
// kvproj or KVPROJ becomes the project's name in the same case.
TEST_F(FragmentsTest, EmittedLinesCarryTheProjectsNames)
{
    view(wsdltest::calculator());
    // Sets the project name to shop, which the expected text below substitutes.
    emitHeader("shop");
    std::vector<CFragment> fragments(std::begin(AllFragments), std::end(AllFragments));
    // AllFragments does not hold DemoRoad, so it is appended here so that every fragment gets
    // checked.
    fragments.push_back(CFragment::DemoRoad);
    for (CFragment fragment : fragments) {
        const std::string text = fragmentText(fragment);
        // Labels any failure with the fragment's first line.
        SCOPED_TRACE(text.substr(0, text.find('\n')));
        // A fragment is whole lines of C; the generated file's line ends are added on the way out.
        ASSERT_FALSE(text.empty());
        // The loop below takes only lines that end in '\n'. Text after the last newline would be
        // missing from expected, so this check keeps the comparison complete.
        EXPECT_EQ(text.back(), '\n');
        // A CR already in the text would end up beside the added CR LF.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        CTextBuffer out;
        writeFragment(*context_, fragment, out);
        std::string expected;
        // For example, "a\nb\n" gives "a\r\nb\r\n": each LF-terminated line is copied without its
        // LF, and CR LF is appended.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            expected += text.substr(start, end - start) + "\r\n";
        // Lower case and upper case are replaced separately, so a mixed spelling such as Kvproj
        // would be left untouched.
        for (const auto& [stand, name] : {std::pair<std::string, std::string>{"kvproj", "shop"}, {"KVPROJ", "SHOP"}}) {
            // The search resumes after the inserted name, so the replacement text is never
            // searched again.
            for (std::size_t at = 0; (at = expected.find(stand, at)) != std::string::npos; at += name.size())
                expected.replace(at, stand.size(), name);
        }
        EXPECT_EQ(out.text(), expected);
        EXPECT_EQ(out.text().find("kvproj"), std::string::npos);
        EXPECT_EQ(out.text().find("KVPROJ"), std::string::npos);
    }
}

// The definition head that exportedDefinitionHead builds for kvproj must open a line of the
// fragment that defines the function.
TEST(FragmentsExportTest, ExportedDefinitionsInFragmentsMatchTheHeadersList)
{
    const struct {
        CExportedFunction function;
        CFragment fragment;
    } cases[] = {{CExportedFunction::SetAttachment, CFragment::TransportExports},
                 {CExportedFunction::AddHttpHeader, CFragment::TransportExports},
                 {CExportedFunction::Alloc, CFragment::PacketPool},
                 {CExportedFunction::Strdup, CFragment::PacketPool},
                 {CExportedFunction::ReleasePacket, CFragment::PacketPool}};
    for (const auto& c : cases) {
        const std::string head = exportedDefinitionHead("kvproj", c.function);
        SCOPED_TRACE(head);
        // A leading newline lets a head at the very start of the fragment match the same "\n"+head
        // search.
        const std::string text = std::string("\n") + fragmentText(c.fragment);
        const std::size_t at = text.find("\n" + head);
        ASSERT_NE(at, std::string::npos);
        // The head ends its line, or the line's opening brace follows it.
        const std::string rest = text.substr(at + 1 + head.size(), 2);
        EXPECT_TRUE(rest == "\n" || rest == "\n{" || rest == "{\n") << rest;
    }
}

} // namespace

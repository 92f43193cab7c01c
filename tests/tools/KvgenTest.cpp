// SPDX-License-Identifier: Apache-2.0
// kvgen as a user meets it: each wrong argument named with the rule it
// broke, each document that cannot be had named with its cause (servers on
// the loopback that refuse, answer with an error, never answer or present a
// certificate no system trusts), a failed run that leaves nothing behind,
// and files changed since kvgen wrote them kept unless forced.
#include "support/LoopbackHttpServer.h"
#include "support/ScopedWorkingFolder.h"
#include "support/SelfSignedTlsServer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;

// Pasted together at compile time from two string literals; the messages kvgen prints echo this
// path exactly as given, so expected messages in the cases below are built from it rather than
// from a fixed text.
const std::string Calculator = KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl";

// The outcome of one run of kvgen: its exit status, and everything it wrote on each of its two
// streams, read in full after it ended.
struct KvgenRun {
    // Stays -1 when the shell did not exit normally (killed by a signal, say), since WIFEXITED is
    // then false; otherwise 0 to 255, with 2 for a wrong argument and 1 for a failed run in the
    // tests below.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kvgen with arguments (already quoted for the shell) in the current
// folder, after the shell commands before (limits, say) when given.
KvgenRun kvgen(const std::string& arguments, const std::string& before = std::string())
{
    // The text in before is pasted verbatim ahead of the program, so it must end in a separator
    // such as "&& ". Only the program path is quoted here; arguments reach the shell as written,
    // so redirections such as "<calculator.wsdl" inside them work. Both streams go to files in the
    // current folder and are read once kvgen has exited, so neither stream can stall on the other.
    const std::string command = before + "'" KVGEN_PROGRAM "' " + arguments + " >kvgen.out 2>kvgen.err";
    // std::system runs the line through the shell and gives back a wait status, not the exit code,
    // hence the decoding below.
    const int status = std::system(command.c_str());
    KvgenRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testsupport::readBytes("kvgen.out");
    run.err = testsupport::readBytes("kvgen.err");
    // Both files are removed before returning, so they never show up in namesIn("."); the tests
    // that expect an empty folder or an exact listing depend on this.
    fs::remove("kvgen.out");
    fs::remove("kvgen.err");
    return run;
}

// Every name in the folder, sub-folders included, sorted; empty for none.
std::string namesIn(const fs::path& folder)
{
    // A set both sorts and drops duplicates; for example ".kvgen" sorts before "CMakeLists.txt",
    // since '.' comes before the capital letters in ASCII.
    std::set<std::string> sorted;
    // Errors go into this code instead of being thrown. A folder that does not exist, such as
    // "project" after a failed run, yields an end iterator and so an empty listing.
    std::error_code ignored;
    // Folders are listed as well as files. Each path is relative to folder and in generic form
    // with '/' separators, so a folder holding sub/b.txt lists "sub" and "sub/b.txt".
    for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
        sorted.insert(it->path().lexically_relative(folder).generic_string());
    std::string names;
    for (const std::string& name : sorted)
        names += name + "\n";
    // For example, a folder holding a.txt and sub/b.txt gives "a.txt\nsub\nsub/b.txt\n", and an
    // empty folder gives "".
    return names;
}

// Each test writes relative paths and then checks namesIn(".") against exact listings, so it
// depends on the folder member giving it a working folder of its own, made before the test body
// and dropped after it.
class KvgenTest : public ::testing::Test {
protected:
    testsupport::ScopedWorkingFolder folder_;
};

// Every wrong argument must end the run with status 2, the exact message followed by the help hint
// on the standard error, nothing on the standard output, and no file made.
TEST_F(KvgenTest, EachWrongArgumentIsNamedWithItsRule)
{
    // The message is stored without the closing "Try kvgen --help." line, which the loop adds to
    // every case.
    struct Case {
        std::string arguments;
        std::string message;
    };
    // The getopt forms: "--tim=1.5" is an unambiguous prefix, so it is taken as --timeout and
    // named in full; "--t" fits three options and is refused; in "-qz" the -q is accepted and only
    // -z is named; after "--" even "-calc" is a NAME. The long name is cut at 40 bytes and given
    // "..."; 255 less the 11 of "_api_demo.c" gives 244. In the last case the cut at byte 40 would
    // fall inside é (bytes 40 and 41), so only the 39 'a's are shown. A lone 0xFF, which is not
    // UTF-8, is shown as the text \xFF.
    const Case cases[] = {
        {"9calc " + Calculator, "kvgen: NAME '9calc': must start with a letter or '_'\n"},
        {"my-calc " + Calculator, "kvgen: NAME 'my-calc': may hold only letters, digits and '_' ('-' is not one of them)\n"},
        {"while " + Calculator, "kvgen: NAME 'while': is a C keyword\n"},
        {"Com1 " + Calculator, "kvgen: NAME 'Com1': is a device name on Windows\n"},
        {"calc", "kvgen: NAME and WSDL are needed\n"},
        {"calc " + Calculator + " more", "kvgen: more: one argument too many (NAME and WSDL are needed)\n"},
        {"--list", "kvgen: --list needs one WSDL\n"},
        {"--list calc " + Calculator, "kvgen: " + Calculator + ": one argument too many (--list needs one WSDL)\n"},
        {"--target solaris calc " + Calculator, "kvgen: --target solaris: must be unix or windows\n"},
        {"--auth ntlm calc " + Calculator, "kvgen: --auth ntlm: must be none, basic or digest\n"},
        {"--auth=Basic calc " + Calculator, "kvgen: --auth Basic: must be none, basic or digest\n"},
        {"--timeout -1 calc " + Calculator, "kvgen: --timeout -1: must be a whole number of seconds, 0 or more\n"},
        {"--timeout 1.5 calc " + Calculator, "kvgen: --timeout 1.5: must be a whole number of seconds, 0 or more\n"},
        {"calc " + Calculator + " --out", "kvgen: --out: needs a folder\n"},
        {"--text-length 0 calc " + Calculator, "kvgen: --text-length 0: must be a whole number of bytes, 1 or more\n"},
        {"--text-length 2k calc " + Calculator, "kvgen: --text-length 2k: must be a whole number of bytes, 1 or more\n"},
        {"--colour calc " + Calculator, "kvgen: --colour: unknown option\n"},
        // The forms GNU getopt_long takes, and what it refuses.
        {"--target=solaris calc " + Calculator, "kvgen: --target solaris: must be unix or windows\n"},
        {"--tim=1.5 calc " + Calculator, "kvgen: --timeout 1.5: must be a whole number of seconds, 0 or more\n"},
        {"--t=windows calc " + Calculator, "kvgen: --t: ambiguous option (could be --timeout --text-length --target)\n"},
        {"--force=yes calc " + Calculator, "kvgen: --force: takes no value\n"},
        {"--out= calc " + Calculator, "kvgen: --out: needs a folder\n"},
        {"--catalog= calc " + Calculator, "kvgen: --catalog: needs a file\n"},
        {"-x calc " + Calculator, "kvgen: -x: unknown option\n"},
        {"-qz calc " + Calculator, "kvgen: -z: unknown option\n"},
        {"-- -calc " + Calculator, "kvgen: NAME '-calc': may hold only letters, digits and '_' ('-' is not one of them)\n"},
        {"-- calc " + Calculator + " --force", "kvgen: --force: one argument too many (NAME and WSDL are needed)\n"},
        {"- " + Calculator, "kvgen: NAME '-': may hold only letters, digits and '_' ('-' is not one of them)\n"},
        // Names no file system or C compiler takes, shown whole character by character.
        {std::string(300, 'a') + " " + Calculator,
         "kvgen: NAME '" + std::string(40, 'a') + "...': is 300 characters long; file names hold 255 and "
         "NAME_api_demo.c adds 11, so 244 at most\n"},
        {"caf\xC3\xA9 " + Calculator,
         "kvgen: NAME 'caf\xC3\xA9': may hold only ASCII letters, digits and '_', since it names C functions and "
         "types ('\xC3\xA9' is not one of them)\n"},
        {"\xE6\x97\xA5\xE6\x9C\xAC " + Calculator,
         "kvgen: NAME '\xE6\x97\xA5\xE6\x9C\xAC': may hold only ASCII letters, digits and '_', since it names C "
         "functions and types ('\xE6\x97\xA5' is not one of them)\n"},
        {"a\xFF " + Calculator,
         "kvgen: NAME 'a\xFF': may hold only ASCII letters, digits and '_', since it names C functions and types "
         "('\\xFF' is not one of them)\n"},
        {std::string(39, 'a') + "\xC3\xA9" "bbbbb " + Calculator,
         "kvgen: NAME '" + std::string(39, 'a') + "...': may hold only ASCII letters, digits and '_', since it names C "
         "functions and types ('\xC3\xA9' is not one of them)\n"},
    };
    // All cases share the same working folder, so a case that left a file behind would show up in
    // the final check below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const KvgenRun run = kvgen(c.arguments);
        // Status 2 is kept for usage errors; documents that fail in the later tests give 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message + "Try kvgen --help.\n");
        EXPECT_EQ(run.out, "");
    }
    // After every case the folder is still empty: no rejected argument list made an output folder
    // or any file, and kvgen's own capture files were removed.
    EXPECT_EQ(namesIn("."), "");
}

// These three modes only print and must leave the working folder empty.
TEST_F(KvgenTest, VersionHelpAndListingWriteNothing)
{
    const KvgenRun version = kvgen("--version");
    EXPECT_EQ(version.status, 0);
    // Only the first 15 characters, "kvgen (Kelvane)", are fixed; the rest of the version text may
    // change without breaking the test.
    EXPECT_EQ(version.out.compare(0, 15, "kvgen (Kelvane)"), 0) << version.out;
    const KvgenRun help = kvgen("--help");
    EXPECT_EQ(help.status, 0);
    // Likewise only the 12-character start "usage: kvgen" of the help text is checked.
    EXPECT_EQ(help.out.compare(0, 12, "usage: kvgen"), 0) << help.out;
    const KvgenRun list = kvgen("--list " + Calculator);
    EXPECT_EQ(list.status, 0) << list.err;
    // The listing's layout is compared whole: the service, each port indented two spaces with its
    // binding, SOAP version and address, and each operation indented four with its style and
    // quoted action. Any change to spacing or wording breaks this check.
    EXPECT_EQ(list.out, "service CalculatorService\n"
                        "  port CalculatorPort  binding CalculatorSoap  SOAP 1.1  address http://127.0.0.1:4321/calculator\n"
                        "    operation Add  style document  action \"urn:kelvane:calculator#Add\"\n"
                        "    operation Greet  style document  action \"urn:kelvane:calculator#Greet\"\n");
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(namesIn("."), "");
}

// The server serves copies of the service's documents: the WSDL and what its
// imports and includes reach (a folder up included), laid out as they lay,
// with their list; nothing else of the WSDL's folder.
TEST_F(KvgenTest, TheProjectHoldsCopiesOfTheDocumentsTheServerServes)
{
    // The calculator's own schema declarations are moved into included files, so that the WSDL
    // reaches its types only through includes.
    const std::string calculator = testsupport::readBytes(Calculator);
    const std::size_t open = calculator.find("<xsd:schema"), close = calculator.find("</xsd:schema>");
    ASSERT_NE(close, std::string::npos);
    // The declarations run from just after the '>' that ends the opening schema tag up to the
    // closing tag, with both tags left out.
    const std::string declarations = calculator.substr(calculator.find('>', open) + 1, close - calculator.find('>', open) - 1);
    // A self-contained schema head with the WSDL's target namespace; an xsd:include only brings in
    // declarations of the same namespace, so the moved declarations still land where the messages
    // look for them.
    const std::string schemaHead = "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:kelvane:calculator\" "
                                   "elementFormDefault=\"qualified\">";
    fs::create_directories("svc/wsdl");
    fs::create_directories("svc/common");
    testsupport::writeBytes("svc/wsdl/svc.wsdl",
                            calculator.substr(0, open) + "<xsd:schema targetNamespace=\"urn:kelvane:calculator\">"
                                "<xsd:include schemaLocation=\"../common/types.xsd\"/>" + calculator.substr(close));
    testsupport::writeBytes("svc/common/types.xsd", schemaHead + "<xsd:include schemaLocation=\"more.xsd\"/>" + declarations + "</xsd:schema>");
    testsupport::writeBytes("svc/common/more.xsd", schemaHead + "</xsd:schema>");
    // A file in the WSDL's folder that no import or include reaches; it must not be copied into
    // the project.
    testsupport::writeBytes("svc/wsdl/server.key", "KEY");
    // -q keeps the standard output empty; only the files written are checked here.
    const KvgenRun run = kvgen("-q --out project calc svc/wsdl/svc.wsdl");
    ASSERT_EQ(run.status, 0) << run.err;
    // The copies keep the relative layout, with "wsdl" and "common" side by side under
    // calc_documents, and the WSDL itself is renamed after NAME. The absence of server.key shows
    // that only documents that were reached are copied.
    EXPECT_EQ(namesIn("project/calc_documents"), "common\ncommon/more.xsd\ncommon/types.xsd\ndocuments.list\nwsdl\nwsdl/calc.wsdl\n");
    // The list gives the WSDL first, then the schemas in the order they were reached: types.xsd,
    // then the more.xsd it includes.
    EXPECT_EQ(testsupport::readBytes("project/calc_documents/documents.list"), "wsdl/calc.wsdl\ncommon/types.xsd\ncommon/more.xsd\n");
    // The copies are byte for byte the same as their sources; only the WSDL, which was renamed, is
    // not compared here.
    EXPECT_EQ(testsupport::readBytes("project/calc_documents/common/types.xsd"), testsupport::readBytes("svc/common/types.xsd"));
}

// Each form of the options writes the same project and says what it wrote
// and what to do next; -q says nothing, -v names the files left alone.
TEST_F(KvgenTest, EachFormOfTheOptionsIsTakenAsGnuGetoptLongTakesIt)
{
    // A copy in the working folder, so that the relative name and the "- <calculator.wsdl" form,
    // which reads the standard input, both reach it.
    fs::copy_file(Calculator, "calculator.wsdl");
    // Every file of a fresh project, each with "wrote", in the order the run reports them: sorted
    // by path, with capital letters before small ones as in ASCII.
    const std::string wrote = "wrote project/CMakeLists.txt\nwrote project/Make.rules\nwrote project/Makefile\n"
                              "wrote project/calc.zbq\nwrote project/calc_api.c\nwrote project/calc_api.h\n"
                              "wrote project/calc_api_demo.c\nwrote project/calc_documents/calc.wsdl\n"
                              "wrote project/calc_documents/documents.list\nwrote project/calc_server.c\n"
                              "wrote project/lib/include/tessaro_address.h\nwrote project/lib/include/tessaro_array.h\nwrote project/lib/include/tessaro_call_failure.h\nwrote project/lib/include/tessaro_calls.h\nwrote project/lib/include/tessaro_check.h\nwrote project/lib/include/tessaro_client.h\nwrote project/lib/include/tessaro_decode.h\nwrote project/lib/include/tessaro_digest_challenge.h\nwrote project/lib/include/tessaro_digest_state.h\nwrote project/lib/include/tessaro_envelope.h\nwrote project/lib/include/tessaro_envelope_read.h\n"
                              "wrote project/lib/include/tessaro_fault.h\nwrote project/lib/include/tessaro_hash.h\nwrote project/lib/include/tessaro_http.h\nwrote project/lib/include/tessaro_item_stream.h\n"
                              "wrote project/lib/include/tessaro_kept.h\nwrote project/lib/include/tessaro_mtom.h\nwrote project/lib/include/tessaro_mtom_send.h\nwrote project/lib/include/tessaro_multipart.h\nwrote project/lib/include/tessaro_operation_call.h\n"
                              "wrote project/lib/include/tessaro_pem.h\nwrote project/lib/include/tessaro_pool.h\nwrote project/lib/include/tessaro_proxy_choice.h\nwrote project/lib/include/tessaro_put.h\nwrote project/lib/include/tessaro_references.h\nwrote project/lib/include/tessaro_send.h\n"
                              "wrote project/lib/include/tessaro_server.h\n"
                               "wrote project/lib/include/tessaro_server_defer.h\nwrote project/lib/include/tessaro_server_dispatch.h\n"
                              "wrote project/lib/include/tessaro_server_ring.h\nwrote project/lib/include/tessaro_socket.h\n"
                              "wrote project/lib/include/tessaro_socket_sink.h\nwrote project/lib/include/tessaro_struct_stream.h\nwrote project/lib/include/tessaro_text.h\nwrote project/lib/include/tessaro_tls.h\n"
                              "wrote project/lib/include/tessaro_trans.h\nwrote project/lib/include/tessaro_tree_markup.h\nwrote project/lib/include/tessaro_tree_members.h\nwrote project/lib/include/tessaro_tree_struct.h\nwrote project/lib/include/tessaro_tree_values.h\nwrote project/lib/include/tessaro_type.h\n"
                              "wrote project/lib/include/tessaro_util.h\nwrote project/lib/include/tessaro_version.h\nwrote project/lib/include/tessaro_wsa.h\nwrote project/lib/include/tessaro_wsse.h\n"
                              "wrote project/lib/include/tessaro_wsse_crypto.h\nwrote project/lib/include/tessaro_wsse_read.h\nwrote project/lib/include/tessaro_wsse_send.h\nwrote project/lib/include/tessaro_wsse_settings.h\nwrote project/lib/include/tessaro_wsse_xml.h\n"
                              "wrote project/lib/include/tessaro_xenc.h\nwrote project/lib/include/tessaro_xenc_crypto.h\n"
                              "wrote project/lib/include/tessaro_xenc_xml.h\n"
                              "wrote project/lib/src/tessaro_address.c\nwrote project/lib/src/tessaro_array.c\nwrote project/lib/src/tessaro_call_failure.c\nwrote project/lib/src/tessaro_calls.c\nwrote project/lib/src/tessaro_check.c\n"
                              "wrote project/lib/src/tessaro_client_connection.c\nwrote project/lib/src/tessaro_client_credentials.c\nwrote project/lib/src/tessaro_client_exchange.c\nwrote project/lib/src/tessaro_client_settings.c\nwrote project/lib/src/tessaro_client_wsse.c\n"
                              "wrote project/lib/src/tessaro_decode.c\nwrote project/lib/src/tessaro_digest_challenge.c\nwrote project/lib/src/tessaro_digest_state.c\nwrote project/lib/src/tessaro_envelope.c\nwrote project/lib/src/tessaro_envelope_read.c\n"
                              "wrote project/lib/src/tessaro_fault.c\nwrote project/lib/src/tessaro_hash.c\nwrote project/lib/src/tessaro_http_fields.c\nwrote project/lib/src/tessaro_http_read.c\nwrote project/lib/src/tessaro_http_write.c\n"
                              "wrote project/lib/src/tessaro_item_stream.c\nwrote project/lib/src/tessaro_kept.c\nwrote project/lib/src/tessaro_mtom_read.c\nwrote project/lib/src/tessaro_mtom_send.c\nwrote project/lib/src/tessaro_mtom_values.c\n"
                              "wrote project/lib/src/tessaro_multipart.c\nwrote project/lib/src/tessaro_number.c\nwrote project/lib/src/tessaro_operation_call.c\nwrote project/lib/src/tessaro_pem.c\nwrote project/lib/src/tessaro_pool.c\n"
                              "wrote project/lib/src/tessaro_proxy_choice.c\nwrote project/lib/src/tessaro_put.c\nwrote project/lib/src/tessaro_references.c\nwrote project/lib/src/tessaro_send.c\nwrote project/lib/src/tessaro_server.c\n"
                               "wrote project/lib/src/tessaro_server_defer.c\nwrote project/lib/src/tessaro_server_dispatch.c\n"
                              "wrote project/lib/src/tessaro_server_documents.c\nwrote project/lib/src/tessaro_server_ring.c\nwrote project/lib/src/tessaro_socket.c\nwrote project/lib/src/tessaro_struct_stream.c\n"
                              "wrote project/lib/src/tessaro_text.c\nwrote project/lib/src/tessaro_tls_openssl.c\nwrote project/lib/src/tessaro_tls_schannel.c\nwrote project/lib/src/tessaro_trans.c\nwrote project/lib/src/tessaro_tree_markup.c\nwrote project/lib/src/tessaro_tree_members.c\nwrote project/lib/src/tessaro_tree_struct.c\nwrote project/lib/src/tessaro_tree_values.c\n"
                              "wrote project/lib/src/tessaro_util.c\nwrote project/lib/src/tessaro_wsa.c\nwrote project/lib/src/tessaro_wsse_keyinfo.c\nwrote project/lib/src/tessaro_wsse_read.c\nwrote project/lib/src/tessaro_wsse_replay.c\n"
                              "wrote project/lib/src/tessaro_wsse_rsa_bcrypt.c\n"
                              "wrote project/lib/src/tessaro_wsse_rsa_openssl.c\nwrote project/lib/src/tessaro_wsse_secure.c\nwrote project/lib/src/tessaro_wsse_send.c\nwrote project/lib/src/tessaro_wsse_settings.c\n"
                              "wrote project/lib/src/tessaro_wsse_token.c\n"
                              "wrote project/lib/src/tessaro_wsse_verify.c\nwrote project/lib/src/tessaro_wsse_xml.c\nwrote project/lib/src/tessaro_wsse_xop.c\n"
                              "wrote project/lib/src/tessaro_xenc_bcrypt.c\nwrote project/lib/src/tessaro_xenc_decrypt.c\n"
                              "wrote project/lib/src/tessaro_xenc_encrypt.c\nwrote project/lib/src/tessaro_xenc_openssl.c\n"
                              "wrote project/lib/src/tessaro_xenc_xml.c\n";
    // The progress lines come before the "wrote" lines and are compared as written, wording
    // included.
    const std::string progress = "Start Generating...\nSuccessfully Generated!\nStart Generating Makefile...\n"
                                 "project/Makefile Successfully be Generated.\n";
    struct Case {
        std::string arguments;
        std::string out;
    };
    // The abbreviations --ou, --text-len, --time and --tar are each unambiguous. Options after the
    // operands are moved ahead of them, as getopt_long does by default. The trailing slash in
    // "project/" does not show in the messages. -q and --quiet silence the standard output, and
    // the windows target changes only the hint for what to do next.
    const Case cases[] = {
        {"--out=project calc calculator.wsdl", progress + wrote + "next: cd project && make\n"},
        {"--out project calc calculator.wsdl", progress + wrote + "next: cd project && make\n"},
        {"--ou=project --text-len=128 --time=5 --tar=unix calc calculator.wsdl",
         progress + wrote + "next: cd project && make\n"},
        {"calc calculator.wsdl --out project/", progress + wrote + "next: cd project && make\n"},
        {"--out=project -- calc - <calculator.wsdl", progress + wrote + "next: cd project && make\n"},
        {"-q --out=project calc calculator.wsdl", ""},
        {"--quiet --out=project calc calculator.wsdl", ""},
        {"--out=project --target=windows calc calculator.wsdl",
         progress + wrote + "next: cd project && make CC=x86_64-w64-mingw32-gcc\n"},
    };
    // Each form must give the same messages and a project holding the header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Removing the project first makes every file new, so each one is reported with "wrote"; a
        // file already holding the run's bytes would not be.
        fs::remove_all("project");
        const KvgenRun run = kvgen(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string out = run.out;
        // The Windows project carries libxml2 as well: its files are listed too.
        for (std::size_t at; (at = out.find("wrote project/libxml2/")) != std::string::npos;)
            out.erase(at, out.find('\n', at) + 1 - at);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::exists("project/calc_api.h"));
    }
    // Once more: nothing new to write; verbose names what was left alone.
    ASSERT_EQ(kvgen("-q --out=project calc calculator.wsdl").status, 0);
    const KvgenRun again = kvgen("-v --out=project calc calculator.wsdl");
    EXPECT_EQ(again.status, 0) << again.err;
    // With -v, a file left alone is reported as "unchanged" and never as "wrote".
    EXPECT_NE(again.out.find("unchanged project/calc_api.h\n"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("wrote project/calc_api.h\n"), std::string::npos) << again.out;
    // Without --out the project goes into the current folder, so names are printed without a
    // folder in front and the hint leaves out the cd.
    const KvgenRun here = kvgen("-- calc calculator.wsdl");
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_NE(here.out.find("wrote calc_api.h\nwrote calc_api_demo.c\n"), std::string::npos) << here.out;
    // "next: make\n" is 11 characters, so this checks the last line of the output exactly.
    EXPECT_EQ(here.out.substr(here.out.size() - 11), "next: make\n");
    // A document read from the standard input is named "-" in messages.
    testsupport::writeBytes("bad.wsdl", "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><oops></definitions>");
    // bad.wsdl leaves <oops> unclosed, so the reader rejects it, and the document comes in through
    // the standard input.
    const KvgenRun piped = kvgen("--out=piped calc - <bad.wsdl");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err.rfind("-:1:", 0), 0u) << piped.err;
    // A run that fails while reading the document makes no output folder at all.
    EXPECT_FALSE(fs::exists("piped"));
}

// Folders a failed run made are gone with it, however deep; a folder that
// cannot be made is named with the system's cause.
TEST_F(KvgenTest, AFailedRunLeavesNoFolderItMade)
{
    // Malformed XML, since the <oops> tag is never closed, so reading fails after kvgen may
    // already have made the output folders.
    testsupport::writeBytes("bad.wsdl", "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><oops></definitions>");
    // An ordinary file that the cases below try to use as a folder or as a parent folder.
    testsupport::writeBytes("file.txt", "");
    struct Case {
        std::string arguments;
        std::string err; // its start
    };
    // The cases: a/b and a/b/c/ are folders the run itself would make, so a failure must remove a
    // as well; nowhere.wsdl does not exist; and a folder cannot be made beneath a file or written
    // into one, which the system reports as "Not a directory".
    const Case cases[] = {
        {"--out a/b calc bad.wsdl", "bad.wsdl:1:"},
        {"--out a/b/c/ calc bad.wsdl", "bad.wsdl:1:"},
        {"--out=a/b calc nowhere.wsdl", "nowhere.wsdl: Wsdl Parser Exception : nowhere.wsdl could not be opened: file not found"},
        {"--out file.txt/b calc " + Calculator, "kvgen: cannot create the folder file.txt/b: Not a directory\n"},
        {"--out file.txt calc " + Calculator, "kvgen: cannot write into file.txt: Not a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const KvgenRun run = kvgen(c.arguments);
        EXPECT_EQ(run.status, 1);
        // Only the start of the standard error is fixed, so the reader's detail after the position
        // may vary.
        EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << run.err;
        EXPECT_EQ(run.out, "");
        // After every case only the two files made above remain: no a, a/b or a/b/c is left.
        EXPECT_EQ(namesIn("."), "bad.wsdl\nfile.txt\n");
    }
}

// A document's SOAP 1.2 port is listed with its operations beside its SOAP
// 1.1 one; a document from which no operation can be generated fails the
// run with its reason, says nothing of success and leaves nothing behind.
TEST_F(KvgenTest, Soap12PortsAreListedAndADocumentWithoutOperationsFails)
{
    // A shared beginning for the documents below: one message and a portType P with one operation
    // Op, with the soap, soap12 and http binding namespaces declared. The closing tag is added by
    // each user.
    const std::string head =
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
        "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\">"
        "<message name=\"M\"><part name=\"x\" type=\"xsd:int\"/></message><portType name=\"P\"><operation name=\"Op\">"
        "<input message=\"tns:M\"/><output message=\"tns:M\"/></operation></portType>";
    // Builds an rpc, literal binding of P under the given prefix, with action "urn:" plus the
    // binding's name; binding("B12", "soap12") gives soap12:binding and the action "urn:B12".
    const auto binding = [](const std::string& name, const std::string& prefix) {
        return "<binding name=\"" + name + "\" type=\"tns:P\"><" + prefix + ":binding style=\"rpc\"/><operation name=\"Op\"><" +
            prefix + ":operation soapAction=\"urn:" + name + "\"/><input><" + prefix + ":body use=\"literal\" namespace=\"urn:t\"/>" +
            "</input><output><" + prefix + ":body use=\"literal\" namespace=\"urn:t\"/></output></operation></binding>";
    };
    // One service with two ports, P11 bound by SOAP 1.1 and P12 by SOAP 1.2, each with its own
    // address.
    testsupport::writeBytes("mixed.wsdl", head + binding("B11", "soap") + binding("B12", "soap12") +
                                              "<service name=\"S\"><port name=\"P11\" binding=\"tns:B11\"><soap:address "
                                              "location=\"http://h/11\"/></port><port name=\"P12\" binding=\"tns:B12\">"
                                              "<soap12:address location=\"http://h/12\"/></port></service></definitions>");
    const KvgenRun list = kvgen("--list mixed.wsdl");
    EXPECT_EQ(list.status, 0) << list.err;
    // The SOAP version of each port comes from its binding's namespace, and each port lists the
    // operations of its own binding.
    EXPECT_EQ(list.out, "service S\n"
                        "  port P11  binding B11  SOAP 1.1  address http://h/11\n"
                        "    operation Op  style rpc  action \"urn:B11\"\n"
                        "  port P12  binding B12  SOAP 1.2  address http://h/12\n"
                        "    operation Op  style rpc  action \"urn:B12\"\n");

    // A portType with no binding at all, so there is nothing to generate.
    testsupport::writeBytes("none.wsdl", head + "</definitions>");
    // A binding that uses only the HTTP binding with the POST verb; it is neither SOAP 1.1 nor
    // SOAP 1.2, so it counts as no binding too.
    testsupport::writeBytes("http.wsdl", head + "<binding name=\"H\" type=\"tns:P\"><http:binding verb=\"POST\"/>"
                                              "<operation name=\"Op\"><http:operation location=\"/op\"/></operation>"
                                              "</binding></definitions>");
    for (const char* document : {"none.wsdl", "http.wsdl"}) {
        SCOPED_TRACE(document);
        const KvgenRun run = kvgen(std::string("--out project calc ") + document);
        EXPECT_EQ(run.status, 1);
        // Searched for rather than matched at the start, since the reason may come after other
        // text on the standard error.
        EXPECT_NE(run.err.find(std::string(document) + ": no operation to generate: no operation of the document is "
                                                       "bound by a SOAP 1.1 or SOAP 1.2 binding\n"),
                  std::string::npos)
            << run.err;
        // The success line must not appear even though generating began.
        EXPECT_EQ(run.err.find("Successfully Generated!"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // The failure also leaves no project folder.
        EXPECT_FALSE(fs::exists("project"));
    }
}

// The tokens a binding's WS-SecurityPolicy asks for are named by --list and in the header's comment,
// so that the user knows which settings to turn on; a service without one says nothing of it. The
// corpus service imports its schemas by address: a catalog sends them to the corpus's copies.
TEST_F(KvgenTest, TheTokensASecurityPolicyAsksForAreNamed)
{
    // corpus ends in '/', so the file paths taken from the map can be appended to it directly.
    const std::string corpus = std::string(KELVANE_CORPUS_DIR) + "/wsdl/";
    std::istringstream urls(testsupport::readBytes(corpus + "URLMAP.tsv"));
    std::string catalog = "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">";
    // Each line of the map gives an address, a tab and the copy's path relative to the corpus, and
    // sometimes another tab and more; only lines naming this service's folder are used.
    for (std::string line; std::getline(urls, line);) {
        const std::size_t tab = line.find('\t');
        // The second column runs from just past the first tab up to the next one: in
        // "U\tp/x.xsd\tz" the tab is at 1 and the next at 9, giving length 7 and "p/x.xsd". With
        // no second tab, find gives npos and substr takes the rest of the line.
        if (line.find("team_software") != std::string::npos && tab != std::string::npos)
            catalog += "<uri name=\"" + line.substr(0, tab) + "\" uri=\"file://" + fs::absolute(corpus).generic_string() +
                       line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1) + "\"/>";
    }
    testsupport::writeBytes("copies.xml", catalog + "</catalog>");
    // Starts with a space, so the same text can follow "--list" or the NAME directly.
    const std::string document = " --catalog=copies.xml " + corpus + "savon/team_software/team_software.wsdl";
    const KvgenRun list = kvgen("--list" + document);
    EXPECT_EQ(list.status, 0) << list.err;
    // The policy line comes right after its port's address line and before that port's first
    // operation.
    EXPECT_NE(list.out.find("address https://winteamservicestest.myteamsoftware.com/Services.svc\n"
                            "    security policy: TransportBinding HttpsToken AlgorithmSuite(Basic256)\n    operation Login"),
              std::string::npos)
        << list.out;
    // Using the NAME "team" makes the header project/team_api.h.
    ASSERT_EQ(kvgen("-q --out=project team" + document).status, 0);
    // The header's comment names the binding and the same tokens that --list showed.
    EXPECT_NE(testsupport::readBytes("project/team_api.h")
                  .find("//the WS-SecurityPolicy of binding BasicHttpBinding_IWinTeamServiceManager asks for: TransportBinding HttpsToken "
                        "AlgorithmSuite(Basic256)"),
              std::string::npos);
    // The calculator's binding has no policy, so the listing says nothing about one.
    EXPECT_EQ(kvgen("--list " + Calculator).out.find("security policy"), std::string::npos);
}

// Imports from well-known addresses are read from kvgen's own copies, and
// a user's catalog (named by --catalog or XML_CATALOG_FILES) sends others
// to local files: no run here reaches a network.
TEST_F(KvgenTest, CatalogsSendImportsToLocalCopies)
{
    // The SOAP encoding schema, imported by its well-known address; kvgen must read it from its
    // own copy, with no catalog given.
    const std::string encoding = "<xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                                 "schemaLocation=\"http://schemas.xmlsoap.org/soap/encoding/\"/>";
    // An address that only the user's catalog can send to a local file.
    const std::string extra = "<xsd:import namespace=\"urn:kelvane:extra\" "
                              "schemaLocation=\"http://example.invalid/extra.xsd\"/>";
    const std::string open = "elementFormDefault=\"qualified\">";
    std::string importing = testsupport::readBytes(Calculator);
    // Both imports go right after the end of the first schema's opening tag; the second insertion
    // lands ahead of the first.
    importing.insert(importing.find(open) + open.size(), encoding);
    testsupport::writeBytes("encoding.wsdl", importing);
    importing.insert(importing.find(open) + open.size(), extra);
    testsupport::writeBytes("both.wsdl", importing);
    // copies/extra.xsd is the local copy that mine.xml's rewrite sends the extra address to.
    fs::create_directory("copies");
    testsupport::writeBytes("copies/extra.xsd", "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                                "targetNamespace=\"urn:kelvane:extra\"><xsd:element name=\"x\" "
                                                "type=\"xsd:int\"/></xsd:schema>");
    // rewriteURI swaps the address prefix for "copies/", a path relative to the catalog, which
    // here is in the working folder too.
    testsupport::writeBytes("mine.xml", "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
                                        "<rewriteURI uriStartString=\"http://example.invalid/\" "
                                        "rewritePrefix=\"copies/\"/></catalog>");
    struct Case {
        // Appended after "--out=project ".
        std::string arguments;
        std::string environment; // XML_CATALOG_FILES
        int status;
        std::string err;         // its start
        // Defaults to empty, and find("") matches at 0 in any string, so a case without a line
        // always passes that check.
        std::string out = "";    // a line of it (-v's lines are no errors)
    };
    // -v names the built-in copy on the standard output; --catalog is accepted with '=' and with a
    // space. In XML_CATALOG_FILES a missing first entry only warns and the second is still used.
    // Without any catalog the extra address is fetched and the run fails, and a missing file named
    // by --catalog ends the run.
    const Case cases[] = {
        {"-q calc encoding.wsdl", "", 0, ""},
        {"-v calc encoding.wsdl", "", 0, "", "\ncatalog: http://schemas.xmlsoap.org/soap/encoding/ -> "},
        {"-q --catalog=mine.xml calc both.wsdl", "", 0, ""},
        {"-q --catalog mine.xml calc both.wsdl", "", 0, ""},
        {"-q calc both.wsdl", "none.xml mine.xml", 0, "kvgen: warning: catalog none.xml: file not found\n"},
        {"calc both.wsdl", "", 1, "fetching http://example.invalid/extra.xsd\n"},
        {"-q --catalog=none.xml calc both.wsdl", "", 1, "kvgen: catalog none.xml: file not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " with XML_CATALOG_FILES=" + c.environment);
        // Set before each run so that the shell, and kvgen after it, inherits the value; the empty
        // value of most cases is set as empty rather than left unset.
        setenv("XML_CATALOG_FILES", c.environment.c_str(), 1);
        const KvgenRun run = kvgen("--out=project " + c.arguments);
        // Cleared at once, so that later cases and tests do not inherit it.
        unsetenv("XML_CATALOG_FILES");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << run.err;
        // A newline goes in front so that an expected line starting with "\n" also matches the
        // output's first line.
        EXPECT_NE(("\n" + run.out).find(c.out), std::string::npos) << run.out;
        // The trace lines that begin with "catalog: " go only to the standard output, never mixed
        // with errors.
        EXPECT_EQ(run.err.find("catalog: "), std::string::npos) << run.err;
        if (c.out.empty()) {
            EXPECT_EQ(run.out.find("catalog: "), std::string::npos) << run.out;
        }
        // A successful run must have generated the calculator's types, shown here by one of its
        // members in the header.
        if (c.status == 0) {
            EXPECT_NE(testsupport::readBytes("project/calc_api.h").find("\tchar\t*name;"), std::string::npos);
        }
        // Removed so that the next case writes a fresh project.
        fs::remove_all("project");
    }
}

// What kvgen says when the document cannot be had, and that a failed run
// leaves neither the project folder nor a downloaded file behind.
TEST_F(KvgenTest, AFailedFetchNamesTheDocumentAndItsCause)
{
    // A loopback server: /missing.wsdl answers 404 with a small HTML body, and /silent.wsdl never
    // answers at all.
    LoopbackHttpServer server;
    LoopbackHttpServer::Reply missing{404, "<html>gone</html>"};
    missing.reason = "Not Found";
    server.serve("/missing.wsdl", missing);
    LoopbackHttpServer::Reply silent;
    silent.hang = true;
    server.serve("/silent.wsdl", silent);
    // A TLS server whose certificate no system trusts, for the certificate failure case.
    testsupport::SelfSignedTlsServer tls;
    // A folder with a document's name, to be opened where a file is expected.
    fs::create_directory("folder.wsdl");

    struct Case {
        const char* name;
        std::string location;
        std::string cause;
        bool fetched;
        // Left high for every case but the silent server's, which gets 1 s, so that a loaded
        // machine cannot turn a case into a time-out.
        int timeout = 60;   // only the silent server is meant to run out of time, never a slow machine
    };
    // Cases marked fetched reach a network address, and kvgen prints "fetching" and the location
    // before the failure; local paths print nothing before it. Only the start "TLS failure: " is
    // fixed, since the rest depends on the TLS library.
    const Case cases[] = {
        {"no such file", "nowhere.wsdl", "file not found", false},
        {"a folder", "folder.wsdl", "is a folder", false},
        {"a refused connection", "http://127.0.0.1:" + std::to_string(server.closedPort()) + "/a.wsdl",
         "connection refused", true},
        {"HTTP 404", server.url("/missing.wsdl"), "HTTP 404 Not Found", true},
        {"a server that never answers", server.url("/silent.wsdl"), "time-out after 1 s", true, 1},
        {"an untrusted certificate", tls.url("/a.wsdl"), "TLS failure: ", true},
        {"an unknown host", "http://no-such-host.invalid/a.wsdl", "host not found", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The location is single-quoted for the shell, and the time-out is passed through
        // --timeout.
        const KvgenRun run =
            kvgen("--timeout " + std::to_string(c.timeout) + " --out project calc '" + c.location + "'");
        EXPECT_EQ(run.status, 1);
        const std::string fetching = c.fetched ? "fetching " + c.location + "\n" : "";
        // For nowhere.wsdl this gives "nowhere.wsdl: Wsdl Parser Exception : nowhere.wsdl could
        // not be opened: file not found".
        const std::string failure = c.location + ": Wsdl Parser Exception : " + c.location + " could not be opened: " + c.cause;
        // The fetching line, if any, and the failure must open the standard error; text after them
        // may vary.
        EXPECT_EQ(run.err.compare(0, fetching.size() + failure.size(), fetching + failure), 0) << run.err;
        EXPECT_EQ(run.out, "");
        // Only the prepared folder remains: no project and no downloaded document.
        EXPECT_EQ(namesIn("."), "folder.wsdl\n");
    }
}

// A service of count types in a chain, type i holding type i+1 through
// member (a format taking the next type's number); one operation takes the first.
std::string chainOfTypes(int count, const char* member, bool closed)
{
    // Each type is emitted as a complexType Ti with an element Ei of that type, one per line of
    // the result.
    std::string types;
    // Has room for a formatted member of up to 159 characters; snprintf cuts anything longer.
    char held[160];
    for (int i = 0; i < count; ++i) {
        // For count 3, T0 holds T1 and T1 holds T2; the last type holds T0 when closed, or else
        // (next being -1) an int named "end" that ends the chain.
        const int next = i + 1 < count ? i + 1 : closed ? 0 : -1;
        if (next < 0)
            std::snprintf(held, sizeof held, "<xsd:element name=\"end\" type=\"xsd:int\"/>");
        else
            std::snprintf(held, sizeof held, member, next);
        // The member format is filled with the next type's number, so "tns:T%d" becomes "tns:T1"
        // inside T0.
        types += "<xsd:complexType name=\"T" + std::to_string(i) + "\"><xsd:sequence>" + held +
                 "</xsd:sequence></xsd:complexType><xsd:element name=\"E" + std::to_string(i) + "\" type=\"tns:T" +
                 std::to_string(i) + "\"/>\n";
    }
    // Wraps the types in a WSDL with one document, literal operation Op whose message part is E0,
    // so the whole chain is reached from that one operation.
    return "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"urn:t\" targetNamespace=\"urn:t\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\">"
           "<types><xsd:schema targetNamespace=\"urn:t\" elementFormDefault=\"qualified\">" +
        types +
        "</xsd:schema></types><message name=\"M\"><part name=\"p\" element=\"tns:E0\"/></message>"
        "<portType name=\"P\"><operation name=\"Op\"><input message=\"tns:M\"/><output message=\"tns:M\"/>"
        "</operation></portType><binding name=\"B\" type=\"tns:P\"><soap:binding style=\"document\" "
        "transport=\"http://schemas.xmlsoap.org/soap/http\"/><operation name=\"Op\"><soap:operation "
        "soapAction=\"urn:Op\"/><input><soap:body use=\"literal\"/></input><output><soap:body use=\"literal\"/>"
        "</output></operation></binding><service name=\"S\"><port name=\"P\" binding=\"tns:B\"><soap:address "
        "location=\"http://h/\"/></port></service></definitions>";
}

// Types that hold one another in a chain far longer than the thread's stack
// could follow one call a type (20,000 under a 1 MB stack) are generated as
// any others: held by value, optionally, through element references, or
// round in a circle.
TEST_F(KvgenTest, TypesChainedFarDeeperThanTheStackAreGenerated)
{
    // member is a printf format with one %d, as chainOfTypes expects; closed links the last type
    // back to the first.
    struct Case {
        const char* name;
        const char* member;
        bool closed;
    };
    const Case cases[] = {
        {"by value", "<xsd:element name=\"next\" type=\"tns:T%d\"/>", false},
        {"optional", "<xsd:element name=\"next\" type=\"tns:T%d\" minOccurs=\"0\"/>", false},
        {"element references", "<xsd:element ref=\"tns:E%d\"/>", false},
        {"a circle", "<xsd:element name=\"next\" type=\"tns:T%d\" minOccurs=\"0\"/>", true},
    };
    // With a 1 MB stack, 20,000 types is far past what one call per type could follow.
    const int count = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeBytes("chain.wsdl", chainOfTypes(count, c.member, c.closed));
        // ulimit -s counts kilobytes, so 1024 is 1 MB for the shell and the kvgen it starts.
        const KvgenRun run = kvgen("--out project deep chain.wsdl", "ulimit -s 1024 && ");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string header = testsupport::readBytes("project/deep_api.h");
        // The last type of the chain, deep_T19999_t, must be declared, which shows that the whole
        // chain was generated.
        EXPECT_NE(header.find("deep_T" + std::to_string(count - 1) + "_t;"), std::string::npos);
        fs::remove_all("project");
    }
}

// Adds a helper that generates the calculator project into "project" under the NAME calc.
class KvgenProjectTest : public KvgenTest {
protected:
    KvgenRun generate(const std::string& options = std::string())
    {
        // The options come first, then the output folder, NAME and the quoted WSDL path.
        return kvgen(options + " --out project calc '" + Calculator + "'");
    }
};

// The whole project folder, complete for make.
TEST_F(KvgenProjectTest, AProjectFolderHoldsWhatItsMakefileNeeds)
{
    // A plain run of the calculator into a fresh project.
    const KvgenRun run = generate();
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 checks the start: the progress lines, then the first file written,
    // CMakeLists.txt.
    EXPECT_EQ(run.out.rfind("Start Generating...\nSuccessfully Generated!\nStart Generating Makefile...\n"
                            "project/Makefile Successfully be Generated.\nwrote project/CMakeLists.txt\n", 0),
              0u) << run.out;
    EXPECT_EQ(run.err, "");
    // The exact tree, including the hidden .kvgen record and the lib/bin/redhat folder; any file
    // added or dropped breaks this list.
    EXPECT_EQ(namesIn("project"),
              ".kvgen\nCMakeLists.txt\nMake.rules\nMakefile\ncalc.zbq\ncalc_api.c\ncalc_api.h\ncalc_api_demo.c\ncalc_documents\ncalc_documents/calc.wsdl\n"
              "calc_documents/documents.list\ncalc_server.c\nlib\n"
              "lib/bin\nlib/bin/redhat\nlib/include\nlib/include/tessaro_address.h\nlib/include/tessaro_array.h\nlib/include/tessaro_call_failure.h\nlib/include/tessaro_calls.h\n"
              "lib/include/tessaro_check.h\nlib/include/tessaro_client.h\nlib/include/tessaro_decode.h\nlib/include/tessaro_digest_challenge.h\nlib/include/tessaro_digest_state.h\nlib/include/tessaro_envelope.h\nlib/include/tessaro_envelope_read.h\nlib/include/tessaro_fault.h\n"
              "lib/include/tessaro_hash.h\nlib/include/tessaro_http.h\nlib/include/tessaro_item_stream.h\nlib/include/tessaro_kept.h\n"
              "lib/include/tessaro_mtom.h\nlib/include/tessaro_mtom_send.h\nlib/include/tessaro_multipart.h\nlib/include/tessaro_operation_call.h\nlib/include/tessaro_pem.h\n"
              "lib/include/tessaro_pool.h\nlib/include/tessaro_proxy_choice.h\nlib/include/tessaro_put.h\nlib/include/tessaro_references.h\nlib/include/tessaro_send.h\nlib/include/tessaro_server.h\n"
              "lib/include/tessaro_server_defer.h\nlib/include/tessaro_server_dispatch.h\nlib/include/tessaro_server_ring.h\nlib/include/tessaro_socket.h\nlib/include/tessaro_socket_sink.h\n"
              "lib/include/tessaro_struct_stream.h\nlib/include/tessaro_text.h\nlib/include/tessaro_tls.h\nlib/include/tessaro_trans.h\n"
              "lib/include/tessaro_tree_markup.h\nlib/include/tessaro_tree_members.h\nlib/include/tessaro_tree_struct.h\nlib/include/tessaro_tree_values.h\nlib/include/tessaro_type.h\nlib/include/tessaro_util.h\nlib/include/tessaro_version.h\nlib/include/tessaro_wsa.h\nlib/include/tessaro_wsse.h\n"
              "lib/include/tessaro_wsse_crypto.h\nlib/include/tessaro_wsse_read.h\nlib/include/tessaro_wsse_send.h\nlib/include/tessaro_wsse_settings.h\nlib/include/tessaro_wsse_xml.h\nlib/include/tessaro_xenc.h\nlib/include/tessaro_xenc_crypto.h\n"
              "lib/include/tessaro_xenc_xml.h\nlib/src\nlib/src/tessaro_address.c\nlib/src/tessaro_array.c\nlib/src/tessaro_call_failure.c\n"
              "lib/src/tessaro_calls.c\nlib/src/tessaro_check.c\nlib/src/tessaro_client_connection.c\nlib/src/tessaro_client_credentials.c\nlib/src/tessaro_client_exchange.c\n"
              "lib/src/tessaro_client_settings.c\nlib/src/tessaro_client_wsse.c\nlib/src/tessaro_decode.c\nlib/src/tessaro_digest_challenge.c\nlib/src/tessaro_digest_state.c\n"
              "lib/src/tessaro_envelope.c\nlib/src/tessaro_envelope_read.c\nlib/src/tessaro_fault.c\nlib/src/tessaro_hash.c\n"
              "lib/src/tessaro_http_fields.c\nlib/src/tessaro_http_read.c\nlib/src/tessaro_http_write.c\nlib/src/tessaro_item_stream.c\nlib/src/tessaro_kept.c\nlib/src/tessaro_mtom_read.c\nlib/src/tessaro_mtom_send.c\n"
              "lib/src/tessaro_mtom_values.c\nlib/src/tessaro_multipart.c\nlib/src/tessaro_number.c\nlib/src/tessaro_operation_call.c\nlib/src/tessaro_pem.c\n"
              "lib/src/tessaro_pool.c\nlib/src/tessaro_proxy_choice.c\nlib/src/tessaro_put.c\nlib/src/tessaro_references.c\nlib/src/tessaro_send.c\nlib/src/tessaro_server.c\n"
              "lib/src/tessaro_server_defer.c\nlib/src/tessaro_server_dispatch.c\nlib/src/tessaro_server_documents.c\nlib/src/tessaro_server_ring.c\n"
              "lib/src/tessaro_socket.c\nlib/src/tessaro_struct_stream.c\nlib/src/tessaro_text.c\nlib/src/tessaro_tls_openssl.c\n"
              "lib/src/tessaro_tls_schannel.c\nlib/src/tessaro_trans.c\nlib/src/tessaro_tree_markup.c\nlib/src/tessaro_tree_members.c\nlib/src/tessaro_tree_struct.c\nlib/src/tessaro_tree_values.c\n"
              "lib/src/tessaro_util.c\nlib/src/tessaro_wsa.c\nlib/src/tessaro_wsse_keyinfo.c\nlib/src/tessaro_wsse_read.c\nlib/src/tessaro_wsse_replay.c\nlib/src/tessaro_wsse_rsa_bcrypt.c\nlib/src/tessaro_wsse_rsa_openssl.c\n"
              "lib/src/tessaro_wsse_secure.c\nlib/src/tessaro_wsse_send.c\nlib/src/tessaro_wsse_settings.c\nlib/src/tessaro_wsse_token.c\nlib/src/tessaro_wsse_verify.c\nlib/src/tessaro_wsse_xml.c\nlib/src/tessaro_wsse_xop.c\n"
              "lib/src/tessaro_xenc_bcrypt.c\nlib/src/tessaro_xenc_decrypt.c\nlib/src/tessaro_xenc_encrypt.c\nlib/src/tessaro_xenc_openssl.c\n"
              "lib/src/tessaro_xenc_xml.c\n");
}

// --help names every file and folder kvgen puts at the top of a project.
TEST_F(KvgenProjectTest, HelpNamesEveryFileOfAProject)
{
    // A project must exist before its top-level entries can be listed.
    ASSERT_EQ(generate().status, 0);
    const std::string help = kvgen("--help").out;
    // Only the top level is walked; folders get '/', and a leading "calc" becomes "NAME", so
    // "calc_documents" is looked for as "NAME_documents/" and "lib" as "lib/".
    for (const fs::directory_entry& entry : fs::directory_iterator("project")) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory())
            name += "/";
        if (name.compare(0, 4, "calc") == 0)
            name.replace(0, 4, "NAME");
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

// --text-length: the room of a text the schema gives no length.
TEST_F(KvgenProjectTest, TextLengthIsTheRoomOfTextsWithoutAFacet)
{
    // 300 replaces the default room for texts whose schema gives no length.
    ASSERT_EQ(generate("--text-length 300").status, 0);
    const std::string header = testsupport::readBytes("project/calc_api.h");
    // The header has CRLF line endings, and its comment and define are matched exactly, spacing
    // included.
    EXPECT_NE(header.find("//the default string length is 300,you can modify it as your requirement.\r\n#define CALC_MAX_NAME_LEN\t300\r\n"),
              std::string::npos)
        << header.substr(0, 2000);
}

TEST_F(KvgenProjectTest, AFileChangedSinceKvgenWroteItIsKeptUnlessForced)
{
    // The header from the first run, kept to show later that --force writes the same bytes.
    ASSERT_EQ(generate().status, 0);
    const std::string header = testsupport::readBytes("project/calc_api.h");
    // Unchanged files are replaced without a word.
    EXPECT_EQ(generate().status, 0);

    // A case edits one file, first of the generated sources and then of the copied library.
    struct Case {
        const char* name;
        const char* file;
        std::string kept;
        // The size check alone cannot tell such an edit apart, so the content must be compared.
        bool sameSize; // the edit overwrites the file's last bytes instead of adding some
    };
    const Case cases[] = {
        {"a generated source the user edited", "project/calc_api.c", "changed since kvgen wrote it", false},
        {"a library file the user edited", "project/lib/src/tessaro_util.c", "changed since kvgen wrote it", false},
        {"a generated source edited to its own size", "project/calc_api_demo.c", "changed since kvgen wrote it",
         true},
    };
    // Eleven bytes; in the sameSize case they replace the file's last 11 bytes, so the length
    // stays the same.
    const std::string mine = "/* mine */\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited = testsupport::readBytes(c.file);
        if (c.sameSize)
            edited.replace(edited.size() - mine.size(), mine.size(), mine);
        else
            edited += mine;
        // Writes the edit that the runs below must keep.
        testsupport::writeBytes(c.file, edited);
        // A file of the run that nobody edited, but that differs from what the run writes.
        fs::remove("project/Makefile");
        // Twice: a kept file stays the user's in the next run too.
        for (int run = 0; run < 2; ++run) {
            // On the first run the Makefile is missing and is written; on the second it holds the
            // run's bytes already, so it is not reported.
            const KvgenRun kept = generate();
            EXPECT_EQ(kept.status, 0) << kept.err;
            // The edited file is named with the reason it was kept and how to replace it anyway,
            // and this warning is the only text on the standard error.
            EXPECT_EQ(kept.err, std::string("kvgen: ") + c.file + ": " + c.kept + "; not replaced (--force replaces it)\n");
            EXPECT_EQ(kept.out.find(std::string("wrote ") + c.file), std::string::npos) << kept.out;
            EXPECT_EQ(kept.out.find("wrote project/Makefile\n") != std::string::npos, run == 0) << kept.out;
            // The edit stays; the others are written.
            EXPECT_EQ(testsupport::readBytes(c.file), edited);
            EXPECT_TRUE(fs::exists("project/Makefile"));
        }
        // --force replaces the edited file with no warning.
        const KvgenRun forced = generate("--force");
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_EQ(forced.err, "");
        EXPECT_NE(forced.out.find(std::string("wrote ") + c.file + "\n"), std::string::npos) << forced.out;
        // The forced run wrote the header with the same bytes as the first run.
        EXPECT_EQ(testsupport::readBytes("project/calc_api.h"), header);
        // The user's edit is gone after the forced run.
        EXPECT_EQ(testsupport::readBytes(c.file).find("/* mine */"), std::string::npos);
        // Once replaced, the file is kvgen's again.
        EXPECT_EQ(generate().err, "");
    }
    // A file of the same name that kvgen never wrote is the user's too.
    fs::remove("project/.kvgen");
    // With the record removed, this Makefile cannot have come from kvgen, whatever it holds.
    testsupport::writeBytes("project/Makefile", "all:\n");
    const KvgenRun foreign = generate();
    EXPECT_EQ(foreign.status, 0);
    // The run still succeeds and only warns, keeping the foreign file.
    EXPECT_EQ(foreign.err, "kvgen: project/Makefile: not written by kvgen; not replaced (--force replaces it)\n");
    EXPECT_EQ(testsupport::readBytes("project/Makefile"), "all:\n");
    // and stays so: the record does not take it as kvgen's.
    EXPECT_EQ(generate().err, foreign.err);
    // The Makefile's content is still the user's after the second run.
    EXPECT_EQ(testsupport::readBytes("project/Makefile"), "all:\n");
}

// A run that writes what the project holds already leaves those files as
// they are, so that make rebuilds nothing; a file with new bytes is replaced.
TEST_F(KvgenProjectTest, FilesHoldingTheRunsBytesAreLeftAlone)
{
    // These four cover a generated source, the header, the Makefile and a library file.
    ASSERT_EQ(generate().status, 0);
    const char* const files[] = {"project/calc_api.c", "project/calc_api.h", "project/Makefile",
                                 "project/lib/src/tessaro_util.c"};
    // An hour before the first file's write time; setting every file to it means that any later
    // write shows as a changed time.
    const fs::file_time_type earlier = fs::last_write_time(files[0]) - std::chrono::hours(1);
    for (const char* file : files)
        fs::last_write_time(file, earlier);
    // The same options again: every file already holds the run's bytes.
    ASSERT_EQ(generate().status, 0);
    for (const char* file : files)
        EXPECT_TRUE(fs::last_write_time(file) == earlier) << file;
    // A longer text length changes only the header's bytes, so the header alone must be written
    // again.
    ASSERT_EQ(generate("--text-length 300").status, 0);
    EXPECT_FALSE(fs::last_write_time("project/calc_api.h") == earlier);
    EXPECT_NE(testsupport::readBytes("project/calc_api.h").find("CALC_MAX_NAME_LEN\t300"), std::string::npos);
}

// The record an earlier kvgen wrote (FNV-1a over each byte, no version line)
// still tells the files as it wrote them from files edited since; the next
// run that writes records anew.
TEST_F(KvgenProjectTest, AnEarlierVersionsRecordStillTellsEditedFiles)
{
    // A project to which an earlier-style record is attached.
    ASSERT_EQ(generate().status, 0);
    std::string earlierRecord;
    for (const char* file : {"calc_api.c", "calc_api.h", "calc_api_demo.c"}) {
        // The 64-bit FNV-1a offset basis; each byte is XORed in and then multiplied by the FNV
        // prime.
        std::uint64_t hash = 14695981039346656037ull;
        for (char c : testsupport::readBytes(std::string("project/") + file))
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // 16 hex digits and the terminating NUL.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        // One line per file: the hash, a space and the name relative to the project, with no
        // version line in front. Only these three files are recorded.
        earlierRecord += std::string(digits) + " " + file + "\n";
    }
    // Replaces the new record with the earlier-style one.
    testsupport::writeBytes("project/.kvgen", earlierRecord);
    const std::string demo = testsupport::readBytes("project/calc_api_demo.c");
    // Edits the demo after the record was made, so its hash no longer matches.
    testsupport::writeBytes("project/calc_api_demo.c", demo + "/* mine */\n");
    // The header changes with the text length: as recorded, it is replaced.
    const KvgenRun kept = generate("--text-length 300");
    EXPECT_EQ(kept.status, 0);
    // Only the edited demo is kept; the header still matches its earlier-style hash and is
    // replaced.
    EXPECT_EQ(kept.err, "kvgen: project/calc_api_demo.c: changed since kvgen wrote it; not replaced (--force replaces "
                        "it)\n");
    EXPECT_NE(testsupport::readBytes("project/calc_api.h").find("CALC_MAX_NAME_LEN\t300"), std::string::npos);
    // The demo's edit survived the run.
    EXPECT_EQ(testsupport::readBytes("project/calc_api_demo.c"), demo + "/* mine */\n");
    // The demo is restored to what was recorded, so nothing stops a full run.
    testsupport::writeBytes("project/calc_api_demo.c", demo);
    const KvgenRun replaced = generate("--text-length 300");
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(testsupport::readBytes("project/calc_api.h").find("CALC_MAX_NAME_LEN\t300"), std::string::npos);
    // The run that writes everything also writes the record anew, starting with its version line.
    EXPECT_EQ(testsupport::readBytes("project/.kvgen").rfind("kvgen-record 3\n", 0), 0u);
    // The new record still tells an edit.
    testsupport::writeBytes("project/calc_api.c", "edited");
    // Overwriting with a short text must still be told as an edit under the new record.
    EXPECT_NE(generate().err.find("project/calc_api.c: changed since kvgen wrote it"), std::string::npos);
}

// A document the reader rejects changes nothing in a project folder that
// holds an earlier run, and leaves no temporary folder.
TEST_F(KvgenProjectTest, AFailedRunLeavesTheProjectAsItWas)
{
    // The earlier run whose project must survive the failed one.
    ASSERT_EQ(generate().status, 0);
    // The names and one file's bytes are taken now so they can be compared after the failure.
    const std::string before = namesIn("project");
    const std::string source = testsupport::readBytes("project/calc_api.c");
    testsupport::writeBytes("bad.wsdl", "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><oops></definitions>");
    // The same output folder, now with a document the reader rejects.
    const KvgenRun run = kvgen("--out project calc bad.wsdl");
    EXPECT_EQ(run.status, 1);
    // The error gives the document and line of the rejection.
    EXPECT_NE(run.err.find("bad.wsdl:1:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // Same names as before the failed run: nothing added, removed or left behind in the project.
    EXPECT_EQ(namesIn("project"), before);
    // The generated source is untouched, byte for byte.
    EXPECT_EQ(testsupport::readBytes("project/calc_api.c"), source);
}

} // namespace

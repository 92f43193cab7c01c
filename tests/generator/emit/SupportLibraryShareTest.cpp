// SPDX-License-Identifier: Apache-2.0
// What every project shares lives in the support library, and the generated source calls it: no
// function the library holds comes back into "<proj>_api.c", whatever the project's features.

#include "GeneratorTestSupport.h"

#include <algorithm>
#include <iostream>
#include <regex>

using namespace gentest;

namespace {

class SupportLibraryShareTest : public GeneratorTest {};

// The names under which the generated source once defined what the library now holds (the
// generated code still calls some of them by these names).
const char* const MovedFunctions[] = {
    "mycursor_init", "mycursor_fit", "mymemcat", "mystrcat", "myrefuse", "myxmlchar", "myxmlspecial", "myxmlcat",
    "myfloattext", "myfloatcat", "myunsignedcat", "mysignedcat", "mydecimaltext", "mytext_whole",
    "mycheck_blanks", "mycheck_digits", "mycheck_integer", "mycheck_decimal", "mycheck_field", "mycheck_date",
    "mycheck_time", "mycheck_moment", "mycheck_number_parts", "mycheck_exact_double", "mycheck_strtod",
    "mycheck_double", "mycheck_same_number", "mycheck_listed", "mycheck_unlisted", "mycheck_enumerated", "mycheck_null",
    "mymtom_part_of", "mymtom_quad", "mymtom_base64", "mymtom_base64_in_place", "mymtom_text_of", "mymtom_text",
    "mymtom_take", "mykept_free", "mykept_end", "mykept_make_slot", "mykept_get", "mykept_set", "mykept",
    "mykept_block_take", "mykept_block_give", "calculator_pool_block",
    "mydecode_element", "mydecode_copy", "mydecode_version", "mydecode_is_soap", "mydecode_soap12_child", "mydecode_find",
    "mydecode_within_bounds", "mydecode_tally_tag", "mydecode_time_start", "mydecode_stopped", "mydecode_next_bytes",
    "mydecode_charge_for", "mydecode_charge", "mydecode_charge_copies", "mydecode_spend", "mydecode_built", "mydecode_give_back",
    "mydecode_build_element", "mydecode_context_take", "mydecode_context_give", "mydecode_start_treeless", "mydecode_parser",
    "mydecode_parse", "mydecode_parse_failure", "mydecode_refers", "mydecode_gather", "mydecode_past_blanks", "mydecode_utf8",
    "mydecode_glance", "mydecode_run_start", "mydecode_may_read", "mydecode_read_events", "mydecode_is_reference_name",
    "myarray_refuse", "myarray_bracket", "myarray_size12", "myarray_brought", "myarray_shape", "myarray_place",
    "mystream_items", "mystream_shaped", "mystream_by_text", "mystream_enter", "mystream_start", "mystream_end",
    "mystream_characters", "mystream_run_items", "mystream_read", "mysax_struct", "mysax_part", "mysax_member", "mysax_enter",
    "mysax_value", "mysax_declare", "mysax_name", "mysax_open", "mysax_plain_tag", "mysax_run_items", "mysax_end",
    "mysax_characters", "mysax_read", "mydecode_resolve", "mydecode_following", "mydecode_identify", "mydecode_referenced",
    "mydecode_copy_in",
    // the transport and the HTTP reader
    "calculator_trans_timeout", "calculator_trans_recv", "calculator_trans_send", "calculator_http_field_ok", "http_line_end",
    "http_lower", "http_field_value", "http_field_in", "http_header_value", "http_is_word", "http_list_next", "http_digit",
    "http_parse_size", "http_room_before", "http_grow", "http_carried", "http_adopt", "http_receive", "http_receive_more",
    "http_look", "http_refused", "http_room_refused", "http_is_tchar", "http_is_version", "http_is_start_line", "http_method",
    "http_head_early", "http_are_field_lines", "http_framing", "http_check_head", "http_chunks_least", "http_chunk_size_end",
    "http_chunk_digit", "http_chunk_line_ends", "http_chunk_sized", "http_chunk_spare", "http_chunk_byte", "http_whole_chunks",
    "http_chunks_walk", "http_chunks_take", "http_take_looked", "http_dechunk", "http_read_to_close", "http_keeps_open",
    "http_message_arrived", "http_text_room", "http_take_framed", "http_request_line", "http_document_read", "read_packet",
    "http_frame_head", "http_frame_room", "http_asks_to_go_on", "http_blank_line",
    // the fault's writing and Basic's answer
    "calculator_detail_cat", "calculator_detail_element", "calculator_fault_code12", "calculator_version_mismatch",
    "calculator_is_prefix", "calculator_foreign_prefix", "calculator_prefix_declared", "calculator_subcode_value",
    "calculator_faultcode11", "calculator_not_understood_header", "calculator_soap12_fault_body", "calculator_basic_value",
    // the head of a message sent
    "myrawcat",
    // the envelope's place in a multipart message, the entries that must be understood, SOAP 1.2 faults
    "mydecode_param", "mydecode_delimiter", "mydecode_part_content", "mydecode_same_id", "mydecode_root_type", "mydecode_locate",
    "mydecode_must_understand", "mydecode_fault_text", "mydecode_code_namespace", "mydecode_fail_at",
    "calculator_header_listed", "calculator_header_understood",
    // MTOM read and sent
    "mymtom_refuse", "mymtom_is_package", "mymtom_add", "mymtom_part_at", "mymtom_read", "mymtom_free", "mymtom_hex",
    "mymtom_names", "mymtom_named", "mymtom_after", "mymtom_include_fails", "mymtom_alone", "mymtom_include", "mymtom_in_place",
    "mymtom_digit", "mymtom_decoded_length", "mymtom_decode_some", "mymtom_href", "mymtomcat", "mymtom_begin", "mymtom_parts",
    "mymtom_pieces", "mymtom_send_piece", "mymtom_keep_piece", "mymtom_send", "mymtom_content_type", "mymtom_end",
    // WS-Security of a message sent and read, and a client's settings
    "calculator_wsse_read_part", "calculator_wsse_check_doc", "calculator_wsse_carried_sealed", "calculator_xenc_check_signature",
    "calculator_xenc_open_doc", "calculator_wsse_sent_part", "calculator_wsse_secure_package", "calculator_wsse_encrypts",
    "calculator_wsse_encrypt", "calculator_wsse_sign", "calculator_wsse_protect", "calculator_wsse_secure_body",
    "calculator_wsse_encryption_in_use", "calculator_wsse_of",
    // WS-Addressing
    "calculator_wsa_version_of", "calculator_wsa_text", "calculator_wsa_element", "calculator_wsa_insert", "calculator_wsa_namespace",
    "calculator_wsa_message_id", "calculator_wsa_anonymous",
    // a client's addresses, the proxy the environment names, the challenges answered and the words of a failure
    "calculator_hex_digit", "calculator_percent_decode", "calculator_proxy_credentials", "calculator_no_proxy",
    "calculator_environment", "myauth_is", "myauth_parse", "myauth_weigh"};

// The lines of text that define a function named name: a line of its own at the margin (a call stands
// inside a body, indented) that names it before its parameters and does not end as a declaration.
std::vector<std::string> definitionsOf(const std::string& text, const std::string& name)
{
    const std::regex head("^[A-Za-z_].*[^A-Za-z0-9_]" + name + "\\(.*[^;]$");
    std::vector<std::string> found;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        if (std::regex_match(line, head))
            found.push_back(line);
    }
    return found;
}

// The library's names that no generated source defines, for the source of text.
void expectNoLibraryDefinitions(const std::string& source)
{
    for (const char* name : MovedFunctions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(definitionsOf(source, name), std::vector<std::string>());
    }
    // Nor under the library's own names.
    EXPECT_EQ(definitionsOf(source, "tessaro_[a-z0-9_]+"), std::vector<std::string>());
}

TEST_F(SupportLibraryShareTest, TheCalculatorsSourceDefinesNoneOfTheLibrarysFunctions)
{
    viewLocation(KELVANE_HOST_SOURCE_DIR "/runtime/example/calculator.wsdl");
    // Digest authentication adds its fragments, as a project that asks for it has them.
    project_.authType = CProjectRecord::AuthDigest;
    const auto files = emitLibrary("calculator");
    const std::string& header = files.front().second;
    const std::string& source = files.back().second;
    expectNoLibraryDefinitions(source);
    // The connection holds nothing the service decides: the project's name for the library's type.
    EXPECT_NE(header.find("typedef tessaro_trans_t calculator_proto_trans_t;"), std::string::npos);
    EXPECT_EQ(header.find("struct calculator_proto_trans_t"), std::string::npos);
    const std::size_t lines = static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'));
    std::cout << "calculator_api.c: " << lines << " lines\n";
}

// A service whose answers are read item by item and straight into their structs, SOAP-encoded
// arrays among them, takes both readings from the library too: its source gives only their tables.
TEST_F(SupportLibraryShareTest, TheStreamsOfAServiceOfArraysAndStructsAreTheLibrarys)
{
    viewLocation(KELVANE_HOST_SOURCE_DIR "/bench/generated/ledger.wsdl");
    const std::string source = emitLibrary("ledger").back().second;
    expectNoLibraryDefinitions(source);
    // The reader's table names the library's streams, which the library calls.
    for (const char* call : {"tessaro_envelope_structs, ", "tessaro_envelope_items, ", "myarray_shape(",
                             "static const mysax_member_t mysax_members[]"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(source.find(call), std::string::npos);
    }
}

TEST(SupportLibraryShareDefinitionTest, DefinitionsAreToldFromCallsAndDeclarations)
{
    const struct {
        const char* text;
        bool defines;
    } cases[] = {
        {"static int mystrcat(mycursor_t *out, const char *text)\r\n", true},
        {"static int mystrcat(mycursor_t *out, const char *text) KVPROJ_MAYBE_UNUSED;\r\n", false},
        {"\treturn mystrcat(out, text);\r\n", false},
        {"static int mystrcat_more(mycursor_t *out)\r\n", false},
        {"int tessaro_cursor_grow(tessaro_cursor_t *out, size_t length)\r\n", true},
        {"#define mystrcat tessaro_strcat\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool found = !definitionsOf(c.text, "mystrcat").empty() || !definitionsOf(c.text, "tessaro_[a-z0-9_]+").empty();
        EXPECT_EQ(found, c.defines);
    }
}

} // namespace

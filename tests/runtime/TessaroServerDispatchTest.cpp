// SPDX-License-Identifier: Apache-2.0
// A generated server's dispatch: the request line told to the connection, a fault's text made fit for
// XML, a header's word in any case, the seconds left; and the serving of a request through a
// project's table, on packets laid out as a project's are, the answer each kind of request gets.

#include <gtest/gtest.h>

#include "tessaro_http.h"
#include "tessaro_server_dispatch.h"
#include "tessaro_util.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A project's packet, fault and service, their members named and ordered as a generated header's
// (the rooms smaller), with one operation.
struct test_http_header_t {
    // The value room of 129 holds at most 128 characters, which the 140-character SOAPAction row
    // further down exceeds.
    char name[25];
    char value[129];
};
// Its members stand in the order TESSARO_SERVER_FAULT_ORDERED accepts, as the static_assert below
// checks.
struct test_soap_fault_msg_t {
    char faultcode[41];
    char faultstring[161];
    char* detail;
    char subcode[41];
    char lang[41];
    char subcode_ns[41];
};
struct test_http_msg_t {
    int err_code;
    char err_code_string[33];
    char buffer[65];
};
struct test_wsa_t {
    int version;
    char action[81], message_id[81], to[81], reply_to[81], fault_to[81], relates_to[81];
};
// The msg union puts the Add sum, the fault's texts and the plain HTTP message in one storage. A
// sent packet is therefore read by its msg_type: the sum for AddAnswerType, soap_fault for a
// fault.
struct test_proto_packet_t {
    test_http_header_t http_headers[3];
    int http_headers_count;
    char* http_head;
    unsigned int msg_type;
    union {
        test_http_msg_t http_msg;
        test_soap_fault_msg_t soap_fault;
        int sum;
    } msg;
    char decode_error[81];
    const char* decode_fault;
    int msg_direction;
    int soap_version;
    test_wsa_t wsa;
    const tessaro_wsse_t* wsse;
    tessaro_wsse_identity_t wsse_identity;
    char not_understood[81];
    long mtom;
    void* pool;
};
// test_call hands the library's served record to Add as this type.
struct test_served_t {
    void* context;
    const test_proto_packet_t* request;
    test_proto_packet_t* answer;
    int gone;
    void* deferral;
};
// The service passed to serve as its context. A null Add makes test_call give
// TESSARO_SERVED_NO_FUNCTION. A nonzero addressing requires WS-Addressing headers, as the row with
// TESSARO_SERVED_WSA_1_0 and no Action shows.
struct test_service_t {
    void* context;
    int (*headers)(test_served_t* served, test_soap_fault_msg_t* fault);
    const tessaro_wsse_t* wsse;
    int (*wsse_policy)(test_served_t* served, const char* operation, int required);
    const char* const* understood;
    long mtom;
    int (*Add)(test_served_t* served, const int* in, int* out, test_soap_fault_msg_t* fault);
    int addressing;
};

// test_call takes only messages of AddType and marks its answer AddAnswerType; any other type,
// such as 9, finds no operation.
const unsigned int AddType = 3, AddAnswerType = 4;

// What the request read holds (the reader's), and what was sent.
test_proto_packet_t g_read;
// What test_read returns: 0 for a request read, -1 for one that could not be read.
int g_readResult;
// Each sent packet is copied whole, so it is checked as it stood when sent, after the dispatch has
// moved on.
std::vector<test_proto_packet_t> g_sent;
// Headers the dispatch adds, each as "name: value". When the last one is "Connection: close", the
// answer is one after which the connection is not kept.
std::vector<std::string> g_added;

// Reads a request by copying g_read over the packet. It marks the transport received and kept
// open, notes no request line and gives g_readResult.
int test_read(tessaro_trans_t* trans, void* pk, int, char** line)
{
    memcpy(pk, &g_read, sizeof(g_read));
    trans->received = 1;
    trans->keep_open = 1;
    *line = nullptr;
    return g_readResult;
}
// Records the packet instead of sending it, and always succeeds.
int test_send(tessaro_trans_t*, void* pk, int)
{
    g_sent.push_back(*static_cast<test_proto_packet_t*>(pk));
    return 0;
}
// Every fault gets status 500, which the checks of connection.status expect.
int test_fault_status(const void*)
{
    return 500;
}
// Fills both freeing slots of TestProject; nothing the test hands out is allocated.
void test_free(void*) {}
// Empties a packet by zeroing all of test_proto_packet_t.
void test_empty(void* pk)
{
    memset(pk, 0, sizeof(test_proto_packet_t));
}
int test_add_header(void*, const char* name, const char* value)
{
    g_added.push_back(std::string(name) + ": " + value);
    return 0;
}
// The project's call for its one operation. A type other than AddType gives
// TESSARO_SERVED_NO_OPERATION. The answer is typed before Add is looked at, and a missing Add
// gives TESSARO_SERVED_NO_FUNCTION. Otherwise Add's own result passes through, as -5 from
// failsMinusFive does.
int test_call(const void* context, tessaro_served_t* served, void* request, void* answer, void* fault)
{
    const test_service_t* service = static_cast<const test_service_t*>(context);
    test_proto_packet_t* in = static_cast<test_proto_packet_t*>(request);
    test_proto_packet_t* out = static_cast<test_proto_packet_t*>(answer);
    if (in->msg_type != AddType)
        return TESSARO_SERVED_NO_OPERATION;
    out->msg_type = AddAnswerType;
    if (service->Add == nullptr)
        return TESSARO_SERVED_NO_FUNCTION;
    return service->Add(reinterpret_cast<test_served_t*>(served), &in->msg.sum, &out->msg.sum, static_cast<test_soap_fault_msg_t*>(fault));
}
// One operation, Add, and an all-null entry that ends the table.
const tessaro_served_operation_t TestOperations[] = {{AddType, "Add", -1, 0, "urn:test/Add", "", "urn:test/AddResponse", ""},
                                                     {0, nullptr, -1, 0, nullptr, nullptr, nullptr, nullptr}};

// (the layout the dispatch empties a fault by, checked as a project's build checks it)
static_assert(TESSARO_SERVER_FAULT_ORDERED(test_soap_fault_msg_t), "the fault's members are where the dispatch takes them to be");

// The layout macro takes the packet, fault and service types. The callbacks follow in the order
// the struct declares them, with test_free filling two of the slots.
const tessaro_server_project_t TestProject = {
    TESSARO_SERVER_LAYOUT(test_proto_packet_t, test_soap_fault_msg_t, test_service_t),
    test_read, test_send, test_fault_status, test_free, test_free, test_empty, test_add_header, test_call, TestOperations, nullptr};

// From the 41 each row sets, the answer carries 42.
int addsOne(test_served_t*, const int* in, int* out, test_soap_fault_msg_t*)
{
    *out = *in + 1;
    return 0;
}
// Fills faultstring alone; with faultcode left empty, the dispatch makes it SOAP-ENV:Server.
int faultsWithoutCode(test_served_t*, const int*, int*, test_soap_fault_msg_t* fault)
{
    snprintf(fault->faultstring, sizeof(fault->faultstring), "no sum today");
    return TESSARO_SERVED_FAULTED;
}
// A result that is neither 0 nor TESSARO_SERVED_FAULTED becomes a server fault naming it: "the
// operation failed (-5)".
int failsMinusFive(test_served_t*, const int*, int*, test_soap_fault_msg_t*)
{
    return -5;
}

// Each row gives the request read, the service's Add and addressing, and the answer expected. That
// answer is its type, the fault's code, subcode and text, the answer's WS-Addressing Action, and
// whether the connection is kept.
TEST(TessaroServerDispatchTest, EachRequestGetsTheAnswerOrTheFaultThatSaysWhy)
{
    const struct {
        const char* name;
        int readResult;
        unsigned int type;
        int version;
        const char* contentType;     // the request's one header (nullptr: none)
        const char* decodeFault;
        const char* decodeError;
        const char* notUnderstood;
        int (*add)(test_served_t*, const int*, int*, test_soap_fault_msg_t*);
        int addressing;
        unsigned int sentType;
        const char* faultcode;
        const char* subcode;
        const char* faultstring;
        const char* wsaAction;       // of the answer ("": none)
        int keep;
    } rows[] = {
        {"taken", 0, AddType, 11, nullptr, nullptr, "", "", addsOne, 0, AddAnswerType, "", "", "", "", 1},
        {"a fault without a code is the server's", 0, AddType, 11, nullptr, nullptr, "", "", faultsWithoutCode, 0, TESSARO_SERVED_FAULT,
         "SOAP-ENV:Server", "", "no sum today", "", 1},
        {"a function's failure", 0, AddType, 11, nullptr, nullptr, "", "", failsMinusFive, 0, TESSARO_SERVED_FAULT, "SOAP-ENV:Server", "",
         "the operation failed (-5)", "", 1},
        {"no operation takes it", 0, 9, 12, nullptr, nullptr, "", "", addsOne, 0, TESSARO_SERVED_FAULT, "SOAP-ENV:Client", "",
         "no operation of the service takes this message", "", 1},
        {"no function serves it", 0, AddType, 11, nullptr, nullptr, "", "", nullptr, 0, TESSARO_SERVED_FAULT, "SOAP-ENV:Server", "",
         "the service does not serve this operation", "", 1},
        {"addressing required and absent", 0, AddType, 12, nullptr, nullptr, "", "", addsOne, TESSARO_SERVED_WSA_1_0, TESSARO_SERVED_FAULT,
         "SOAP-ENV:Sender", "wsa:MessageAddressingHeaderRequired", nullptr, "http://www.w3.org/2005/08/addressing/fault", 1},
        {"unreadable, its version by its media type", -1, 0, 0, "application/soap+xml; charset=utf-8", "SOAP-ENV:Client", "bad value",
         "", addsOne, 0, TESSARO_SERVED_FAULT, "SOAP-ENV:Client", "", "the request could not be read: bad value", "", 0},
        {"an addressing header unreadable", -1, 0, 12, nullptr, "wsa:InvalidAddressingHeader", "To", "", addsOne, 0,
         TESSARO_SERVED_FAULT, "SOAP-ENV:Sender", "wsa:InvalidAddressingHeader", "the request could not be read: To",
         "http://www.w3.org/2005/08/addressing/fault", 0},
        {"a header not understood", -1, 0, 11, nullptr, "SOAP-ENV:MustUnderstand", "", "{urn:x}h", addsOne, 0, TESSARO_SERVED_FAULT,
         "SOAP-ENV:MustUnderstand", "", "header {urn:x}h must be understood, and is not", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // g_read is rebuilt from zero for each row, so no header, fault or text of an earlier row
        // carries over.
        memset(&g_read, 0, sizeof(g_read));
        g_readResult = row.readResult;
        g_read.msg_type = row.type;
        g_read.soap_version = row.version;
        g_read.msg.sum = 41;
        // Only the unreadable row with no version gives a Content-Type. Its application/soap+xml
        // makes the fault a SOAP 1.2 one, which the check further down expects as
        // TESSARO_SERVED_SOAP_1_2.
        if (row.contentType != nullptr) {
            snprintf(g_read.http_headers[0].name, sizeof(g_read.http_headers[0].name), "Content-Type");
            snprintf(g_read.http_headers[0].value, sizeof(g_read.http_headers[0].value), "%s", row.contentType);
            g_read.http_headers_count = 1;
        }
        g_read.decode_fault = row.decodeFault;
        snprintf(g_read.decode_error, sizeof(g_read.decode_error), "%s", row.decodeError);
        snprintf(g_read.not_understood, sizeof(g_read.not_understood), "%s", row.notUnderstood);
        g_sent.clear();
        g_added.clear();
        test_service_t service{};
        service.Add = row.add;
        service.addressing = row.addressing;
        // The dispatch keeps its scratch through the connection's pointer to this variable, and
        // the scratch is freed at the row's end.
        void* scratch = nullptr;
        tessaro_server_connection_t connection;
        memset(&connection, 0, sizeof(connection));
        connection.scratch = &scratch;
        // A deadline ten seconds ahead, so no row runs out of time.
        connection.deadline = tessaro_clock_usec() + 10 * TESSARO_USEC_PER_SEC;
        // serve returns whether the connection is kept. That is 1 for each row read and 0 for each
        // one the reader failed, and in the latter case the last header added must be "Connection:
        // close".
        EXPECT_EQ(tessaro_served_serve(&TestProject, &service, &connection), row.keep);
        // Every request, read or not, gets exactly one packet sent.
        ASSERT_EQ(g_sent.size(), 1u);
        const test_proto_packet_t& sent = g_sent[0];
        EXPECT_EQ(sent.msg_type, row.sentType);
        EXPECT_EQ(sent.msg_direction, TESSARO_SERVED_RESPONSE);
        if (row.sentType == AddAnswerType) {
            EXPECT_EQ(sent.msg.sum, 42);
        } else {
            // A fault keeps the request's SOAP version, or SOAP 1.2 when the request had none.
            EXPECT_EQ(sent.soap_version, row.version != 0 ? row.version : TESSARO_SERVED_SOAP_1_2);
        }
        if (row.sentType == TESSARO_SERVED_FAULT) {
            EXPECT_STREQ(sent.msg.soap_fault.faultcode, row.faultcode);
            EXPECT_STREQ(sent.msg.soap_fault.subcode, row.subcode);
            // A null faultstring leaves the text unchecked, as for the addressing row.
            if (row.faultstring != nullptr) {
                EXPECT_STREQ(sent.msg.soap_fault.faultstring, row.faultstring);
            }
        }
        EXPECT_STREQ(sent.wsa.action, row.wsaAction);
        // 200 for an answer, and 500 from test_fault_status for a fault.
        EXPECT_EQ(connection.status, row.sentType == AddAnswerType ? 200 : 500);
        EXPECT_EQ(!g_added.empty() && g_added.back() == "Connection: close", row.keep == 0);
        tessaro_served_free_scratch(scratch);
    }
}

// The request whose head is text served, its packet read as g_read holds it: with the framing check's
// frame (the packet's header fields left empty: the dispatch has the frame alone to go by), or without it
// (the fields read from the head, as a project's reader reads them). The answer sent.
test_proto_packet_t servedWithHead(const std::string& text, bool framed)
{
    // A zeroed frame and connection with a ten-second deadline, as in the first test.
    tessaro_server_frame_t frame{};
    tessaro_server_connection_t connection;
    memset(&connection, 0, sizeof(connection));
    void* scratch = nullptr;
    connection.scratch = &scratch;
    connection.deadline = tessaro_clock_usec() + 10 * TESSARO_USEC_PER_SEC;
    // The header fields are cleared either way; only the unframed path fills them again.
    g_read.http_headers_count = 0;
    memset(g_read.http_headers, 0, sizeof(g_read.http_headers));
    if (framed) {
        // The whole head must frame within a limit of 1 << 16, 65536 bytes. The connection then
        // carries both the frame and the text it was made from.
        EXPECT_EQ(tessaro_http_frame_request(text.data(), text.size(), 1 << 16, &frame), TESSARO_FRAME_WHOLE);
        connection.frame = &frame;
        connection.carry = text.data();
        connection.carry_length = text.size();
    } else {
        // Fields are read into the packet's own array. The rooms give the first name and value,
        // the stride between entries, room sizes of 25 and 129, and at most 3 fields.
        const tessaro_http_field_rooms_t rooms = {g_read.http_headers[0].name, g_read.http_headers[0].value, sizeof(test_http_header_t),
                                                  sizeof(g_read.http_headers[0].name), sizeof(g_read.http_headers[0].value), 3};
        EXPECT_EQ(tessaro_http_fields_read(text.c_str(), &rooms, &g_read.http_headers_count), 0);
    }
    g_sent.clear();
    g_added.clear();
    test_service_t service{};
    service.Add = addsOne;
    // Whether the connection is kept is not looked at here; only the answer is.
    tessaro_served_serve(&TestProject, &service, &connection);
    tessaro_served_free_scratch(scratch);
    EXPECT_EQ(g_sent.size(), 1u);
    // Returns an empty packet when nothing was sent, rather than indexing an empty vector.
    return g_sent.empty() ? test_proto_packet_t{} : g_sent[0];
}

// Each head is served both framed and from read fields, and both must give the same answer.
// Whichever of SOAPAction and the action parameter comes first in the head is the HTTP action, and
// a mismatch with the Action is a wsa:ActionMismatch fault. An unreadable request's media type
// chooses its version.
TEST(TessaroServerDispatchTest, TheHeadTheFramingCheckKeptGivesTheHttpActionAndTheVersionItsFieldsGive)
{
    // longAction's 140 characters exceed the value room of 128, so that field is passed over and
    // the parameter after it counts.
    const std::string post = "POST /t HTTP/1.1\r\n", length = "Content-Length: 0\r\n\r\n", longAction(140, 'x');
    const char* const mismatch = "The action urn:other of the HTTP request is not the WS-Addressing Action urn:test/Add";
    const struct {
        const char* name;
        std::string head;
        int readResult;
        int version;           // of the answer (a request read is one of SOAP 1.2)
        const char* subcode;   // of its fault ("": taken)
        const char* faultstring; // (nullptr: not looked at)
    } rows[] = {
        {"its SOAPAction, the request's Action", post + "SOAPAction: \"urn:test/Add\"\r\n" + length, 0, 12, "", nullptr},
        {"its SOAPAction, another", post + "soapaction: urn:other\r\n" + length, 0, 12, "wsa:ActionMismatch", mismatch},
        {"none", post + "Content-Type: text/xml\r\n" + length, 0, 12, "", nullptr},
        {"SOAP 1.2's action parameter", post + "Content-Type: application/soap+xml; action=\"urn:other\"\r\n" + length, 0, 12,
         "wsa:ActionMismatch", mismatch},
        {"the SOAPAction comes first", post + "SOAPAction: urn:test/Add\r\nContent-Type: application/soap+xml; action=urn:other\r\n" + length,
         0, 12, "", nullptr},
        {"the parameter comes first", post + "Content-Type: application/soap+xml; action=urn:other\r\nSOAPAction: urn:test/Add\r\n" + length,
         0, 12, "wsa:ActionMismatch", mismatch},
        {"a SOAPAction longer than a field's room is passed over",
         post + "SOAPAction: " + longAction + "\r\nContent-Type: application/soap+xml; action=urn:other\r\n" + length, 0, 12,
         "wsa:ActionMismatch", mismatch},
        {"an X-SOAPAction is no SOAPAction", post + "X-SOAPAction: urn:other\r\n" + length, 0, 12, "", nullptr},
        {"unreadable SOAP 1.2", post + "Content-Type: Application/SOAP+xml; charset=utf-8\r\n" + length, -1, 12, "", nullptr},
        {"unreadable SOAP 1.1", post + "Content-Type: text/xml\r\n" + length, -1, 11, "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int framed = 0; framed < 2; framed++) {
            memset(&g_read, 0, sizeof(g_read));
            g_readResult = row.readResult;
            // A read request is an Add of SOAP 1.2. An unreadable one has no type or version and a
            // Client decode fault, which leaves the version to the head.
            g_read.msg_type = row.readResult == 0 ? AddType : 0;
            g_read.soap_version = row.readResult == 0 ? 12 : 0;
            g_read.decode_fault = row.readResult == 0 ? nullptr : "SOAP-ENV:Client";
            // Every request carries WS-Addressing 1.0 with Action urn:test/Add, the value the HTTP
            // action is compared with, and a message id.
            g_read.wsa.version = TESSARO_SERVED_WSA_1_0;
            snprintf(g_read.wsa.action, sizeof(g_read.wsa.action), "urn:test/Add");
            snprintf(g_read.wsa.message_id, sizeof(g_read.wsa.message_id), "urn:m:1");
            const test_proto_packet_t sent = servedWithHead(row.head, framed == 1);
            EXPECT_EQ(sent.soap_version, row.version) << framed;
            EXPECT_STREQ(sent.msg.soap_fault.subcode, row.subcode) << framed;
            if (row.faultstring != nullptr) {
                EXPECT_STREQ(sent.msg.soap_fault.faultstring, row.faultstring) << framed;
            }
            // An answer is expected only when the request was read and no subcode was given.
            EXPECT_EQ(sent.msg_type, row.subcode[0] == '\0' && row.readResult == 0 ? AddAnswerType : TESSARO_SERVED_FAULT) << framed;
        }
    }
}

TEST(TessaroServerDispatchTest, ARefusedCallerGetsFailedAuthenticationInItsVersionsTerms)
{
    const struct {
        int version;
        const char* faultcode;
        const char* subcode;
    } rows[] = {{11, "wsse:FailedAuthentication", ""}, {12, "SOAP-ENV:Sender", "wsse:FailedAuthentication"}};
    for (const auto& row : rows) {
        test_proto_packet_t request{};
        request.soap_version = row.version;
        tessaro_served_t served{};
        served.request = &request;
        test_soap_fault_msg_t fault;
        memset(&fault, 'x', sizeof(fault));
        // detail is a pointer, so it is set null rather than left as 'x' bytes.
        fault.detail = nullptr;
        EXPECT_EQ(tessaro_served_refuse(&TestProject, &served, &fault, "not you"), TESSARO_SERVED_FAULTED);
        EXPECT_STREQ(fault.faultcode, row.faultcode) << row.version;
        EXPECT_STREQ(fault.subcode, row.subcode) << row.version;
        EXPECT_STREQ(fault.faultstring, "not you") << row.version;
        EXPECT_EQ(fault.lang[0], '\0') << row.version;
    }
}

// The line is passed as writable text, so each row gives its own copy. A line that is not method,
// target and version, as BROKEN, gives neither method nor target, and a null line leaves method
// null.
TEST(TessaroServerDispatchTest, ARequestLineGivesItsMethodAndTargetAndAnyOtherNothing)
{
    const struct {
        const char* line;
        const char* method;
        const char* path;
    } rows[] = {
        {"POST /calc HTTP/1.1", "POST", "/calc"},
        {"GET /?wsdl HTTP/1.0", "GET", "/?wsdl"},
        {"BROKEN", nullptr, nullptr},
    };
    for (const auto& row : rows) {
        std::string line(row.line);
        tessaro_server_connection_t connection;
        memset(&connection, 0, sizeof(connection));
        tessaro_server_note_line(&line[0], &connection);
        EXPECT_STREQ(connection.method, row.method) << row.line;
        EXPECT_STREQ(connection.path, row.path) << row.line;
    }
    tessaro_server_connection_t connection;
    memset(&connection, 0, sizeof(connection));
    tessaro_server_note_line(nullptr, &connection);
    EXPECT_EQ(connection.method, nullptr);
}

TEST(TessaroServerDispatchTest, AFaultsTextKeepsWholeCharactersAndMarksTheRest)
{
    const struct {
        const char* text;
        const char* sent;
    } rows[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"cut \xc3", "cut ?"},
        {"nul\x01here", "nul?here"},
        {"\xe2\x82\xac \xe2\x82", "\xe2\x82\xac ??"},
    };
    for (const auto& row : rows) {
        std::string text(row.text);
        tessaro_server_fault_text(&text[0]);
        EXPECT_EQ(text, row.sent) << row.text;
    }
}

// begins compares without regard to case, and only where the text is at least as long as the word:
// "Content" does not begin with "content-type".
TEST(TessaroServerDispatchTest, AWordBeginsATextInAnyCaseAndTheSecondsLeftAreAtLeastOne)
{
    const struct {
        const char* text;
        const char* word;
        int begins;
    } rows[] = {{"Content-Type", "content-type", 1}, {"application/SOAP+xml; charset=utf-8", "application/soap+xml", 1},
                {"text/xml", "application/soap+xml", 0}, {"Content", "content-type", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(tessaro_server_begins(row.text, row.word), row.begins) << row.text;
    tessaro_server_connection_t connection;
    memset(&connection, 0, sizeof(connection));
    // A deadline already a second past still gives 1, the least value it returns.
    connection.deadline = tessaro_clock_usec() - TESSARO_USEC_PER_SEC;
    EXPECT_EQ(tessaro_server_seconds(&connection), 1);
    // half a second past 90 counts as 91, whatever time passes between here and the reading (a part
    // of a second counts whole): a single microsecond past would depend on the clock not moving
    connection.deadline = tessaro_clock_usec() + 90 * TESSARO_USEC_PER_SEC + TESSARO_USEC_PER_SEC / 2;
    EXPECT_EQ(tessaro_server_seconds(&connection), 91);
}

// Faults laid out otherwise than a generated header's: emptying one would leave a text or member as it
// was, or clear bytes past its texts; a project whose fault is so does not build.
namespace order {
// Declares a struct with the given members, so each layout below fits on one line.
#define FAULT_LAYOUT(name, ...) \
    struct name {               \
        __VA_ARGS__;            \
    };
// Only this first layout, with extra members after subcode_ns, keeps the generated order; each of
// the others breaks it in one way.
FAULT_LAYOUT(WithFaultMessages, char faultcode[41], faultstring[161]; char* detail; char subcode[41], lang[41], subcode_ns[41];
             int detail_type; void* detail_msg)
FAULT_LAYOUT(LangBeforeSubcode, char faultcode[41], faultstring[161]; char* detail; char lang[41], subcode[41], subcode_ns[41])
FAULT_LAYOUT(MemberAmongTheCodes, char faultcode[41], faultstring[161]; char* detail; char subcode[41]; int kept; char lang[41], subcode_ns[41])
FAULT_LAYOUT(StringFirst, char faultstring[161], faultcode[41]; char* detail; char subcode[41], lang[41], subcode_ns[41])
FAULT_LAYOUT(MemberBeforeTheString, char faultcode[41]; int kept; char faultstring[161]; char* detail; char subcode[41], lang[41], subcode_ns[41])
FAULT_LAYOUT(ShortLang, char faultcode[41], faultstring[161]; char* detail; char subcode[41], lang[9], subcode_ns[41])
#undef FAULT_LAYOUT
} // namespace order

// TESSARO_SERVER_FAULT_ORDERED yields a constant, so the order is checked at build time by the
// static_assert above and here as values. Extra members behind the codes pass. A changed order, a
// member between the texts, or a 9-byte lang shorter than faultcode's 41 each fail.
TEST(TessaroServerDispatchTest, AFaultOutOfTheOrderTheDispatchEmptiesFailsItsBuild)
{
    const struct {
        const char* layout;
        bool ordered, expected;
    } rows[] = {
        {"as generated", TESSARO_SERVER_FAULT_ORDERED(test_soap_fault_msg_t), true},
        {"fault messages behind", TESSARO_SERVER_FAULT_ORDERED(order::WithFaultMessages), true},
        {"lang before subcode", TESSARO_SERVER_FAULT_ORDERED(order::LangBeforeSubcode), false},
        {"a member among the codes", TESSARO_SERVER_FAULT_ORDERED(order::MemberAmongTheCodes), false},
        {"faultstring first", TESSARO_SERVER_FAULT_ORDERED(order::StringFirst), false},
        {"a member before faultstring", TESSARO_SERVER_FAULT_ORDERED(order::MemberBeforeTheString), false},
        {"lang shorter than faultcode", TESSARO_SERVER_FAULT_ORDERED(order::ShortLang), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.ordered, row.expected) << row.layout;
}

} // namespace

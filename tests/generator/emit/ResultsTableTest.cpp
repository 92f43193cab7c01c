// SPDX-License-Identifier: Apache-2.0
// One table of results: every code the generated header declares has a
// meaning of its own that <proj>_strerror tells, and the functions that
// reach the support library return the project's codes, not the library's
// (whose 1, 2 and 3 are a fault, a time-out and an unknown host elsewhere).

#include "GeneratorTestSupport.h"
#include "LoopbackPeer.h"

#include <map>
#include <set>
#include <sstream>

using namespace gentest;

namespace {

// Prints each code's name, value and text, then what the functions that fail
// before any network traffic return, each beside the code it must be.
const char* const ResultsDriver = R"(
static void expect(const char *what, int result, int code)
{
	printf("%s %d %s\n", what, result, result == code ? "as declared" : calc_strerror(result));
}

int main(void)
{
	size_t i;
	tessaro_server_t *server = NULL;
	tessaro_server_config_t config;
	calc_service_t service;
	calc_proto_packet_t pk;
	calc_proto_trans_t trans;
	char longest[300];
#ifdef _WIN32
	WSADATA wsa;
	WSAStartup(MAKEWORD(2, 2), &wsa);
#endif
	for(i = 0; i < sizeof(codes) / sizeof(codes[0]); i++)
		printf("code %s %d %s\n", codes[i].name, codes[i].code, calc_strerror(codes[i].code));
	printf("unknown %s\n", calc_strerror(12345));
	memset(&config, 0, sizeof(config));
	memset(&service, 0, sizeof(service));
	config.address = "no-such-host.invalid";
	expect("server_start unknown address", calc_server_start(&server, &config, &service), CALC_ERR_HOST);
	config.address = "127.0.0.1";
	config.tls_certificate = "missing-certificate.pem";
	config.tls_key = "missing-key.pem";
	expect("server_start missing key", calc_server_start(&server, &config, &service), CALC_ERR_CERTIFICATE);
	memset(&pk, 0, sizeof(pk));
	expect("add_http_header bad name", calc_add_http_header(&pk, "Bad Name", "v"), CALC_ERR_ARGUMENT);
	expect("set_attachment no packet", calc_set_attachment(NULL, "x", 1), CALC_ERR_ARGUMENT);
	memset(&trans, 0, sizeof(trans));
	memset(longest, 'h', sizeof(longest) - 1);
	longest[sizeof(longest) - 1] = '\0';
	expect("connect_server long host", calc_connect_server(&trans, longest, "/", 80), CALC_ERR_ARGUMENT);
	expect("connect_server unknown host", calc_connect_server(&trans, "no-such-host.invalid", "/", 80), CALC_ERR_HOST);
	return 0;
}
)";

class ResultsTableTest : public GeneratorTest {};

TEST_F(ResultsTableTest, EveryDeclaredCodeHasAMeaningOfItsOwn)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    const auto files = emitLibrary("calc");
    // Every result code the header declares: CALC_FAULT and each CALC_ERR_.
    std::string table = "static const struct{const char *name; int code;} codes[] = {\n";
    std::map<std::string, int> codes;
    std::istringstream declarations(files.front().second);
    std::string line;
    while (std::getline(declarations, line)) {
        const std::size_t tab = line.find('\t');
        if (line.rfind("#define CALC_", 0) != 0 || tab == std::string::npos)
            continue;
        const std::string name = line.substr(8, tab - 8);
        if (name != "CALC_FAULT" && name.rfind("CALC_ERR_", 0) != 0)
            continue;
        codes[name] = std::stoi(line.substr(line.find_first_of("-0123456789", tab)));
        table += "\t{\"" + name + "\", " + name + "},\n";
    }
    table += "};\n";
    ASSERT_GE(codes.size(), 22u) << files.front().second;
    for (const char* name : {"CALC_FAULT", "CALC_ERR_ADDRESS", "CALC_ERR_ADDRESSING", "CALC_ERR_SECURITY", "CALC_ERR_SERVER"})
        EXPECT_EQ(codes.count(name), 1u) << name;

    const RunResult run = buildAndRunC("#include \"calc_api.c\"\n" + table + ResultsDriver, files, true);
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    std::set<int> values;
    std::set<std::string> texts;
    std::istringstream lines(run.output);
    std::size_t told = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("code ", 0) != 0)
            continue;
        ++told;
        std::istringstream fields(line.substr(5));
        std::string name, text;
        int value = 0;
        fields >> name >> value;
        std::getline(fields, text);
        EXPECT_NE(text, " unknown result") << name;
        EXPECT_TRUE(values.insert(value).second) << name << " shares its value " << value;
        EXPECT_TRUE(texts.insert(text).second) << name << " shares its text:" << text;
    }
    EXPECT_EQ(told, codes.size());
    EXPECT_NE(run.output.find("unknown unknown result\n"), std::string::npos);
    // The support library's codes reach the caller as the project's.
    for (const char* call : {"server_start unknown address", "server_start missing key", "add_http_header bad name",
                             "set_attachment no packet", "connect_server long host", "connect_server unknown host"}) {
        const std::size_t at = run.output.find(std::string(call) + " ");
        ASSERT_NE(at, std::string::npos) << call;
        EXPECT_NE(run.output.substr(at, run.output.find('\n', at) - at).find(" as declared"), std::string::npos)
            << run.output.substr(at, run.output.find('\n', at) - at);
    }
}

// What the packet functions return, each beside the code it must be: a read of nothing, of no HTTP,
// of an answer whose SOAP message does not decode, and of a whole answer; a send that cannot go out;
// either without a packet.
const char* const PacketDriver = R"(
static void expect(const char *what, int result, int code)
{
	printf("%s %s\n", what, result == code ? "as declared" : demo_strerror(result));
}

int main(void)
{
	static demo_proto_packet_t pk;
	demo_proto_trans_t trans;
	const char *envelope = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
		"<c:AddResponse xmlns:c=\"urn:kelvane:calculator\"><c:sum>5</c:sum></c:AddResponse></e:Body></e:Envelope>";
	char answer[512];

#ifdef _WIN32
	WSADATA wsa;
	WSAStartup(MAKEWORD(2, 2), &wsa);
#endif
	expect("read nothing", read_message("", &pk), DEMO_ERR_RECEIVE);
	demo_free_proto_packet(&pk);
	expect("read no HTTP", read_message("hello there\r\n\r\n", &pk), DEMO_ERR_RECEIVE);
	demo_free_proto_packet(&pk);
	expect("read no XML", read_message("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 7\r\n\r\nnot xml", &pk), DEMO_ERR_DECODE);
	demo_free_proto_packet(&pk);
	snprintf(answer, sizeof(answer), "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %u\r\n\r\n%s", (unsigned)strlen(envelope), envelope);
	expect("read whole", read_message(answer, &pk), 0);
	demo_free_proto_packet(&pk);
	memset(&trans, 0, sizeof(trans));
	expect("read no packet", demo_proto_readpacket(&trans, NULL, 1), DEMO_ERR_ARGUMENT);
	expect("send no transport", demo_proto_sendpacket(NULL, &pk, 1), DEMO_ERR_ARGUMENT);
	trans.socket = INVALID_SOCKET;
	strcpy(trans.url, "/calc");
	pk.msg_type = DEMO_PROTO_ADD;
	expect("send on no connection", demo_proto_sendpacket(&trans, &pk, 1), DEMO_ERR_SEND);
	return 0;
}
)";

TEST_F(ResultsTableTest, PacketReadAndSendReturnTheProjectsCodes)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    const RunResult run =
        buildAndRunC("#include \"demo_api.c\"\n" + std::string(LoopbackPeer) + ReadMessage + PacketDriver, emitLibrary("demo"), true);
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    EXPECT_EQ(run.output, "read nothing as declared\nread no HTTP as declared\nread no XML as declared\nread whole as declared\n"
                          "read no packet as declared\nsend no transport as declared\nsend on no connection as declared\n")
        << run.messages;
}

} // namespace

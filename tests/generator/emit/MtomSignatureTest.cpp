// SPDX-License-Identifier: Apache-2.0
// Signed MTOM: a client and a server that both sign and verify exchange a
// binary as a XOP part through a relay on the loopback. The signature is
// over the parts' octets: a byte of the request's or of the answer's part
// changed on the way is refused by the side that reads it, and the message
// as it went, its parts put back inline, verifies with xmlsec1.

#include "GeneratorTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace gentest;
namespace fs = std::filesystem;

namespace {

// C text put behind the generated demo_api.c, so it can reach the library's static calls. Without
// an argument it starts a server that signs and verifies with MTOM on, and a relay thread on a
// port the system picks. Each connection's one request goes to the server and its answer comes
// back. With tamper set to 'q' or 'a', the byte seven into the last part's content (behind the
// last "@mtom>" head) has its 0x20 bit flipped. One line is printed per call, and the untouched
// pair is kept in request.mime and answer.mime. With a size argument, one inline call goes
// straight to the server.
const char* const RelayDriver = R"C(
#include <pthread.h>
#include "tessaro_wsse_xml.h"
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#define ROOM 65536
static tessaro_socket_t listener;
static tessaro_server_t *server;
static tessaro_wsse_t settings;
static int tamper;	/* 'q': a byte of the request's part changed on the way; 'a': of the answer's; 0: none */
static int stopping;
static char request[ROOM], answer[ROOM];
static size_t request_length, answer_length;
static const char *sent_text;
static int served, forged;

static int store(demo_served_t *served_by, const demo_In_msg_t *in, demo_Out_msg_t *out, demo_soap_fault_msg_t *fault)
{
	(void)served_by;
	(void)fault;
	served++;
	forged += strcmp(in->Blob.data, sent_text) != 0;
	out->Blob.data = demo_strdup(served_by->answer, in->Blob.data);
	return 0;
}

/* one HTTP message from the socket: its head and Content-Length bytes */
static size_t read_one(tessaro_socket_t sock, char *room)
{
	size_t got = 0;
	tessaro_size_t n;
	const char *end, *field;
	for(;;){
		room[got] = '\0';
		if((end = strstr(room, "\r\n\r\n")) != NULL && (field = strstr(room, "Content-Length:")) != NULL && field < end &&
				got >= (size_t)(end + 4 - room) + strtoul(field + 15, NULL, 10))
			return got;
		n = ROOM - 1 - got;
		if(n == 0 || tessaro_socket_recv(sock, room + got, &n, 30 * TESSARO_USEC_PER_SEC) != 0 || n == 0)
			return got;
		got += n;
	}
}

/* one byte of the message's last part changed */
static void change_part(char *message, size_t length)
{
	size_t i, last = 0;
	for(i = 0; i + 10 <= length; i++)
		if(memcmp(message + i, "@mtom>\r\n\r\n", 10) == 0)
			last = i + 10;
	message[last + 7] ^= 0x20;
}

/* each connection's one request goes to the server and its answer back, changed as tamper says */
static void *relay(void *unused)
{
	tessaro_socket_t from, to;
	tessaro_size_t sent;
	(void)unused;
	for(;;){
		from = accept(listener, NULL, NULL);
		if(stopping){
			tessaro_socket_close(from);
			return NULL;
		}
		request_length = read_one(from, request);
		if(tamper == 'q')
			change_part(request, request_length);
		if(tessaro_connect_host(&to, "127.0.0.1", tessaro_server_port(server), 30 * TESSARO_USEC_PER_SEC) == 0){
			tessaro_socket_send_all(to, request, request_length, &sent, 30 * TESSARO_USEC_PER_SEC);
			answer_length = read_one(to, answer);
			tessaro_socket_close(to);
		}
		if(tamper == 'a')
			change_part(answer, answer_length);
		tessaro_socket_send_all(from, answer, answer_length, &sent, 30 * TESSARO_USEC_PER_SEC);
		tessaro_socket_close(from);
	}
}

static void keep(const char *name, const char *message, size_t length)
{
	FILE *file = fopen(name, "wb");
	if(file != NULL){
		fwrite(message, 1, length, file);
		fclose(file);
	}
}

/* one call to the port by a client that signs, verifies and sends MTOM (or not), and encrypts for
 * the certificate of encrypt_for (NULL: not) */
/* the seconds a call may take: the large value's row is bounded by its work, not by the clock,
 * as its time under the sanitizers grows with the machine's load */
static int call_seconds = 30;

static void call_encrypted(unsigned short port, const char *what, long mtom, const char *encrypt_for)
{
	demo_client_t client;
	demo_In_msg_t in;
	demo_Out_msg_t out;
	char endpoint[64];
	int result;

	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%u/store", (unsigned)port);
	demo_client_init(&client, endpoint);
	demo_client_set_mtom(&client, mtom);
	client.timeout = call_seconds;
	if(demo_client_set_wsse_signature(&client, "signer.key", "signer.pem", NULL, DEMO_WSSE_RSA_SHA256, DEMO_WSSE_DIGEST_SHA256) != 0 ||
			demo_client_set_wsse_trust(&client, "signer.pem") != 0)
		printf("settings: %s\n", demo_client_error_detail(&client));
	if(encrypt_for != NULL && demo_client_set_wsse_encryption(&client, encrypt_for, DEMO_WSSE_AES128_GCM, DEMO_WSSE_RSA_OAEP) != 0)
		printf("encryption: %s\n", demo_client_error_detail(&client));
	memset(&in, 0, sizeof(in));
	memset(&out, 0, sizeof(out));
	in.Blob.data = (char *)sent_text;
	served = forged = 0;
	result = demo_Store(&client, &in, &out, NULL);
	printf("%s: call=%d served=%d forged=%d same=%d %s\n", what, result, served, forged,
		out.Blob.data != NULL && strcmp(out.Blob.data, sent_text) == 0, demo_client_error_detail(&client));
	demo_free_Store(&out);
	demo_client_set_wsse_signature(&client, NULL, NULL, NULL, DEMO_WSSE_RSA_SHA256, DEMO_WSSE_DIGEST_SHA256);
	demo_client_set_wsse_trust(&client, NULL);
	demo_client_set_wsse_encryption(&client, NULL, DEMO_WSSE_AES128_GCM, DEMO_WSSE_RSA_OAEP);
	demo_client_close(&client);
}

static void call(unsigned short port, const char *what, long mtom)
{
	call_encrypted(port, what, mtom, NULL);
}

int main(int argc, char **argv)
{
	/* a size given: that many bytes inline both ways, straight to the server */
	size_t size = argc > 1 ? (size_t)atol(argv[1]) : 3000, i;
	unsigned char *bytes = (unsigned char *)malloc(size);
	demo_service_t service;
	tessaro_server_config_t config;
	struct sockaddr_in address;
	socklen_t address_size = sizeof(address);
	pthread_t thread;
	char why[256];
	tessaro_socket_t last;

#ifdef _WIN32
	WSADATA data;
	WSAStartup(MAKEWORD(2, 2), &data);
#endif
	/* bytes that are no text: every byte value turns up */
	for(i = 0; i < size; i++)
		bytes[i] = (unsigned char)(i * 7 + i / 256);
	sent_text = tessaro_base64_encode(bytes, size);
	free(bytes);
	memset(&settings, 0, sizeof(settings));
	settings.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_VERIFY;
	if(tessaro_wsse_key_load(&settings.key, "signer.key", "signer.pem", NULL, why, sizeof(why)) != 0 ||
			tessaro_wsse_trust_load(&settings.trust, "signer.pem", why, sizeof(why)) != 0){
		printf("server settings: %s\n", why);
		return 2;
	}
	memset(&service, 0, sizeof(service));
	memset(&config, 0, sizeof(config));
	service.Store = store;
	service.mtom = argc > 1 ? 0 : 1;
	service.wsse = &settings;
	/* the large value's client connects before it encodes and signs it, and its server decodes, checks
	 * and signs its answer: the connection's idle, request and send bounds are bounded by that work too,
	 * not by the defaults' 30 s that the sanitizers' build passes on a loaded machine */
	if(argc > 1){
		call_seconds = 3600;
		config.idle_seconds = config.request_seconds = config.send_seconds = call_seconds;
	}
	if(demo_server_start(&server, &config, &service) != 0)
		return 3;
	if(argc > 1){
		call(tessaro_server_port(server), "inline", 0);
		goto done;
	}
	if(tessaro_socket_create_tcp_listen(&listener, 0, 4) != 0 ||
			getsockname(listener, (struct sockaddr *)&address, &address_size) != 0 || pthread_create(&thread, NULL, relay, NULL) != 0)
		return 3;
	call(ntohs(address.sin_port), "as sent", 1);
	keep("request.mime", request, request_length);
	keep("answer.mime", answer, answer_length);
	tamper = 'q';
	call(ntohs(address.sin_port), "request part changed", 1);
	tamper = 'a';
	call(ntohs(address.sin_port), "answer part changed", 1);
	/* the parts would go in the clear beside the encrypted Body */
	call_encrypted(tessaro_server_port(server), "encrypted", 1, "signer.pem");
	stopping = 1;
	if(tessaro_connect_host(&last, "127.0.0.1", ntohs(address.sin_port), 30 * TESSARO_USEC_PER_SEC) == 0)
		tessaro_socket_close(last);
	pthread_join(thread, NULL);
	tessaro_socket_close(listener);
done:
	tessaro_server_stop(server);
	tessaro_server_wait(server);
	tessaro_server_free(server);
	tessaro_wsse_key_free(settings.key);
	tessaro_wsse_trust_free(settings.trust);
	free((char *)sent_text);
	xmlCleanupParser();
	return 0;
}
)C";

// Base64 with '=' padding, built three bytes at a time: each group of 24 bits is read as four
// 6-bit digits. For example, "M" makes the group 0x4D0000, whose first two digits are 19 and 16,
// so the result is "TQ==".
std::string base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The first byte goes to bits 16-23, and the next two, where present, go to bits 8-15 and
        // 0-7; absent bytes leave their bits zero.
        unsigned long group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        // With one byte left the last two digits are '=', and with two bytes left only the last
        // one is; so every started group gives exactly four characters.
        text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return text;
}

// The root part of a XOP package as it went, each xop:Include in place of
// the Base64 of the part it names: the envelope as XOP reads it.
std::string inlined(const std::string& message)
{
    // The boundary is taken from the first boundary="..." in the message, which is in the HTTP
    // head's Content-Type; the 10 skips that text. Each delimiter inside the body is CR LF, two
    // dashes and the boundary.
    const std::size_t named = message.find("boundary=\"") + 10;
    const std::string delimiter = "\r\n--" + message.substr(named, message.find('"', named) - named);
    std::map<std::string, std::string> parts;
    std::string root;
    // The search starts after the head's blank line and leaves out the leading CR LF, because the
    // first delimiter directly follows that blank line. The loop ends when the two characters
    // right behind the boundary are "--", which marks the close delimiter.
    for (std::size_t at = message.find(delimiter.substr(2), message.find("\r\n\r\n")); message.compare(at + delimiter.size() - 2, 2, "--") != 0;) {
        // head is where the part's header lines begin, and content starts just past the part's own
        // blank line. next is the following delimiter; its CR LF also ends the part, so that CR LF
        // is not counted among the part's bytes.
        const std::size_t head = at + delimiter.size() - 2, content = message.find("\r\n\r\n", head) + 4;
        const std::size_t next = message.find(delimiter, content), id = message.find("Content-ID: <", head) + 13;
        const std::string bytes = message.substr(content, next - content);
        // The first part read is taken as the root, whatever its Content-ID. Each later part is
        // filed under the text between "Content-ID: <" and ">".
        if (root.empty())
            root = bytes;
        else
            parts[message.substr(id, message.find('>', id) - id)] = bytes;
        // Stepping past the CR LF leaves at on the two dashes, just as the first search did, so
        // the close test lines up the same way for every part.
        at = next + 2;
    }
    // Each "<xop:Include" element, from its start through the first "/>", is replaced by the
    // Base64 of the part its href names after "cid:". This repeats until none is left, and the
    // test then checks that no "Include" text remains.
    for (std::size_t at; (at = root.find("<xop:Include")) != std::string::npos;) {
        const std::size_t href = root.find("href=\"cid:", at) + 10;
        root.replace(at, root.find("/>", at) + 2 - at, base64(parts[root.substr(href, root.find('"', href) - href)]));
    }
    return root;
}

// The fixture's buildDriver writes and compiles the signed MTOM driver by relative names, so each
// test first makes a ScopedWorkingFolder.
class MtomSignatureTest : public GeneratorTest {
protected:
    // The driver built in the working folder, the signer's key and certificate beside it.
    void buildDriver()
    {
        // The service comes from the signed WSDL. emitLibrary's first entry is written as the
        // header and its second as the source.
        viewLocation(KELVANE_SOURCE_DIR "/tests/generator/emit/data/mtom/signed.wsdl");
        const auto library = emitLibrary("demo");
        // Client and server both load signer.key and signer.pem by these relative names and trust
        // the same certificate, so one key pair signs and verifies in both directions.
        for (const char* file : {"signer.key", "signer.pem"})
            fs::copy_file(KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/" + std::string(file), file);
        // A message's decoding is bounded by its work here, not by the clock (see call_seconds).
        testsupport::writeBytes("main.c", "#define DEMO_MAX_DECODE_USEC 3600000000LL\n#include \"demo_api.c\"\n");
        // main.c includes the generated source, and that source carries the driver behind it, so
        // the library and the driver build as one translation unit.
        testsupport::writeBytes("demo_api.h", library[0].second);
        testsupport::writeBytes("demo_api.c", library[1].second + RelayDriver);
        // The build must return 0; otherwise the test shows whatever the build left in
        // messages.txt.
        ASSERT_EQ(buildProgram("main.c", "program", true, true), 0) << testsupport::readBytes("messages.txt");
    }
};

TEST_F(MtomSignatureTest, APartChangedOnTheWayIsRefusedBothWays)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(buildDriver());
    // An empty argument runs the relay path, which makes four calls in order: as sent, request
    // part changed, answer part changed, encrypted.
    const RunResult run = runDriver(std::string());
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    // the relay's port is the system's choice
    std::string output = run.output;
    for (std::size_t at = 0; (at = output.find("127.0.0.1:", at)) != std::string::npos; at += 14)
        output.replace(at + 10, output.find_first_not_of("0123456789", at + 10) - at - 10, "PORT");
    // A changed request fails the server's check before store runs (served=0) and comes back as a
    // SOAP fault (call=1). A changed answer was served, but the client's check refuses it
    // (call=-40). The encrypted call goes straight to the server and is refused while the client
    // encodes it (call=-3). The first line ends in a blank because its error detail is empty.
    EXPECT_EQ(output,
              "as sent: call=0 served=1 forged=0 same=1 \n"
              "request part changed: call=1 served=0 forged=0 same=0 SOAP fault wsse:FailedCheck: the request failed its security check: the digest of the signed Body (#Body) does not match\n"
              "answer part changed: call=-40 served=1 forged=0 same=0 the answer from 127.0.0.1:PORT failed its security check: the digest of the signed Body (#Body) does not match\n"
              "encrypted: call=-3 served=0 forged=0 same=0 the request could not be encoded: a message with MTOM parts is not encrypted: its parts would go in the clear\n")
        << run.messages;
    // Both files come from the untouched first call: the driver writes them right after it, before
    // tamper is set.
    const std::string request = testsupport::readBytes("request.mime"), answer = testsupport::readBytes("answer.mime");
    ASSERT_NE(request.find("multipart/related"), std::string::npos);
    ASSERT_NE(answer.find("multipart/related"), std::string::npos);
#ifndef _WIN32
    // Each message, its part back inline, verifies with xmlsec1 by the signer's certificate alone.
    for (const auto& [name, message] : {std::pair<const char*, std::string>{"request.xml", request}, {"answer.xml", answer}}) {
        SCOPED_TRACE(name);
        // With the parts put back as Base64, the envelope takes the form the signature's digests
        // are checked against by xmlsec1.
        const std::string envelope = inlined(message);
        EXPECT_EQ(envelope.find("Include"), std::string::npos);
        testsupport::writeBytes(name, envelope);
        // The --id-attr options register Id as an ID attribute on the SOAP 1.1 Body and the wsu
        // Timestamp, so xmlsec1 can resolve the signature's references by ID. Its output goes to
        // xmlsec.txt for the failure message.
        const std::string command = std::string("xmlsec1 --verify --pubkey-cert-pem signer.pem") +
                                    " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id "
                                    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd:Timestamp " +
                                    name + " >xmlsec.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::readBytes("xmlsec.txt") << envelope.substr(0, 4000);
    }
#endif
}

// A value's text longer than libxml2 takes by default (10,000,000 characters) goes inline both ways,
// signed: each side's check and reader read it whole within the message bound.
TEST_F(MtomSignatureTest, TwentyMegabytesGoInlineBothWaysSigned)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    ASSERT_NO_FATAL_FAILURE(buildDriver());
    // The size argument makes the driver skip the relay and send 20,000,000 bytes with MTOM off on
    // both sides. Their Base64 is 26,666,668 characters (6,666,667 groups of four), well past
    // 10,000,000.
    const RunResult run = runDriver("20000000");
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    // Only one line is expected, since no relay call runs on this path; the trailing blank stands
    // for an empty error detail.
    EXPECT_EQ(run.output, "inline: call=0 served=1 forged=0 same=1 \n") << run.messages;
}

} // namespace

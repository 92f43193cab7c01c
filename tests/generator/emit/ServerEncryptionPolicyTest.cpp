// SPDX-License-Identifier: Apache-2.0
// The WSDL's WS-SecurityPolicy asks an operation's requests to come with
// their Body encrypted: the generated server refuses such a request in the
// clear, whatever else it carries, and serves the operations whose policy
// says nothing of it as before.

#include "ServedDriver.h"

using namespace gentest;

namespace {

const char* const Driver = R"C(#include "served_api.c"
#include "served_driver.h"

#define ADD "<s:Add xmlns:s=\"urn:kelvane:served\"><s:a>2</s:a><s:b>3</s:b></s:Add>"
#define GREET "<s:Greet xmlns:s=\"urn:kelvane:served\"><s:name>x</s:name></s:Greet>"

static int served;

static int serve_add(served_served_t *s, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)s; (void)fault;
	served++;
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

static int serve_greet(served_served_t *s, const served_GreetRequest_msg_t *in, served_GreetReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)s; (void)in; (void)fault;
	served++;
	out->GreetResponse.greeting = (char *)"hello";
	return 0;
}

/* posts body in an envelope, encrypted as with says (NULL: in the clear), and prints the answer's status and reason */
static void post(const char *label, const char *body, const tessaro_xenc_t *with)
{
	static char request[65536], answer[65536];
	char envelope[512], *text = NULL, why[256];
	const char *reason;
	size_t length;
	tessaro_socket_t sock;
	snprintf(envelope, sizeof(envelope), "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
		"<e:Body>%s</e:Body></e:Envelope>", body);
	length = strlen(envelope);
	if(with != NULL && tessaro_xenc_encrypt(with, envelope, length, &text, &length, why, sizeof(why)) != 0){
		printf("encrypt: %s\n", why);
		exit(1);
	}
	snprintf(request, sizeof(request), "POST /served HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml\r\nConnection: close\r\n"
		"Content-Length: %u\r\n\r\n%s", (unsigned int)length, text != NULL ? text : envelope);
	free(text);
	sock = connect_server();
	send_bytes(sock, request, strlen(request));
	read_answer_text(sock, answer, sizeof(answer));
	tessaro_socket_close(sock);
	reason = strstr(answer, "<faultstring>");
	printf("%s: %.3s %.*s served=%d\n", label, answer + 9, reason != NULL ? (int)strcspn(reason + 13, "<") : 1, reason != NULL ? reason + 13 : "-",
		served);
}

int main(void)
{
	tessaro_server_config_t config = {0};
	tessaro_wsse_t settings = {0};
	tessaro_xenc_t own = {0}, to_server = {0};
	tessaro_wsse_key_t *key = NULL;
	tessaro_xenc_recipient_t *recipient = NULL;
	served_service_t service = {0};
	char why[256];
	setvbuf(stdout, NULL, _IONBF, 0);
	if(tessaro_wsse_key_load(&key, "server.key", "server.pem", NULL, why, sizeof(why)) != 0 ||
			tessaro_xenc_recipient_load(&recipient, "server.pem", why, sizeof(why)) != 0){
		printf("keys: %s\n", why);
		return 1;
	}
	/* Wine's BCrypt has no RSA-OAEP */
#ifdef _WIN32
	to_server.key_transport = TESSARO_XENC_RSA_1_5;
#endif
	own.key = key;
	own.accept_rsa_1_5 = 1;
	to_server.recipient = recipient;
	settings.encryption = &own;
	service.wsse = &settings;
	service.Add = serve_add;
	service.Greet = serve_greet;
	start_served(&config, &service);
	post("add in the clear", ADD, NULL);
	post("add encrypted", ADD, &to_server);
	post("greet in the clear", GREET, NULL);
	post("greet encrypted", GREET, &to_server);
	tessaro_server_free(server);
	tessaro_xenc_recipient_free(recipient);
	tessaro_wsse_key_free(key);
	return 0;
}
)C";

class ServerEncryptionPolicyTest : public ServedDriverTest {};

TEST_F(ServerEncryptionPolicyTest, AnOperationWhosePolicyEncryptsTheBodyRefusesItInTheClear)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    // Add's policy in the SOAP 1.1 binding encrypts its Body; Greet's says nothing
    std::string wsdl = testsupport::readBytes(servedWsdl());
    const std::string add = "<operation name=\"Add\">";
    const size_t at = wsdl.find(add, wsdl.find("<binding name=\"ServedSoap\""));
    ASSERT_NE(at, std::string::npos);
    wsdl.insert(at + add.size(), "<wsp:Policy xmlns:wsp=\"http://www.w3.org/ns/ws-policy\" "
                                 "xmlns:sp=\"http://docs.oasis-open.org/ws-sx/ws-securitypolicy/200702\">"
                                 "<sp:EncryptedParts><sp:Body/></sp:EncryptedParts></wsp:Policy>");
    view(wsdl);
    testsupport::writeBytes("served_driver.h", testsupport::readBytes(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/served_driver.h"));
    ASSERT_EQ(buildDriver("served", Driver), 0) << testsupport::readBytes("messages.txt");
    for (const char* kind : {".key", ".pem"})
        testsupport::writeBytes(std::string("server") + kind, testsupport::readBytes(std::string(KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/signer") + kind));
    const RunResult run = runDriver("");
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.output, "add in the clear: 500 the request failed its security check: the Body must come encrypted served=0\n"
                          "add encrypted: 200 - served=1\n"
                          "greet in the clear: 200 - served=2\n"
                          "greet encrypted: 200 - served=3\n")
        << run.messages;
}

} // namespace

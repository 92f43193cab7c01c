// SPDX-License-Identifier: Apache-2.0
// The WSDL's WS-SecurityPolicy asks an operation's requests to come with
// their Body and a header block encrypted: the generated server refuses such
// a request with its Body in the clear, or with the header block in the clear
// (beside an encrypted one too), and serves the operations whose policy says
// nothing of it as before. A request xmlsec1 encrypted is taken with its
// header block encrypted too, and refused with it in the clear.

#include "ServedDriver.h"

#include <cstdlib>

using namespace gentest;

namespace {

// The handlers count each served call in served, which post_text prints after every answer
// together with the three-digit status and the faultstring, or a dash. main loads server.key and
// server.pem, decrypts with own (accepting RSA 1.5 too) and encrypts to the certificate: to_server
// encrypts the Body, and with_session also the {urn:x}Session block. Given file names, it posts
// each file as it is; given none, it posts eight envelopes. post encrypts first and only then
// splices added in right after <e:Header>, so the added block always goes in the clear.
const char* const ServerEncryptionPolicyDriver = R"C(#include "served_api.c"
#include "served_driver.h"

#define ADD "<s:Add xmlns:s=\"urn:kelvane:served\"><s:a>2</s:a><s:b>3</s:b></s:Add>"
#define GREET "<s:Greet xmlns:s=\"urn:kelvane:served\"><s:name>x</s:name></s:Greet>"
#define SESSION "<x:Session xmlns:x=\"urn:x\">s-1</x:Session>"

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

/* posts the envelope text[0..length) and prints the answer's status and reason */
static void post_text(const char *label, const char *text, size_t length)
{
	static char request[65536], answer[65536];
	const char *reason;
	tessaro_socket_t sock;
	snprintf(request, sizeof(request), "POST /served HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml\r\nConnection: close\r\n"
		"Content-Length: %u\r\n\r\n%.*s", (unsigned int)length, (int)length, text);
	sock = connect_server();
	send_bytes(sock, request, strlen(request));
	read_answer_text(sock, answer, sizeof(answer));
	tessaro_socket_close(sock);
	reason = strstr(answer, "<faultstring>");
	printf("%s: %.3s %.*s served=%d\n", label, answer + 9, reason != NULL ? (int)strcspn(reason + 13, "<") : 1, reason != NULL ? reason + 13 : "-",
		served);
}

/* posts the envelope of the file */
static void post_file(const char *name)
{
	static char text[65536];
	FILE *file = fopen(name, "rb");
	size_t length = file != NULL ? fread(text, 1, sizeof(text), file) : 0;
	if(file != NULL)
		fclose(file);
	post_text(name, text, length);
}

/* posts body in an envelope with the header blocks given, encrypted as with says (NULL: in the clear), with
 * the block added put first in its Header in the clear after */
static void post(const char *label, const char *header, const char *body, const tessaro_xenc_t *with, const char *added)
{
	static char request[65536];
	char envelope[512], *text = NULL, why[256], *at;
	size_t length;
	snprintf(envelope, sizeof(envelope), "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
		"<e:Header>%s</e:Header><e:Body>%s</e:Body></e:Envelope>", header, body);
	length = strlen(envelope);
	if(with != NULL && tessaro_xenc_encrypt(with, envelope, length, &text, &length, why, sizeof(why)) != 0){
		printf("encrypt: %s\n", why);
		exit(1);
	}
	snprintf(request, sizeof(request), "%s", text != NULL ? text : envelope);
	free(text);
	if(added != NULL && (at = strstr(request, "<e:Header>")) != NULL){
		at += strlen("<e:Header>");
		memmove(at + strlen(added), at, strlen(at) + 1);
		memcpy(at, added, strlen(added));
	}
	post_text(label, request, strlen(request));
}
int main(int argc, char **argv)
{
	tessaro_server_config_t config = {0};
	tessaro_wsse_t settings = {0};
	tessaro_xenc_t own = {0}, to_server = {0}, with_session;
	static const char *const session[] = {"{urn:x}Session", NULL};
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
	with_session = to_server;
	with_session.headers = session;
	settings.encryption = &own;
	service.wsse = &settings;
	service.Add = serve_add;
	service.Greet = serve_greet;
	start_served(&config, &service);
	for(int i = 1; i < argc; i++)
		post_file(argv[i]);
	if(argc == 1){
		post("add in the clear", "", ADD, NULL, NULL);
		post("add encrypted", "", ADD, &to_server, NULL);
		post("greet in the clear", "", GREET, NULL, NULL);
		post("greet encrypted", "", GREET, &to_server, NULL);
		post("add encrypted, its session in the clear", SESSION, ADD, &to_server, NULL);
		post("add encrypted with its session", SESSION, ADD, &with_session, NULL);
		post("add encrypted with its session, another in the clear", SESSION, ADD, &with_session, SESSION);
		post("greet encrypted, a session in the clear", SESSION, GREET, &to_server, NULL);
	}
	tessaro_server_free(server);
	tessaro_xenc_recipient_free(recipient);
	tessaro_wsse_key_free(key);
	return 0;
}
)C";

// Adds the build that puts an encryption policy on Add alone; both tests call it first.
class ServerEncryptionPolicyTest : public ServedDriverTest {
protected:
    // The server, in the working folder, whose Add's policy in the SOAP 1.1 binding encrypts its Body and
    // its Session header (Greet's says nothing), with its key and certificate.
    void buildPolicedServer()
    {
        // Reads the served WSDL's text to edit in memory; the file itself is left as it is.
        std::string wsdl = testsupport::readBytes(servedWsdl());
        const std::string add = "<operation name=\"Add\">";
        // Searching from the ServedSoap binding passes over any earlier Add operation, so the
        // policy lands on that binding's Add.
        const size_t at = wsdl.find(add, wsdl.find("<binding name=\"ServedSoap\""));
        // npos means the binding or its Add wasn't found; ASSERT returns only from this helper,
        // which the tests check after the call.
        ASSERT_NE(at, std::string::npos);
        // Right after the opening tag, the policy asks for the Body and the urn:x Session header
        // encrypted.
        wsdl.insert(at + add.size(), "<wsp:Policy xmlns:wsp=\"http://www.w3.org/ns/ws-policy\" "
                                     "xmlns:sp=\"http://docs.oasis-open.org/ws-sx/ws-securitypolicy/200702\">"
                                     "<sp:EncryptedParts><sp:Body/><sp:Header Name=\"Session\" Namespace=\"urn:x\"/></sp:EncryptedParts>"
                                     "</wsp:Policy>");
        // The edited text becomes the WSDL the driver is built from.
        view(wsdl);
        // The driver includes served_driver.h by its bare name, so a copy is written into the
        // working folder.
        testsupport::writeBytes("served_driver.h",
                                testsupport::readBytes(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/served_driver.h"));
        // Builds under the prefix served, which names the served_api.c the driver includes; on
        // failure, messages.txt is shown.
        ASSERT_EQ(buildDriver("served", ServerEncryptionPolicyDriver), 0) << testsupport::readBytes("messages.txt");
        // The signer's key pair is written as server.key and server.pem, the names main loads.
        for (const char* kind : {".key", ".pem"})
            testsupport::writeBytes(std::string("server") + kind,
                                    testsupport::readBytes(std::string(KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/signer") + kind));
    }
};

// The eight posts cover the policy's rules: the Body encrypted, the Session block encrypted
// wherever it appears, and neither required for Greet.
TEST_F(ServerEncryptionPolicyTest, AnOperationWhosePolicyEncryptsTheBodyRefusesItInTheClear)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    buildPolicedServer();
    // A failed ASSERT inside buildPolicedServer only returns from it; HasFatalFailure stops the
    // test there too.
    if (HasFatalFailure())
        return;
    // No arguments, so main posts its eight built envelopes in order.
    const RunResult run = runDriver("");
    EXPECT_EQ(run.status, 0) << run.messages;
    // served rises only on a 200. It stays 0 after the clear Add, then 3 and 4 after the two
    // refused ones, so every refusal came before a handler ran. Greet, whose policy says nothing,
    // is served in the clear, encrypted, and with a clear Session beside it. The Add with its
    // Session encrypted but a second one added in the clear is refused.
    EXPECT_EQ(run.output, "add in the clear: 500 the request failed its security check: the Body must come encrypted served=0\n"
                          "add encrypted: 200 - served=1\n"
                          "greet in the clear: 200 - served=2\n"
                          "greet encrypted: 200 - served=3\n"
                          "add encrypted, its session in the clear: 500 the request failed its security check: a header block the "
                          "policy of its operation encrypts came in the clear served=3\n"
                          "add encrypted with its session: 200 - served=4\n"
                          "add encrypted with its session, another in the clear: 500 the request failed its security check: a header "
                          "block the policy of its operation encrypts came in the clear served=4\n"
                          "greet encrypted, a session in the clear: 200 - served=5\n")
        << run.messages;
}

// xmlsec1 encrypts the Session header block as an element, then the Body's content, each EncryptedData
// holding its key wrapped for the server: the server serves it, and refuses the one whose Session went
// in the clear.
TEST_F(ServerEncryptionPolicyTest, AHeaderBlockXmlsec1EncryptedIsTaken)
{
#ifdef _WIN32
    GTEST_SKIP() << "xmlsec1 runs on Linux";
#else
    // std::system returns 0 only if xmlsec1 ran and exited 0, so a missing tool skips the test
    // rather than failing it.
    if (!canBuildPrograms() || std::system("xmlsec1 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no C compiler or xmlsec1";
    testsupport::ScopedWorkingFolder folder;
    buildPolicedServer();
    if (HasFatalFailure())
        return;
    // Builds an xmlsec1 template: an EncryptedData with the given Id, Type (Element or Content)
    // and cipher, holding an EncryptedKey wrapped with RSA-OAEP. Its X509Certificate and
    // CipherValue elements are left empty for xmlsec1 to fill.
    auto encryptionTemplate = [](const char* id, const char* type, const char* method) {
        return std::string("<xenc:EncryptedData xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                           "Id=\"") + id + "\" Type=\"http://www.w3.org/2001/04/xmlenc#" + type + "\"><xenc:EncryptionMethod Algorithm=\"" + method +
               "\"/><ds:KeyInfo><xenc:EncryptedKey><xenc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#rsa-oaep-mgf1p\"/>"
               "<ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data></ds:KeyInfo><xenc:CipherData><xenc:CipherValue/></xenc:CipherData>"
               "</xenc:EncryptedKey></ds:KeyInfo><xenc:CipherData><xenc:CipherValue/></xenc:CipherData></xenc:EncryptedData>";
    };
    // The request in the clear: a Session block and Add(2, 3).
    testsupport::writeBytes("plain.xml", "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Header>"
                                         "<x:Session xmlns:x=\"urn:x\">s-1</x:Session></e:Header><e:Body><s:Add xmlns:s=\"urn:kelvane:served\">"
                                         "<s:a>2</s:a><s:b>3</s:b></s:Add></e:Body></e:Envelope>");
    // The Session block is encrypted as a whole element under AES-256-GCM.
    testsupport::writeBytes("element.xml", encryptionTemplate("ED-head", "Element", "http://www.w3.org/2009/xmlenc11#aes256-gcm"));
    // The Body's content is encrypted under AES-128-CBC, leaving the Body element itself in place.
    testsupport::writeBytes("content.xml", encryptionTemplate("ED-body", "Content", "http://www.w3.org/2001/04/xmlenc#aes128-cbc"));
    // The key size, 256 or 128, completes this session-key option on each run.
    const std::string xmlsec = "xmlsec1 --encrypt --pubkey-cert-pem server.pem --session-key aes-";
    const std::string body = " --node-name http://schemas.xmlsoap.org/soap/envelope/:Body --output ";
    // Three runs chained by &&. head.xml has the Session encrypted, peer-both.xml adds the Body's
    // content to it, and peer-body.xml encrypts only the Body of plain.xml. All output goes to
    // peer.log, which is shown on failure.
    ASSERT_EQ(std::system(("(" + xmlsec + "256 --xml-data plain.xml --node-name urn:x:Session --output head.xml element.xml && " + xmlsec +
                           "128 --xml-data head.xml" + body + "peer-both.xml content.xml && " + xmlsec + "128 --xml-data plain.xml" + body +
                           "peer-body.xml content.xml) >peer.log 2>&1").c_str()),
              0)
        << testsupport::readBytes("peer.log");
    // Each file name is posted as it is and labels its own output line, in this order.
    const RunResult run = runDriver("peer-body.xml peer-both.xml");
    EXPECT_EQ(run.status, 0) << run.messages;
    // peer-body.xml's Session came in the clear, so it is refused before Add runs; peer-both.xml
    // is decrypted and served, which makes served 1.
    EXPECT_EQ(run.output, "peer-body.xml: 500 the request failed its security check: a header block the policy of its operation "
                          "encrypts came in the clear served=0\n"
                          "peer-both.xml: 200 - served=1\n")
        << run.messages;
#endif
}

} // namespace

// SPDX-License-Identifier: Apache-2.0
// XML Encryption through the generated client and server: a call goes with
// its Body encrypted for the service's certificate and comes back encrypted
// for the client's, for each data method and key transport, and signed too;
// a relay between them sees only ciphertext, and changes a byte of it on the
// way. A changed ciphertext, or one for another key, is the one uniform
// refusal on each side; an encrypted request where no key is set is named.
// Each key reference names the recipient's certificate each way; signed and
// encrypted calls go in either order each way, and a side that
// requires encryption refuses a Body in the clear. xmlsec1 and
// python3-xmlsec read what the client and server sent, and the server takes
// what they encrypted and signed.

#include "ServedDriver.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

using namespace gentest;

namespace {

// Runs a C driver, compiled from the text here against a generated served client and server, that
// makes Add(2, 3) calls and prints one row for each call or direct post. The tests compare those
// rows with the rows they expect. Each call starts relay_one on a thread, which passes one request
// to the server and one answer back. On the way it records whether each is encrypted, signed as
// sent and names the certificate by relay.form, and it can keep both envelopes in files or flip
// one ciphertext byte of the answer. The globals settings and own hold the server's security setup
// and are changed between calls, so each row depends on the rows before it and on the running
// served count. Direct posts skip the relay and decrypt the answer with the client's key to print
// its HTTP status, fault code and reason.
const char* const ServerEncryptionDriver = R"C(#include "served_api.c"
#include "served_driver.h"
#include "tessaro_wsse_xml.h"
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#define ADD "<s:Add xmlns:s=\"urn:kelvane:served\"><s:a>2</s:a><s:b>3</s:b></s:Add>"
#define PLAIN "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>" ADD "</e:Body></e:Envelope>"

static int served;
/* A relay between the client and the server, for one call: what it saw, and the answer's sum changed
 * from 5 to 8 on the way when tamper is set. */
static tessaro_socket_t listener;
static char relay_endpoint[64];
static struct { int tamper, request_sealed, answer_sealed, request_over, answer_over; const tessaro_wsse_key_t *client_key;
	tessaro_wsse_t check; const char *form; int request_form, answer_form; const char *keep; } relay;
static tessaro_wsse_t settings;
static tessaro_xenc_t own;
static served_service_t service;

static int serve_add(served_served_t *s, const served_AddRequest_msg_t *in, served_AddReply_msg_t *out, served_soap_fault_msg_t *fault)
{
	(void)s; (void)fault;
	served++;
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

static const tessaro_wsse_key_t *key_of(const char *name)
{
	tessaro_wsse_key_t *key = NULL;
	char key_file[64], cert_file[64], why[256];
	snprintf(key_file, sizeof(key_file), "%s.key", name);
	snprintf(cert_file, sizeof(cert_file), "%s.pem", name);
	if(tessaro_wsse_key_load(&key, key_file, cert_file, NULL, why, sizeof(why)) != 0){
		printf("key: %s\n", why);
		exit(1);
	}
	return key;
}

static const tessaro_xenc_recipient_t *recipient_of(const char *pem)
{
	tessaro_xenc_recipient_t *recipient = NULL;
	char why[256];
	if(tessaro_xenc_recipient_load(&recipient, pem, why, sizeof(why)) != 0){
		printf("recipient: %s\n", why);
		exit(1);
	}
	return recipient;
}

/* where marker ends in the plaintext of the Body's EncryptedData of text, which key decrypts */
static size_t plain_offset(const char *text, const tessaro_wsse_key_t *key, const char *marker)
{
	tessaro_xenc_t with = {0};
	char *plain = NULL, why[256];
	const char *body, *found;
	size_t length, at = 0;
	with.key = key;
	with.accept_rsa_1_5 = 1;
	if(tessaro_xenc_decrypt(&with, text, strlen(text), &plain, &length, why, sizeof(why)) != 0 ||
			(body = strstr(plain, ":Body")) == NULL || (body = strchr(body, '>')) == NULL || (found = strstr(body, marker)) == NULL){
		printf("offset: %s\n", why);
		exit(1);
	}
	at = (size_t)(found + strlen(marker) - (body + 1));
	free(plain);
	return at;
}

/* the byte of the Body's ciphertext (its last CipherValue: IV, data, tag) at plain offset at xor'ed with x */
static void flip(char *text, size_t at, int x)
{
	static const char tag[] = "<xenc:CipherValue>";
	char *value = NULL, *next, *end, *encoded;
	unsigned char *bytes;
	size_t length;
	for(next = strstr(text, tag); next != NULL; next = strstr(next + 1, tag))
		value = next + strlen(tag);
	if(value == NULL || (end = strchr(value, '<')) == NULL)
		exit(1);
	*end = '\0';
	bytes = tessaro_base64_decode(value, &length);
	*end = '<';
	if(bytes == NULL || length < 12 + at + 16)
		exit(1);
	bytes[12 + at] ^= (unsigned char)x;
	encoded = tessaro_base64_encode(bytes, length);
	memcpy(value, encoded, strlen(encoded));
	free(encoded);
	free(bytes);
}

/* the status, fault code and reason of an answer, decrypted with key when it is encrypted */
static void print_answer(const char *label, const char *answer, const tessaro_wsse_key_t *key)
{
	tessaro_xenc_t with = {0};
	const char *envelope = strstr(answer, "\r\n\r\n"), *code, *reason;
	char *plain = NULL, why[256];
	size_t length;
	with.key = key;
	with.accept_rsa_1_5 = 1;
	if(envelope == NULL || tessaro_xenc_decrypt(&with, envelope + 4, strlen(envelope + 4), &plain, &length, why, sizeof(why)) != 0){
		printf("%s: %s\n", label, why);
		exit(1);
	}
	if((code = strstr(plain, "<faultcode")) != NULL)
		code = strchr(code, '>') + 1;
	reason = strstr(plain, "<faultstring>");
	printf("%s: %.3s %.*s", label, answer + 9, code != NULL ? (int)strcspn(code, "<") : 1, code != NULL ? code : "-");
	if(reason != NULL)
		printf(" (%.*s)", (int)strcspn(reason + 13, "<"), reason + 13);
	printf(" served=%d sealed=%d\n", served, strstr(envelope, "EncryptedData") != NULL);
	free(plain);
}

/* posts the envelope text[0..length) straight to the server and prints its answer */
static void post_text(const char *label, const char *text, size_t length)
{
	static char request[65536], answer[65536];
	tessaro_socket_t sock;
	snprintf(request, sizeof(request), "POST /served HTTP/1.1\r\nHost: here\r\nContent-Type: text/xml\r\nConnection: close\r\n"
		"Content-Length: %u\r\n\r\n%s", (unsigned int)length, text);
	sock = connect_server();
	send_bytes(sock, request, strlen(request));
	read_answer_text(sock, answer, sizeof(answer));
	tessaro_socket_close(sock);
	print_answer(label, answer, relay.client_key);
}

/* posts PLAIN encrypted as with says (NULL: in the clear), its data's digit changed from 2 to 7 when tamper is set */
static void post_encrypted(const char *label, const tessaro_xenc_t *with, int tamper)
{
	char *sealed = NULL, why[256];
	size_t length;
	if(with == NULL){
		sealed = strdup(PLAIN);
		length = strlen(PLAIN);
	}else if(tessaro_xenc_encrypt(with, PLAIN, strlen(PLAIN), &sealed, &length, why, sizeof(why)) != 0){
		printf("encrypt: %s\n", why);
		exit(1);
	}
	if(tamper)
		flip(sealed, plain_offset(sealed, own.key, "<s:a>"), '2' ^ '7');
	post_text(label, sealed, length);
	free(sealed);
}


static int sealed(const char *text, const char *plain)
{
	return strstr(text, "EncryptedData") != NULL && strstr(text, plain) == NULL;
}

/* whether the message of text carries a signature that matches it as it goes (the relay trusts no one) */
static int signed_as_sent(const char *text)
{
	const char *envelope = strstr(text, "\r\n\r\n");
	char why[256];
	return envelope != NULL && strstr(envelope, "SignatureValue") != NULL &&
		tessaro_wsse_verify(&relay.check, envelope + 4, strlen(envelope + 4), 0, why, sizeof(why)) == 0;
}

/* the envelope of the message text into the file "<what>-<relay.keep>.xml", for a peer to read, when keep is set */
static void keep_envelope(const char *what, const char *text)
{
	const char *envelope = strstr(text, "\r\n\r\n");
	char name[64];
	FILE *file;
	if(relay.keep == NULL || envelope == NULL)
		return;
	snprintf(name, sizeof(name), "%s-%s.xml", what, relay.keep);
	if((file = fopen(name, "wb")) == NULL || fputs(envelope + 4, file) < 0 || fclose(file) != 0)
		exit(1);
}

static void *relay_one(void *arg)
{
	static char request[65536], answer[65536];
	tessaro_socket_t client = accept(listener, NULL, NULL), sock;
	(void)arg;
	read_answer_text(client, request, sizeof(request));
	relay.request_sealed = sealed(request, "<s:a>2<") || sealed(request, ":a>2<");
	relay.request_over = signed_as_sent(request);
	relay.request_form = relay.form != NULL && strstr(request, relay.form) != NULL;
	sock = connect_server();
	send_bytes(sock, request, strlen(request));
	read_answer_text(sock, answer, sizeof(answer));
	tessaro_socket_close(sock);
	relay.answer_sealed = sealed(answer, "sum>5<");
	relay.answer_over = signed_as_sent(answer);
	relay.answer_form = relay.form != NULL && strstr(answer, relay.form) != NULL;
	keep_envelope("request", request);
	keep_envelope("answer", answer);
	if(relay.tamper)
		flip(answer, plain_offset(strstr(answer, "\r\n\r\n") + 4, relay.client_key, "sum>"), '5' ^ '8');
	send_bytes(client, answer, strlen(answer));
	tessaro_socket_close(client);
	return NULL;
}

static void relay_start(void)
{
	struct sockaddr_in address;
	socklen_t size = sizeof(address);
	if(tessaro_socket_create_tcp_listen(&listener, 0, 1) != 0 || getsockname(listener, (struct sockaddr *)&address, &size) != 0)
		exit(1);
	snprintf(relay_endpoint, sizeof(relay_endpoint), "http://127.0.0.1:%d/served", ntohs(address.sin_port));
}

static void call(const char *label, served_client_t *client, int tamper)
{
	served_AddRequest_msg_t in;
	served_AddReply_msg_t out;
	thread_t thread;
	const char *why;
	int result;
	relay.tamper = tamper;
	if(!thread_start(&thread, relay_one, NULL))
		exit(1);
	memset(&in, 0, sizeof(in));
	memset(&out, 0, sizeof(out));
	in.Add.a = 2;
	in.Add.b = 3;
	result = served_Add(client, &in, &out, NULL);
	thread_join(thread);
	why = strstr(served_client_error_detail(client), "check: ");
	printf("%s: %d sum=%d sealed=%d%d over=%d%d%s%s\n", label, result, out.AddResponse.sum, relay.request_sealed, relay.answer_sealed,
		relay.request_over, relay.answer_over, why != NULL ? " why=" : "", why != NULL ? why + 7 : "");
}

/* the bytes of the file, ended by a 0 (malloc'ed, *length of them), or NULL */
static char *read_file(const char *name, size_t *length)
{
	FILE *file = fopen(name, "rb");
	char *text = NULL;
	long size = -1;
	if(file != NULL && fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) >= 0 && fseek(file, 0, SEEK_SET) == 0 &&
			(text = (char *)malloc((size_t)size + 1)) != NULL && fread(text, 1, (size_t)size, file) == (size_t)size){
		text[size] = '\0';
		*length = (size_t)size;
	}else{
		free(text);
		text = NULL;
	}
	if(file != NULL)
		fclose(file);
	return text;
}

/* the client's call as the relay keeps it for a peer, as request-<name>.xml and answer-<name>.xml */
static void kept_call(served_client_t *client, const char *name)
{
	relay.keep = name;
	call(name, client, 0);
	relay.keep = NULL;
}

/* the peers' rows: the client's call with each method, each key reference, and signed in each order
 * (the server signing its answers in the same), what went kept for a peer to read; then the requests
 * peers encrypted (peer-<n>.xml, as many as there are) posted to the server */
static void peer_rows(served_client_t *client, const int *methods)
{
	static const int references[] = {SERVED_WSSE_REF_TOKEN, SERVED_WSSE_REF_ISSUER_SERIAL, SERVED_WSSE_REF_SKI, SERVED_WSSE_REF_THUMBPRINT};
	static const int orders[] = {SERVED_WSSE_SIGN_THEN_ENCRYPT, SERVED_WSSE_ENCRYPT_THEN_SIGN};
	char name[32], *text;
	size_t length;
	int m;
	for(m = 0; m < 4; m++){
		served_client_set_wsse_encryption(client, "server.pem", methods[m], SERVED_WSSE_RSA_OAEP);
		snprintf(name, sizeof(name), "%d", m);
		kept_call(client, name);
	}
	for(m = 0; m < 4; m++){
		served_client_set_wsse_key_reference(client, references[m]);
		own.key_reference = references[m];
		snprintf(name, sizeof(name), "reference-%d", m);
		kept_call(client, name);
	}
	served_client_set_wsse_signature(client, "client.key", "client.pem", NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256);
	served_client_set_wsse_trust(client, "server.pem");
	settings.key = (tessaro_wsse_key_t *)own.key;
	settings.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_VERIFY;
	for(m = 0; m < 2; m++){
		served_client_set_wsse_encryption_order(client, orders[m]);
		own.order = orders[m];
		snprintf(name, sizeof(name), "order-%d", m);
		kept_call(client, name);
	}
	settings.use = 0;
	settings.key = NULL;
	served_client_set_wsse_signature(client, NULL, NULL, NULL, 0, 0);
	served_client_set_wsse_trust(client, NULL);
	served_client_set_wsse_encryption(client, NULL, 0, 0);
	served_client_set_wsse_decryption(client, NULL, NULL, NULL);
	for(m = 0; ; m++){
		snprintf(name, sizeof(name), "peer-%d.xml", m);
		if((text = read_file(name, &length)) == NULL)
			break;
		post_text(name, text, length);
		free(text);
	}
}

/* the rows of the library's own calls and requests */
static void own_rows(served_client_t *client, const int *methods, const int *transports)
{
	static const int references[] = {SERVED_WSSE_REF_TOKEN, SERVED_WSSE_REF_ISSUER_SERIAL, SERVED_WSSE_REF_SKI, SERVED_WSSE_REF_THUMBPRINT};
	tessaro_xenc_t to_server = {0}, stranger = {0};
	const tessaro_xenc_recipient_t *recipient;
	char label[64];
	int m, t, o, r;
	for(m = 0; m < 4; m++)
		for(t = 0; t < 2; t++){
			served_client_set_wsse_encryption(client, "server.pem", methods[m], transports[t]);
			snprintf(label, sizeof(label), "call %d %d", m, t);
			call(label, client, 0);
		}
	/* each key reference each way (nothing signed yet), the relay looking for what it names the certificate by */
	for(r = 0; r < 4; r++){
		static const char *const forms[] = {"BinarySecurityToken", "X509IssuerSerial", "#X509SubjectKeyIdentifier", "#ThumbprintSHA1"};
		served_client_set_wsse_key_reference(client, references[r]);
		own.key_reference = references[r];
		relay.form = forms[r];
		call("reference", client, 0);
		printf("  named by %s: %d%d\n", forms[r], relay.request_form, relay.answer_form);
	}
	printf("reference: %d\n", served_client_set_wsse_key_reference(client, 4));
	served_client_set_wsse_key_reference(client, SERVED_WSSE_REF_TOKEN);
	own.key_reference = SERVED_WSSE_REF_TOKEN;
	served_client_set_wsse_signature(client, "client.key", "client.pem", NULL, SERVED_WSSE_RSA_SHA256, SERVED_WSSE_DIGEST_SHA256);
	call("signed", client, 0);
	call("tampered answer", client, 1);
	/* each order each way, the server signing its answers and taking signed requests only */
	settings.key = (tessaro_wsse_key_t *)own.key;
	settings.use = TESSARO_WSSE_SIGN | TESSARO_WSSE_VERIFY;
	served_client_set_wsse_trust(client, "server.pem");
	for(o = 0; o < 4; o++){
		served_client_set_wsse_encryption_order(client, o % 2 == 0 ? SERVED_WSSE_SIGN_THEN_ENCRYPT : SERVED_WSSE_ENCRYPT_THEN_SIGN);
		own.order = o < 2 ? SERVED_WSSE_SIGN_THEN_ENCRYPT : SERVED_WSSE_ENCRYPT_THEN_SIGN;
		snprintf(label, sizeof(label), "order %d %d", o % 2, o / 2);
		call(label, client, 0);
	}
	call("tampered answer, encrypted then signed", client, 1);
	printf("order: %d\n", served_client_set_wsse_encryption_order(client, 2));
	served_client_set_wsse_encryption_order(client, SERVED_WSSE_SIGN_THEN_ENCRYPT);
	served_client_set_wsse_trust(client, NULL);
	own.order = SERVED_WSSE_SIGN_THEN_ENCRYPT;
	settings.use = 0;
	settings.key = NULL;
	/* answers required encrypted: one in the clear is refused, though its call was served */
	served_client_set_wsse_encryption_required(client, 1);
	call("required", client, 0);
	recipient = own.recipient;
	own.recipient = NULL;
	call("required, answered in the clear", client, 0);
	own.recipient = recipient;
	served_client_set_wsse_encryption_required(client, 0);
	printf("set: %d\n", served_client_set_wsse_encryption(client, "server.pem", 9, SERVED_WSSE_RSA_OAEP));
	served_client_set_wsse_encryption(client, NULL, 0, 0);
	served_client_set_wsse_decryption(client, NULL, NULL, NULL);
	served_client_set_wsse_signature(client, NULL, NULL, NULL, 0, 0);
	served_client_close(client);
	to_server.recipient = recipient_of("server.pem");
	to_server.key_transport = own.key_transport;
	post_encrypted("request", &to_server, 0);
	post_encrypted("tampered request", &to_server, 1);
	own.require = 1;
	post_encrypted("plain request, encryption required", NULL, 0);
	own.require = 0;
	post_encrypted("plain request", NULL, 0);
	stranger.recipient = recipient_of("stranger.pem");
	stranger.key_transport = own.key_transport;
	post_encrypted("other key", &stranger, 0);
	settings.encryption = NULL;
	post_encrypted("no key", &to_server, 0);
	tessaro_xenc_recipient_free((tessaro_xenc_recipient_t *)to_server.recipient);
	tessaro_xenc_recipient_free((tessaro_xenc_recipient_t *)stranger.recipient);
}

int main(int argc, char **argv)
{
	static const int methods[] = {SERVED_WSSE_AES128_GCM, SERVED_WSSE_AES256_GCM, SERVED_WSSE_AES128_CBC, SERVED_WSSE_AES256_CBC};
#ifdef _WIN32
	/* Wine's BCrypt has no RSA-OAEP */
	static const int transports[] = {SERVED_WSSE_RSA_1_5, SERVED_WSSE_RSA_1_5};
	own.key_transport = SERVED_WSSE_RSA_1_5;
	own.accept_rsa_1_5 = 1;
#else
	static const int transports[] = {SERVED_WSSE_RSA_OAEP, SERVED_WSSE_RSA_OAEP_SHA256};
#endif
	tessaro_server_config_t config = {0};
	served_client_t client;
	char label[64];
	setvbuf(stdout, NULL, _IONBF, 0);
	own.key = key_of("server");
	own.recipient = recipient_of("client.pem");
	settings.encryption = &own;
	if(tessaro_wsse_trust_load(&settings.trust, "client.pem", label, sizeof(label)) != 0)
		exit(1);
	service.Add = serve_add;
	service.wsse = &settings;
	start_served(&config, &service);
	relay_start();
	/* what the relay checks is remembered apart from what the server checks */
	if(tessaro_wsse_replay_new(&relay.check.replay, 64) != 0)
		exit(1);
	relay.client_key = key_of("client");
	served_client_init(&client, relay_endpoint);
	served_client_set_wsse_decryption(&client, "client.key", "client.pem", NULL);
	if(argc > 1 && strcmp(argv[1], "peer") == 0)
		peer_rows(&client, methods);
	else
		own_rows(&client, methods, transports);
	served_client_close(&client);
	tessaro_server_free(server);
	tessaro_socket_close(listener);
	tessaro_xenc_recipient_free((tessaro_xenc_recipient_t *)own.recipient);
	tessaro_wsse_key_free((tessaro_wsse_key_t *)own.key);
	tessaro_wsse_key_free((tessaro_wsse_key_t *)relay.client_key);
	tessaro_wsse_trust_free(settings.trust);
	tessaro_wsse_replay_free(relay.check.replay);
	return 0;
}
)C";

// Adds nothing to ServedDriverTest; both tests use its canBuildPrograms, buildServedDriver and
// runDriver.
class ServerEncryptionTest : public ServedDriverTest {};

// Checks the library against itself: the client's calls through the relay, then requests posted
// straight to the server, all compared as one block of text.
TEST_F(ServerEncryptionTest, CallsGoEncryptedBothWaysAndChangedCiphertextIsRefused)
{
    // The driver must be compiled before anything can run, so a missing C compiler skips the test
    // instead of failing it.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The driver opens server.key, client.pem, stranger.pem and the others by bare names, so they
    // are written into this working folder.
    testsupport::ScopedWorkingFolder folder;
    // The same driver text serves both tests. A failed build stops the test here, before any keys
    // are made.
    ASSERT_TRUE(buildServedDriver(ServerEncryptionDriver));
#ifdef _WIN32
    // no openssl to run: the library tests' keys, and a third certificate to encrypt for
    const std::string keys = KELVANE_SOURCE_DIR "/tests/runtime/data/";
    // Under Windows the keys come from the runtime tests' data: server gets the signer's pair and
    // client the stranger's, each copied as .key and .pem, so key_of("server") and
    // key_of("client") find them.
    for (const auto& [to, from] : {std::pair<const char*, const char*>{"server", "wsse/signer"}, {"client", "wsse/stranger"}})
        for (const char* kind : {".key", ".pem"})
            testsupport::writeBytes(std::string(to) + kind, testsupport::readBytes(keys + from + kind));
    // stranger.pem needs only a certificate: the driver's "other key" post encrypts for it, and
    // the server holds no key for it, so that request is refused.
    testsupport::writeBytes("stranger.pem", testsupport::readBytes(keys + "tls/server.pem"));
#else
    // Makes a self-signed RSA-2048 certificate and an unencrypted key for each of server, client
    // and stranger. The loop exits 1 on its first failure, which skips the test instead of failing
    // it.
    if (std::system("(for n in server client stranger; do openssl req -x509 -newkey rsa:2048 -nodes -keyout $n.key "
                    "-out $n.pem -days 30 -subj /CN=$n || exit 1; done) >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openssl to make keys";
#endif
    // Each row reads: result 0, sum 2+3=5, sealed=11 because the relay found both the request and
    // the answer encrypted, and over=00 because nothing is signed yet.
    std::string calls;
    // The labels follow own_rows' loops: m walks the four data methods (AES-128-GCM, AES-256-GCM,
    // AES-128-CBC, AES-256-CBC) and t the two key transports, which are RSA-OAEP and
    // RSA-OAEP-SHA256, or RSA 1.5 twice under Windows.
    for (int m = 0; m < 4; ++m)
        for (int t = 0; t < 2; ++t)
            calls += "call " + std::to_string(m) + " " + std::to_string(t) + ": 0 sum=5 sealed=11 over=00\n";
    // The one answer for a request whose ciphertext was changed or was made for another
    // certificate: HTTP 500 with this fault, so the row does not tell which of the two happened.
    const std::string refused = "500 wsse:FailedCheck (the request failed its security check: the message cannot be decrypted)";
    // With no argument the driver's main runs own_rows. Its direct posts print the three status
    // digits that follow "HTTP/1.1 ", then the fault code or "-" when there is none. The count of
    // 21 relayed calls puts "request" at served=22; refused posts leave the count unchanged.
    const RunResult run = runDriver("");
    // The driver calls exit(1) when loading a key, encrypting, decrypting, finding the plain
    // offset or writing a file fails, so any such failure shows here with the messages. In the
    // rows, "order a b" has the client's order a and the server's order b (0 for sign then
    // encrypt, 1 for encrypt then sign). An over digit is 1 only for a side that encrypted first,
    // e.g. "order 1 0" gives over=10. In each "tampered answer" row the relay xors '5'^'8' into
    // the answer's ciphertext at the sum's plain offset, 12 bytes past the start of the last
    // CipherValue.
    EXPECT_EQ(run.status, 0) << run.messages;
    // a signature made after the encryption matches the message as it goes; one made before, only once it is decrypted
    EXPECT_EQ(run.output, calls +
                                  "reference: 0 sum=5 sealed=11 over=00\n  named by BinarySecurityToken: 11\n"
                                  "reference: 0 sum=5 sealed=11 over=00\n  named by X509IssuerSerial: 11\n"
                                  "reference: 0 sum=5 sealed=11 over=00\n  named by #X509SubjectKeyIdentifier: 11\n"
                                  "reference: 0 sum=5 sealed=11 over=00\n  named by #ThumbprintSHA1: 11\n"
                                  "reference: -7\n"
                                  "signed: 0 sum=5 sealed=11 over=00\n"
                                  "tampered answer: -40 sum=0 sealed=11 over=00 why=the message cannot be decrypted\n"
                                  "order 0 0: 0 sum=5 sealed=11 over=00\n"
                                  "order 1 0: 0 sum=5 sealed=11 over=10\n"
                                  "order 0 1: 0 sum=5 sealed=11 over=01\n"
                                  "order 1 1: 0 sum=5 sealed=11 over=11\n"
                                  "tampered answer, encrypted then signed: -40 sum=0 sealed=11 over=11 why=the digest of the signed Body (#Body) does not match\n"
                                  "order: -7\n"
                                  "required: 0 sum=5 sealed=11 over=00\n"
                                  "required, answered in the clear: -40 sum=0 sealed=10 over=00 why=the Body must come encrypted\n"
                                  "set: -7\n"
                                  "request: 200 - served=22 sealed=1\n"
                                  "tampered request: " + refused + " served=22 sealed=1\n"
                                  "plain request, encryption required: 500 wsse:InvalidSecurity (the request failed its security check: the Body "
                                  "must come encrypted) served=22 sealed=1\n"
                                  "plain request: 200 - served=23 sealed=1\n"
                                  "other key: " + refused + " served=23 sealed=1\n"
                                  // the settings without encryption answer in the clear
                                  "no key: 500 wsse:InvalidSecurity (the request failed its security check: the message is encrypted "
                                  "and no key to decrypt it is set) served=23 sealed=0\n")
        << run.messages;
}

// The peers' side: xmlsec1 and python3-xmlsec decrypt what the generated client sent and its server
// answered, for each data method, each key reference and signed in each order, xmlsec1 verifying the
// signature over the form it was made over; the server takes a request xmlsec1 encrypted for it with
// each method, one python3-xmlsec encrypted naming its certificate each way a peer writes, and one
// python3-xmlsec signed and encrypted in each order. The peers are Linux programs: under Wine the
// library's own rows stand for these.
TEST_F(ServerEncryptionTest, PeersReadTheCallsAndTheServerReadsThePeers)
{
#ifdef _WIN32
    // Every step below runs openssl, xmlsec1 or /usr/bin/python3 through the shell, so under
    // Windows the test is skipped before any build.
    GTEST_SKIP() << "xmlsec1 and python3-xmlsec run on Linux";
#else
    // Skips unless a C compiler, the xmlsec1 command and a python3 that imports both xmlsec and
    // lxml are all present. Each probe discards its own output.
    if (!canBuildPrograms() || std::system("xmlsec1 --version >/dev/null 2>&1") != 0 ||
        std::system("/usr/bin/python3 -c 'import xmlsec, lxml' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no C compiler, xmlsec1 or python3-xmlsec";
    // The keys, the peer files, the envelopes the relay keeps and decrypted.xml all go into this
    // folder by bare names.
    testsupport::ScopedWorkingFolder folder;
    // The same driver as the first test; it is run below with the "peer" argument.
    ASSERT_TRUE(buildServedDriver(ServerEncryptionDriver));
    // The same three self-signed pairs as the first test. The peer files below are encrypted for
    // server.pem, and two are signed with client.key.
    if (std::system("(for n in server client stranger; do openssl req -x509 -newkey rsa:2048 -nodes -keyout $n.key "
                    "-out $n.pem -days 30 -subj /CN=$n || exit 1; done) >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openssl to make keys";
    // The prefix for the helper scripts xenc_peer.py and wsse_peer.py; each use appends the
    // script's name and its arguments.
    const std::string python = "/usr/bin/python3 " KELVANE_SOURCE_DIR "/tests/runtime/";
    // Tells xmlsec1 --verify that Id on the SOAP Body and on the wsu Timestamp are XML IDs, so
    // that references such as #Body in the signature resolve.
    const std::string ids = " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id "
                            "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd:Timestamp ";
    // Each data method's algorithm URI paired with its AES key size in bits. The size goes to
    // xmlsec1 as --session-key aes-<size> and to xenc_peer.py as its size argument.
    const char* const methods[][2] = {{"http://www.w3.org/2009/xmlenc11#aes128-gcm", "128"}, {"http://www.w3.org/2009/xmlenc11#aes256-gcm", "256"},
                                      {"http://www.w3.org/2001/04/xmlenc#aes128-cbc", "128"}, {"http://www.w3.org/2001/04/xmlenc#aes256-cbc", "256"}};
    // the key wrapped with RSA-OAEP inside the data's KeyInfo, the certificate named as the peer writes it
    auto encryptionTemplate = [](const char* method, const std::string& x509) {
        // The empty CipherValue elements and the empty child of X509Data are the slots the peer
        // fills. The Content type means only the Body's children are encrypted, so the Body
        // element itself stays in place.
        return std::string("<xenc:EncryptedData xmlns:xenc=\"http://www.w3.org/2001/04/xmlenc#\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                           "Id=\"ED-peer\" Type=\"http://www.w3.org/2001/04/xmlenc#Content\"><xenc:EncryptionMethod Algorithm=\"") +
               method + "\"/><ds:KeyInfo><xenc:EncryptedKey><xenc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#rsa-oaep-mgf1p\"/>"
               "<ds:KeyInfo><ds:X509Data>" + x509 + "</ds:X509Data></ds:KeyInfo><xenc:CipherData><xenc:CipherValue/></xenc:CipherData>"
               "</xenc:EncryptedKey></ds:KeyInfo><xenc:CipherData><xenc:CipherValue/></xenc:CipherData></xenc:EncryptedData>";
    };
    // The same Add(2, 3) envelope as the driver's PLAIN, which each peer encrypts, or signs and
    // encrypts, into a request the server must serve.
    testsupport::writeBytes("plain.xml", "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                                         "<s:Add xmlns:s=\"urn:kelvane:served\"><s:a>2</s:a><s:b>3</s:b></s:Add></e:Body></e:Envelope>");
    // Its rows are appended in the order the driver prints them: first the kept calls, then the
    // peer files it posts.
    std::string expected;
    // peer-0.xml to peer-3.xml: xmlsec1 encrypts the Body for server.pem with each method and
    // gives the whole certificate in X509Certificate. A nonzero exit fails the test at once.
    for (int m = 0; m < 4; ++m) {
        // template.xml is rewritten for each method, so each xmlsec1 run reads only its own
        // method.
        testsupport::writeBytes("template.xml", encryptionTemplate(methods[m][0], "<ds:X509Certificate/>"));
        // --node-name picks the SOAP Body as the node to encrypt; xmlsec1's own output is
        // discarded, and the method's URI is shown on failure.
        ASSERT_EQ(std::system(("xmlsec1 --encrypt --pubkey-cert-pem server.pem --session-key aes-" + std::string(methods[m][1]) +
                               " --xml-data plain.xml --node-name http://schemas.xmlsoap.org/soap/envelope/:Body --output peer-" +
                               std::to_string(m) + ".xml template.xml >/dev/null 2>&1").c_str()),
                  0)
            << methods[m][0];
        // The rows for the kept calls named 0 to 3, one per method with RSA-OAEP. They print
        // before the peer files, so they are appended first.
        expected += std::to_string(m) + ": 0 sum=5 sealed=11 over=00\n";
    }
    // Then the four key references, still unsigned, so each of their rows has over=00.
    for (int r = 0; r < 4; ++r)
        expected += "reference-" + std::to_string(r) + ": 0 sum=5 sealed=11 over=00\n";
    // signed before the encryption the relay cannot check the signature; after it, it can
    expected += "order-0: 0 sum=5 sealed=11 over=00\norder-1: 0 sum=5 sealed=11 over=11\n";
    // python3-xmlsec: the certificate named each way it writes it, then signed and encrypted in each order
    const char* const x509s[] = {"<ds:X509IssuerSerial/>", "<ds:X509SKI/>", "<ds:X509Certificate/>"};
    // peer-4.xml to peer-6.xml: python3-xmlsec names server.pem by issuer and serial, by subject
    // key identifier, and by the whole certificate. For x = 0, 1 and 2 it uses method (x+1) mod 4,
    // that is AES-256-GCM, AES-128-CBC and AES-256-CBC.
    for (int x = 0; x < 3; ++x) {
        // methods[(x + 1) % 4][1] supplies the matching key size, e.g. "256" for x = 0.
        testsupport::writeBytes("template.xml", encryptionTemplate(methods[(x + 1) % 4][0], x509s[x]));
        // The script's output goes to peer.log and is shown only when it exits nonzero.
        ASSERT_EQ(std::system((python + "xenc_peer.py encrypt template.xml plain.xml server.pem " + methods[(x + 1) % 4][1] + " peer-" +
                               std::to_string(4 + x) + ".xml >peer.log 2>&1").c_str()),
                  0)
            << testsupport::readBytes("peer.log");
    }
    // The template for peer-7 and peer-8: AES-128-GCM, with the certificate named by issuer and
    // serial.
    testsupport::writeBytes("template.xml", encryptionTemplate(methods[0][0], x509s[0]));
    // sign runs wsse_peer.py with client.key and client.pem; encrypt runs xenc_peer.py on the
    // template just written, for server.pem with a 128-bit session key.
    const std::string sign = python + "wsse_peer.py token ", encrypt = python + "xenc_peer.py encrypt template.xml ";
    // peer-7.xml is signed then encrypted (plain.xml to signed.xml to peer-7.xml), and peer-8.xml
    // is encrypted then signed (plain.xml to sealed.xml to peer-8.xml). The && chain stops at the
    // first failing step.
    ASSERT_EQ(std::system((sign + "plain.xml client.key client.pem signed.xml && " + encrypt + "signed.xml server.pem 128 peer-7.xml listed && " +
                           encrypt + "plain.xml server.pem 128 sealed.xml listed && " + sign + "sealed.xml client.key client.pem peer-8.xml "
                           ">peer.log 2>&1").c_str()),
              0)
        << testsupport::readBytes("peer.log");
    // The ten kept calls leave served at 10, so peer-m.xml prints served=m+11: peer-0.xml gives 11
    // and peer-8.xml gives 19. Each row is 200 with no fault code, and sealed=1 because the server
    // encrypts its answers for client.pem.
    for (int m = 0; m < 9; ++m)
        expected += "peer-" + std::to_string(m) + ".xml: 200 - served=" + std::to_string(m + 11) + " sealed=1\n";
    // The "peer" argument makes main run peer_rows. That keeps each call as request-<name>.xml and
    // answer-<name>.xml, then posts peer-0.xml onward until the first file it cannot read.
    const RunResult run = runDriver("peer");
    // A driver that exits on a failed key, decryption or file write fails here, with its messages.
    EXPECT_EQ(run.status, 0) << run.messages;
    // The rows are checked before the kept files, which the driver wrote as each call passed the
    // relay.
    EXPECT_EQ(run.output, expected) << run.messages;

    // The names peer_rows gave its kept calls: four methods, four key references and two orders.
    std::vector<std::string> kept = {"0", "1", "2", "3", "reference-0", "reference-1", "reference-2", "reference-3", "order-0", "order-1"};
    // Each request is decrypted with the server's key and must hold a=2; each answer is decrypted
    // with the client's key and must hold sum=5.
    for (const std::string& name : kept)
        for (const auto& [what, key, plain] : {std::tuple<const char*, const char*, const char*>{"request", "server", ":a>2</"},
                                               {"answer", "client", ":sum>5</"}}) {
            // For example, request-order-1.xml is the request of the encrypt-then-sign call.
            const std::string file = std::string(what) + "-" + name + ".xml";
            // Each failure inside this loop is reported with the file's name.
            SCOPED_TRACE(file);
            // Both peers decrypt the same file into decrypted.xml, and --id-attr:Id EncryptedKey
            // lets xmlsec1 resolve Id attributes on EncryptedKey elements. The python peer runs
            // last, so its decrypted.xml is the one the order-0 signature check reads.
            for (const std::string& peer : {"xmlsec1 --decrypt --privkey-pem " + std::string(key) + ".key," + key + ".pem --id-attr:Id EncryptedKey "
                                            "--output decrypted.xml " + file,
                                            python + "xenc_peer.py decrypt " + file + " " + key + ".key " + key + ".pem decrypted.xml"}) {
                // Removed first, so a decrypted.xml left by the previous peer or file cannot let
                // the search below pass.
                std::remove("decrypted.xml");
                // A failing peer's output is shown together with the command that ran it.
                EXPECT_EQ(std::system((peer + " >peer.log 2>&1").c_str()), 0) << peer << "\n" << testsupport::readBytes("peer.log");
                // Finding the plain text shows that the peer really decrypted the Body, not only
                // that it exited 0.
                EXPECT_NE(testsupport::readBytes("decrypted.xml").find(plain), std::string::npos) << peer;
            }
            // the signer's, over the plain Body when it signed first, over the encrypted one when it encrypted first
            if (name.rfind("order-", 0) == 0)
                EXPECT_EQ(std::system(("xmlsec1 --verify --pubkey-cert-pem " + std::string(what == std::string("request") ? "client" : "server") +
                                       ".pem" + ids + (name == "order-0" ? std::string("decrypted.xml") : file) + " >peer.log 2>&1").c_str()),
                          0)
                    << testsupport::readBytes("peer.log");
        }
#endif
}

} // namespace

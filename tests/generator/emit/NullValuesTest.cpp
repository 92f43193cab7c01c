// SPDX-License-Identifier: Apache-2.0
// A required value the caller left NULL that no reader takes empty (a
// decimal or a date held as text) is refused before anything is sent, naming
// the member: the call fails and says so in the client's detail, the server's
// answer is not sent. An optional one whose presence flag is set is left out,
// and a required text that may be empty goes out empty.

#include "GeneratorTestSupport.h"
#include "LoopbackServer.h"

using namespace gentest;

namespace {

// Builds the service's WSDL: Add takes a required decimal amount, an optional decimal tip
// (minOccurs 0, hence the driver's tip_present flag), a required dateTime when and a required
// string note, and AddResponse holds one required decimal total.
std::string payService()
{
    // The message names AddIn and AddOut are the ones the driver reaches as demo_AddIn_msg_t,
    // demo_AddOut_msg_t and pk->msg.AddIn, so renaming them here breaks the driver's C.
    return wsdltest::definitions(
        "<types><xsd:schema targetNamespace=\"urn:t\">"
        "<xsd:element name=\"Add\"><xsd:complexType><xsd:sequence>"
        "<xsd:element name=\"amount\" type=\"xsd:decimal\"/><xsd:element name=\"tip\" type=\"xsd:decimal\" minOccurs=\"0\"/>"
        "<xsd:element name=\"when\" type=\"xsd:dateTime\"/><xsd:element name=\"note\" type=\"xsd:string\"/>"
        "</xsd:sequence></xsd:complexType></xsd:element>"
        "<xsd:element name=\"AddResponse\"><xsd:complexType><xsd:sequence>"
        "<xsd:element name=\"total\" type=\"xsd:decimal\"/></xsd:sequence></xsd:complexType></xsd:element>"
        "</xsd:schema></types>\n"
        "<message name=\"AddIn\"><part name=\"parameters\" element=\"tns:Add\"/></message>"
        "<message name=\"AddOut\"><part name=\"parameters\" element=\"tns:AddResponse\"/></message>\n" +
        wsdltest::calculatorPortType() + wsdltest::calculatorBinding("document", "literal") + wsdltest::calculatorService());
}

// Each case calls Add once on a server of its own, which notes what it read
// and answers the amount as the total, or NULL for an amount of "0".
const std::string NullDriver = std::string("#include \"demo_api.c\"\n") + OneRequestServer + R"(
static const struct{ const char *amount; int tip_present; const char *tip; const char *when; const char *note; }cases[] = {
	{"1.5", 0, NULL, "2024-01-02T03:04:05Z", "n"},
	{NULL, 0, NULL, "2024-01-02T03:04:05Z", "n"},
	{"1.5", 1, NULL, "2024-01-02T03:04:05Z", "n"},
	{"1.5", 1, "0.25", "2024-01-02T03:04:05Z", "n"},
	{"1.5", 0, NULL, NULL, "n"},
	{"1.5", 0, NULL, "2024-01-02T03:04:05Z", NULL},
	{"0", 0, NULL, "2024-01-02T03:04:05Z", "n"},
};
static char seen[200];

#define OR_DASH(t) ((t) != NULL ? (t) : "-")

/* the detail, its port (which the system chose) as PORT */
static const char *detail_of(const demo_client_t *client)
{
	static char text[DEMO_MAX_ERROR_DETAIL_LEN + 8];
	const char *detail = demo_client_error_detail(client), *at = strstr(detail, "127.0.0.1:");
	if(at == NULL)
		return detail;
	snprintf(text, sizeof(text), "%.*sPORT%s", (int)(at - detail + 10), detail, at + 10 + strspn(at + 10, "0123456789"));
	return text;
}

/* reads requests on one connection until it closes; an answer refused ends it */
static void *serve(void *arg)
{
	demo_proto_trans_t trans;
	demo_proto_packet_t *pk = (demo_proto_packet_t *)calloc(1, sizeof(*pk));
	char *total;
	(void)arg;
	memset(&trans, 0, sizeof(trans));
	trans.socket = accept(listener, NULL, NULL);
	while(demo_proto_readpacket(&trans, pk, 30) == 0){
		const demo_Add_t *in = &pk->msg.AddIn.Add;
		snprintf(seen, sizeof(seen), "amount=%s tip=%s when=%s note=%s", OR_DASH(in->amount),
			in->tip_present ? OR_DASH(in->tip) : "absent", OR_DASH(in->when), OR_DASH(in->note));
		total = in->amount != NULL && strcmp(in->amount, "0") != 0 ? strdup(in->amount) : NULL;
		demo_free_proto_packet(pk);
		memset(pk, 0, sizeof(*pk));
		pk->msg_type = DEMO_PROTO_ADDRESPONSE;
		pk->msg.AddOut.AddResponse.total = total;
		if(demo_proto_sendpacket(&trans, pk, 30) != 0){
			snprintf(seen + strlen(seen), sizeof(seen) - strlen(seen), " answer refused: %s", pk->decode_error);
			demo_free_proto_packet(pk);
			break;
		}
		demo_free_proto_packet(pk);
		memset(pk, 0, sizeof(*pk));
	}
	tessaro_socket_close(trans.socket);
	free(pk);
	return NULL;
}

int main(void)
{
	char endpoint[64];
	demo_client_t client;
	demo_AddIn_msg_t in;
	demo_AddOut_msg_t out;
	tessaro_socket_t unasked;
	size_t c;
	int result;
	network_start();
	for(c = 0; c < sizeof(cases) / sizeof(cases[0]); c++){
		strcpy(seen, "nothing");
		if(server_start("/calc", endpoint) != 0 || demo_client_init(&client, endpoint) != 0)
			return 2;
		memset(&in, 0, sizeof(in));
		in.Add.amount = (char *)cases[c].amount;
		in.Add.tip_present = cases[c].tip_present;
		in.Add.tip = (char *)cases[c].tip;
		in.Add.when = (char *)cases[c].when;
		in.Add.note = (char *)cases[c].note;
		result = demo_Add(&client, &in, &out, NULL);
		demo_client_close(&client);
		/* a request refused as it is encoded makes no connection: one of main's own ends the server's wait */
		if(tessaro_connect_host(&unasked, "127.0.0.1", (tessaro_port_t)atoi(strrchr(endpoint, ':') + 1), 30 * TESSARO_USEC_PER_SEC) == 0)
			tessaro_socket_close(unasked);
		server_finish();
		printf("%d: %s|%s|%s\n", (int)c, result == 0 ? "0" : "failed", result == 0 ? OR_DASH(out.AddResponse.total) : detail_of(&client), seen);
		demo_free_Add(&out);
	}
	return 0;
}
)";

// Runs NullDriver's seven cases and compares each printed line, "index: result|total or client
// detail|what the server read", against a fixed text.
TEST_F(GeneratorTest, ARequiredValueLeftNullIsRefusedBeforeItIsSent)
{
    // The driver is built into a program and run, so without a compiler there is nothing to check.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The service is viewed before the library named demo is emitted from it on the next line.
    view(payService());
    // The driver includes demo_api.c itself, so the emitted library and the driver's server and
    // client are built as one program.
    const RunResult run = buildAndRunC(NullDriver, emitLibrary("demo"), true);
    // A nonzero status means the driver stopped early, for example with 2 when a server or client
    // could not be started, so the output is not compared.
    ASSERT_EQ(run.status, 0) << run.messages;
    // Every case that reaches the server sends the same time, so its part of the server's line is
    // kept in one place.
    const char* const When = "when=2024-01-02T03:04:05Z";
    // Traced by case: 1 and 4 leave amount or when NULL and fail while encoding, so the server
    // reads no request and seen stays "nothing". Case 2 sets tip_present with a NULL tip and the
    // server still finds the tip absent. Case 5's NULL note is sent and the server reads it back
    // as NULL, printed "-". In case 6 the server answers NULL for the amount "0". Its own send
    // refuses the answer, notes why and closes the connection, so the client reports that 0 bytes
    // of the answer came, with its port shown as PORT by detail_of.
    EXPECT_EQ(run.output,
              std::string("0: 0|1.5|amount=1.5 tip=absent ") + When + " note=n\n" +
                  "1: failed|the request could not be encoded: demo_Add_t.amount: a required value is NULL|nothing\n" +
                  "2: 0|1.5|amount=1.5 tip=absent " + When + " note=n\n" +
                  "3: 0|1.5|amount=1.5 tip=0.25 " + When + " note=n\n" +
                  "4: failed|the request could not be encoded: demo_Add_t.when: a required value is NULL|nothing\n" +
                  "5: 0|1.5|amount=1.5 tip=absent " + When + " note=-\n" +
                  "6: failed|reading the answer from 127.0.0.1:PORT: the server closed the connection, 0 bytes of the answer had "
                  "come|amount=0 tip=absent " + When + " note=n answer refused: demo_AddResponse_t.total: a required value is NULL\n")
        << run.messages;
}

} // namespace

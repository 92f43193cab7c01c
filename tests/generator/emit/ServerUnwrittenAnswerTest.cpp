// SPDX-License-Identifier: Apache-2.0
// Every request the generated server takes is answered: a response its
// function filled that cannot be written (a required member left NULL, a
// value its enumeration does not list) goes as a Server fault naming the
// member and why, on a connection that stays; and a value quoted in a
// fault is cut on a character's boundary, so that the fault is still text
// a reader takes.

#include "GeneratorTestSupport.h"

using namespace gentest;

namespace {

// A document/literal service with one operation, Pick, whose response requires a `color` of the
// enumeration Color (only "red" or "green") and a `note` string. The address's port 4321 is never
// dialled: the driver builds its endpoint from the port the started server reports.
const char* const Wsdl = R"(<?xml version="1.0"?>
<definitions name="Answered" xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:answered" targetNamespace="urn:answered">
  <types>
    <xsd:schema targetNamespace="urn:answered" elementFormDefault="qualified">
      <xsd:simpleType name="Color"><xsd:restriction base="xsd:string">
        <xsd:enumeration value="red"/><xsd:enumeration value="green"/>
      </xsd:restriction></xsd:simpleType>
      <xsd:element name="Pick"><xsd:complexType><xsd:sequence>
        <xsd:element name="kind" type="xsd:string"/>
      </xsd:sequence></xsd:complexType></xsd:element>
      <xsd:element name="PickResponse"><xsd:complexType><xsd:sequence>
        <xsd:element name="color" type="tns:Color"/><xsd:element name="note" type="xsd:string"/>
      </xsd:sequence></xsd:complexType></xsd:element>
    </xsd:schema>
  </types>
  <message name="PickRequest"><part name="parameters" element="tns:Pick"/></message>
  <message name="PickReply"><part name="parameters" element="tns:PickResponse"/></message>
  <portType name="AnsweredPort">
    <operation name="Pick"><input message="tns:PickRequest"/><output message="tns:PickReply"/></operation>
  </portType>
  <binding name="AnsweredSoap" type="tns:AnsweredPort">
    <soap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Pick">
      <soap:operation soapAction="urn:answered#Pick"/>
      <input><soap:body use="literal"/></input><output><soap:body use="literal"/></output>
    </operation>
  </binding>
  <service name="Answered">
    <port name="AnsweredPort" binding="tns:AnsweredSoap"><soap:address location="http://127.0.0.1:4321/answered"/></port>
  </service>
</definitions>
)";

// The C driver includes the generated source and serves Pick by `serve_pick`. That function
// answers each request's `kind` as follows: "null" leaves color NULL, "foreign" gives "blue",
// "cut" gives the 42-byte run of euro signs, and anything else gives "red". `main` sends the five
// kinds in turn over one client, printing either the response or the fault code and fault string.
// The last "ok" after three faults shows the same connection still serves. `euros` holds 14 × 3 =
// 42 bytes plus its terminator in 64. A 40-byte quote ends one byte into the fourteenth sign, so
// it is cut back to 39 bytes.
const char* const ServerUnwrittenAnswerDriver = R"(#include "answered_api.c"

static char euros[64];

/* the response each kind asks for: whole, its required enumerated member left NULL, a value the enumeration
 * does not list, or one that long that a fault quotes it cut */
static int serve_pick(answered_served_t *served, const answered_PickRequest_msg_t *in, answered_PickReply_msg_t *out, answered_soap_fault_msg_t *fault)
{
	const char *kind = in->Pick.kind != NULL ? in->Pick.kind : "";
	(void)fault;
	out->PickResponse.color.Color = strcmp(kind, "null") == 0 ? NULL : answered_strdup(served->answer, strcmp(kind, "foreign") == 0 ? "blue" : strcmp(kind, "cut") == 0 ? euros : "red");
	out->PickResponse.note = "n";
	return 0;
}

int main(void)
{
	static answered_service_t service;
	tessaro_server_config_t config = {0};
	tessaro_server_t *server;
	answered_client_t client;
	answered_PickRequest_msg_t pick;
	answered_PickReply_msg_t picked;
	answered_soap_fault_msg_t fault;
	char endpoint[64];
	const char *kinds[] = {"ok", "null", "foreign", "cut", "ok"};
	int i, result;

	setvbuf(stdout, NULL, _IONBF, 0);
	/* fourteen euro signs: three bytes each, a quote of forty bytes cuts the fourteenth */
	for(i = 0; i < 14; i++)
		strcat(euros, "\xe2\x82\xac");
	service.Pick = serve_pick;
	config.address = "127.0.0.1";
	if(answered_server_start(&server, &config, &service) != 0)
		return 1;
	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%u/answered", (unsigned int)tessaro_server_port(server));
	/* one client: its connection stays through the faults */
	answered_client_init(&client, endpoint);
	for(i = 0; i < 5; i++){
		memset(&pick, 0, sizeof(pick));
		memset(&fault, 0, sizeof(fault));
		pick.Pick.kind = (char *)kinds[i];
		result = answered_Pick(&client, &pick, &picked, &fault);
		if(result == 0)
			printf("%s: %d %s %s\n", kinds[i], result, picked.PickResponse.color.Color, picked.PickResponse.note);
		else
			printf("%s: %d %s %s\n", kinds[i], result, fault.faultcode, result == ANSWERED_FAULT ? fault.faultstring : answered_client_error_detail(&client));
		if(result == 0)
			answered_free_Pick(&picked);
		answered_free_fault(&fault);
	}
	answered_client_close(&client);
	tessaro_server_free(server);
	return 0;
}
)";

// Adds nothing to GeneratorTest; the test uses its view, build and run helpers as they are.
class ServerUnwrittenAnswerTest : public GeneratorTest {};

TEST_F(ServerUnwrittenAnswerTest, AnAnswerThatCannotBeWrittenGoesAsAFaultThatSaysWhy)
{
    // Building and running the driver needs a C compiler, so without one the test is skipped
    // rather than failed.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    testsupport::ScopedWorkingFolder folder;
    // Reads the WSDL into the fixture; buildDriver then generates the "answered" sources from it,
    // which the driver's `#include "answered_api.c"` pulls in.
    view(Wsdl);
    // A failed build shows messages.txt, the compiler's messages, so the cause is seen without
    // rerunning.
    ASSERT_EQ(buildDriver("answered", ServerUnwrittenAnswerDriver), 0) << testsupport::readBytes("messages.txt");
    // The driver reads no input, so it is given an empty one; a status other than 0 means the
    // server failed to start.
    const RunResult run = runDriver("");
    EXPECT_EQ(run.status, 0) << run.messages;
    // The expected quote of the "cut" value: 13 whole euro signs, 39 bytes. This is the longest
    // run of whole characters within the 40-byte limit, followed by "...".
    std::string cut;
    for (int i = 0; i < 13; ++i)
        cut += "\xe2\x82\xac";
    // A NULL required member is reported as the empty value `""`, the same way as a value outside
    // the enumeration. Both go as SOAP-ENV:Server with result 1, and the request before and after
    // them is answered normally.
    EXPECT_EQ(run.output, "ok: 0 red n\n"
                          "null: 1 SOAP-ENV:Server the answer could not be written: ns1:color: \"\" is none of the values its "
                          "enumeration lists\n"
                          "foreign: 1 SOAP-ENV:Server the answer could not be written: ns1:color: \"blue\" is none of the values "
                          "its enumeration lists\n"
                          "cut: 1 SOAP-ENV:Server the answer could not be written: ns1:color: \"" + cut + "...\" is none of the "
                          "values its enumeration lists\n"
                          "ok: 0 red n\n")
        << run.messages;
}

} // namespace

// SPDX-License-Identifier: Apache-2.0
// WS-Security per operation, through the generated server alone: the WSDL's
// WS-SecurityPolicy on an operation (its record or its input) sets what its
// requests must carry, so that a clock operation stays open while the others
// need a UsernameToken or a signature; what arrives is checked whatever the
// operation asks; a function learns who called (the user, the signer's
// subject and issuer) and may refuse the caller; and the service's own
// policy function overrides the WSDL's for each operation.

#include "GeneratorTestSupport.h"

#include <filesystem>

using namespace gentest;
namespace fs = std::filesystem;

namespace {

// Runs inside the generated library, so the client and the server share one process. main loads
// signer.pem as the trust, registers the four handlers and the policy callback, and starts the
// server on a port of its own. It then runs calls() with five client setups in turn: no
// credentials, bob's digest, admin with an RSA-SHA256 signature, bob with a wrong password, and no
// credentials with overriding set. said() prints each result with the value or the client's error
// detail, adds the caller that serve_add wrote into who, then clears who. Exit status 2 means the
// trust failed to load, and 3 that the server did not start.
const char* const PolicyDriver = R"C(
static int overriding;
static char who[600];

static int serve_clock(pol_served_t *served, const pol_ClockRequest_msg_t *in, pol_ClockReply_msg_t *out, pol_soap_fault_msg_t *fault)
{
	(void)served; (void)in; (void)fault;
	out->ClockResponse.time = 1234;
	return 0;
}

static int serve_add(pol_served_t *served, const pol_AddRequest_msg_t *in, pol_AddReply_msg_t *out, pol_soap_fault_msg_t *fault)
{
	(void)fault;
	snprintf(who, sizeof(who), " by %s", served->request->wsse_identity.user);
	out->AddResponse.sum = in->Add.a + in->Add.b;
	return 0;
}

/* only an administrator removes */
static int serve_remove(pol_served_t *served, const pol_RemoveRequest_msg_t *in, pol_RemoveReply_msg_t *out, pol_soap_fault_msg_t *fault)
{
	char why[300];
	(void)in;
	if(strcmp(served->request->wsse_identity.user, "admin") != 0){
		snprintf(why, sizeof(why), "%s may not remove", served->request->wsse_identity.user);
		return pol_served_refuse(served, fault, why);
	}
	out->RemoveResponse.done = 1;
	return 0;
}

static int serve_whoami(pol_served_t *served, const pol_WhoamiRequest_msg_t *in, pol_WhoamiReply_msg_t *out, pol_soap_fault_msg_t *fault)
{
	(void)in; (void)fault;
	/* the request stays until its answer went: the answer may point into it */
	out->WhoamiResponse.user = (char *)served->request->wsse_identity.user;
	out->WhoamiResponse.subject = (char *)served->request->wsse_identity.subject;
	out->WhoamiResponse.issuer = (char *)served->request->wsse_identity.issuer;
	return 0;
}

/* the service's own word: Add open and the clock closed, when it overrides */
static int policy(pol_served_t *served, const char *operation, int required)
{
	(void)served;
	if(!overriding)
		return required;
	if(strcmp(operation, "Add") == 0)
		return 0;
	return strcmp(operation, "Clock") == 0 ? TESSARO_WSSE_REQUIRE_USER : required;
}

static int password_of(void *context, const char *user, char *password, size_t size)
{
	(void)context;
	if(strcmp(user, "bob") != 0 && strcmp(user, "admin") != 0)
		return 1;
	snprintf(password, size, "%s", strcmp(user, "bob") == 0 ? "secret" : "root");
	return 0;
}

static void said(const char *what, int result, pol_client_t *client, const char *value)
{
	printf("%s: %d %s%s\n", what, result, result == 0 ? value : pol_client_error_detail(client), result == 0 ? who : "");
	who[0] = '\0';
}

static void calls(pol_client_t *client, const char *as)
{
	pol_ClockRequest_msg_t clock_in;
	pol_ClockReply_msg_t clock_out;
	pol_AddRequest_msg_t add_in;
	pol_AddReply_msg_t add_out;
	pol_RemoveRequest_msg_t remove_in;
	pol_RemoveReply_msg_t remove_out;
	pol_WhoamiRequest_msg_t whoami_in;
	pol_WhoamiReply_msg_t whoami_out;
	char what[64], value[800];
	int result;

	memset(&clock_in, 0, sizeof(clock_in));
	memset(&whoami_in, 0, sizeof(whoami_in));
	memset(&clock_out, 0, sizeof(clock_out));
	snprintf(what, sizeof(what), "%s clock", as);
	result = pol_Clock(client, &clock_in, &clock_out, NULL);
	snprintf(value, sizeof(value), "time=%d", clock_out.ClockResponse.time);
	said(what, result, client, value);
	add_in.Add.a = 2;
	add_in.Add.b = 3;
	memset(&add_out, 0, sizeof(add_out));
	snprintf(what, sizeof(what), "%s add", as);
	result = pol_Add(client, &add_in, &add_out, NULL);
	snprintf(value, sizeof(value), "sum=%d", add_out.AddResponse.sum);
	said(what, result, client, value);
	remove_in.Remove.name = "printer";
	memset(&remove_out, 0, sizeof(remove_out));
	snprintf(what, sizeof(what), "%s remove", as);
	result = pol_Remove(client, &remove_in, &remove_out, NULL);
	snprintf(value, sizeof(value), "done=%d", remove_out.RemoveResponse.done);
	said(what, result, client, value);
	memset(&whoami_out, 0, sizeof(whoami_out));
	snprintf(what, sizeof(what), "%s whoami", as);
	result = pol_Whoami(client, &whoami_in, &whoami_out, NULL);
	if(result == 0)
		snprintf(value, sizeof(value), "user=%s subject=%s issuer=%s", whoami_out.WhoamiResponse.user, whoami_out.WhoamiResponse.subject,
			whoami_out.WhoamiResponse.issuer);
	said(what, result, client, value);
	pol_free_Whoami(&whoami_out);
}

int main(void)
{
	pol_service_t service;
	tessaro_server_config_t config;
	tessaro_server_t *server;
	tessaro_wsse_t settings;
	pol_client_t client;
	char endpoint[64], why[256];

#ifdef _WIN32
	WSADATA data;
	WSAStartup(MAKEWORD(2, 2), &data);
#endif
	memset(&settings, 0, sizeof(settings));
	settings.password_of = password_of;
	if(tessaro_wsse_trust_load(&settings.trust, "signer.pem", why, sizeof(why)) != 0)
		return 2;
	memset(&service, 0, sizeof(service));
	memset(&config, 0, sizeof(config));
	service.wsse = &settings;
	service.wsse_policy = policy;
	service.Clock = serve_clock;
	service.Add = serve_add;
	service.Remove = serve_remove;
	service.Whoami = serve_whoami;
	if(pol_server_start(&server, &config, &service) != 0)
		return 3;
	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%u/device", (unsigned)tessaro_server_port(server));
	pol_client_init(&client, endpoint);
	client.timeout = 30;
	calls(&client, "nobody:");
	pol_client_set_wsse_user(&client, "bob", "secret", POL_WSSE_PASSWORD_DIGEST);
	calls(&client, "bob:");
	pol_client_set_wsse_user(&client, "admin", "root", POL_WSSE_PASSWORD_DIGEST);
	if(pol_client_set_wsse_signature(&client, "signer.key", "signer.pem", NULL, POL_WSSE_RSA_SHA256, POL_WSSE_DIGEST_SHA256) != 0)
		printf("signature: %s\n", pol_client_error_detail(&client));
	calls(&client, "admin, signed:");
	pol_client_set_wsse_signature(&client, NULL, NULL, NULL, POL_WSSE_RSA_SHA256, POL_WSSE_DIGEST_SHA256);
	pol_client_set_wsse_user(&client, "bob", "guess", POL_WSSE_PASSWORD_DIGEST);
	calls(&client, "bob, wrong password:");
	overriding = 1;
	pol_client_set_wsse_user(&client, NULL, NULL, 0);
	calls(&client, "nobody, overridden:");
	pol_client_close(&client);
	tessaro_server_stop(server);
	tessaro_server_wait(server);
	tessaro_server_free(server);
	tessaro_wsse_trust_free(settings.trust);
	xmlCleanupParser();
	return 0;
}
)C";

// Adds nothing to GeneratorTest; the test uses its emitting, building and running helpers as they
// stand.
class ServerPolicyTest : public GeneratorTest {};

// The expected lines show each operation's WSDL policy. Clock is answered with no Security header.
// Add, Remove and Whoami are refused without one. Whoami also refuses bob's unsigned token, so it
// needs a trusted signature.
TEST_F(ServerPolicyTest, EachOperationAsksWhatItsPolicySaysAndFunctionsSeeTheCaller)
{
    // The driver must be compiled and run, so without a C compiler there is nothing to check.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The policed WSDL carries the per-operation WS-SecurityPolicy that the generated server
    // enforces.
    viewLocation(KELVANE_SOURCE_DIR "/tests/generator/emit/data/server/policed.wsdl");
    // library[0] is the generated header and library[1] its source, as written below. The prefix
    // gives the driver its pol_ names.
    const auto library = emitLibrary("pol");
    // The driver opens signer.key and signer.pem by relative path, so they and the built program
    // sit together in this folder.
    testsupport::ScopedWorkingFolder folder;
    // signer.pem is both the client's signing certificate and the server's trust, so admin's
    // signature is accepted and whoami reports CN=signer as subject and issuer.
    for (const char* file : {"signer.key", "signer.pem"})
        fs::copy_file(KELVANE_SOURCE_DIR "/tests/runtime/data/wsse/" + std::string(file), file);
    // main.c only includes pol_api.c, so the generated source and the driver compile as one unit
    // and the driver's static functions sit beside the generated ones.
    testsupport::writeBytes("main.c", "#include \"pol_api.c\"\n");
    testsupport::writeBytes("pol_api.h", library[0].second);
    // The driver follows the generated source so that it sees the pol_ types and functions. Its
    // policy() returns the WSDL's requirement unchanged until main sets overriding. After that it
    // returns 0 for Add and TESSARO_WSSE_REQUIRE_USER for Clock. password_of returns 1 for any
    // user but bob and admin, and writes secret or root otherwise.
    testsupport::writeBytes("pol_api.c", library[1].second + PolicyDriver);
    // On a failed build the compiler's messages.txt is shown.
    ASSERT_EQ(buildProgram("main.c", "program", true, true), 0) << testsupport::readBytes("messages.txt");
    // status is main's return value: 2 or 3 when setup failed before any call was made.
    const RunResult run = runDriver(std::string());
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    // A call that fails the server's security check returns 1 with an InvalidSecurity fault and
    // this prefix. A wrong password instead yields FailedAuthentication with the same check text.
    // A handler's own refusal through pol_served_refuse yields FailedAuthentication followed only
    // by the handler's reason.
    const std::string refused = "1 SOAP fault wsse:InvalidSecurity: the request failed its security check: ";
    // Bob's add shows 2+3=5 and the " by bob" that serve_add left in who. Bob's remove reaches
    // serve_remove, which refuses anyone but admin. A wrong password fails even the open Clock,
    // since a token that arrives is checked whatever the operation asks. With overriding set, Add
    // runs without a token and prints " by " with an empty user, while Clock now needs one.
    EXPECT_EQ(run.output,
              "nobody: clock: 0 time=1234\n"
              "nobody: add: " + refused + "the message carries no Security header\n"
              "nobody: remove: " + refused + "the message carries no Security header\n"
              "nobody: whoami: " + refused + "the message carries no Security header\n"
              "bob: clock: 0 time=1234\n"
              "bob: add: 0 sum=5 by bob\n"
              "bob: remove: 1 SOAP fault wsse:FailedAuthentication: bob may not remove\n"
              "bob: whoami: " + refused + "the message is not signed by a trusted certificate\n"
              "admin, signed: clock: 0 time=1234\n"
              "admin, signed: add: 0 sum=5 by admin\n"
              "admin, signed: remove: 0 done=1\n"
              "admin, signed: whoami: 0 user=admin subject=CN=signer issuer=CN=signer\n"
              "bob, wrong password: clock: 1 SOAP fault wsse:FailedAuthentication: the request failed its security check: "
              "the UsernameToken's user or password is not accepted\n"
              "bob, wrong password: add: 1 SOAP fault wsse:FailedAuthentication: the request failed its security check: "
              "the UsernameToken's user or password is not accepted\n"
              "bob, wrong password: remove: 1 SOAP fault wsse:FailedAuthentication: the request failed its security check: "
              "the UsernameToken's user or password is not accepted\n"
              "bob, wrong password: whoami: 1 SOAP fault wsse:FailedAuthentication: the request failed its security check: "
              "the UsernameToken's user or password is not accepted\n"
              "nobody, overridden: clock: " + refused + "the message carries no Security header\n"
              "nobody, overridden: add: 0 sum=5 by \n"
              "nobody, overridden: remove: " + refused + "the message carries no Security header\n"
              "nobody, overridden: whoami: " + refused + "the message carries no Security header\n")
        << run.messages;
    // the header tells what each operation's policy asks
    EXPECT_NE(library[0].second.find("int (*wsse_policy)(pol_served_t *served, const char *operation, int required);"), std::string::npos);
}

} // namespace

// SPDX-License-Identifier: Apache-2.0
// The encryption a WSDL's WS-SecurityPolicy asks for, as the generated
// client's defaults: the data method and key transport of its algorithm
// suite, and the header blocks its EncryptedParts name, which a client
// asking for the policy's encryption takes.

#include "GeneratorTestSupport.h"

#include "generator/emit/EncryptionPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gentest;

namespace {

// Each case turns a list of policy assertion strings into a CEncryptionPolicy and checks four of
// its fields. For example, "AlgorithmSuite(Basic256Sha256Rsa15)" gives AES256_CBC with RSA_1_5,
// while TripleDesRsa15 and Basic192 leave both methods empty. In the last case Basic192 is
// skipped, so the first suite taken is Basic128Rsa15. Its {urn:h}S, named by two EncryptedParts,
// appears once, and the second EncryptedParts sets body.
TEST(EncryptionPolicyTest, TheSuiteAndPartsGiveTheDefaults)
{
    // dataMethod and keyTransport are expected constant names, empty when no suite is taken.
    // headers are "{namespace}local" strings, with "*" standing for any local name.
    const struct {
        const char* label;
        std::vector<std::string> assertions;
        const char* dataMethod;
        const char* keyTransport;
        std::vector<std::string> headers;
        // Naming Body inside EncryptedParts, or EncryptedParts naming nothing, sets body without
        // adding a header. Body under SignedParts leaves it false.
        bool body;
    } cases[] = {
        {"none", {"TransportBinding", "HttpsToken"}, "", "", {}, false},
        {"256 bits, OAEP", {"AlgorithmSuite(Basic256)"}, "TESSARO_XENC_AES256_CBC", "TESSARO_XENC_RSA_OAEP", {}, false},
        {"128 bits with SHA-256, other names beside", {"AlgorithmSuite(Basic128Sha256,InclusiveC14N)"}, "TESSARO_XENC_AES128_CBC",
         "TESSARO_XENC_RSA_OAEP", {}, false},
        {"PKCS#1 v1.5 where the suite says so", {"AlgorithmSuite(Basic256Sha256Rsa15)"}, "TESSARO_XENC_AES256_CBC", "TESSARO_XENC_RSA_1_5", {}, false},
        {"a suite the library does not take", {"AlgorithmSuite(TripleDesRsa15)"}, "", "", {}, false},
        {"192 bits are not taken either", {"AlgorithmSuite(Basic192)"}, "", "", {}, false},
        {"the parts named, the Body itself no header", {"EncryptedParts(Body,{urn:h}Session,{urn:any}*)"}, "", "", {"{urn:h}Session", "{urn:any}*"}, true},
        {"a namespace holding a comma, headers alone", {"EncryptedParts({urn:a,b}S)"}, "", "", {"{urn:a,b}S"}, false},
        {"parts naming nothing stand for the Body", {"EncryptedParts"}, "", "", {}, true},
        {"a Body named beside the parts", {"SignedParts(Body)"}, "", "", {}, false},
        {"the first suite taken, each header once",
         {"AlgorithmSuite(Basic192)", "AlgorithmSuite(Basic128Rsa15)", "AlgorithmSuite(Basic256)", "EncryptedParts({urn:h}S)",
          "EncryptedParts({urn:h}S,Body)"},
         "TESSARO_XENC_AES128_CBC", "TESSARO_XENC_RSA_1_5", {"{urn:h}S"}, true},
    };
    // The label is added to every failure message inside the loop, so a failing case can be told
    // apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CEncryptionPolicy policy = encryptionPolicyOf(c.assertions);
        EXPECT_EQ(policy.dataMethod, c.dataMethod);
        EXPECT_EQ(policy.keyTransport, c.keyTransport);
        EXPECT_EQ(policy.headers, c.headers);
        EXPECT_EQ(policy.body, c.body);
    }
}

// Calls the generated setter twice, passing argv[1] each time. The first call asks for
// SERVED_WSSE_POLICY for both methods; the second names its own GCM and OAEP-SHA256 methods. After
// each call it prints data_method, key_transport and the NULL-terminated header list.
const char* const EncryptionPolicyDriver = R"C(#include "served_api.c"

int main(int argc, char **argv)
{
	served_client_t client;
	const char *const *name;
	int i;
	(void)argc;
	served_client_init(&client, NULL);
	for(i = 0; i < 2; i++){
		if(served_client_set_wsse_encryption(&client, argv[1], i == 0 ? SERVED_WSSE_POLICY : SERVED_WSSE_AES128_GCM,
				i == 0 ? SERVED_WSSE_POLICY : SERVED_WSSE_RSA_OAEP_SHA256) != 0)
			return 1;
		printf("%d %d", client.xenc.data_method, client.xenc.key_transport);
		for(name = client.xenc.headers; *name != NULL; name++)
			printf(" %s", *name);
		printf("\n");
	}
	served_client_set_wsse_encryption(&client, NULL, 0, 0);
	return 0;
}
)C";

// Fixture that can emit a library and build and run C against it.
class EncryptionPolicyRunTest : public GeneratorTest {};

TEST_F(EncryptionPolicyRunTest, AClientAskingForThePolicysEncryptionTakesIt)
{
    // Without a C compiler the driver cannot be built, so the test is skipped rather than failed.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // The policy is spliced in right after the binding's opening tag so that it belongs to
    // ServedSoap. The assert comes first because find would return npos and the insert position
    // would be meaningless. The second Header has a Namespace and no Name, and its &quot; shows up
    // in the output as a quote inside "{urn:q\"}*".
    std::string wsdl = testsupport::readBytes(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/served.wsdl");
    const std::string binding = "<binding name=\"ServedSoap\" type=\"tns:ServedPort\">";
    ASSERT_NE(wsdl.find(binding), std::string::npos);
    wsdl.insert(wsdl.find(binding) + binding.size(),
                "<wsp:Policy xmlns:wsp=\"http://schemas.xmlsoap.org/ws/2004/09/policy\" "
                "xmlns:sp=\"http://docs.oasis-open.org/ws-sx/ws-securitypolicy/200702\"><sp:AlgorithmSuite><wsp:Policy>"
                "<sp:Basic256Rsa15/></wsp:Policy></sp:AlgorithmSuite><sp:EncryptedParts><sp:Body/>"
                "<sp:Header Name=\"Session\" Namespace=\"urn:h\"/><sp:Header Namespace=\"urn:q&quot;\"/></sp:EncryptedParts></wsp:Policy>");
    // files[0] is searched as the header, where the suite's methods appear as tab-separated
    // defines.
    view(wsdl);
    const auto files = emitLibrary("served");
    for (const char* define : {"#define SERVED_WSSE_POLICY_DATA_METHOD\tTESSARO_XENC_AES256_CBC",
                               "#define SERVED_WSSE_POLICY_KEY_TRANSPORT\tTESSARO_XENC_RSA_1_5"})
        EXPECT_NE(files[0].second.find(define), std::string::npos) << define;
    // The final argument is the signer PEM path handed to the run.
    const RunResult run = buildAndRunC(EncryptionPolicyDriver, files, true, KELVANE_HOST_SOURCE_DIR "/tests/runtime/data/wsse/signer.pem");
    EXPECT_EQ(run.status, 0) << run.messages;
    // the policy's methods when asked for, the caller's else; its headers either way
    EXPECT_EQ(run.output, "3 2 {urn:h}Session {urn:q\"}*\n0 1 {urn:h}Session {urn:q\"}*\n") << run.messages;
}

} // namespace

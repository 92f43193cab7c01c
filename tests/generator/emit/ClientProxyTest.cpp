// SPDX-License-Identifier: Apache-2.0
// Which proxy a generated client takes: its own setting, else the
// environment's as curl reads it (http_proxy for http and never HTTP_PROXY;
// https_proxy or HTTPS_PROXY for https; all_proxy for both), unless no_proxy
// names the host or a domain it lies in, and the credentials its address
// gives. Nothing connects here.

#include "CodecFixture.h"
#include "generator/emit/SourceFile.h"

using namespace gentest;

namespace {

const char* const ClientProxyDriver = R"(#include "calc_api.c"
#ifdef _WIN32
static void put(const char *name, const char *value)
{
	char line[512];
	snprintf(line, sizeof(line), "%s=%s", name, value != NULL ? value : "");
	_putenv(line);
}
#else
static void put(const char *name, const char *value)
{
	if(value != NULL)
		setenv(name, value, 1);
	else
		unsetenv(name);
}
#endif

static const char *const names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "no_proxy"};
static const struct{
	const char *endpoint;
	const char *env[6];
	const char *setting; /* "-": none given */
}rows[] = {
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, NULL}, "-"},
#ifndef _WIN32
	/* Windows' environment has one variable for both spellings */
	{"http://svc.example.com/", {NULL, "http://p:3128", NULL, NULL, NULL, NULL}, "-"},
#endif
	{"https://svc.example.com/", {"http://p:3128", NULL, NULL, "q:8080", NULL, NULL}, "-"},
	{"https://svc.example.com/", {NULL, NULL, "http://r", NULL, NULL, NULL}, "-"},
	{"https://svc.example.com/", {NULL, NULL, NULL, NULL, "http://s:1", NULL}, "-"},
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, "other.org, example.com"}, "-"},
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, ".EXAMPLE.com"}, "-"},
	{"http://badexample.com/", {"http://p:3128", NULL, NULL, NULL, NULL, "example.com"}, "-"},
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, "*"}, "-"},
	{"http://10.0.0.12/", {"http://p:3128", NULL, NULL, NULL, NULL, "10.0.0.1"}, "-"},
	{"http://svc.example.com/", {"https://p:3128", NULL, NULL, NULL, NULL, NULL}, "-"},
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, NULL}, ""},
	{"http://svc.example.com/", {"http://p:3128", NULL, NULL, NULL, NULL, "svc.example.com"}, "http://mine:9"},
	{"http://svc.example.com/", {"http://kv%20user:p%40ss%3Aw%25rd@p:3128", NULL, NULL, NULL, NULL, NULL}, "-"},
	{"https://svc.example.com/", {NULL, NULL, "u@[::1]", NULL, NULL, NULL}, "-"},
	{"http://svc.example.com/", {"http://a@b:c@p", NULL, NULL, NULL, NULL, NULL}, "-"},
	{"http://svc.example.com/", {"http://u:%0d%0aX:%201@p", NULL, NULL, NULL, NULL, NULL}, "-"},
	{"http://svc.example.com/", {"http://u:%4@p", NULL, NULL, NULL, NULL, NULL}, "-"},
	{"http://svc.example.com/", {NULL, NULL, NULL, NULL, NULL, NULL}, "http://me:my%2Fpass@mine:9"},
	{"http://svc.example.com/", {NULL, NULL, NULL, NULL, NULL, NULL}, "http://me:%00@mine:9"},
};

int main(void)
{
	calc_client_t client;
	char host[256];
	tessaro_port_t port;
	size_t r, n;
	int found;

	for(r = 0; r < sizeof(rows) / sizeof(rows[0]); r++){
		for(n = 0; n < 6; n++)
			put(names[n], NULL);
		for(n = 0; n < 6; n++){
			if(rows[r].env[n] != NULL)
				put(names[n], rows[r].env[n]);
		}
		calc_client_init(&client, rows[r].endpoint);
		if(strcmp(rows[r].setting, "-") != 0 && calc_client_set_proxy(&client, rows[r].setting) != 0){
			printf("refused %s\n", client.proxy_user);
			continue;
		}
		found = tessaro_client_proxy_of(&client, host, sizeof(host), &port);
		if(found == 1 && client.proxy_user[0] != '\0')
			printf("%s:%u [%s] [%s]\n", host, (unsigned)port, client.proxy_user, client.proxy_password);
		else if(found == 1)
			printf("%s:%u\n", host, (unsigned)port);
		else
			printf("%d\n", found);
	}
	return 0;
}
)";

const char* const ClientProxyExpected[] = {
    "p:3128",  // http_proxy for http
    "0",       // HTTP_PROXY is not read (a CGI program's request header could set it)
    "q:8080",  // HTTPS_PROXY for https, without a scheme: http
    "r:1080",  // https_proxy, the port 1080 unless given
    "s:1",     // all_proxy for both
    "0",       // no_proxy names the domain
    "0",       // with a leading dot, in any letter case
    "p:3128",  // a domain is matched at a dot only
    "0",       // * is every host
    "p:3128",  // an address is matched whole
    "-1",      // a proxy of another scheme is refused
    "0",       // the client's own "none" goes over the environment's
    "mine:9",  // and the client's own proxy over no_proxy too
    // credentials before the host, percent-decoded
    "p:3128 [kv user] [p@ss:w%rd]",
    "::1:1080 [u] []",        // a user alone, before an IPv6 host
    "p:1080 [a@b] [c]",       // the last @ ends them
    "-1",                     // a control character decoded is refused (it would break the header line)
    "-1",                     // as is a % without two hex digits
    "mine:9 [me] [my/pass]",  // the client's own proxy's too
    "refused ",               // and a refused one leaves none behind
};

class ClientProxyTest : public GeneratorTest {};

TEST_F(ClientProxyTest, TheProxyComesFromTheSettingOrTheEnvironmentAsCurlReadsIt)
{
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    parseLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    ASSERT_FALSE(parser_->hasError()) << diagnostics_.str();
    view_ = std::make_unique<CServiceView>(readServiceView(*parser_));
    const std::string header = emitHeader("calc", programPlatform());
    CTextBuffer source;
    writeSourceFile(*context_, source);
    const RunResult run = buildAndRunC(ClientProxyDriver, {{"calc_api.h", header}, {"calc_api.c", source.text()}}, true);
    ASSERT_EQ(run.status, 0) << run.messages << run.output;
    std::string expected = joinedLines(ClientProxyExpected);
    if (programPlatform() == CProjectRecord::Windows)
        expected.erase(expected.find("0\n"), 2); // the row Windows has no two spellings for
    EXPECT_EQ(run.output, expected);
}

} // namespace

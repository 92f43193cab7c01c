// SPDX-License-Identifier: Apache-2.0
// The addresses a client is given, read as every project reads them: what would let an address's
// bytes become a header line of their own, or reach past the room given, is refused whole.

#include <gtest/gtest.h>

#include "tessaro_address.h"

#include <string>

namespace {

struct Parsed {
    int result = 0;
    int tls = -1;
    std::string host;
    unsigned port = 0;
    std::string path;
};

Parsed parse(const std::string& address, unsigned long defaultPort = 0, std::size_t hostRoom = 256, std::size_t pathRoom = 256)
{
    char host[300] = "";
    char path[300] = "";
    tessaro_port_t port = 0;
    Parsed parsed;
    parsed.result = tessaro_address_parse(address.c_str(), defaultPort, &parsed.tls, host, hostRoom, &port, path, pathRoom);
    parsed.host = host;
    parsed.port = port;
    parsed.path = path;
    return parsed;
}

TEST(TessaroAddressTest, AnEndpointIsSplitOrRefusedForWhatIsWrongWithIt)
{
    const std::string longHost(256, 'h');
    struct Row {
        const char* address;
        int result;
        int tls;
        const char* host;
        unsigned port;
        const char* path;
    } const rows[] = {
        {"http://example.com", 0, 0, "example.com", 80, "/"},
        {"https://example.com/svc?x=1", 0, 1, "example.com", 443, "/svc?x=1"},
        {"http://example.com:8080/a", 0, 0, "example.com", 8080, "/a"},
        {"http://[::1]:81/v6", 0, 0, "::1", 81, "/v6"},
        {"https://[fe80::1]", 0, 1, "fe80::1", 443, "/"},
        {"ftp://example.com/", TESSARO_ADDRESS_SCHEME, 0, "", 0, ""},
        {"HTTP://example.com/", TESSARO_ADDRESS_SCHEME, 0, "", 0, ""},
        // a line break would end the request line and start a header of the address's own
        {"http://example.com/a\r\nX-Evil: 1", TESSARO_ADDRESS_BLANK, 0, "", 0, ""},
        {"http://example.com/a b", TESSARO_ADDRESS_BLANK, 0, "", 0, ""},
        {"http://user:pw@example.com/", TESSARO_ADDRESS_HOST, 0, "", 0, ""},
        {"http:///path", TESSARO_ADDRESS_HOST, 0, "", 0, ""},
        {"http://[::1/", TESSARO_ADDRESS_HOST, 0, "", 0, ""},
        {"http://[example]/", TESSARO_ADDRESS_HOST, 0, "", 0, ""},
        {"http://example.com:0/", TESSARO_ADDRESS_PORT, 0, "", 0, ""},
        {"http://example.com:65536/", TESSARO_ADDRESS_PORT, 0, "", 0, ""},
        {"http://example.com:80x/", TESSARO_ADDRESS_PORT, 0, "", 0, ""},
        {"http://example.com:/", TESSARO_ADDRESS_PORT, 0, "", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const Parsed parsed = parse(row.address);
        EXPECT_EQ(parsed.result, row.result);
        if (row.result != 0)
            continue;
        EXPECT_EQ(parsed.tls, row.tls);
        EXPECT_EQ(parsed.host, row.host);
        EXPECT_EQ(parsed.port, row.port);
        EXPECT_EQ(parsed.path, row.path);
    }
    EXPECT_EQ(parse("http://" + longHost + "/").result, TESSARO_ADDRESS_HOST);
    EXPECT_EQ(parse("http://example.com/" + std::string(255, 'p')).result, TESSARO_ADDRESS_PATH);
    EXPECT_EQ(parse("http://proxy", 1080).port, 1080u);
    EXPECT_STREQ(tessaro_address_refusal(TESSARO_ADDRESS_PORT), "has a port that is no number from 1 to 65535");
    EXPECT_STREQ(tessaro_address_refusal(0), "is refused");
}

struct Proxy {
    int result = 0;
    std::string host;
    unsigned port = 0;
    std::string user;
    std::string password;
};

Proxy proxyOf(const char* address, int schemeOptional = 0, std::size_t credentialRoom = 32)
{
    char host[256] = "?", user[64] = "?", password[64] = "?";
    tessaro_port_t port = 0;
    Proxy proxy;
    proxy.result = tessaro_proxy_address(address, schemeOptional, host, sizeof(host), &port, user, password, credentialRoom);
    proxy.host = host;
    proxy.port = port;
    proxy.user = user;
    proxy.password = password;
    return proxy;
}

TEST(TessaroAddressTest, AProxysCredentialsAreDecodedAndAnythingButAPlainHostRefused)
{
    struct Row {
        const char* address;
        int schemeOptional;
        int result;
        const char* host;
        unsigned port;
        const char* user;
        const char* password;
    } const rows[] = {
        {"http://proxy.local", 0, 0, "proxy.local", 1080, "", ""},
        {"http://proxy.local:3128/", 0, 0, "proxy.local", 3128, "", ""},
        {"http://ann:s%40cret%3a@proxy.local:3128", 0, 0, "proxy.local", 3128, "ann", "s@cret:"},
        {"http://ann@proxy.local", 0, 0, "proxy.local", 1080, "ann", ""},
        {"proxy.local:8080", 1, 0, "proxy.local", 8080, "", ""},
        {"proxy.local:8080", 0, -1, "", 0, "", ""},
        {"https://proxy.local", 0, -1, "", 0, "", ""},
        {"http://proxy.local/path", 0, -1, "", 0, "", ""},
        // a decoded line break would end the Proxy-Authorization line
        {"http://ann:pw%0d%0aX-Evil:%201@proxy.local", 0, -1, "", 0, "", ""},
        {"http://ann:pw%4@proxy.local", 0, -1, "", 0, "", ""},
        {"http://ann:pw%zz@proxy.local", 0, -1, "", 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const Proxy proxy = proxyOf(row.address, row.schemeOptional);
        EXPECT_EQ(proxy.result, row.result);
        EXPECT_EQ(proxy.user, row.user);
        EXPECT_EQ(proxy.password, row.password);
        if (row.result != 0)
            continue;
        EXPECT_EQ(proxy.host, row.host);
        EXPECT_EQ(proxy.port, row.port);
    }
    // credentials longer than their room are refused, not cut
    EXPECT_EQ(proxyOf("http://ann:0123456789@proxy.local", 0, 10).result, -1);
    EXPECT_EQ(proxyOf("http://ann:012345678@proxy.local", 0, 10).password, "012345678");
}

TEST(TessaroAddressTest, ARequestsTargetNamesTheWholeAddressOnlyThroughAProxyAndIsNeverCut)
{
    struct Row {
        const char* host;
        unsigned port;
        const char* path;
        int absolute;
        std::size_t urlRoom;
        int result;
        const char* url;
        const char* hostLine;
    } const rows[] = {
        {"example.com", 80, "/svc", 0, 64, 0, "/svc", "example.com"},
        {"example.com", 8080, "/svc", 1, 64, 0, "http://example.com:8080/svc", "example.com"},
        {"::1", 81, "/", 1, 64, 0, "http://[::1]:81/", "[::1]"},
        {"::1", 81, "/", 0, 64, 0, "/", "[::1]"},
        {"example.com", 8080, "/svc", 1, 27, -1, "", ""},
        {"example.com", 8080, "/svc", 1, 28, 0, "http://example.com:8080/svc", "example.com"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.host) + row.path + std::to_string(row.absolute) + std::to_string(row.urlRoom));
        char url[64] = "", hostLine[64] = "";
        EXPECT_EQ(tessaro_request_target(row.host, static_cast<tessaro_port_t>(row.port), row.path, row.absolute, url, row.urlRoom,
                                         hostLine, sizeof(hostLine)),
                  row.result);
        EXPECT_STREQ(url, row.url);
        EXPECT_STREQ(hostLine, row.hostLine);
    }
    char url[64], hostLine[6];
    EXPECT_EQ(tessaro_request_target("::1:2:3", 80, "/", 0, url, sizeof(url), hostLine, sizeof(hostLine)), -1);
}

}  // namespace

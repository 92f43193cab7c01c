// Taking addresses apart: scheme, user information, host, port and path.
#include "net/HttpClient.h"
#include "net/UrlParts.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* address;
    const char* scheme;
    UrlScheme number;
    const char* user;
    const char* password;
    const char* host;
    int port;  // after defaults; -1 for a malformed port
    const char* path;
};

const SplitCase kSplitCases[] = {
    {"http://example.com", "http", SchemeHttp, "", "", "example.com", 80, "/"},
    {"http://example.com/", "http", SchemeHttp, "", "", "example.com", 80, "/"},
    {"https://example.com/svc/Service.asmx?wsdl", "https", SchemeHttps, "", "", "example.com", 443, "/svc/Service.asmx?wsdl"},
    {"ftp://files.example.com/pub/a.wsdl", "ftp", SchemeFtp, "", "", "files.example.com", 21, "/pub/a.wsdl"},
    {"http://example.com:8080/a/b.wsdl?x=1&y=2", "http", SchemeHttp, "", "", "example.com", 8080, "/a/b.wsdl?x=1&y=2"},
    {"https://example.com:8443", "https", SchemeHttps, "", "", "example.com", 8443, "/"},
    {"http://user:secret@example.com:81/p", "http", SchemeHttp, "user", "secret", "example.com", 81, "/p"},
    {"ftp://anonymous@example.com/f", "ftp", SchemeFtp, "anonymous", "", "example.com", 21, "/f"},
    {"http://u:p:q@example.com/", "http", SchemeHttp, "u", "p:q", "example.com", 80, "/"},
    // '@' and ':' behind the host belong to the path.
    {"http://example.com/mail@host:25/x", "http", SchemeHttp, "", "", "example.com", 80, "/mail@host:25/x"},
    // A query right behind the host ends the host.
    {"http://example.com?wsdl", "http", SchemeHttp, "", "", "example.com", 80, "/?wsdl"},
    {"http://example.com:8080?wsdl", "http", SchemeHttp, "", "", "example.com", 8080, "/?wsdl"},
    // Without "scheme:/" the address is taken as http.
    {"example.com/x.wsdl", "http", SchemeHttp, "", "", "example.com", 80, "/x.wsdl"},
    {"localhost:8080/x", "http", SchemeHttp, "", "", "localhost", 8080, "/x"},
    // Short or odd forms must not read past the end.
    {"http:/", "http", SchemeHttp, "", "", "", 80, "/"},
    {"http://", "http", SchemeHttp, "", "", "", 80, "/"},
    {"http://@:/", "http", SchemeHttp, "", "", "", 80, "/"},
    // Only the exact names count.
    {"HTTPS://example.com/", "HTTPS", SchemeNone, "", "", "example.com", 80, "/"},
    {"httpsx://example.com/", "httpsx", SchemeNone, "", "", "example.com", 80, "/"},
    {"gopher://example.com/", "gopher", SchemeNone, "", "", "example.com", 80, "/"},
    // Ports that are no port number.
    {"http://example.com:99999/", "http", SchemeHttp, "", "", "example.com", -1, "/"},
    {"http://example.com:80x/", "http", SchemeHttp, "", "", "example.com", -1, "/"},
    {"http://example.com:123456789012/", "http", SchemeHttp, "", "", "example.com", -1, "/"},
};

TEST(HttpClientUrlTest, SplitsAddressesIntoTheirParts)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.address);
        const UrlParts parts = UrlParts::split(c.address);
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.schemeNumber(), c.number);
        EXPECT_EQ(parts.user, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.portOrDefault(), c.port);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST(HttpClientUrlTest, CallersCredentialsWinOverTheAddresses)
{
    struct Case {
        const char* address;
        const char* user;
        const char* password;
        const char* expectedUser;
        const char* expectedPassword;
    };
    const Case cases[] = {
        {"http://au:ap@127.0.0.1/", "cu", "cp", "cu", "cp"},
        {"http://au:ap@127.0.0.1/", "cu", nullptr, "cu", "ap"},
        {"http://au:ap@127.0.0.1/", "", "", "au", "ap"},
        {"http://127.0.0.1/", nullptr, "cp", "", "cp"},
        {"http://127.0.0.1/", nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        HttpClient client;
        ASSERT_TRUE(client.openUrl(c.address, c.user, c.password, "agent"));
        EXPECT_EQ(client.user(), c.expectedUser);
        EXPECT_EQ(client.password(), c.expectedPassword);
        client.close();
    }
}

TEST(HttpClientUrlTest, AddressesThatCannotBeFetchedFailToOpen)
{
    for (const char* address : {"gopher://127.0.0.1/", "HTTP://127.0.0.1/", "http://127.0.0.1:70000/",
                                "http://127.0.0.1:8o/"}) {
        SCOPED_TRACE(address);
        HttpClient client;
        EXPECT_FALSE(client.openUrl(address, nullptr, nullptr, "agent"));
    }
}

}  // namespace

namespace {

// Which locations are downloads is decided by their first characters alone.
TEST(UrlSchemes, LocationsAreAddressesOnlyByTheirPrefix)
{
    const struct {
        const char* location;
        UrlScheme scheme;
    } cases[] = {
        {"http://h/a.wsdl", SchemeHttp},       {"https://h/a.wsdl", SchemeHttps},
        {"ftp://h/a.wsdl", SchemeFtp},         {"HTTP://h/a.wsdl", SchemeNone},
        {"file:///a.wsdl", SchemeNone},        {"copy of http://h/a.wsdl", SchemeNone},
        {"C:\\data\\a.wsdl", SchemeNone},      {"http:/h", SchemeNone},
        {"", SchemeNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scheme, UrlParts::schemeOfLocation(c.location)) << c.location;
        if (c.scheme != SchemeNone) {
            EXPECT_EQ(0u, std::string(c.location).find(UrlParts::schemePrefix(c.scheme))) << c.location;
        }
    }
    EXPECT_EQ("", UrlParts::schemePrefix(SchemeNone));
}

} // namespace

// SPDX-License-Identifier: Apache-2.0
// Every failed fetch says why, against servers on the loopback that refuse,
// answer with an error, never answer, answer too slowly, or present a
// certificate no system trusts; and local names that cannot be read.
#include "support/LoopbackHttpServer.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"
#include "net/FetchUri.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/SelfSignedTlsServer.h"

#include <unistd.h>
#endif

namespace {

using testsupport::LoopbackHttpServer;

// The time-out of every fetch for the life of the object.
class FetchTimeout {
public:
    explicit FetchTimeout(int seconds) : previous_(fetchTimeout()) { setFetchTimeout(seconds); }
    ~FetchTimeout() { setFetchTimeout(previous_); }
    FetchTimeout(const FetchTimeout&) = delete;
    FetchTimeout& operator=(const FetchTimeout&) = delete;

private:
    int previous_;
};

// Long enough for any loaded machine; the cases that must not wait never do.
const int kPatientSeconds = 60;

class FetchFailureTest : public ::testing::Test {
protected:
    void TearDown() override { removeFetchedFiles(); }

    // The failure of one fetch that must fail.
    static std::string failureOf(const std::string& location)
    {
        std::string fileName;
        std::string failure = "stale";
        EXPECT_FALSE(fetchUri(location, fileName, failure)) << location;
        return failure;
    }

    testsupport::ScopedWorkingFolder folder_;
    LoopbackHttpServer server_;
};

TEST_F(FetchFailureTest, EachFailureNamesItsCause)
{
    const FetchTimeout timeout(kPatientSeconds);
    LoopbackHttpServer::Reply missing{404, "<html>gone</html>"};
    missing.reason = "Not Found";
    server_.serve("/missing.wsdl", missing);
    LoopbackHttpServer::Reply broken{500, "oops"};
    broken.reason = "Internal Server Error";
    server_.serve("/broken.wsdl", broken);
    LoopbackHttpServer::Reply cut{200, std::string(4000, 'x')};
    cut.truncated = true;
    server_.serve("/cut.wsdl", cut);
    std::filesystem::create_directory("folder.wsdl");

    struct Case {
        const char* name;
        std::string location;
        std::string failure;
    };
    const Case cases[] = {
        {"a local file that is not there", "nowhere.wsdl", "file not found"},
        {"a local file in a folder that is not there", "nowhere/a.wsdl", "file not found"},
        {"a local folder", "folder.wsdl", "is a folder"},
        {"a refused connection", "http://127.0.0.1:" + std::to_string(server_.closedPort()) + "/a.wsdl",
         "connection refused"},
        {"HTTP 404", server_.url("/missing.wsdl"), "HTTP 404 Not Found"},
        {"HTTP 500", server_.url("/broken.wsdl"), "HTTP 500 Internal Server Error"},
        {"a response cut off before its announced length", server_.url("/cut.wsdl"),
         "the connection broke off after 2000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.location), c.failure);
    }
    // A readable file is no failure, and the cause of the last one is gone.
    testsupport::writeBytes("here.wsdl", "<definitions/>");
    std::string fileName;
    std::string failure = "stale";
    EXPECT_TRUE(fetchUri("here.wsdl", fileName, failure));
    EXPECT_EQ(failure, "");
    // Nothing of a failed download is left behind.
    EXPECT_TRUE(testsupport::namesContaining(".kw-tmp").empty());
}

// The time-out bounds the whole download, not each wait: a server that never
// answers and one that sends a byte now and then without end both end with it.
// The platform's internet layer on Windows bounds each wait, and under Wine
// closing a handle does not end a wait in progress: there a head that never
// ends, sent a byte at a time, holds the wait for the head as long as it
// comes; the body is bounded between reads.
TEST_F(FetchFailureTest, OneTimeOutBoundsTheWholeDownload)
{
    const FetchTimeout timeout(1);
    LoopbackHttpServer::Reply silent;
    silent.hang = true;
    server_.serve("/silent.wsdl", silent);
    LoopbackHttpServer::Reply slow;
    slow.trickle = true;
    server_.serve("/slow.wsdl", slow);

    EXPECT_EQ(failureOf(server_.url("/silent.wsdl")), "time-out after 1 s");
    EXPECT_EQ(failureOf(server_.url("/slow.wsdl")), "time-out after 1 s");
#ifndef _WIN32
    LoopbackHttpServer::Reply slowHead;
    slowHead.trickleInHead = true;
    server_.serve("/slow-head.wsdl", slowHead);
    EXPECT_EQ(failureOf(server_.url("/slow-head.wsdl")), "time-out after 1 s");
#endif
    EXPECT_TRUE(testsupport::namesContaining(".kw-tmp").empty());
}

#ifdef _WIN32
// Another program holds the file open and shares it with nobody.
TEST_F(FetchFailureTest, AFileThatCannotBeReadSaysSo)
{
    testsupport::writeBytes("locked.wsdl", "<definitions/>");
    const HANDLE held = CreateFileA("locked.wsdl", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(failureOf("locked.wsdl"), "permission denied");
    CloseHandle(held);
}

TEST_F(FetchFailureTest, AnUntrustedCertificateIsRefusedSayingWhy)
{
    GTEST_SKIP() << "no TLS server can be made inside a Windows test binary under Wine: its secure "
                    "channel has no server side; the native suite runs this case against the same client code path";
}
#else
// The file is readable by its owner only, and the check runs as another
// user (the tests may run as the super-user, who reads everything), in a
// child process forked while no server thread runs.
TEST(FetchFailureLocalTest, AFileThatCannotBeReadSaysSo)
{
    const testsupport::ScopedWorkingFolder folder;
    testsupport::writeBytes("locked.wsdl", "<definitions/>");
    std::filesystem::permissions("locked.wsdl", std::filesystem::perms::owner_write);
    const auto checkAsAnotherUser = [] {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
        std::string fileName;
        std::string failure;
        const bool fetched = fetchUri("locked.wsdl", fileName, failure);
        std::fprintf(stderr, "%s: %s\n", fetched ? "fetched" : "failed", failure.c_str());
        _exit(0);
    };
    EXPECT_EXIT(checkAsAnotherUser(), ::testing::ExitedWithCode(0), "^failed: permission denied\n$");
}

// The certificate is checked against the system's store: one signed by
// itself is refused, and the refusal says what the check found.
TEST_F(FetchFailureTest, AnUntrustedCertificateIsRefusedSayingWhy)
{
    const FetchTimeout timeout(kPatientSeconds);
    testsupport::SelfSignedTlsServer tls;
    const std::string failure = failureOf(tls.url("/a.wsdl"));
    EXPECT_EQ(failure.compare(0, 13, "TLS failure: "), 0) << failure;
    EXPECT_NE(failure.find("certificate"), std::string::npos) << failure;
}
#endif

} // namespace

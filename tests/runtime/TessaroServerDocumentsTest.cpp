// SPDX-License-Identifier: Apache-2.0
// What a server hands out for GET and HEAD: the WSDL and the documents its
// list names (one in a parent folder of the WSDL's among them), found by the
// end of the request's path; nothing else that lies beside them, whatever
// the path; no link followed and no pipe waited on; and the WSDL's SOAP
// addresses naming where the request came to.

#include <gtest/gtest.h>

#include "tessaro_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const Wsdl = R"(<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:s12="http://schemas.xmlsoap.org/wsdl/soap12/" xmlns:other="urn:other">
  <import namespace="urn:common" location="../common/x.xsd"/>
  <!-- <soap:address location="http://commented:1/"/> -->
  <service name="S">
    <port name="P"><soap:address location="http://file:4321/svc"/></port>
    <port name="P12"><s12:address
        location = 'http://file:4321/svc12' /></port>
    <port name="Other"><other:address location="http://other:1/"/></port>
  </service>
</definitions>
)";

void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct Answer {
    int status = 0;
    bool closes = false;
    std::string body;
};

class ServerDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("served-documents-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        write(root_ / "wsdl/svc.wsdl", Wsdl);
        write(root_ / "wsdl/sub/y.xsd", "<y/>");
        write(root_ / "common/x.xsd", "<x/>");
        // beside the WSDL, and listed as links or a pipe: none of them served
        write(root_ / "wsdl/server.key", "KEY");
        write(root_ / "wsdl/.kvgen", "RECORD");
        write(root_ / "secret.txt", "SECRET");
        fs::create_symlink("/etc/passwd", root_ / "wsdl/link.xsd");
        fs::create_symlink(root_ / "secret.txt", root_ / "wsdl/linked.xsd");
        ASSERT_EQ(mkfifo((root_ / "wsdl/pipe.xsd").c_str(), 0600), 0);
        write(root_ / "documents.list", "wsdl/svc.wsdl\r\ncommon/x.xsd\n\nwsdl/sub/y.xsd\nwsdl/linked.xsd\nwsdl/pipe.xsd\n");
    }

    void TearDown() override
    {
        tessaro_server_documents_free(documents_);
        fs::remove_all(root_);
    }

    void open(const char* publicAddress = nullptr)
    {
        ASSERT_EQ(tessaro_server_documents_new(&documents_, root_.c_str(), nullptr, publicAddress), 0);
    }

    Answer ask(const std::string& target, const char* host = "here:8080", bool head = false, bool tls = false)
    {
        tessaro_server_document_request_t request{};
        request.head = head;
        request.target = target.data();
        request.target_length = target.size();
        request.host = host;
        request.host_length = host != nullptr ? std::strlen(host) : 0;
        request.socket = INVALID_SOCKET;
        request.tls = tls;
        request.keep = 1;
        char* text = nullptr;
        tessaro_size_t length = 0;
        Answer answer;
        EXPECT_EQ(tessaro_server_document_answer(documents_, &request, &text, &length), 0);
        const std::string whole(text, length);
        std::free(text);
        answer.status = std::atoi(whole.substr(9, 3).c_str());
        answer.closes = request.keep == 0;
        const std::size_t end = whole.find("\r\n\r\n");
        answer.body = end == std::string::npos ? std::string() : whole.substr(end + 4);
        const std::size_t field = whole.find("Content-Length: ");
        EXPECT_NE(field, std::string::npos);
        // HEAD gets the length GET would, without the bytes
        if (!head) {
            EXPECT_EQ(std::strtoul(whole.c_str() + field + 16, nullptr, 10), answer.body.size()) << target;
        }
        return answer;
    }

    fs::path root_;
    tessaro_server_documents_t* documents_ = nullptr;
};

TEST_F(ServerDocumentsTest, OnlyTheListedDocumentsAreServedByTheirPathsEnd)
{
    open();
    struct Row {
        const char* target;
        int status;
        const char* body; // nullptr: the WSDL
    };
    const std::vector<Row> rows = {
        {"/svc?wsdl", 200, nullptr},
        {"/any/path?WSDL", 200, nullptr},
        {"/svc.wsdl", 200, nullptr},
        {"/deep/er/svc.wsdl", 200, nullptr},
        // the import that climbs a folder, as a client resolves it against the WSDL's address
        {"/common/x.xsd", 200, "<x/>"},
        {"/svc/common/x.xsd", 200, "<x/>"},
        {"/sub/y.xsd", 200, "<y/>"},
        {"/a/b/sub/y.xsd", 200, "<y/>"},
        // beside the WSDL but not listed, the list itself, outside the folder, escaped
        {"/server.key", 404, ""},
        {"/wsdl/server.key", 404, ""},
        {"/.kvgen", 404, ""},
        {"/documents.list", 404, ""},
        {"/secret.txt", 404, ""},
        {"/../secret.txt", 404, ""},
        {"/etc/passwd", 404, ""},
        {"/%2e%2e/secret.txt", 404, ""},
        {"/x.xsd", 404, ""},
        {"/svc?wsdl=1", 404, ""},
        // links and a pipe: a link is not followed (its target would be served), a pipe not waited on
        {"/link.xsd", 404, ""},
        {"/linked.xsd", 404, ""},
        {"/pipe.xsd", 404, ""},
    };
    for (const Row& row : rows) {
        const Answer answer = ask(row.target);
        EXPECT_EQ(answer.status, row.status) << row.target;
        EXPECT_EQ(answer.closes, row.status != 200) << row.target;
        if (row.body == nullptr) {
            EXPECT_NE(answer.body.find("<definitions"), std::string::npos) << row.target;
        } else if (row.status == 200) {
            EXPECT_EQ(answer.body, row.body) << row.target;
        }
        EXPECT_EQ(answer.body.find("SECRET"), std::string::npos) << row.target;
        EXPECT_EQ(answer.body.find("KEY"), std::string::npos) << row.target;
    }
    const Answer head = ask("/common/x.xsd", "here", true);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
}

TEST_F(ServerDocumentsTest, TheWsdlNamesTheAddressTheRequestCameTo)
{
    struct Row {
        const char* publicAddress;
        const char* target;
        const char* host;
        bool tls;
        const char* address;
    };
    const std::vector<Row> rows = {
        {nullptr, "/svc?wsdl", "here:8080", false, "http://here:8080/svc"},
        {nullptr, "/calc/svc.wsdl", "[::1]:99", true, "https://[::1]:99/calc/svc.wsdl"},
        // a Host that would break out of the attribute is not written: the socket's address is
        {nullptr, "/svc?wsdl", "a\"><evil", false, "http://localhost/svc"},
        {nullptr, "/svc?wsdl", nullptr, false, "http://localhost/svc"},
        {"https://public.example/soap?a=1&b=2", "/svc?wsdl", "here", false, "https://public.example/soap?a=1&amp;b=2"},
    };
    for (const Row& row : rows) {
        tessaro_server_documents_free(documents_);
        documents_ = nullptr;
        open(row.publicAddress);
        const Answer answer = ask(row.target, row.host, false, row.tls);
        const std::string expected = std::string(Wsdl)
                                         .replace(std::string(Wsdl).find("http://file:4321/svc12"), 22, row.address)
                                         .replace(std::string(Wsdl).find("http://file:4321/svc\""), 20, row.address);
        // the commented address and the one of another namespace stay as they are
        EXPECT_EQ(answer.body, expected) << row.target;
    }
}

TEST_F(ServerDocumentsTest, AWsdlGivenAloneIsAllThatIsServed)
{
    ASSERT_EQ(tessaro_server_documents_new(&documents_, nullptr, (root_ / "wsdl/svc.wsdl").c_str(), nullptr), 0);
    EXPECT_EQ(ask("/svc?wsdl").status, 200);
    EXPECT_EQ(ask("/svc.wsdl").status, 200);
    for (const char* other : {"/sub/y.xsd", "/server.key", "/common/x.xsd"})
        EXPECT_EQ(ask(other).status, 404) << other;
    // one that cannot be read is answered 404, and the server starts all the same
    tessaro_server_documents_free(documents_);
    documents_ = nullptr;
    ASSERT_EQ(tessaro_server_documents_new(&documents_, nullptr, (root_ / "none.wsdl").c_str(), nullptr), 0);
    EXPECT_EQ(ask("/svc?wsdl").status, 404);
}

TEST_F(ServerDocumentsTest, AListThatLeavesItsFolderIsRefusedAtStart)
{
    for (const char* list : {"../secret.txt\n", "/etc/passwd\n", "wsdl/../../x\n", "", "missing.wsdl\n"}) {
        write(root_ / "documents.list", list);
        tessaro_server_documents_t* documents = nullptr;
        EXPECT_EQ(tessaro_server_documents_new(&documents, root_.c_str(), nullptr, nullptr), TESSARO_ERROR) << list;
        EXPECT_EQ(documents, nullptr);
    }
}

} // namespace

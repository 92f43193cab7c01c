// SPDX-License-Identifier: Apache-2.0
// The proxy the environment names for a connection, read as curl reads it: which variable counts for
// which scheme, and which hosts no_proxy sends straight to their service.

#include <gtest/gtest.h>

#include "tessaro_proxy_choice.h"

#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const ProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                      "no_proxy", "NO_PROXY"};

void putVariable(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// The proxy variables as a row gives them (the rest empty) while it lives; those it found, after.
class ProxyVariablesSet {
public:
    explicit ProxyVariablesSet(const std::map<std::string, std::string>& values)
    {
        // all emptied first: Windows's names are one variable in any letter case
        for (const char* name : ProxyVariables) {
            const char* old = std::getenv(name);
            saved_[name] = old != nullptr ? old : "";
            putVariable(name, "");
        }
        for (const auto& given : values)
            putVariable(given.first.c_str(), given.second);
    }
    ~ProxyVariablesSet()
    {
        for (const auto& saved : saved_)
            putVariable(saved.first.c_str(), saved.second);
    }
    ProxyVariablesSet(const ProxyVariablesSet&) = delete;
    ProxyVariablesSet& operator=(const ProxyVariablesSet&) = delete;

private:
    std::map<std::string, std::string> saved_;
};

TEST(TessaroProxyChoiceTest, NoProxyNamesAHostOrTheDomainsItLiesIn)
{
    struct Row {
        const char* list;
        const char* host;
        int direct;
    } const rows[] = {
        {"*", "any.host", 1},
        {"example.com", "example.com", 1},
        {"example.com", "svc.example.com", 1},
        {".example.com", "svc.example.com", 1},
        {".example.com", "example.com", 1},
        {"EXAMPLE.com", "svc.example.COM", 1},
        {"example.com", "badexample.com", 0},
        {"svc.example.com", "example.com", 0},
        {"other.org, example.com", "example.com", 1},
        {"other.org\texample.com", "example.com", 1},
        {" ,, ", "example.com", 0},
        {"*.example.com", "svc.example.com", 0},
        {"127.0.0.1", "127.0.0.1", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.list) + " / " + row.host);
        EXPECT_EQ(tessaro_no_proxy(row.list, row.host), row.direct);
    }
}

TEST(TessaroProxyChoiceTest, EachSchemeTakesItsOwnVariablesAndNeverTheUpperCaseHttpProxy)
{
    struct Row {
        std::map<std::string, std::string> variables;
        int tls;
        const char* proxy;  // nullptr: none
        bool caseTold;      // the row tells names apart by their letters' case alone, which Windows does not
    } const rows[] = {
        {{{"http_proxy", "http://p1"}}, 0, "http://p1", false},
        // a CGI program's request sets HTTP_PROXY from its Proxy header: it must not steer the calls
        {{{"HTTP_PROXY", "http://evil"}}, 0, nullptr, true},
        {{{"HTTP_PROXY", "http://evil"}, {"all_proxy", "http://p3"}}, 0, "http://p3", true},
        {{{"http_proxy", "http://p1"}}, 1, nullptr, false},
        {{{"https_proxy", "http://p2"}, {"http_proxy", "http://p1"}}, 1, "http://p2", false},
        {{{"HTTPS_PROXY", "http://p2"}}, 1, "http://p2", false},
        {{{"ALL_PROXY", "http://p4"}}, 1, "http://p4", false},
        {{{"http_proxy", "http://p1"}, {"no_proxy", "svc.test"}}, 0, nullptr, false},
        {{{"http_proxy", "http://p1"}, {"NO_PROXY", ".test"}}, 0, nullptr, false},
        {{{"http_proxy", "http://p1"}, {"no_proxy", "other.test"}}, 0, "http://p1", false},
        {{}, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(&row - rows));
#ifdef _WIN32
        if (row.caseTold)
            continue;
#endif
        const ProxyVariablesSet set(row.variables);
        const char* proxy = tessaro_environment_proxy(row.tls, "svc.test");
        if (row.proxy == nullptr)
            EXPECT_EQ(proxy, nullptr);
        else
            EXPECT_STREQ(proxy, row.proxy);
    }
}

}  // namespace

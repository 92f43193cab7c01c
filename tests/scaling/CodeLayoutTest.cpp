// SPDX-License-Identifier: Apache-2.0
// kvgen's link lays the functions a run executes (tools/kvgen/kvgen.order,
// written by scripts/kvgen-code-order) side by side at the front of its
// code, so that a run makes their pages resident and few others. A list
// gone stale as the code changed, or a link that stopped honouring it, costs
// every run memory and fails nothing else: these checks fail instead.

#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Function {
    unsigned long long start = 0;
    unsigned long long size = 0;
};

// kvgen's functions by name (the first of a name that several files define
// locally), from nm.
std::map<std::string, Function> kvgenFunctions()
{
    std::map<std::string, Function> functions;
    FILE* nm = popen("nm -S --defined-only '" KELVANE_KVGEN "'", "r");
    if (nm == nullptr)
        return functions;
    char line[8192];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        std::istringstream words(line);
        std::string start, size, kind, name;
        if (words >> start >> size >> kind >> name && kind.size() == 1 && std::string("tTwW").find(kind) != std::string::npos)
            functions.emplace(name, Function{std::stoull(start, nullptr, 16), std::stoull(size, nullptr, 16)});
    }
    pclose(nm);
    return functions;
}

std::vector<std::string> listedNames()
{
    std::vector<std::string> names;
    std::ifstream list(KELVANE_KVGEN_ORDER);
    for (std::string name; std::getline(list, name);) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The addresses of the instructions that callgrind's record (--dump-instr=yes) shows running in
// the program's own code: its lines of costs start with an address, absolute ("0x...") or relative
// to the last ("+n", "-n", "*" for the same), under the object ("ob=") they belong to.
std::set<unsigned long long> executedAddresses(const std::string& record, const std::string& program)
{
    std::set<unsigned long long> found;
    std::map<std::string, std::string> objects; // by the record's "(n)" id
    bool inside = false;
    unsigned long long address = 0;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ob=", 0) == 0 || line.rfind("cob=", 0) == 0) {
            const std::string object = line.substr(line.find('=') + 1);
            const std::size_t close = object.find(')');
            const std::string id = object.substr(0, close + 1);
            if (close != std::string::npos && close + 2 < object.size())
                objects[id] = object.substr(close + 2);
            if (line[0] == 'o')
                inside = objects[id] == program;
            continue;
        }
        const char first = line.empty() ? ' ' : line[0];
        if (line.rfind("0x", 0) == 0)
            address = std::stoull(line, nullptr, 16);
        else if ((first == '+' || first == '-') && line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1])))
            address += (first == '+' ? 1 : -1) * std::stoll(line.substr(1));
        else if (first != '*')
            continue;
        if (inside)
            found.insert(address);
    }
    return found;
}

// The bytes of the functions whose code runs at the addresses given, and of
// those among them that the list names under none of their names.
struct CodeOfRun {
    unsigned long long executed = 0;
    unsigned long long unlisted = 0;
};

CodeOfRun codeOfRun(const std::set<unsigned long long>& addresses, const std::map<std::string, Function>& functions,
                    const std::set<std::string>& listed)
{
    // Each function's code once, listed when any of its names is.
    std::map<unsigned long long, std::pair<Function, bool>> byStart;
    for (const auto& [name, function] : functions) {
        auto& entry = byStart[function.start];
        entry.first.start = function.start;
        entry.first.size = std::max(entry.first.size, function.size);
        entry.second = entry.second || listed.count(name) != 0;
    }
    CodeOfRun code;
    unsigned long long lastStart = ~0ULL;
    for (const unsigned long long address : addresses) {
        auto at = byStart.upper_bound(address);
        if (at == byStart.begin())
            continue;
        --at;
        const Function& function = at->second.first;
        if (address >= function.start + function.size || function.start == lastStart)
            continue;
        lastStart = function.start;
        code.executed += function.size;
        if (!at->second.second)
            code.unlisted += function.size;
    }
    return code;
}

class CodeLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
#ifndef KELVANE_KVGEN_ORDERED
        GTEST_SKIP() << "kvgen is linked without lld here: its code is not ordered";
#endif
        functions_ = kvgenFunctions();
        ASSERT_FALSE(functions_.empty()) << "nm listed no function of " KELVANE_KVGEN;
        names_ = listedNames();
        ASSERT_FALSE(names_.empty()) << KELVANE_KVGEN_ORDER " lists nothing";
    }

    std::map<std::string, Function> functions_;
    std::vector<std::string> names_;
};

// Functions renamed, split or gone leave their names behind; past a tenth the
// list wants writing again.
TEST_F(CodeLayoutTest, ListNamesKvgensFunctions)
{
    std::size_t found = 0;
    for (const std::string& name : names_)
        found += functions_.count(name);
    EXPECT_GE(found * 10, names_.size() * 9)
        << found << " of the " << names_.size() << " listed functions are kvgen's: run scripts/kvgen-code-order";
}

// The listed functions come first and fill their span but for alignment: a
// link that ignores the list strews them over the whole program.
TEST_F(CodeLayoutTest, ListedFunctionsLieTogetherFirst)
{
    unsigned long long lowest = ~0ULL, listedLow = ~0ULL, listedHigh = 0, listedSize = 0;
    for (const auto& function : functions_)
        lowest = std::min(lowest, function.second.start);
    for (const std::string& name : names_) {
        const auto at = functions_.find(name);
        if (at == functions_.end())
            continue;
        listedLow = std::min(listedLow, at->second.start);
        listedHigh = std::max(listedHigh, at->second.start + at->second.size);
        listedSize += at->second.size;
    }
    ASSERT_GT(listedSize, 0u);
    const struct {
        const char* what;
        unsigned long long value, most;
    } checks[] = {
        {"bytes before the first listed function", listedLow - lowest, 4096},
        {"span of the listed functions, per mille of their size", (listedHigh - listedLow) * 1000 / listedSize, 1050},
    };
    for (const auto& check : checks)
        EXPECT_LE(check.value, check.most) << check.what;
}

// The link keeps code that is the same byte for byte once (the instances of
// one template over different pointers, say), under each of its names. The
// compiler folds some within a file, and constructors and destructors come
// under two names anyway; those aside, a tenth of kvgen's names share their
// code with another when the link folds, under a fiftieth when it does not.
TEST_F(CodeLayoutTest, IdenticalCodeIsKeptOnce)
{
    std::map<unsigned long long, std::set<std::string>> namesAt;
    for (const auto& function : functions_) {
        std::string name = function.first;
        // _ZN1AC1Ev and _ZN1AC2Ev (D0, D1, D2 likewise) are one function's names.
        for (std::size_t at = name.find_first_of("CD"); at != std::string::npos; at = name.find_first_of("CD", at + 1)) {
            if (at + 2 < name.size() && name[at + 1] >= '0' && name[at + 1] <= '4' && name[at + 2] == 'E')
                name[at + 1] = '*';
        }
        namesAt[function.second.start].insert(name);
    }
    std::size_t folded = 0;
    for (const auto& at : namesAt)
        folded += at.second.size() - 1;
    EXPECT_GE(folded * 20, functions_.size())
        << folded << " of kvgen's " << functions_.size() << " function names share their code with another";
}

// Functions added since the list was written go behind it, yet a run that
// executes them makes their pages resident beside the listed ones: the list
// of a few changes back left out 430 KB of what a large service's run
// executes, all of it resident. A small document's run is watched under
// callgrind: at most a fiftieth of the code it executes may lie in functions
// the list does not name (under any of the names their code goes by).
TEST_F(CodeLayoutTest, ListHoldsTheCodeARunExecutes)
{
    testsupport::ScopedWorkingFolder folder;
    const std::string program = std::filesystem::canonical(KELVANE_KVGEN).string();
    const int status = std::system(("valgrind --tool=callgrind --dump-instr=yes --callgrind-out-file=run.callgrind "
                                    "--log-file=callgrind.log '" + program + "' --out=project listed '" KELVANE_CORPUS_DIR
                                    "/wsdl/axis1/axis-ant/SalesRankNPrice.wsdl' > run.log 2>&1").c_str());
    ASSERT_EQ(status, 0) << "kvgen under callgrind (scripts/setup installs valgrind):\n"
                         << testsupport::readBytes("run.log") << testsupport::readBytes("callgrind.log");
    const std::set<unsigned long long> executed = executedAddresses(testsupport::readBytes("run.callgrind"), program);
    ASSERT_FALSE(executed.empty()) << "callgrind's record shows nothing of " << program;
    const CodeOfRun code = codeOfRun(executed, functions_, std::set<std::string>(names_.begin(), names_.end()));
    std::printf("a run executes %llu bytes of functions, %llu of them unlisted\n", code.executed, code.unlisted);
    EXPECT_LE(code.unlisted * 50, code.executed)
        << code.unlisted << " of the " << code.executed << " bytes of functions a run executes are unlisted: run scripts/kvgen-code-order";
}

} // namespace

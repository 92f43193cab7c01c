// SPDX-License-Identifier: Apache-2.0
// What several emitters read of the service (the beginnings its URIs share,
// the operations' calls, the operations its server serves) is made once a run and shared by the
// emitters, which write their parts of the files on threads of their own:
// emitters that ask at the same moment all get the one the first of them
// made, and it is the one made on its own.

#include "GeneratorTestSupport.h"
#include "generator/emit/OperationCallList.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/UriPrefixes.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace gentest;

namespace {

class EmitContextTest : public GeneratorTest {
protected:
    // What ask returned to each of eight threads that called it at once.
    std::vector<const void*> askedAtOnce(const std::function<const void*()>& ask)
    {
        constexpr int Askers = 8;
        std::vector<const void*> got(Askers, nullptr);
        std::atomic<int> ready{0};
        std::vector<std::thread> askers;
        for (int n = 0; n < Askers; ++n) {
            askers.emplace_back([&, n] {
                ready.fetch_add(1);
                while (ready.load() < Askers)
                    std::this_thread::yield();
                got[static_cast<std::size_t>(n)] = ask();
            });
        }
        for (std::thread& asker : askers)
            asker.join();
        return got;
    }
};

std::string definitionsOf(const CUriPrefixes& prefixes)
{
    CTextBuffer text;
    prefixes.writeDefinitions(text);
    return text.text();
}

// Each call's operation, "+" where it starts in flight too.
std::string callsOf(const COperationCalls& calls)
{
    std::string names;
    for (const COperationCall& call : calls.calls)
        names += std::string(call.operation->cName) + (call.startsInFlight ? "+;" : ";");
    return names;
}

std::string functionsOf(const std::vector<CServedOperation>& served)
{
    std::string functions;
    for (const CServedOperation& one : served)
        functions += one.function + ";";
    return functions;
}

TEST_F(EmitContextTest, EmittersAskingAtOnceShareOneMaking)
{
    viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    emitHeader("calc");
    const CEmitContext& context = *context_;
    const struct {
        const char* what;
        std::function<const void*()> ask;
        std::function<std::string()> shared, own;
        const char* expected;
    } cases[] = {
        {"the URIs' shared beginnings", [&] { return static_cast<const void*>(&context.uriPrefixes()); },
         [&] { return definitionsOf(context.uriPrefixes()); }, [&] { return definitionsOf(CUriPrefixes(context)); },
         "#define CALC_URI0 \"urn:kelvane:calculator\""},
        {"the operations' calls", [&] { return static_cast<const void*>(&context.operationCalls()); },
         [&] { return callsOf(context.operationCalls()); }, [&] { return callsOf(operationCalls(context)); }, "Add+;Greet+;"},
        {"the served operations", [&] { return static_cast<const void*>(&context.servedOperations()); },
         [&] { return functionsOf(context.servedOperations()); }, [&] { return functionsOf(servedOperations(context)); },
         "Add;Greet;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<const void*> got = askedAtOnce(c.ask);
        for (const void* one : got)
            EXPECT_EQ(one, got.front());
        EXPECT_EQ(c.ask(), got.front());
        EXPECT_NE(c.shared().find(c.expected), std::string::npos) << c.shared();
        EXPECT_EQ(c.shared(), c.own());
    }
}

} // namespace

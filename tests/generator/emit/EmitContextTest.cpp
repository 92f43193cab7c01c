// SPDX-License-Identifier: Apache-2.0
// The beginnings a service's URIs share are made once a run and shared by the
// emitters, which write their parts of the source on threads of their own:
// emitters that ask at the same moment all get the one the first of them
// made, and it is the one a service's own would be.

#include "GeneratorTestSupport.h"
#include "generator/emit/UriPrefixes.h"

#include <atomic>
#include <thread>

using namespace gentest;

namespace {

class EmitContextTest : public GeneratorTest {};

TEST_F(EmitContextTest, EmittersAskingAtOnceShareOneMakingOfTheUriPrefixes)
{
    viewLocation(KELVANE_SOURCE_DIR "/runtime/example/calculator.wsdl");
    emitHeader("calc");
    constexpr int Askers = 8;
    std::vector<const CUriPrefixes*> got(Askers, nullptr);
    std::atomic<int> ready{0};
    {
        std::vector<std::thread> askers;
        for (int n = 0; n < Askers; ++n) {
            askers.emplace_back([&, n] {
                // all of them ask at once, as the source's parts do
                ready.fetch_add(1);
                while (ready.load() < Askers)
                    std::this_thread::yield();
                got[static_cast<std::size_t>(n)] = &context_->uriPrefixes();
            });
        }
        for (std::thread& asker : askers)
            asker.join();
    }
    for (const CUriPrefixes* prefixes : got)
        EXPECT_EQ(prefixes, got.front());
    CTextBuffer shared, own;
    got.front()->writeDefinitions(shared);
    CUriPrefixes(*context_).writeDefinitions(own);
    EXPECT_NE(shared.text().find("#define CALC_URI0 \"urn:kelvane:calculator\""), std::string::npos) << shared.text();
    EXPECT_EQ(shared.text(), own.text());
}

} // namespace

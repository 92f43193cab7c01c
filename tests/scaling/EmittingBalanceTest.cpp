// SPDX-License-Identifier: Apache-2.0
// kvgen writes a service's files on threads side by side once the document
// is read: its run lasts as long as the reading and the longest of those
// threads. The source file's stretches are cut so that none is much longer
// than the others; a stretch left whole (the packet decoder, the response
// decoders, the senders with the encoders before them) made one thread do
// nearly a fifth of the run's work. Each thread's instructions are counted
// by callgrind, the same from run to run and machine to machine.

#include "bench/EmitterScalingDocuments.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The instructions of each thread of kvgen's run on the document, the
// thread that started first (the one that reads the document) first.
std::vector<std::uint64_t> instructionsByThread(const std::string& document)
{
    testsupport::writeBytes("service.wsdl", document);
    const int status = std::system("valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file=counted "
                                   "--log-file=callgrind.log '" KELVANE_KVGEN "' --out project scale service.wsdl "
                                   "> kvgen.log 2>&1");
    std::vector<std::uint64_t> threads;
    if (status != 0) {
        ADD_FAILURE() << "kvgen under callgrind (scripts/setup installs valgrind) ended with " << status << ":\n"
                      << testsupport::readBytes("kvgen.log") << testsupport::readBytes("callgrind.log");
        return threads;
    }
    for (int thread = 1;; ++thread) {
        char name[32];
        std::snprintf(name, sizeof name, "counted-%02d", thread);
        if (!std::filesystem::exists(name))
            break;
        const std::string profile = testsupport::readBytes(name);
        const std::size_t at = profile.find("\ntotals: ");
        threads.push_back(at == std::string::npos ? 0 : std::strtoull(profile.c_str() + at + 9, nullptr, 10));
    }
    return threads;
}

// A thousand operations, each of its own type holding the type before it.
TEST(EmittingBalanceTest, NoThreadWritesMuchMoreThanItsShare)
{
    testsupport::ScopedWorkingFolder folder;
    const std::vector<std::uint64_t> threads = instructionsByThread(scaling::chainedTypes(1000));
    ASSERT_GE(threads.size(), std::size_t(4));
    std::uint64_t all = 0;
    for (std::uint64_t count : threads)
        all += count;
    const std::uint64_t longest = *std::max_element(threads.begin() + 1, threads.end());
    const double share = static_cast<double>(longest) / static_cast<double>(all);
    std::printf("%zu threads, %llu instructions; the longest after the reading's: %llu (%.3f)\n", threads.size(),
                static_cast<unsigned long long>(all), static_cast<unsigned long long>(longest), share);
    // Measured: 0.13 now, 0.19 with the stretches left whole.
    EXPECT_LE(share, 0.16);
}

} // namespace

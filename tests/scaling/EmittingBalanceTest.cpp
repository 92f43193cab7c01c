// SPDX-License-Identifier: Apache-2.0
// kvgen writes a service's files on threads side by side once the document
// is read: its run lasts as long as the reading and the longest of those
// threads. The source file's stretches are cut so that none is much longer
// than the others; a stretch left whole (the packet decoder, the response
// decoders, the senders with the encoders before them) made one thread do
// nearly a fifth of the run's work. Each thread's instructions are counted
// by callgrind, the same from run to run and machine to machine. The share
// is of the threads that write beside the first (which reads, then writes a
// part itself): against the whole run, every cut to the reading raised it.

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

// A profile's total instructions.
std::uint64_t totalOf(const std::filesystem::path& profile)
{
    const std::string text = testsupport::readBytes(profile.string());
    const std::size_t at = text.find("\ntotals: ");
    return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + 9, nullptr, 10);
}

// What kvgen's run on the document counted: the reading thread's
// instructions, each other thread's, and all of them.
struct ThreadCounts {
    std::uint64_t reading = 0;
    std::vector<std::uint64_t> others;
    std::uint64_t all = 0;
};

// valgrind gives a thread that starts the slot of one that has ended, and
// callgrind sums by slot: which threads share one depends on when each
// ended, so a slot's sum swung with the machine's load. A profile dumped as
// each thread's routine returns ("counted.<dump>-<slot>") holds one thread;
// what is left in the slots at the end ("counted-<slot>") is the reading
// thread's, in the first, and the others' last few instructions.
ThreadCounts instructionsByThread(const std::string& document)
{
    testsupport::writeBytes("service.wsdl", document);
    const int status = std::system("valgrind --tool=callgrind --separate-threads=yes --dump-after=execute_native_thread_routine "
                                   "--callgrind-out-file=counted --log-file=callgrind.log '" KELVANE_KVGEN
                                   "' --out project scale service.wsdl > kvgen.log 2>&1");
    ThreadCounts counts;
    if (status != 0) {
        ADD_FAILURE() << "kvgen under callgrind (scripts/setup installs valgrind) ended with " << status << ":\n"
                      << testsupport::readBytes("kvgen.log") << testsupport::readBytes("callgrind.log");
        return counts;
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("counted", 0) != 0)
            continue;
        const std::uint64_t count = totalOf(entry.path());
        counts.all += count;
        if (name == "counted-01")
            counts.reading = count;
        else if (name.rfind("counted.", 0) == 0)
            counts.others.push_back(count);
    }
    return counts;
}

// A thousand operations, each of its own type holding the type before it.
TEST(EmittingBalanceTest, NoThreadWritesMuchMoreThanItsShare)
{
    testsupport::ScopedWorkingFolder folder;
    const ThreadCounts counts = instructionsByThread(scaling::chainedTypes(1000));
    ASSERT_GE(counts.others.size(), std::size_t(4)) << "callgrind dumped no thread as its routine returned";
    const std::uint64_t longest = *std::max_element(counts.others.begin(), counts.others.end());
    const std::uint64_t beside = counts.all - counts.reading;
    const double share = static_cast<double>(longest) / static_cast<double>(beside);
    std::printf("%zu threads, %llu instructions (reading %llu, beside it %llu); the longest beside it: %llu (%.3f)\n",
                counts.others.size() + 1, static_cast<unsigned long long>(counts.all),
                static_cast<unsigned long long>(counts.reading), static_cast<unsigned long long>(beside),
                static_cast<unsigned long long>(longest), share);
    // Measured: 0.19 now; 0.25 when the print functions were written twice
    // (once to learn whether one prints a text), about 0.3 with the stretches
    // left whole.
    EXPECT_LE(share, 0.22);
}

} // namespace

// SPDX-License-Identifier: Apache-2.0
// The beginnings a service's URIs share are found at a small cost per byte
// of the names its Actions end in: each Action is cut back to a separator
// from its end, several times over, for every service generated. Counted
// as the work of 100 operations whose names are 100 and then 1,000 letters
// longer (ScalingWork.cpp's uri_prefixes_long_names): a cut that searched
// the set of separators at every byte cost 170 instructions per letter of
// an operation's name. The Actions ask the run's context for the beginnings,
// as the emitters do: a context that made them anew for each asker would
// make them 200 times here (six times a run, 6 million instructions each on
// a large service, when each emitter made its own).

#include "InstructionCount.h"
#include "support/ScopedWorkingFolder.h"

#include <string>

namespace {

constexpr int Operations = 100;
// Well above the 50 a cut costs that compares each byte with the separators.
constexpr double MostPerLetter = 90.0;

std::uint64_t countAt(int letters)
{
    testsupport::ScopedWorkingFolder folder;
    return scaling::countedInstructions(std::string(KELVANE_SCALING_WORK) + " uri_prefixes_long_names " +
                                        std::to_string(letters) + " .");
}

TEST(UriPrefixesWorkTest, CostsFewInstructionsPerLetterOfTheNames)
{
    const std::uint64_t shorter = countAt(100);
    const std::uint64_t longer = countAt(1000);
    ASSERT_GT(longer, shorter);
    const double perLetter = static_cast<double>(longer - shorter) / (900.0 * Operations);
    EXPECT_LE(perLetter, MostPerLetter) << shorter << " instructions at 100 letters, " << longer << " at 1,000";
    std::printf("uri prefixes: %.1f instructions per letter of an operation's name\n", perLetter);
}

} // namespace

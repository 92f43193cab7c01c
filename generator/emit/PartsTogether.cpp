// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/PartsTogether.h"

#include "generator/emit/RunSteps.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/TextSpool.h"

#include <memory>

namespace {

// Passes on the spools after the part that just ended, in order: each one's
// text so far goes into out, the first whose writer is still at work
// writes straight into out from then on, and its thread carries on when it
// ends. out belongs to one thread at a time, handed on through the spools.
void passOnAfter(std::size_t ended, std::vector<std::unique_ptr<CTextSpool>>& spools, CTextBuffer& out)
{
    for (std::size_t next = ended; next < spools.size(); ++next) {
        if (!spools[next]->passOn(out))
            return;
    }
}

} // namespace

void writePartsTogether(CTextBuffer& out, const std::vector<CTextPart>& parts)
{
    // spools[i] holds the text of parts[i + 1]
    std::vector<std::unique_ptr<CTextSpool>> spools;
    std::vector<CRunStep> steps;
    for (const CTextPart& part : parts) {
        if (steps.empty()) {
            steps.push_back([&out, &part, &spools] {
                part(out);
                passOnAfter(0, spools, out);
                return true;
            });
            continue;
        }
        const std::size_t index = spools.size();
        spools.push_back(std::make_unique<CTextSpool>());
        steps.push_back([&part, &spools, &out, index] {
            CTextSpool& spool = *spools[index];
            {
                CTextBuffer text(spool.sink());
                part(text);
            }
            if (spool.end())
                passOnAfter(index + 1, spools, out);
            return true;
        });
    }
    runTogether(steps);
}

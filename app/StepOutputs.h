// SPDX-License-Identifier: Apache-2.0
// The files a compiler's step names as its outputs ("-o FILE", "-Wl,--out-implib,FILE"), each with
// the time it was last written before the step ran. A step stopped while it wrote one leaves a
// cut-off file (a DLL of no bytes) that would pass for a built one: such files are removed; one
// the step had not touched yet stays as the last build left it.
#pragma once

#include "project/BuildJob.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class CStepOutputs {
public:
    CStepOutputs(const CBuildStep& step, const std::string& strFolder);
    // Removes each output written since the step began.
    void RemoveWritten() const;

private:
    // Each output's path and its last write before the step (zero where there was none).
    std::vector<std::pair<std::string, ULONGLONG>> m_outputs;
};

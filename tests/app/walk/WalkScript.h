// SPDX-License-Identifier: Apache-2.0
// A walk through the program as a person makes it: steps of input, each given once the screen
// shows the one before has ended, and its visible result checked. A thread timer runs the steps,
// so they go on from inside whatever loop runs at the time (a modal dialog's, a file dialog's),
// the way a person goes on in whatever window is open.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

struct WalkStep {
    std::string strWhat;                    // what the person does, named in a failure
    std::function<bool()> act;              // the clicks and keys; false when they could not be given
    std::function<bool()> ended;            // the screen shows the step's outcome, good or bad
    std::function<std::string()> check;     // empty when the outcome is the right one, else why not
};

class CWalkScript {
public:
    explicit CWalkScript(std::vector<WalkStep> steps) : m_steps(std::move(steps)) {
        s_pRunning = this;
        m_nTimer = ::SetTimer(nullptr, 0, 50, &CWalkScript::Tick);
    }
    ~CWalkScript() {
        ::KillTimer(nullptr, m_nTimer);
        s_pRunning = nullptr;
    }
    CWalkScript(const CWalkScript&) = delete;
    CWalkScript& operator=(const CWalkScript&) = delete;

    bool Ended() const { return !m_strFailure.empty() || m_nStep == m_steps.size(); }
    // Empty when every step was taken and showed its result.
    std::string Failure() const { return m_strFailure; }
    // The step under way (for a walk that hung), or the last one.
    std::string Where() const { return m_steps[m_nStep < m_steps.size() ? m_nStep : m_steps.size() - 1].strWhat; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (s_pRunning) s_pRunning->Next();
    }
    void Next() {
        if (m_bBusy || Ended()) return;
        m_bBusy = true;
        const WalkStep& step = m_steps[m_nStep];
        if (!m_bActed) {
            m_bActed = true;
            if (!step.act()) m_strFailure = step.strWhat + ": the input could not be given";
        } else if (step.ended()) {
            const std::string strWhy = step.check();
            if (!strWhy.empty()) m_strFailure = step.strWhat + ": " + strWhy;
            else ++m_nStep;
            m_bActed = false;
        }
        m_bBusy = false;
    }

    static inline CWalkScript* s_pRunning = nullptr;
    std::vector<WalkStep> m_steps;
    size_t m_nStep = 0;
    bool m_bActed = false;
    bool m_bBusy = false;
    std::string m_strFailure;
    UINT_PTR m_nTimer = 0;
};

}  // namespace apptest

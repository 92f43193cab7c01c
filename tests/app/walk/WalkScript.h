// SPDX-License-Identifier: Apache-2.0
// A walk through the program as a person makes it: steps of input, each given once the screen
// shows the one before has ended, and its visible result checked. A thread timer runs the steps,
// so they go on from inside whatever loop runs at the time (a modal dialog's, a file dialog's),
// the way a person goes on in whatever window is open. A step that fails, or whose outcome does not
// show within the step's limit, closes the dialogs it left open, so that their loops end and the test reports the step
// at once instead of waiting in a dialog no one will close.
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
    // nStepLimitMs: a watchdog in real time against a step whose outcome never shows; the test's
    // own wait cannot end while a dialog's loop runs inside it.
    explicit CWalkScript(std::vector<WalkStep> steps, ULONGLONG nStepLimitMs = 300000)
        : m_steps(std::move(steps)), m_nStepLimitMs(nStepLimitMs), m_nStepEnd(::GetTickCount64() + nStepLimitMs) {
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
        if (m_bBusy) return;
        if (!m_strFailure.empty()) return CloseTopDialog();
        if (Ended()) return;
        m_bBusy = true;
        const WalkStep& step = m_steps[m_nStep];
        if (::GetTickCount64() > m_nStepEnd) {
            m_strFailure = step.strWhat + ": its outcome did not show within " + std::to_string(m_nStepLimitMs / 1000) + " s";
        } else if (!m_bActed) {
            m_bActed = true;
            if (!step.act()) m_strFailure = step.strWhat + ": the input could not be given";
        } else if (step.ended()) {
            const std::string strWhy = step.check();
            if (!strWhy.empty()) {
                m_strFailure = step.strWhat + ": " + strWhy;
            } else {
                ++m_nStep;
                m_nStepEnd = ::GetTickCount64() + m_nStepLimitMs;
            }
            m_bActed = false;
        }
        m_bBusy = false;
    }
    // The dialog in front of this thread's modal loops (the one enabled over a disabled owner),
    // cancelled as Escape would; one a tick, each loop ending before the next is closed.
    static void CloseTopDialog() {
        HWND hTop = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) {
            const HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
            char szClass[16] = "";
            ::GetClassNameA(hWnd, szClass, sizeof szClass);
            if (std::string(szClass) != "#32770" || !::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd) || !hOwner ||
                ::IsWindowEnabled(hOwner))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }, reinterpret_cast<LPARAM>(&hTop));
        if (hTop) ::PostMessageA(hTop, WM_CLOSE, 0, 0);
    }

    static inline CWalkScript* s_pRunning = nullptr;
    std::vector<WalkStep> m_steps;
    size_t m_nStep = 0;
    bool m_bActed = false;
    bool m_bBusy = false;
    std::string m_strFailure;
    const ULONGLONG m_nStepLimitMs;
    ULONGLONG m_nStepEnd;
    UINT_PTR m_nTimer = 0;
};

}  // namespace apptest

// SPDX-License-Identifier: Apache-2.0
#include "app/ServiceCallSender.h"

CServiceCallSender::~CServiceCallSender() {
    // The worker uses m_pCall, m_mutex and m_result, so it must be cancelled and joined before
    // these members go.
    Cancel();
    if (m_worker.joinable()) m_worker.join();
}

BOOL CServiceCallSender::Start(const SoapCallRequest& request, HWND hWnd, UINT message) {
    // The thread stays joinable even after its send has ended, until Finish joins it. An untaken
    // result therefore blocks a new Start as well.
    if (m_worker.joinable()) return FALSE;
    m_pCall = std::make_unique<SoapCall>();
    SoapCall* pCall = m_pCall.get();
    // The worker holds a plain pointer to the call. m_pCall keeps the call alive until Finish
    // resets it, after the join.
    m_worker = std::thread([this, pCall, request, hWnd, message] {
        SoapCallResult result = pCall->send(request);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_result = std::move(result);
        }
        ::PostMessageA(hWnd, message, 0, 0);
    });
    return TRUE;
}

void CServiceCallSender::Cancel() {
    if (m_worker.joinable() && m_pCall) m_pCall->cancel();
}

SoapCallResult CServiceCallSender::Finish() {
    // Called before the message arrives, Finish blocks until the send ends.
    if (m_worker.joinable()) m_worker.join();
    m_pCall.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_result);
}

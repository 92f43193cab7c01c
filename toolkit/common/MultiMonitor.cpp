// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/MultiMonitor.h"

#include "classlib/Wnd.h"

CKLVMultiMonitor::CKLVMultiMonitor() : m_user32("User32.dll") {
    // All of the API or none of it: a system with only part of it gets the fall-backs.
    bool bComplete = (m_pfnGetSystemMetrics = m_user32.GetProc<decltype(m_pfnGetSystemMetrics)>("GetSystemMetrics")) &&
                     (m_pfnMonitorFromWindow = m_user32.GetProc<decltype(m_pfnMonitorFromWindow)>("MonitorFromWindow")) &&
                     (m_pfnMonitorFromRect = m_user32.GetProc<decltype(m_pfnMonitorFromRect)>("MonitorFromRect")) &&
                     (m_pfnMonitorFromPoint = m_user32.GetProc<decltype(m_pfnMonitorFromPoint)>("MonitorFromPoint")) &&
                     (m_pfnGetMonitorInfo = m_user32.GetProc<decltype(m_pfnGetMonitorInfo)>("GetMonitorInfoA"));
    // The && chain stops at the first missing function and leaves the earlier pointers set, so
    // every pointer is cleared here.
    if (!bComplete) {
        m_pfnGetSystemMetrics = nullptr;
        m_pfnMonitorFromWindow = nullptr;
        m_pfnMonitorFromRect = nullptr;
        m_pfnMonitorFromPoint = nullptr;
        m_pfnGetMonitorInfo = nullptr;
    }
}

BOOL CKLVMultiMonitor::GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo) const {
    if (!hMonitor || !m_pfnGetMonitorInfo) return FALSE;
    *pInfo = MONITORINFO{};
    pInfo->cbSize = sizeof(MONITORINFO);
    return m_pfnGetMonitorInfo(hMonitor, pInfo);
}

HMONITOR CKLVMultiMonitor::FromPoint(POINT pt) const {
    // With MONITOR_DEFAULTTONULL, a point off every monitor gives null, which the rectangle
    // getters turn into the primary fall-back.
    return m_pfnMonitorFromPoint ? m_pfnMonitorFromPoint(pt, MONITOR_DEFAULTTONULL) : nullptr;
}

HMONITOR CKLVMultiMonitor::FromRect(LPCRECT lpRect) const {
    return m_pfnMonitorFromRect ? m_pfnMonitorFromRect(lpRect, MONITOR_DEFAULTTONULL) : nullptr;
}

CRect CKLVMultiMonitor::GetWorkRect(HMONITOR hMonitor) {
    MONITORINFO info;
    if (GetMonitorInfo(hMonitor, &info)) return CRect(info.rcWork);
    CRect rect(0, 0, 0, 0);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
}

CRect CKLVMultiMonitor::GetMonitorRect(HMONITOR hMonitor) {
    MONITORINFO info;
    if (GetMonitorInfo(hMonitor, &info)) return CRect(info.rcMonitor);
    // The fall-back is the primary screen's size with its corner at the origin.
    return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

CRect CKLVMultiMonitor::GetWorkRect(POINT pt) { return GetWorkRect(FromPoint(pt)); }
CRect CKLVMultiMonitor::GetWorkRect(LPCRECT lpRect) { return GetWorkRect(FromRect(lpRect)); }
namespace {

// The shift along one axis that keeps at least nMin of [nLow, nHigh) within [nWorkLow, nWorkHigh).
int KeepInside(int nLow, int nHigh, int nWorkLow, int nWorkHigh, int nMin) {
    // For [1000,1200) in work [0,1024) with nMin 50: 1024-1000=24<50, so the shift is
    // 1024-50-1000=-26, giving [974,1174) with 50 pixels inside.
    if (nWorkHigh - nLow < nMin) return nWorkHigh - nMin - nLow;
    // For [-180,20) in work [0,…) with nMin 50: 20-0=20<50, so the shift is 0+50-20=30, giving
    // [-150,50).
    if (nHigh - nWorkLow < nMin) return nWorkLow + nMin - nHigh;
    return 0;
}

}  // namespace

CRect CKLVMultiMonitor::KeepInWorkArea(CRect rc, int nMinVisible) {
    // This is the work area of the monitor the rectangle lies on, or the primary work area.
    const CRect rcWork = GetWorkRect(static_cast<LPCRECT>(&rc));
    rc.OffsetRect(KeepInside(rc.left, rc.right, rcWork.left, rcWork.right, nMinVisible),
                  KeepInside(rc.top, rc.bottom, rcWork.top, rcWork.bottom, nMinVisible));
    return rc;
}

CRect CKLVMultiMonitor::GetMonitorRect(POINT pt) { return GetMonitorRect(FromPoint(pt)); }
CRect CKLVMultiMonitor::GetMonitorRect(LPCRECT lpRect) { return GetMonitorRect(FromRect(lpRect)); }

CRect CKLVMultiMonitor::GetWorkRect(CWnd* pWnd) {
    HWND hWnd = AfxGetSafeHwnd(pWnd);
    // A null window or a missing API gives a null monitor, which falls back to the primary work
    // area.
    HMONITOR hMonitor = hWnd && m_pfnMonitorFromWindow ? m_pfnMonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL) : nullptr;
    return GetWorkRect(hMonitor);
}

CRect CKLVMultiMonitor::GetWorkRect() {
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    return GetWorkRect(pt);
}

CKLVMultiMonitor* KLVMultiMonitor() {
    // The function-local static is built on the first call, so the API lookup happens once per
    // process.
    static CKLVMultiMonitor s_monitor;
    return &s_monitor;
}

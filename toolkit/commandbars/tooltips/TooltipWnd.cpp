// SPDX-License-Identifier: Apache-2.0
// The toolkit's tooltip window: its tools, the relayed mouse, the delays, placement and the
// mouse hook that hides the tip when the mouse leaves for another window.
#include "toolkit/commandbars/tooltips/TooltipWnd.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/tooltips/TooltipHost.h"
#include "toolkit/common/GdiHandles.h"
#include "toolkit/common/OSVersionInfo.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// One tip at a time watches the mouse: the hook and the window that set it.
HHOOK s_hMouseHook = nullptr;
// The hook is shared by every tip window of the thread; only the window recorded here may remove
// it.
CKLVTooltipWnd* s_pHookOwner = nullptr;

// How far the visible part of the cursor reaches below its hot spot, from its mask bitmap.
int CursorHeightBelowHotSpot() {
    HCURSOR hCursor = ::GetCursor();
    // With no current cursor the arrow is measured.
    if (!hCursor) hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    const CKLVIconBitmaps bitmaps(hCursor);
    // When the cursor's bitmaps cannot be read, the system's cursor height stands in.
    if (!bitmaps.m_bValid) return ::GetSystemMetrics(SM_CYCURSOR);
    BITMAP bm = {};
    ::GetObjectA(bitmaps.m_mask.get(), sizeof bm, &bm);
    // A monochrome cursor stacks its AND mask over its XOR mask; a visible pixel is one the AND
    // mask clears or the XOR mask sets.
    const bool bMonochrome = !bitmaps.m_color;
    // A monochrome mask is twice as tall: a 32 by 64 mask gives 32 rows, with the XOR half
    // starting at row 32.
    const int cy = bMonochrome ? bm.bmHeight / 2 : bm.bmHeight;
    // The mask is selected into a memory DC so that GetPixel can read it.
    CKLVBitmapDC dc(nullptr, bitmaps.m_mask.get());
    auto IsRowVisible = [&](int y) {
        for (int x = 0; x < bm.bmWidth; ++x)
            if (::GetPixel(dc.Get(), x, y) == 0 || (bMonochrome && ::GetPixel(dc.Get(), x, y + cy) != 0))
                return true;
        return false;
    };
    // The scan starts at the bottom row and stops at the first visible one; an all-clear cursor
    // ends at -1.
    int nLastRow = cy - 1;
    while (nLastRow >= 0 && !IsRowVisible(nLastRow)) --nLastRow;
    // A last visible row of 20 with the hot spot at row 0 gives 21 pixels; a hot spot below every
    // visible row gives 0.
    return std::max(0, nLastRow - static_cast<int>(bitmaps.m_ptHotSpot.y) + 1);
}

}  // namespace

CKLVTooltipWnd::~CKLVTooltipWnd() {
    // The hook is removed first, since it calls into this object.
    RemoveHook();
    if (m_hWnd) DestroyWindow();
}

BOOL CKLVTooltipWnd::IsMouseHookSet() { return s_hMouseHook != nullptr; }

BOOL CKLVTooltipWnd::CreateTipWindow(DWORD dwStyle, HWND hWndOwner) {
    UINT nClassStyle = 0x820;
    // A drop shadow where the system draws one, unless the style bits ask for none.
    if (GetOSVersionInfo()->IsWinXPOrGreater() && !(dwStyle & 0x2000)) nClassStyle |= CS_DROPSHADOW;
    // The class cursor is the arrow.
    LPCTSTR lpszClass = AfxRegisterWndClass(nClassStyle, ::LoadCursorA(nullptr, IDC_ARROW));
    // WS_EX_TOOLWINDOW keeps the tip off the taskbar; the owner is the window passed in.
    return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, dwStyle, CRect(0, 0, 0, 0), CWnd::FromHandle(hWndOwner), 0);
}

LRESULT CKLVTooltipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (HandleTipMessage(message, wParam, lParam, lResult)) return lResult;
    return CWnd::WindowProc(message, wParam, lParam);
}

// TRUE means the message is consumed, with its result in lResult; FALSE passes it on to CWnd.
BOOL CKLVTooltipWnd::HandleTipMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    switch (message) {
    // Adding always answers TRUE, even when AddTool rejects the record.
    case TTM_ADDTOOLA: AddTool(reinterpret_cast<const TOOLINFOA*>(lParam)); lResult = TRUE; return TRUE;
    case TTM_DELTOOLA: DeleteTool(reinterpret_cast<const TOOLINFOA*>(lParam)); return TRUE;
    case TTM_UPDATETIPTEXTA: UpdateTipText(reinterpret_cast<const TOOLINFOA*>(lParam)); return TRUE;
    case TTM_RELAYEVENT: RelayEvent(reinterpret_cast<const MSG*>(lParam)); return TRUE;
    case TTM_ACTIVATE:
        m_bActive = static_cast<BOOL>(wParam);
        // Deactivating hides the tip at once.
        if (!m_bActive) Hide();
        return TRUE;
    case TTM_POP: Hide(); return TRUE;
    case TTM_SETTITLEA:
        m_nTitleIcon = wParam;
        // A null title becomes an empty one.
        m_strTitle = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        lResult = TRUE;
        return TRUE;
    case TTM_SETDELAYTIME:
        // TTDT_AUTOPOP and other values are accepted but not stored.
        if (wParam == TTDT_RESHOW) m_nReshowDelay = static_cast<int>(lParam);
        else if (wParam == TTDT_INITIAL) m_nInitialDelay = static_cast<int>(lParam);
        return TRUE;
    // The image pointer is stored as given; the window neither copies nor deletes it.
    case CKLVTooltipHost::msgSetImage: m_pImage = reinterpret_cast<CKLVImageManagerIcon*>(lParam); return TRUE;
    case TTM_WINDOWFROMPOINT: {
        const POINT pt = *reinterpret_cast<const POINT*>(lParam);
        HWND hWnd = ::WindowFromPoint(pt);
        // A child that answers 1 to msgUseParentForTips is replaced by its parent, so the parent's
        // tools match over it.
        if (hWnd && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) &&
            ::SendMessageA(hWnd, CKLVTooltipHost::msgUseParentForTips, 0, 0) == 1)
            hWnd = ::GetParent(hWnd);
        lResult = reinterpret_cast<LRESULT>(hWnd);
        return TRUE;
    }
    case WM_PAINT: OnPaintTip(); return TRUE;
    // Painting covers the whole tip, so the background is never erased.
    case WM_ERASEBKGND: lResult = TRUE; return TRUE;
    // HTTRANSPARENT sends the mouse to the window beneath the tip.
    case WM_NCHITTEST: lResult = HTTRANSPARENT; return TRUE;
    case WM_MOUSEACTIVATE: lResult = MA_NOACTIVATE; return TRUE;
    case WM_MOUSEMOVE: Hide(); return TRUE;
    case WM_TIMER:
        // Other timers go to the default handling.
        if (wParam != timerShow) return FALSE;
        OnTimerShow();
        return TRUE;
    case WM_DESTROY:
        // No hook or timer may outlive the window they point at.
        RemoveHook();
        if (m_nPendingTimer) KillTimer(m_nPendingTimer);
        m_nPendingTimer = 0;
        return FALSE;
    default: return FALSE;
    }
}

void CKLVTooltipWnd::AddTool(const TOOLINFOA* pInfo) {
    // A null record, or one smaller than the plain size, adds nothing.
    if (!pInfo || pInfo->cbSize < CKLVTooltipHost::nToolInfoSize) return;
    auto pTool = std::make_unique<Tool>();
    pTool->hwnd = pInfo->hwnd;
    pTool->uId = pInfo->uId;
    pTool->uFlags = pInfo->uFlags;
    pTool->rect = pInfo->rect;
    // A placement rectangle comes only from an extended record's block.
    if (pInfo->cbSize >= CKLVTooltipHost::nToolInfoExSize && pInfo->lParam)
        pTool->rectPlacement = reinterpret_cast<const KLVTOOLTIPBLOCK*>(pInfo->lParam)->rcPlacement;
    pTool->bCallback = pInfo->lpszText == LPSTR_TEXTCALLBACKA;
    // The text is copied, so the caller may free its record's text afterwards.
    if (!pTool->bCallback && pInfo->lpszText) pTool->strText = pInfo->lpszText;
    // Tools are not checked for duplicates; the same window and id may be added twice.
    m_tools.push_back(std::move(pTool));
}

void CKLVTooltipWnd::DeleteTool(const TOOLINFOA* pInfo) {
    if (!pInfo) return;
    Tool key;
    key.hwnd = pInfo->hwnd;
    key.uId = pInfo->uId;
    // Tools match on window and id alone; a tool that shows is hidden before it goes.
    if (m_current.IsSameTool(key)) Hide();
    if (m_pending.IsSameTool(key)) {
        if (m_nPendingTimer) KillTimer(m_nPendingTimer);
        m_nPendingTimer = 0;
        m_pending = Tool();
    }
    // Every entry with that window and id is removed, duplicates included.
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [&](const std::unique_ptr<Tool>& pTool) { return pTool->IsSameTool(key); }),
                  m_tools.end());
}

void CKLVTooltipWnd::UpdateTipText(const TOOLINFOA* pInfo) {
    if (!pInfo) return;
    for (auto& pTool : m_tools) {
        // Every entry with that window and id is updated.
        if (pTool->hwnd != pInfo->hwnd || pTool->uId != pInfo->uId) continue;
        pTool->bCallback = pInfo->lpszText == LPSTR_TEXTCALLBACKA;
        pTool->strText = !pTool->bCallback && pInfo->lpszText ? pInfo->lpszText : "";
    }
}

const CKLVTooltipWnd::Tool* CKLVTooltipWnd::ToolFromPoint(CPoint ptScreen) const {
    // The window under the point comes through TTM_WINDOWFROMPOINT, so the parent substitution
    // applies here as well.
    const HWND hWndUnder = reinterpret_cast<HWND>(
        const_cast<CKLVTooltipWnd*>(this)->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&ptScreen)));
    for (const auto& pTool : m_tools) {
        // Tools whose window has been destroyed never match.
        if (!::IsWindow(pTool->hwnd)) continue;
        // With TTF_IDISHWND the id is itself a window, and its screen rectangle is tested.
        if (pTool->uFlags & TTF_IDISHWND) {
            CRect rc;
            ::GetWindowRect(reinterpret_cast<HWND>(pTool->uId), &rc);
            if (rc.PtInRect(ptScreen)) return pTool.get();
            continue;
        }
        CPoint pt = ptScreen;
        ::ScreenToClient(pTool->hwnd, &pt);
        // A rectangle tool matches only where its own window is the one under the point, so a
        // window lying over it hides it.
        if (pTool->rect.PtInRect(pt) && pTool->hwnd == hWndUnder) return pTool.get();
    }
    // The first match in the order of adding wins.
    return nullptr;
}

void CKLVTooltipWnd::RelayEvent(const MSG* pMsg) {
    if (!m_bActive || !pMsg || !CKLVTooltipHost::IsMouseMessage(pMsg->message)) return;
    // The last relayed position is where the timer later tests for the tool and where the tip is
    // placed.
    m_ptCursor = pMsg->pt;
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_NCLBUTTONDOWN) {
        // The tool just clicked shows no tip until the mouse has left it.
        const Tool* pTool = ToolFromPoint(pMsg->pt);
        m_clicked = pTool ? *pTool : Tool();
        Hide();
        return;
    }
    if (CKLVTooltipHost::IsAnyMouseButtonDown()) return;
    const Tool* pTool = ToolFromPoint(pMsg->pt);
    // The clicked tool is forgotten once the mouse is over another tool or none.
    if (!m_clicked.IsEmpty() && !(pTool && pTool->IsSameTool(m_clicked))) m_clicked = Tool();
    // The clicked tool counts as no tool, so it shows nothing.
    if (pTool && pTool->IsSameTool(m_clicked)) pTool = nullptr;

    // A pending show is cancelled when the mouse has moved to another tool or to none.
    if (m_nPendingTimer && !(pTool && pTool->IsSameTool(m_pending))) {
        KillTimer(m_nPendingTimer);
        m_nPendingTimer = 0;
        m_pending = Tool();
    }
    if (!pTool) {
        Hide();
        return;
    }
    if (pTool->IsSameTool(m_current)) return;
    // Unsigned subtraction survives the tick counter wrapping. Long after the last show or hide
    // the tip waits for the initial delay; within the reshow delay it shows at once. With reshow
    // 100 and initial 500, a new tool 50 ms after a hide shows now, 200 ms after waits 500 ms.
    if (GetCurrentTick() - m_dwLastShow >= static_cast<DWORD>(m_nReshowDelay)) {
        // The same pending tool keeps its running timer.
        if (m_pending.IsSameTool(*pTool)) return;
        m_pending = *pTool;
        m_nPendingTimer = SetTimer(timerShow, static_cast<UINT>(m_nInitialDelay), nullptr);
        return;
    }
    ShowTool(*pTool);
}

void CKLVTooltipWnd::OnTimerShow() {
    if (m_nPendingTimer) KillTimer(m_nPendingTimer);
    m_nPendingTimer = 0;
    const Tool pending = m_pending;
    m_pending = Tool();
    const Tool* pTool = ToolFromPoint(m_ptCursor);
    // The tip shows only if it is still active and the last relayed position is still over the
    // pending tool.
    if (m_bActive && pTool && pTool->IsSameTool(pending)) ShowTool(*pTool);
}

CRect CKLVTooltipWnd::PlaceAtCursor(CSize size) const {
    const CPoint pt = m_ptCursor;
    // The tip starts below the visible part of the cursor, not at its hot spot.
    CRect rc(CPoint(pt.x, pt.y + CursorHeightBelowHotSpot()), size);
    // In a right-to-left layout the tip extends left of the cursor.
    if (GetExStyle() & WS_EX_LAYOUTRTL) rc.OffsetRect(-size.cx, 0);
    return KeepInWorkArea(rc);
}

CRect CKLVTooltipWnd::PlaceAtRect(const Tool& tool, CSize size) const {
    // The placement is in the tool window's client co-ordinates.
    CPoint pt = tool.rectPlacement.TopLeft();
    ::ClientToScreen(tool.hwnd, &pt);
    return KeepInWorkArea(CRect(pt, size));
}

CRect CKLVTooltipWnd::KeepInWorkArea(CRect rc) const {
    const CPoint pt = m_ptCursor;
    const CSize size = rc.Size();
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    ::GetMonitorInfoA(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info);
    const CRect rcWork(info.rcWork);
    // The tip stays 4 pixels inside the right edge. The left edge wins over the right when the tip
    // is wider than the work area.
    if (rc.right > rcWork.right - 4) rc.OffsetRect(rcWork.right - 4 - rc.right, 0);
    if (rc.left < rcWork.left) rc.OffsetRect(rcWork.left - rc.left, 0);
    // Past the bottom the tip moves above the cursor: with the cursor at 1020 and a height of 40,
    // its top goes to 977, its bottom 3 pixels above the cursor.
    if (rc.bottom > rcWork.bottom - 4) rc.OffsetRect(0, pt.y - 3 - size.cy - rc.top);
    return rc;
}

void CKLVTooltipWnd::ShowTool(const Tool& tool) {
    CSize size;
    {
        CClientDC dc(this);
        size = Measure(&dc, GetToolText(tool));
    }
    // A size with no width or height shows nothing.
    if (size.cx == 0 || size.cy == 0) {
        Hide();
        return;
    }
    m_current = tool;
    // Hidden first, so the move and resize do not show at the old place.
    ShowWindow(SW_HIDE);
    const CRect rc = tool.rectPlacement.IsRectEmpty() ? PlaceAtCursor(size) : PlaceAtRect(tool, size);
    SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    // The hook hides the tip when the mouse moves over another window.
    SetHook();
    m_clicked = Tool();
    m_dwLastShow = GetCurrentTick();
}

void CKLVTooltipWnd::Hide() {
    RemoveHook();
    if (m_nPendingTimer) KillTimer(m_nPendingTimer);
    m_nPendingTimer = 0;
    m_pending = Tool();
    // Nothing showing leaves m_dwLastShow alone, so repeated hides do not extend the reshow
    // period.
    if (m_current.IsEmpty()) return;
    m_current = Tool();
    if (m_hWnd) ShowWindow(SW_HIDE);
    m_dwLastShow = GetCurrentTick();
}

void CKLVTooltipWnd::SetHook() {
    // Only one hook exists at a time; while another tip window holds it, this one sets none.
    if (s_hMouseHook) return;
    // The hook watches only this thread's mouse messages.
    s_hMouseHook = ::SetWindowsHookExA(WH_MOUSE, &CKLVTooltipWnd::MouseHookProc, nullptr, ::GetCurrentThreadId());
    if (s_hMouseHook) s_pHookOwner = this;
}

void CKLVTooltipWnd::RemoveHook() {
    // Only the window that set the hook removes it.
    if (s_pHookOwner != this) return;
    ::UnhookWindowsHookEx(s_hMouseHook);
    s_hMouseHook = nullptr;
    s_pHookOwner = nullptr;
}

LRESULT CALLBACK CKLVTooltipWnd::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    const HHOOK hHook = s_hMouseHook;
    CKLVTooltipWnd* pOwner = s_pHookOwner;
    if (nCode == HC_ACTION && pOwner && (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE)) {
        const auto* pHook = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        // Over another window the tool under the mouse is gone: the relay hides the tip.
        if (pHook->hwnd != pOwner->m_current.hwnd) {
            MSG msg = {};
            msg.hwnd = pHook->hwnd;
            msg.message = WM_MOUSEMOVE;
            msg.pt = pHook->pt;
            pOwner->RelayEvent(&msg);
        }
    }
    // The stored handle is read before the relay, which may remove the hook and clear it.
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

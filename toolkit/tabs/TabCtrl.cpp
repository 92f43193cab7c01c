// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabCtrl.h"

#include "classlib/Dc.h"

// The reflected selection notifications let the embedded logic hide and show pages before the
// parent hears of the change.
IMPLEMENT_DYNAMIC(CKLTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CKLTabCtrl, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
    ON_WM_WINDOWPOSCHANGED()
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
    ON_NOTIFY_REFLECT(TCN_SELCHANGING, OnSelChanging)
END_MESSAGE_MAP()

CKLTabCtrl::CKLTabCtrl() { CKLTabCtrlBase::Attach(this); }

CKLTabCtrl::~CKLTabCtrl() = default;

// The active page sees each command before the tab control itself.
BOOL CKLTabCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CKLTabCtrlBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CTabCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The logic gets the first look at each key, so Ctrl+Tab and F6 switch tabs ahead of the control's
// own handling.
BOOL CKLTabCtrl::PreTranslateMessage(MSG* pMsg) {
    if (CKLTabCtrlBase::PreTranslateMessage(pMsg)) return TRUE;
    return CTabCtrl::PreTranslateMessage(pMsg);
}

// The logic's part runs Init only while the pre-subclass flag is set.
void CKLTabCtrl::PreSubclassWindow() {
    CTabCtrl::PreSubclassWindow();
    CKLTabCtrlBase::PreSubclassWindow();
}

// Clearing the flag first means a created control is set up in OnCreate rather than twice.
BOOL CKLTabCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    CKLTabCtrlBase::PreCreateWindow();
    return CTabCtrl::PreCreateWindow(cs);
}

// On a settings or system colour change the style rereads its metrics and the control repaints.
// The message then still reaches the control.
LRESULT CKLTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE || message == WM_SYSCOLORCHANGE) {
        if (CKLTabCtrlStyle* pStyle = GetTabStyle()) pStyle->RefreshMetrics();
        Invalidate();
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}

// Init runs only after the control's own creation succeeded, because it needs the window handle.
int CKLTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTabCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    Init();
    return 0;
}

void CKLTabCtrl::OnDestroy() {
    CKLTabCtrlBase::OnDestroy();
    CTabCtrl::OnDestroy();
}

void CKLTabCtrl::OnPaint() {
    CKLTabCtrlStyle* pStyle = GetTabStyle();
    if (!pStyle) {
        Default();
        return;
    }
    // The system control paints unless the style takes it over.
    CPaintDC dc(this);
    // A transparent control shows its parent where nothing of its own is drawn.
    if ((GetExStyle() & WS_EX_TRANSPARENT) && pStyle->CaptureParentBackground(this))
        pStyle->DrawParentBackground(&dc, this);
    // When the style declines to paint, the system control paints into the same paint DC, so
    // nothing is painted twice.
    if (!pStyle->Paint(&dc, this)) DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
}

// Erasing is skipped because the paint handler covers the whole client area.
BOOL CKLTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CKLTabCtrl::OnRButtonDown(UINT, CPoint point) { CKLTabCtrlBase::OnRButtonDown(point); }

// The logic repositions or releases the pages first, and the labels are condensed last, once the
// new size is in place.
void CKLTabCtrl::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CKLTabCtrlBase::OnWindowPosChanged(lpwndpos);
    CTabCtrl::OnWindowPosChanged(lpwndpos);
    if (m_bAutoCondense) Condense();
}

// Redraw was turned off in OnSelChanging. It is turned back on here, and the whole control is
// repainted at once after the pages have swapped.
void CKLTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) {
    CKLTabCtrlBase::OnSelChange();
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *pResult = 0;
}

// Drawing is suspended before the pages change, so no intermediate state is shown.
void CKLTabCtrl::OnSelChanging(NMHDR*, LRESULT* pResult) {
    SetRedraw(FALSE);
    CKLTabCtrlBase::OnSelChanging();
    *pResult = 0;
}

// ---------------------------------------------------------------------------------------------

BOOL CKLTabCtrlBackground::Capture(CWnd* pWnd) {
    // The child's window rectangle is turned into parent client coordinates, and the parent's
    // pixels there are copied as they are on screen now.
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (!pParent) return FALSE;
    CRect rc;
    pWnd->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    CClientDC dcParent(pParent);
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(&dcParent)) return FALSE;
    // The old copy is dropped before the new bitmap is made. If that fails, IsEmpty becomes true
    // and Draw draws nothing.
    m_bitmap.DeleteObject();
    if (!m_bitmap.CreateCompatibleBitmap(&dcParent, rc.Width(), rc.Height())) return FALSE;
    HGDIOBJ hOld = dcMem.SelectObject(m_bitmap.GetSafeHandle());
    dcMem.BitBlt(0, 0, rc.Width(), rc.Height(), &dcParent, rc.left, rc.top, SRCCOPY);
    dcMem.SelectObject(hOld);
    m_size = rc.Size();
    return TRUE;
}

// The copy is drawn at the DC's origin at its captured size. It is not stretched when the window's
// size has changed since capture.
BOOL CKLTabCtrlBackground::Draw(CDC* pDC) const {
    if (IsEmpty()) return FALSE;
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(pDC)) return FALSE;
    HGDIOBJ hOld = dcMem.SelectObject(m_bitmap.GetSafeHandle());
    pDC->BitBlt(0, 0, m_size.cx, m_size.cy, &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(hOld);
    return TRUE;
}

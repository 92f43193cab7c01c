// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGrid.h"

#include "classlib/WinApp.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/common/res/KLVToolkitRes.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

#include <algorithm>

namespace {

// The grid registers and creates its window under this class name. The view inside it is a
// standard LISTBOX with the view style plus the chosen owner-draw style.
const char kGridClassName[] = "KLVPropertyGrid";
const DWORD kGridStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP;
const DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;

}  // namespace

// Creates the helper objects before any window exists. The window itself comes later, from Create
// or from subclassing.
CKLVPropertyGrid::CKLVPropertyGrid()
    : m_pPaintManager(new CKLVPropertyGridPaintManager(this)),
      m_pImageManager(new CKLVImageManager),
      m_pInplaceEdit(new CKLVPropertyGridInplaceEdit),
      m_pInplaceList(new CKLVPropertyGridInplaceList),
      m_pVerbs(new CKLVPropertyGridVerbs) {
    CKLVDrawHelpers::RegisterWndClass(AfxGetInstanceHandle(), kGridClassName, 0);
    m_hCursorSplit = KLVResourceManager()->LoadCursor(KLV_IDC_VSPLITBAR);
    // The system hand cursor is preferred; the resource cursor is loaded only when the system one
    // cannot be.
    m_hCursorHand = ::LoadCursorA(nullptr, IDC_HAND);
    if (!m_hCursorHand) m_hCursorHand = KLVResourceManager()->LoadCursor(KLV_IDC_HAND);
    // Both fonts derive from the system icon-title font and differ only in weight. The paint
    // manager's metrics are refreshed once both are in place.
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    CKLVPropertyGridItemMetrics* pMetrics = m_pPaintManager->GetMetrics();
    lf.lfWeight = FW_NORMAL;
    pMetrics->m_fntNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    pMetrics->m_fntBold.CreateFontIndirect(&lf);
    m_pPaintManager->RefreshMetrics();
}

// The view is deleted before the grid's own window is destroyed. The image manager and verbs are
// released through InternalRelease rather than deleted.
CKLVPropertyGrid::~CKLVPropertyGrid() {
    delete m_pView;
    m_pView = nullptr;
    if (m_pImageManager) m_pImageManager->InternalRelease();
    delete m_pInplaceEdit;
    delete m_pInplaceList;
    delete m_pPaintManager;
    m_pVerbs->InternalRelease();
    if (GetSafeHwnd()) DestroyWindow();
}

// Runs on creation through Create. Clearing m_bPreSubclassInit keeps PreSubclassWindow from
// building the view, which Create then builds with the caller's list style.
BOOL CKLVPropertyGrid::PreCreateWindow(CREATESTRUCT& cs) {
    m_bPreSubclassInit = FALSE;
    return CWnd::PreCreateWindow(cs);
}

// When an existing window is subclassed, such as a dialog control, the flag is still TRUE. The
// view is then made with the default style and sized to the client area here.
void CKLVPropertyGrid::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    if (!m_bPreSubclassInit) return;
    CreateGridView(0);
    CRect rc;
    GetClientRect(&rc);
    Reposition(rc.Width(), rc.Height());
}

// Creates the grid window without showing it, then the view. It sizes the view and only then shows
// the grid through SWP_SHOWWINDOW.
BOOL CKLVPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle) {
    if (!CWnd::Create(kGridClassName, "", kGridStyle, rect, pParentWnd, nID)) return FALSE;
    if (!CreateGridView(dwListStyle)) return FALSE;
    const CRect rc(rect);
    Reposition(rc.Width(), rc.Height());
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

CKLVPropertyGridView* CKLVPropertyGrid::CreateView() { return new CKLVPropertyGridView; }

// The view object is made on first use and linked back to this grid. Its window is created
// separately, by CreateGridView.
CKLVPropertyGridView& CKLVPropertyGrid::GetGridView() {
    if (!m_pView) {
        m_pView = CreateView();
        m_pView->m_pGrid = this;
    }
    return *m_pView;
}

CKLVPropertyGridItem* CKLVPropertyGrid::FindItemByCaption(LPCTSTR lpszCaption) {
    return GetGridView().GetCategories()->FindItemByCaption(lpszCaption);
}

BOOL CKLVPropertyGrid::CreateGridView(DWORD dwListStyle) {
    // A zero style is derived from m_bVariableItemsHeight. The flag is then re-read from the style
    // actually used, so a style passed in wins over the flag.
    if (dwListStyle == 0)
        dwListStyle = (m_bVariableItemsHeight ? LBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED) | LBS_NOINTEGRALHEIGHT;
    m_bVariableItemsHeight = (dwListStyle & LBS_OWNERDRAWVARIABLE) != 0;
    CKLVPropertyGridView& view = GetGridView();
    // An existing view window is kept rather than recreated, so a new owner-draw style takes
    // effect only on first creation. Its contents are cleared either way.
    if (!view.GetSafeHwnd() && !view.CreateEx(0, "LISTBOX", "", kViewStyle | dwListStyle, CRect(0, 0, 0, 0), this, 0))
        return FALSE;
    view.ResetContent();
    m_pPaintManager->RefreshMetrics();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

CKLVPropertyGridItem* CKLVPropertyGrid::GetSelectedItem() { return GetGridView().GetSelectedItem(); }

// The caption is loaded from string resource nID, and the ID is kept on the new category.
CKLVPropertyGridItem* CKLVPropertyGrid::AddCategory(UINT nID) {
    CString strCaption;
    strCaption.LoadString(nID);
    CKLVPropertyGridItem* pCategory = GetGridView().AddCategory(strCaption);
    pCategory->m_nID = nID;
    return pCategory;
}

CKLVPropertyGridItem* CKLVPropertyGrid::AddCategory(LPCTSTR lpszCaption) { return GetGridView().AddCategory(lpszCaption); }

// Falls back to the shared KLVImageManager() when the grid holds no image manager of its own.
CKLVImageManager* CKLVPropertyGrid::GetImageManager() const { return m_pImageManager ? m_pImageManager : KLVImageManager(); }

// The theme number is stored even when CreateTheme returns null; in that case the current paint
// manager stays.
void CKLVPropertyGrid::SetTheme(int nTheme) {
    m_nTheme = nTheme;
    if (CKLVPropertyGridPaintManager* pPaintManager = CKLVPropertyGridPaintManager::CreateTheme(this, nTheme))
        SetPaintManager(pPaintManager);
}

void CKLVPropertyGrid::SetPaintManager(CKLVPropertyGridPaintManager* pPaintManager) {
    // The new manager is handed the old manager's metrics while the old one still exists. Only
    // afterwards is the old one deleted.
    pPaintManager->SetMetrics(m_pPaintManager->GetMetrics());
    delete m_pPaintManager;
    m_pPaintManager = pPaintManager;
    m_pPaintManager->RefreshMetrics();
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Notifications go to the owner window, or to the parent when there is no owner, as
// KLVWM_PROPERTYGRID_NOTIFY with the code in wParam. The result is 0 without a window or a target.
LRESULT CKLVPropertyGrid::SendNotifyMessage(WPARAM nCode, LPARAM lParam) {
    if (!GetSafeHwnd()) return 0;
    HWND hOwner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
    if (!hOwner) hOwner = ::GetParent(GetSafeHwnd());
    return hOwner ? ::SendMessageA(hOwner, KLVWM_PROPERTYGRID_NOTIFY, nCode, lParam) : 0;
}

// Showing or hiding help changes the panes under the view, so the view is resized to the client
// area again.
void CKLVPropertyGrid::ShowHelp(BOOL bShow) {
    m_bHelpVisible = bShow;
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    Reposition(rc.Width(), rc.Height());
}

CKLVPropertyGridVerb* CKLVPropertyGrid::AddVerb(LPCTSTR lpszCaption, UINT nID) {
    CKLVPropertyGridVerb* pVerb = m_pVerbs->Add(lpszCaption, nID);
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    Reposition(rc.Width(), rc.Height());
    return pVerb;
}

// Take a client 300 high with help 58 high: the help pane runs from 242 to 300. Hidden help gives
// an empty rectangle at the bottom.
CRect CKLVPropertyGrid::GetHelpRect() const {
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    rc.top = rc.bottom - (m_bHelpVisible ? m_nHelpHeight : 0);
    return rc;
}

// Continuing the example, the verb pane ends 3 above the help pane, at 239. With verbs it starts
// 25 higher, at 214. Without help it sits directly on the bottom.
CRect CKLVPropertyGrid::GetVerbsRect() const {
    CRect rc = GetHelpRect();
    rc.bottom = m_bHelpVisible ? rc.top - nSplitterHeight : rc.top;
    rc.top = rc.bottom - (IsVerbsVisible() ? m_nVerbsHeight : 0);
    return rc;
}

void CKLVPropertyGrid::OnVerbClick(int nIndex, CPoint) {
    if (nIndex < 0 || nIndex >= m_pVerbs->GetCount()) return;
    m_nFocusedVerb = nIndex;
    SendNotifyMessage(KLV_PGN_VERB_CLICK, reinterpret_cast<LPARAM>(m_pVerbs->GetAt(nIndex)));
}

// Nothing happens without both windows, or while the view is locked. With the numbers above, the
// view gets 300 - 61 - 28 = 211 pixels, leaving a 3-pixel band above the verb pane. The height
// never goes below zero.
void CKLVPropertyGrid::Reposition(int cx, int cy) {
    if (!GetSafeHwnd() || !AfxGetSafeHwnd(m_pView) || m_pView->IsLocked()) return;
    int nViewHeight = m_bHelpVisible ? cy - (m_nHelpHeight + nSplitterHeight) : cy;
    if (IsVerbsVisible()) nViewHeight -= m_nVerbsHeight + nSplitterHeight;
    m_pView->MoveWindow(0, 0, cx, std::max(0, nViewHeight), TRUE);
    m_pView->Invalidate(FALSE);
    Invalidate(FALSE);
}

// Verbs are tested first: LayoutVerbs with FALSE and the point returns the verb under it, so verb
// 2 gives hit code 5. The help splitter counts only when help is visible and resizable.
int CKLVPropertyGrid::HitTest(CPoint point) {
    if (IsVerbsVisible() && GetVerbsRect().PtInRect(point)) {
        CClientDC dc(this);
        const int nVerb = m_pPaintManager->LayoutVerbs(&dc, GetVerbsRect(), FALSE, point);
        return nVerb < 0 ? -1 : hitVerb + nVerb;
    }
    if (!m_bHelpVisible || !m_bHelpResizable) return -1;
    CRect rc;
    GetClientRect(&rc);
    // With a bottom of 300 and help 58 high, the splitter band is y 239 to 241.
    return point.y >= rc.bottom - m_nHelpHeight - nSplitterHeight && point.y < rc.bottom - m_nHelpHeight ? hitHelpSplitter
                                                                                                        : -1;
}

// A null item sends no notification but still invalidates the bottom m_nHelpHeight pixels so the
// help pane repaints.
void CKLVPropertyGrid::OnSelectionChanged(CKLVPropertyGridItem* pItem) {
    if (pItem) SendNotifyMessage(KLV_PGN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(pItem));
    if (!GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    rc.top = rc.bottom - m_nHelpHeight;
    InvalidateRect(&rc, FALSE);
}

// Repaints the help pane through the null-item path, then tells the owner, passing the control ID.
void CKLVPropertyGrid::OnSortChanged() {
    OnSelectionChanged(nullptr);
    SendNotifyMessage(KLV_PGN_SORTORDER_CHANGED, static_cast<LPARAM>(GetDlgCtrlID()));
}

// Paints through a buffered DC. WM_ERASEBKGND is swallowed, so nothing is erased underneath first.
void CKLVPropertyGrid::OnPaintGrid() {
    CPaintDC paintDC(this);
    CRect rc;
    GetClientRect(&rc);
    CKLVBufferDC dc(paintDC.GetSafeHdc(), rc);
    m_pPaintManager->FillPropertyGrid(&dc);
}

// PATINVERT combines the pattern with XOR, so a second call on the same rectangle restores the
// pixels. Calls therefore come in pairs around each move.
void CKLVPropertyGrid::InvertTracker(CDC* pDC) {
    CBrush brush(GetColorManager()->GetColor(COLOR_3DFACE));
    CBrush* pOld = pDC->SelectObject(&brush);
    pDC->PatBlt(m_rcTracker.left, m_rcTracker.top, m_rcTracker.Width(), m_rcTracker.Height(), PATINVERT);
    pDC->SelectObject(pOld);
}

// A modal drag of the help splitter, run in a private message loop. The tracker top stays between
// 45 and the client bottom minus 20; for a client 300 high that is 45 to 280.
void CKLVPropertyGrid::TrackHelpSplitter() {
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nTop = nHelpMinTop, nBottom = static_cast<int>(rcClient.bottom) - nHelpBottomGap;
    // A client too low for both limits has no room to move the splitter in.
    if (nBottom < nTop) return;
    SetCapture();
    // The clipping styles are dropped for the drag so the XOR tracker also draws over the child
    // view. The saved style is put back after the loop.
    const LONG_PTR nStyle = ::GetWindowLongPtrA(GetSafeHwnd(), GWL_STYLE);
    ::SetWindowLongPtrA(GetSafeHwnd(), GWL_STYLE, nStyle & ~(WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    // The tracker starts where the splitter is now, clamped into the allowed range.
    const int nStart = std::clamp(static_cast<int>(rcClient.bottom) - m_nHelpHeight - nSplitterHeight, nTop, nBottom);
    m_rcTracker.SetRect(0, nStart, rcClient.Width(), nStart + nSplitterHeight);
    BOOL bApply = FALSE;
    {
        CWindowDC dc(this);
        InvertTracker(&dc);
        MSG msg;
        // The loop ends when capture is lost, on Escape, on button release, or when GetMessage
        // fails or returns WM_QUIT.
        while (::GetCapture() == GetSafeHwnd()) {
            const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
            if (bGot <= 0) {
                // GetMessage returns 0 for WM_QUIT, and the quit is posted again so the
                // application's main loop still sees it. A return of -1 just ends the drag.
                if (bGot == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.message == WM_MOUSEMOVE) {
                // The y co-ordinate is read as a signed short, so positions above the window stay
                // negative until clamped.
                const int y = std::clamp(static_cast<int>(static_cast<short>(HIWORD(msg.lParam))), nTop, nBottom);
                InvertTracker(&dc);
                m_rcTracker.OffsetRect(0, y - m_rcTracker.top);
                InvertTracker(&dc);
            } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                break;
            } else if (msg.message == WM_LBUTTONUP) {
                bApply = TRUE;
                break;
            } else {
                ::DispatchMessageA(&msg);
            }
        }
        // The final inversion erases the tracker before the DC goes away.
        InvertTracker(&dc);
    }
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (bApply) {
        // Only a button release applies the move. A tracker top of 200 in a client 300 high gives
        // a help height of 300 - 200 - 2 = 98. Escape leaves the height unchanged.
        m_nHelpHeight = rcClient.bottom - m_rcTracker.top - 2;
        Reposition(rcClient.Width(), rcClient.Height());
    }
    ::SetWindowLongPtrA(GetSafeHwnd(), GWL_STYLE, nStyle);
    Invalidate(FALSE);
}

LRESULT CKLVPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaintGrid(); return 0;
    case WM_SIZE: {
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // The base handler runs first. The view is resized only once its window exists, using the
        // width and height packed in lParam.
        if (AfxGetSafeHwnd(m_pView)) Reposition(LOWORD(lParam), HIWORD(lParam));
        return lResult;
    }
    case WM_SETCURSOR: {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        // Hit testing applies only over the client area; elsewhere the default cursor handling
        // runs.
        const int nHit = LOWORD(lParam) == HTCLIENT ? HitTest(pt) : -1;
        if (nHit == hitHelpSplitter && m_hCursorSplit) {
            ::SetCursor(m_hCursorSplit);
            return TRUE;
        }
        if (nHit >= hitVerb && m_hCursorHand) {
            ::SetCursor(m_hCursorHand);
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // A press on the splitter starts the drag without taking focus. Any other press focuses
        // the grid, and a press on a verb is reported with the verb's index.
        const int nHit = HitTest(CPoint(lParam));
        if (nHit == hitHelpSplitter) {
            TrackHelpSplitter();
            return 0;
        }
        SetFocus();
        if (nHit >= hitVerb) {
            OnVerbClick(nHit - hitVerb, CPoint(lParam));
            return 0;
        }
        break;
    }
    case WM_SETFOCUS: OnSetFocusGrid(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_SYSCOLORCHANGE: {
        LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        m_pPaintManager->RefreshMetrics();
        return lResult;
    }
    case WM_GETDLGCODE:
        // While the in-place edit window exists, its own dialog code is returned, so it receives
        // the keys it asks for.
        if (AfxGetSafeHwnd(m_pInplaceEdit)) return m_pInplaceEdit->SendMessage(WM_GETDLGCODE, wParam, lParam);
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

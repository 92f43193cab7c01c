// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"

// The tip handles only painting and hit-testing; everything else follows CWnd defaults.
BEGIN_MESSAGE_MAP(CKLVCommandBarKeyboardTip, CWnd)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CKLVCommandBarKeyboardTip::CKLVCommandBarKeyboardTip(CKLVCommandBarsLink* pCommandBars, CObject* pLabelled,
                                                     LPCTSTR lpszLabel, int x, int y, DWORD dwAlign, BOOL bEnabled)
    : m_strLabel(lpszLabel), m_pLabelled(pLabelled), m_pt(x, y), m_bEnabled(bEnabled), m_pCommandBars(pCommandBars),
      m_dwAlign(dwAlign) {}

// Vertical centring wins over bottom, and horizontal centring wins over right or RTL;
// right-to-left puts an uncentred tip left of its anchor. Example: a 40x20 tip at (100,50) with
// alignCenterHorz|alignBottom gives pt (80,30) and the rectangle (80,30)-(120,50).
CRect CKLVCommandBarKeyboardTip::PlaceAt(CPoint ptScreen, CSize sz, BOOL bRightToLeft) const {
    CPoint pt = ptScreen;
    if (m_dwAlign & alignCenterVert)
        pt.y -= sz.cy / 2;
    else if (m_dwAlign & alignBottom)
        pt.y -= sz.cy;
    if (m_dwAlign & alignCenterHorz)
        pt.x -= sz.cx / 2;
    else if ((m_dwAlign & alignRight) || bRightToLeft)
        pt.x -= sz.cx;
    return CRect(pt, sz);
}

// Without WS_VISIBLE the popup is created hidden; the tool-window style keeps it off the taskbar.
BOOL CKLVCommandBarKeyboardTip::CreateTipWindow(CWnd* pParent, const CRect& rc, BOOL bLayered) {
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (bLayered ? WS_EX_LAYERED : 0);
    return CreateEx(dwExStyle, AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(nullptr, IDC_ARROW)), nullptr, WS_POPUP,
                    rc, pParent, 0);
}

// All drawing is left to the link's paint manager; without a link the paint DC is still begun and
// ended, so the tip just validates.
void CKLVCommandBarKeyboardTip::OnPaint() {
    CPaintDC dc(this);
    if (m_pCommandBars) m_pCommandBars->DrawKeyboardTip(&dc, this);
}

// HTTRANSPARENT passes mouse input to whatever window lies beneath the tip.
LRESULT CKLVCommandBarKeyboardTip::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

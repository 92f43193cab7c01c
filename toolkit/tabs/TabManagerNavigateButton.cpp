// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/TabManagerNavigateButton.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/HeldReference.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/common/res/KLVToolkitRes.h"
#include "toolkit/tabs/TabManager.h"
#include "toolkit/tabs/TabMouseLoop.h"
#include "toolkit/tabs/TabPainter.h"
#include "toolkit/tabs/TabStyle.h"

namespace {

// Serves both as the least gap between repeated OnExecute(TRUE) calls and as the longest wait for
// input, so a held button fires about every 20 ms even when the mouse is still.
const DWORD kTickInterval = 20;   // about 50 ticks a second while a button is held

// If the resource manager cannot load string nID, the given default text is used instead, so a
// button never ends up with an empty tooltip for want of a resource.
CString LoadToolTip(UINT nID, LPCTSTR lpszDefault) {
    CString str;
    if (!KLVResourceManager()->LoadString(&str, nID)) str = lpszDefault;
    return str;
}

}  // namespace

CKLVTabManagerNavigateButton::CKLVTabManagerNavigateButton(CKLVTabManager* pManager, UINT nID, int nShowMode)
    : m_nID(nID), m_nShowMode(nShowMode), m_pManager(pManager) {}

// Clears the manager's highlighted-button pointer only when it names this button, so the manager
// is not left pointing at a destroyed button; a null manager is skipped.
CKLVTabManagerNavigateButton::~CKLVTabManagerNavigateButton() {
    if (m_pManager && m_pManager->m_pHighlightedNavigateButton == this) m_pManager->m_pHighlightedNavigateButton = nullptr;
}

BOOL CKLVTabManagerNavigateButton::IsHorizontalRow() const { return m_pManager->IsHorizontalPosition(); }

// Hot means the manager's single highlighted pointer names this button, so at most one button per
// manager is hot at a time.
BOOL CKLVTabManagerNavigateButton::IsHot() const { return m_pManager->m_pHighlightedNavigateButton == this; }

// showNever hides the button and showAuto asks the manager. Any other mode value, showAlways
// included, shows it.
BOOL CKLVTabManagerNavigateButton::IsVisibleOnRow() {
    return m_nShowMode != showNever && (m_nShowMode != showAuto || m_pManager->IsNavigateButtonAllowed(this));
}

// Every button reads its size from the paint manager's m_szNavigateButton (14 x 15 by default), so
// all buttons of one manager share one size.
CSize CKLVTabManagerNavigateButton::GetSize() { return m_pManager->GetPaintManager()->m_szNavigateButton; }

// Takes the button's extent along the row off nLength: its width on a horizontal row, its height
// on a vertical one. A 300-pixel horizontal row with the default 14 x 15 button leaves 286.
void CKLVTabManagerNavigateButton::AdjustRowLength(int& nLength) {
    if (!IsVisibleOnRow()) return;
    const CSize sz = GetSize();
    nLength -= IsHorizontalRow() ? sz.cx : sz.cy;
}

// Carves the button from the end of rcRow (the right edge of a horizontal row, the bottom of a
// vertical one) and shrinks rcRow by it, so buttons repositioned one after another line up from
// the end inward. A hidden button gets an empty rectangle and leaves rcRow untouched.
void CKLVTabManagerNavigateButton::Reposition(CRect& rcRow) {
    if (!IsVisibleOnRow()) {
        m_rcButton.SetRectEmpty();
        return;
    }
    const CSize sz = GetSize();
    if (IsHorizontalRow()) {
        const int nCentre = rcRow.CenterPoint().y;
        // The top edge is centre + cy/2 - cy. For cy = 15 and a centre of 20 the button spans 12
        // to 27, so the odd pixel falls above the centre.
        m_rcButton.SetRect(rcRow.right - sz.cx, nCentre + sz.cy / 2 - sz.cy, rcRow.right, nCentre + sz.cy / 2);
        rcRow.right -= sz.cx;
    } else {
        const int nCentre = rcRow.CenterPoint().x;
        // For cx = 14 and a centre of 20 the button spans 13 to 27.
        m_rcButton.SetRect(nCentre - sz.cx / 2, rcRow.bottom - sz.cy, nCentre - sz.cx / 2 + sz.cx, rcRow.bottom);
        rcRow.bottom -= sz.cy;
    }
}

// Does nothing here. Subclasses choose whether to act on repeat ticks (bTick TRUE) or once on
// release (FALSE).
void CKLVTabManagerNavigateButton::OnExecute(BOOL) {}

// Holds the mouse capture for the length of the loop; the loop object releases it on exit. Returns
// TRUE only for a left-button release while the button shows pressed, and leaves pt at the last
// mouse position so the caller can use it.
BOOL CKLVTabManagerNavigateButton::RunPressLoop(HWND hWnd, CPoint& pt) {
    CKLVTabMouseLoop loop(hWnd);
    DWORD dwLastTick = ::GetTickCount();
    BOOL bReleasedInside = FALSE;
    for (;;) {
        // The DWORD subtraction stays correct across a GetTickCount wrap. A disabled button runs
        // the loop without ever ticking.
        if (m_bEnabled && ::GetTickCount() - dwLastTick > kTickInterval) {
            dwLastTick = ::GetTickCount();
            OnExecute(TRUE);
        }
        // The pressed look follows the pointer, so dragging off the button raises it. Only the
        // button's rectangle is redrawn, and only when the state changes.
        const BOOL bPressed = m_rcButton.PtInRect(pt);
        if (bPressed != m_bPressed) {
            m_bPressed = bPressed;
            m_pManager->RedrawControl(&m_rcButton, TRUE);
        }
        // Sleep until input comes or the next tick is due, rather than spinning.
        if (!CKLVTabMouseLoop::WaitForMessage(kTickInterval)) continue;
        // Losing the capture or a WM_QUIT ends the loop with bReleasedInside still FALSE, so
        // nothing is executed.
        if (loop.Next() != CKLVTabMouseLoop::eventMessage) break;
        if (loop.GetMessageId() == WM_MOUSEMOVE) {
            pt = loop.GetPoint();
        } else if (loop.GetMessageId() == WM_LBUTTONUP) {
            // Uses the state tracked from the last WM_MOUSEMOVE rather than the release point
            // itself.
            bReleasedInside = m_bPressed;
            break;
        } else if (loop.IsCancel()) {
            break;
        } else {
            // Other messages, such as paint and timer messages, are dispatched so the window keeps
            // working during the press.
            loop.Dispatch();
        }
    }
    return bReleasedInside;
}

// Returns without doing anything if any window already holds the capture or the button is
// disabled. m_pItem is held by a CKLVHeldReference for the whole press, and the manager pointer is
// read before the loop for use after it.
void CKLVTabManagerNavigateButton::PerformClick(HWND hWnd, CPoint pt) {
    if (::GetCapture() != nullptr || !m_bEnabled) return;
    CKLVHeldReference ref(m_pItem);
    CKLVTabManager* pManager = m_pManager;
    const BOOL bExecute = RunPressLoop(hWnd, pt);
    // Clears the pressed state, replays the final pointer position for hot tracking and redraws
    // the whole control. The release action comes last, after this cleanup.
    m_bPressed = FALSE;
    pManager->PerformMouseMove(hWnd, pt);
    pManager->RedrawControl(nullptr, FALSE);
    if (bExecute) OnExecute(FALSE);
}

// bForward picks both the id and the tooltip text. Scroll buttons always start in showAuto.
CKLVTabManagerNavigateButtonScroll::CKLVTabManagerNavigateButtonScroll(CKLVTabManager* pManager, BOOL bForward)
    : CKLVTabManagerNavigateButton(pManager, bForward ? idScrollForward : idScrollBack, showAuto) {
    m_strToolTip = bForward ? LoadToolTip(KLV_IDS_TAB_SCROLLRIGHT, "Scroll Right")
                            : LoadToolTip(KLV_IDS_TAB_SCROLLLEFT, "Scroll Left");
}

// Only showAlways reserves room in advance. A showAuto scroll button takes its room in Reposition,
// only once scrolling is needed.
void CKLVTabManagerNavigateButtonScroll::AdjustRowLength(int& nLength) {
    if (m_nShowMode == showAlways) CKLVTabManagerNavigateButton::AdjustRowLength(nLength);
}

// Never needed in size-to-fit layout. Otherwise needed while the row is scrolled (negative offset)
// or the items overflow. With a 300-pixel header, margins of 2 and 2 and offset 0, the test is 296
// < L - 3, so an item length of 300 or more needs the buttons.
BOOL CKLVTabManagerNavigateButtonScroll::IsNeeded() {
    if (m_pManager->GetLayout() == CKLVTabPainter::layoutSizeToFit) return FALSE;
    const CRect rcMargins = m_pManager->GetPaintManager()->GetAppearanceSet()->GetMargins();
    const CRect rcHeader = m_pManager->m_rcHeaderRect;
    const int nRowLength = IsHorizontalRow() ? rcHeader.Width() : rcHeader.Height();
    const int nOffset = m_pManager->GetScrollOffset();
    return nOffset < 0 ||
           nRowLength - rcMargins.left - rcMargins.right < m_pManager->GetItemsLength() - 1 + (nOffset - rcMargins.left);
}

void CKLVTabManagerNavigateButtonScroll::Reposition(CRect& rcRow) {
    const CRect rcMargins = m_pManager->GetPaintManager()->GetAppearanceSet()->GetMargins();
    const int nRowLength = IsHorizontalRow() ? rcRow.Width() : rcRow.Height();
    const int nOffset = m_pManager->GetScrollOffset();
    // Back is enabled while the row is scrolled. Forward is enabled while the items reach past the
    // room minus 28 pixels. With a 300-pixel row, margins of 2 and 2, offset -50 and item length
    // 400, back is enabled, and forward is too because 268 < 350.
    m_bEnabled = m_nID == idScrollBack
                     ? nOffset < 0
                     : nRowLength - rcMargins.left - rcMargins.right - 28 < m_pManager->GetItemsLength() + nOffset;
    // The enabled state is set above, before this early return, so it is current even while the
    // button is hidden. Multi-row layout never shows scroll buttons.
    if (m_pManager->GetLayout() == CKLVTabPainter::layoutMultiRow || (m_nShowMode == showAuto && !IsNeeded())) {
        m_rcButton.SetRectEmpty();
        return;
    }
    CKLVTabManagerNavigateButton::Reposition(rcRow);
}

// Back points left on a horizontal row and up on a vertical one; forward points right or down. The
// triangle uses whatever pen and brush the caller selected, and DrawNavigateButton selects a null
// brush for a disabled button.
void CKLVTabManagerNavigateButtonScroll::Draw(CDC* pDC, CRect rc) {
    const CPoint c = rc.CenterPoint();
    const BOOL bHorz = IsHorizontalRow();
    if (m_nID == idScrollBack) {
        if (bHorz) CKLVDrawHelpers::Triangle(pDC, c.x + 2, c.y - 5, c.x - 2, c.y - 1, c.x + 2, c.y + 3);
        else CKLVDrawHelpers::Triangle(pDC, c.x - 5, c.y + 2, c.x - 1, c.y - 2, c.x + 3, c.y + 2);
    } else {
        if (bHorz) CKLVDrawHelpers::Triangle(pDC, c.x - 2, c.y - 5, c.x + 2, c.y - 1, c.x - 2, c.y + 3);
        else CKLVDrawHelpers::Triangle(pDC, c.x - 5, c.y - 2, c.x - 1, c.y + 2, c.x + 3, c.y - 2);
    }
}

// Acts only on ticks, so holding the button keeps scrolling and the release adds no extra step.
void CKLVTabManagerNavigateButtonScroll::OnExecute(BOOL bTick) {
    if (bTick) m_pManager->OnScroll(m_nID == idScrollForward);
}

CKLVTabManagerNavigateButtonClose::CKLVTabManagerNavigateButtonClose(CKLVTabManager* pManager, int nShowMode)
    : CKLVTabManagerNavigateButton(pManager, idClose, nShowMode) {
    m_strToolTip = LoadToolTip(KLV_IDS_TAB_CLOSE, "Close");
}

// Each pair of one-pixel lines, offset by one pixel, makes one diagonal of an X about 8 pixels
// across, two pixels thick, centred in rc.
void CKLVTabManagerNavigateButtonClose::Draw(CDC* pDC, CRect rc) {
    const CPoint c = rc.CenterPoint();
    static const int kLines[4][4] = {{-4, -3, 3, 4}, {-3, -3, 4, 4}, {-4, 3, 3, -4}, {-3, 3, 4, -4}};
    for (const auto& line : kLines) {
        pDC->MoveTo(c.x + line[0], c.y + line[1]);
        pDC->LineTo(c.x + line[2], c.y + line[3]);
    }
}

// Acts only once, on a release inside, handing the manager this button to identify the click.
void CKLVTabManagerNavigateButtonClose::OnExecute(BOOL bTick) {
    if (!bTick) m_pManager->OnNavigateButtonClick(this);
}

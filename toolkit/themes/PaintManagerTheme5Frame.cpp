// SPDX-License-Identifier: Apache-2.0
// Theme 5's themed frame: border columns and bottom, the caption band from the skin's images
// with icon, caption buttons and title, the status bar continued into the border, and the
// window region with rounded corners.
#include "toolkit/themes/PaintManagerTheme5.h"

#include "classlib/FrameWnd.h"
#include "toolkit/themes/FrameIntegration.h"
#include "toolkit/themes/ThemeResourceImage.h"
#include "toolkit/common/MemDC.h"
#include "toolkit/common/ResourceImages.h"

#include <algorithm>

namespace {

// Margins handed to the image drawing for caption pieces: 5 pixels at the top, 3 at the bottom and
// none at the sides.
const CRect kCaptionMargins(0, 5, 0, 3);
// Draws one line, vertically centred, with '&' shown literally and overlong text ending in an
// ellipsis.
const UINT kCaptionTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// X position of the small icon, and where the text starts when there is no icon.
const int kIconLeft = 7;
const int kTitleGap = 2;
// The title run is drawn only if it starts more than 5 pixels before the right edge.
const int kTitleMinRoom = 5;
// Milliseconds to wait for WM_QUERYDRAGICON. SMTO_ABORTIFHUNG returns early from a hung window
// instead of stalling the paint.
const UINT kDragIconTimeout = 100;

// The caption button glyph's command names; any other command shows the restore glyph.
struct GlyphName {
    UINT nId;
    LPCTSTR lpszName;
};
const GlyphName kGlyphNames[] = {{SC_CLOSE, "CLOSE"}, {SC_MINIMIZE, "MINIMIZE"}, {SC_MAXIMIZE, "MAXIMIZE"}};

// Sorts a button width into a glyph size: under 15 gives 13, 15 to 26 gives 17, and 27 or more
// gives 23. For example, a width of 21 gives 17.
int GlyphSize(int nWidth) { return nWidth < 15 ? 13 : nWidth < 27 ? 17 : 23; }

// A strip of a part cut from its left or right edge, drawn over rcDest.
void DrawPartEdge(CDC* pDC, LPCTSTR lpszImage, int nPart, int nCount, BOOL bRight, int nWidth, CRect rcDest,
                  CRect rcMargins) {
    CKLVResourceImage* pImage = KLVSkinImage(lpszImage);
    // A missing image or a non-positive width draws nothing.
    if (!pImage || nWidth <= 0) return;
    CRect rcSrc = pImage->GetPartRect(nPart, nCount);
    if (rcSrc.IsRectEmpty()) return;
    // Keeps at most nWidth source columns on the chosen side. A part spanning 0..40 with nWidth 4
    // gives 36..40 for the right edge and 0..4 for the left.
    if (bRight)
        rcSrc.left = std::max<int>(rcSrc.left, rcSrc.right - nWidth);
    else
        rcSrc.right = std::min<int>(rcSrc.right, rcSrc.left + nWidth);
    pImage->DrawImage(pDC, rcDest, rcSrc, rcMargins);
}

BOOL HasSystemIcon(CWnd* pFrame) {
    // True only for a live window with a system menu that is not a tool window.
    return pFrame && pFrame->GetSafeHwnd() && (pFrame->GetStyle() & WS_SYSMENU) &&
           !(pFrame->GetExStyle() & WS_EX_TOOLWINDOW);
}

// Icons keep their orientation on a right-to-left DC.
void DrawSmallIcon(CDC* pDC, HICON hIcon, CPoint pt, CSize sz) {
    const DWORD dwLayout = ::GetLayout(pDC->m_hDC);
    // On a mirrored DC, LAYOUT_BITMAPORIENTATIONPRESERVED stops the icon being flipped. The
    // original layout is restored after drawing.
    if (dwLayout & LAYOUT_RTL) ::SetLayout(pDC->m_hDC, dwLayout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, hIcon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    if (dwLayout & LAYOUT_RTL) ::SetLayout(pDC->m_hDC, dwLayout);
}

// Border columns from the outside in: colour 0, 1, 2, then 3 for the rest of the border width.
void DrawBorderColumns(CDC* pDC, const COLORREF clr[4], int nBorder, int w, int nTop, int nBottom,
                              int nInnerBottom) {
    // Columns past the third reuse colour 3. With a border of 6, columns 0 to 2 take colours 0 to
    // 2 and columns 3 to 5 take colour 3. Each column is drawn at x and mirrored at w-1-x.
    for (int nColumn = 0; nColumn < nBorder; ++nColumn) {
        const COLORREF c = clr[std::min(nColumn, 3)];
        // Only the outermost column runs to the bottom. Inner columns stop at nInnerBottom, which
        // is the status bar's top when one continues into the border.
        const int nEnd = nColumn == 0 ? nBottom : nInnerBottom;
        if (nEnd <= nTop) continue;
        pDC->FillSolidRect(nColumn, nTop, 1, nEnd - nTop, c);
        pDC->FillSolidRect(w - 1 - nColumn, nTop, 1, nEnd - nTop, c);
    }
}

}  // namespace

void CKLVPaintManagerTheme5::DrawFrame(CDC* pDC, CKLVFrameIntegration* pFrame) {
    CWnd* pWnd = pFrame->GetFrame();
    if (!pWnd) return;
    CRect rcWindow;
    pWnd->GetWindowRect(&rcWindow);
    // Coordinates are relative to the window's top-left corner: width and height come from the
    // window rect, with the caption at y 0.
    const int w = rcWindow.Width(), h = rcWindow.Height(), b = pFrame->GetBorderSize();
    const int nCaption = pFrame->GetCaptionHeight();
    const BOOL bActive = pFrame->IsActive();
    const COLORREF* clr = bActive ? m_clrBorderActive : m_clrBorderInactive;
    int nStatusBar = 0;
    // A status bar counts only when its height is reported and positive.
    const BOOL bStatusBar = pFrame->GetStatusBarHeight(nStatusBar) && nStatusBar > 0;
    // For example, h 600, border 4 and status bar 22 give a status top of 574.
    const int nStatusTop = h - b - nStatusBar;
    DrawBorderColumns(pDC, clr, b, w, nCaption, h, bStatusBar ? nStatusTop : h);

    // An inactive frame uses its outer colour for the bottom line. An active frame uses colour 3
    // when maximised, and colour 0 otherwise.
    const COLORREF clrBottom = !bActive ? m_clrBorderInactive[0] : pWnd->IsZoomed() ? clr[3] : clr[0];
    pDC->FillSolidRect(0, h - 1, w, 1, clrBottom);
    // Fills the bottom border band above the last row with colour 3, one pixel in from each side.
    // A border of 1 has only the bottom line.
    if (b > 1) pDC->FillSolidRect(1, h - b, w - 2, b - 1, clr[3]);

    // Two-part skin images use part 0 for an active frame and part 1 for an inactive one.
    const int nPart = bActive ? 0 : 1;
    if (!pFrame->IsCaptionStandard()) {
        // With a non-standard caption, only b-wide corner strips are drawn over the caption
        // height. The band between them is not drawn here.
        DrawPartEdge(pDC, "FRAMETOPLEFT", nPart, 2, FALSE, b, CRect(0, 0, b, nCaption), kCaptionMargins);
        DrawPartEdge(pDC, "FRAMETOPRIGHT", nPart, 2, TRUE, b, CRect(w - b, 0, w, nCaption), kCaptionMargins);
    } else {
        DrawCaptionBand(pDC, pFrame, CRect(0, 0, w, nCaption));
    }
    // The status bar borders are drawn last, over the border columns beside the status bar.
    if (bStatusBar) DrawStatusBarBorders(pDC, pFrame, CRect(0, nStatusTop, w, nStatusTop + nStatusBar), h);
}

void CKLVPaintManagerTheme5::DrawCaptionBand(CDC* pTargetDC, CKLVFrameIntegration* pFrame, CRect rcBand) {
    CKLMemDC dc(pTargetDC, rcBand);
    // Draws through the memory DC when one could be made, and straight onto the target otherwise.
    CDC* pDC = dc.IsValid() ? static_cast<CDC*>(&dc) : pTargetDC;
    const int nPart = pFrame->IsActive() ? 0 : 1, b = pFrame->GetBorderSize();
    // The corner pieces keep their natural widths, and the centre piece fills the span between
    // them.
    const int nLeft = KLVSkinPartSize({"FRAMETOPLEFT", nPart, 2}).cx;
    const int nRight = KLVSkinPartSize({"FRAMETOPRIGHT", nPart, 2}).cx;
    const int h = rcBand.Height(), w = rcBand.Width();
    KLVDrawSkinPart(pDC, {"FRAMETOPLEFT", nPart, 2}, CRect(0, 0, nLeft, h), kCaptionMargins);
    KLVDrawSkinPart(pDC, {"FRAMETOPRIGHT", nPart, 2}, CRect(w - nRight, 0, w, h), kCaptionMargins);
    KLVDrawSkinPart(pDC, {"FRAMETOPCENTER", nPart, 2}, CRect(nLeft, 0, w - nRight, h), kCaptionMargins);

    CWnd* pWnd = pFrame->GetFrame();
    int nTextLeft = kIconLeft;
    if (HICON hIcon = GetFrameSmallIcon(pWnd)) {
        const CSize szIcon(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
        // The icon is centred in the band below its top b-1 rows. With h 30, b 4 and a 16-pixel
        // icon, y is 3 + (30 - 3 - 16) / 2 = 8.
        DrawSmallIcon(pDC, hIcon, CPoint(kIconLeft, (b - 1) + (h - (b - 1) - szIcon.cy) / 2), szIcon);
        // The text starts 12 pixels past the icon's width, which is 28 for a 16-pixel icon.
        nTextLeft = szIcon.cx + 12;
    }
    int nTextRight = w - b;
    for (const KLVFrameCaptionButton& button : pFrame->GetCaptionButtons()) {
        DrawFrameCaptionButton(pDC, button.rc, button.nId, button.bSelected, button.bPressed,
                               button.bEnabled && pFrame->IsActive());
        // Each button pulls the text's right edge to b pixels left of it, so the text ends before
        // the leftmost button. Buttons are drawn inactive when disabled or when the frame is
        // inactive.
        nTextRight = std::min<int>(nTextRight, button.rc.left - b);
    }
    DrawFrameCaptionText(pDC, CRect(nTextLeft, b, nTextRight, h - 3), pWnd, pFrame->IsActive(), pFrame);
}

void CKLVPaintManagerTheme5::DrawStatusBarBorders(CDC* pDC, CKLVFrameIntegration* pFrame, CRect rcRow, int h) {
    const int b = pFrame->GetBorderSize(), w = rcRow.Width();
    // Both strips are b-1 wide and leave the outermost column. The left strip comes from
    // STATUSBARLIGHT's left edge and the right strip from STATUSBARDARK's right edge.
    DrawPartEdge(pDC, "STATUSBARLIGHT", 0, 1, FALSE, b - 1, CRect(1, rcRow.top, b, rcRow.bottom), CRect(0, 0, 0, 0));
    DrawPartEdge(pDC, "STATUSBARDARK", 0, 1, TRUE, b - 1, CRect(w - b, rcRow.top, w - 1, rcRow.bottom),
                 CRect(0, 0, 0, 0));
    // Bottom corner images are drawn only for borders thicker than 3, the same condition under
    // which CalcFrameRegion rounds the bottom.
    if (b <= 3) return;
    const int nPart = pFrame->IsActive() ? 0 : 1;
    const CSize szLeft = KLVSkinPartSize({"FRAMEBOTTOMLEFT", nPart, 2});
    const CSize szRight = KLVSkinPartSize({"FRAMEBOTTOMRIGHT", nPart, 2});
    // Corners are anchored to the window's bottom by their own image sizes.
    KLVDrawSkinPartAt(pDC, {"FRAMEBOTTOMLEFT", nPart, 2}, CPoint(0, h - szLeft.cy));
    KLVDrawSkinPartAt(pDC, {"FRAMEBOTTOMRIGHT", nPart, 2}, CPoint(w - szRight.cx, h - szRight.cy));
}

CString CKLVPaintManagerTheme5::FrameCaptionGlyphImage(UINT nId, int nWidth) {
    LPCTSTR lpszName = "RESTORE";
    for (const GlyphName& glyph : kGlyphNames)
        if (glyph.nId == nId) lpszName = glyph.lpszName;
    CString strImage;
    strImage.Format("FRAMECAPTION%s%d", lpszName, GlyphSize(nWidth));
    return strImage;
}

HICON CKLVPaintManagerTheme5::GetFrameSmallIcon(CWnd* pFrame) {
    if (!HasSystemIcon(pFrame)) return nullptr;
    HWND hWnd = pFrame->m_hWnd;
    // Tries in order: WM_GETICON for the small icon, then the class small icon, then
    // WM_QUERYDRAGICON unless the frame is a modal dialog frame, then the stock IDI_WINLOGO icon.
    auto hIcon = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
    if (!hIcon && !(pFrame->GetExStyle() & WS_EX_DLGMODALFRAME)) {
        DWORD_PTR dwResult = 0;
        if (::SendMessageTimeoutA(hWnd, WM_QUERYDRAGICON, 0, 0, SMTO_ABORTIFHUNG, kDragIconTimeout, &dwResult))
            hIcon = reinterpret_cast<HICON>(dwResult);
    }
    return hIcon ? hIcon : ::LoadIcon(nullptr, IDI_WINLOGO);
}

HICON CKLVPaintManagerTheme5::GetFrameLargeIcon(CWnd* pFrame) {
    if (!HasSystemIcon(pFrame)) return nullptr;
    auto hIcon = reinterpret_cast<HICON>(::SendMessageA(pFrame->m_hWnd, WM_GETICON, ICON_BIG, 0));
    // Has no stock fallback, so the result can be null even when HasSystemIcon holds.
    return hIcon ? hIcon : reinterpret_cast<HICON>(::GetClassLongPtrA(pFrame->m_hWnd, GCLP_HICON));
}

HRGN CKLVPaintManagerTheme5::CalcFrameRegion(CKLVFrameIntegration* pFrame, int cx, int cy) {
    CWnd* pWnd = pFrame->GetFrame();
    // A maximised frame gets no region, and the result is null.
    if (pWnd && pWnd->IsZoomed()) return nullptr;
    int nStatusBar = 0;
    // The bottom corners are rounded only when a status bar height is reported and the border is
    // thicker than 3. Otherwise the last four rows span the full width.
    const BOOL bRoundBottom = pFrame->GetStatusBarHeight(nStatusBar) && pFrame->GetBorderSize() > 3;
    // The top rows are inset by 4, 2, 1 and 1 pixels to round the corners. With cx 100, the first
    // row spans 4..96.
    std::vector<CRect> rows = {{4, 0, cx - 4, 1}, {2, 1, cx - 2, 2}, {1, 2, cx - 1, 3}, {1, 3, cx - 1, 4},
                               {0, 4, cx, cy - 4}};
    if (bRoundBottom) {
        rows.insert(rows.end(), {{1, cy - 4, cx - 1, cy - 2}, {2, cy - 2, cx - 2, cy - 1}, {4, cy - 1, cx - 4, cy}});
    } else {
        rows.push_back({0, cy - 4, cx, cy});
    }
    // Starts from an empty region and ORs in each row, deleting each temporary row region. The
    // caller owns the returned region.
    HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
    for (const CRect& rc : rows) {
        HRGN hRow = ::CreateRectRgnIndirect(&rc);
        ::CombineRgn(hRegion, hRegion, hRow, RGN_OR);
        ::DeleteObject(hRow);
    }
    return hRegion;
}

void CKLVPaintManagerTheme5::DrawFrameCaptionButton(CDC* pDC, CRect rc, UINT nId, BOOL bSelected, BOOL bPressed,
                                                    BOOL bActive) {
    // State index: 3 when inactive, 2 when pressed and hot, 1 for either one, 0 for neither. It
    // picks a part of the five-part glyph image.
    const int nState = !bActive ? 3 : bPressed && bSelected ? 2 : bPressed || bSelected ? 1 : 0;
    // A button background is drawn only when the button is hot or pressed, using part 1 when it is
    // both.
    if (bSelected || bPressed)
        KLVDrawSkinPart(pDC, {"FRAMECAPTIONBUTTON", bPressed && bSelected ? 1 : 0, 2}, rc, CRect(3, 3, 3, 3), skinKeyed);
    const CString strGlyph = FrameCaptionGlyphImage(nId, rc.Width());
    KLVDrawSkinPartCentred(pDC, {strGlyph, nState, 5}, rc);
}

void CKLVPaintManagerTheme5::DrawFrameCaptionText(CDC* pDC, CRect rc, CWnd* pFrame, BOOL bActive,
                                                  CKLVFrameIntegration*) {
    CString strText;
    pFrame->GetWindowText(strText);
    const COLORREF clrText = bActive ? m_clrCaptionTextActive : m_clrCaptionTextInactive;
    CFont* pOldFont = pDC->SelectObject(&m_fontCaption);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    auto* pFrameWnd = dynamic_cast<CFrameWnd*>(pFrame);
    const CString strTitle = pFrameWnd ? pFrameWnd->GetTitle() : CString();
    // Two runs are used only for a left-to-right CFrameWnd with FWS_PREFIXTITLE and a non-empty
    // title, whose text ends with that title. "Report.txt - Editor" with the title "Editor" splits
    // into "Report.txt - " and "Editor".
    const BOOL bTwoRuns = pFrameWnd && (pFrame->GetStyle() & FWS_PREFIXTITLE) && !strTitle.IsEmpty() &&
                          !(pFrame->GetExStyle() & WS_EX_LAYOUTRTL) && strText.GetLength() >= strTitle.GetLength() &&
                          strText.Right(strTitle.GetLength()) == strTitle;
    if (!bTwoRuns) {
        pDC->DrawText(strText, rc, kCaptionTextFormat);
    } else {
        // The document part first; the frame's own title after it, in its own colour.
        const CString strDocument = strText.Left(strText.GetLength() - strTitle.GetLength());
        pDC->DrawText(strDocument, rc, kCaptionTextFormat);
        // The title's x is the document run's text extent plus kTitleGap.
        const int x = rc.left + pDC->GetTextExtent(strDocument).cx + kTitleGap;
        if (x < rc.right - kTitleMinRoom) {
            pDC->SetTextColor(bActive ? m_clrCaptionTextActiveTitle : clrText);
            pDC->DrawText(strTitle, CRect(x, rc.top, rc.right, rc.bottom), kCaptionTextFormat);
        }
    }
    // Restores the DC's colour, mode and font in the reverse order of setting them.
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

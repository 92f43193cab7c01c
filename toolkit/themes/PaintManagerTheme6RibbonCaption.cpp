// SPDX-License-Identifier: Apache-2.0
// Theme 6's ribbon caption band: the band itself or the frame's caption the ribbon owns, the
// quick access area, the system button, the context headers and the title. The glass paths run
// only while the frame integration reports composition; everything else is drawn opaque.
#include "toolkit/themes/PaintManagerTheme6.h"

#include "classlib/Wnd.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/themes/FrameIntegration.h"
#include "toolkit/themes/RibbonFaces.h"
#include "toolkit/themes/ThemeResourceImage.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/ImageManagerIcon.h"
#include "toolkit/tabs/TabColors.h"
#include "toolkit/tabs/TabPainter.h"

#include <algorithm>

namespace {

// Margins passed with every frame-top skin part drawn into the caption rectangle, both in the band
// fill and in the frame caption.
const CRect kCaptionMargins(0, 5, 0, 3);
// Holds the same flags as kGlassTitleFormat (one line, vertically centred, no & prefix, ellipsis
// at the end), so context headers and the glass title lay out text alike.
const UINT kHeaderFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
const UINT kGlassTitleFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// Pixel sizes: glowSize is the glow passed to DrawGlowingText, quickAccessAreaLead is how far the
// quick access backdrop reaches left of the quick access rectangle, frameIconLeft is the small
// frame icon's offset from the caption's left edge, headerTextIndent is the context header text's
// inset, and largeIcon is both the system button's icon width limit and the size the frame's large
// icon is drawn at.
enum { glowSize = 8, quickAccessAreaLead = 15, frameIconLeft = 10, headerTextIndent = 6, largeIcon = 32 };
// Both sides must exceed this for the large image: a 56x56 button gets FRAMESYSTEMBUTTON52, but
// 56x40 or 54x54 gets FRAMESYSTEMBUTTON.
enum { systemButtonLargeLimit = 54 };

// True only when the quick access bar is shown above the ribbon and at least one of its controls
// is visible; a null control list counts as no visible control.
BOOL HasVisibleQuickAccess(CKLVRibbonBarFace* pRibbon) {
    if (!pRibbon->IsQuickAccessVisible() || pRibbon->IsQuickAccessBelow()) return FALSE;
    CKLVControls* pControls = pRibbon->GetQuickAccessControlList();
    for (int i = 0; pControls && i < pControls->GetCount(); ++i)
        if (pControls->GetAt(i)->IsVisible()) return TRUE;
    return FALSE;
}

// A null frame counts as not maximised.
BOOL IsMaximized(CWnd* pFrame) { return pFrame && (pFrame->GetStyle() & WS_MAXIMIZE); }

void DrawIconCentred(CDC* pDC, CKLVImageManagerIcon* pIcon, CRect rc) {
    // Integer halves centre the icon; an icon larger than the rectangle gets negative offsets and
    // overhangs it evenly on both sides.
    pIcon->Draw(pDC, CPoint(rc.left + (rc.Width() - pIcon->GetWidth()) / 2, rc.top + (rc.Height() - pIcon->GetHeight()) / 2));
}

// The ribbon bar a command bar is; null for any other bar.
CKLVRibbonBarFace* RibbonOf(CKLVCommandBar* pBar) {
    return pBar && pBar->IsRibbonBar() ? dynamic_cast<CKLVRibbonBarFace*>(pBar) : nullptr;
}

}  // namespace

// Null unless the ribbon's frame integration has a frame and the caption is not the standard one,
// so callers read null as "the ribbon does not own the frame caption".
CKLVFrameIntegration* CKLVPaintManagerTheme6::GetRibbonFrame(CKLVRibbonBarFace* pRibbon) {
    CKLVFrameIntegration* pFrame = pRibbon ? pRibbon->GetFrameIntegration() : nullptr;
    return pFrame && pFrame->HasFrame() && !pFrame->IsCaptionStandard() ? pFrame : nullptr;
}

// True only for a ribbon that owns the frame caption and a rectangle overlapping its caption
// rectangle; IntersectRect reports FALSE for an empty overlap, including an empty rc.
BOOL CKLVPaintManagerTheme6::IsInRibbonCaption(CKLVCommandBar* pBar, CRect rc) {
    CKLVRibbonBarFace* pRibbon = RibbonOf(pBar);
    if (!pRibbon) return FALSE;
    CRect rcCommon;
    const CRect rcCaption = pRibbon->GetCaptionRect();
    return GetRibbonFrame(pRibbon) && rcCommon.IntersectRect(&rc, &rcCaption);
}

KLVSkinDrawMode CKLVPaintManagerTheme6::SkinModeAt(CKLVCommandBar* pBar, CRect rc) {
    if (!IsInRibbonCaption(pBar, rc)) return skinKeyed;
    // GetRibbonFrame cannot be null here because IsInRibbonCaption has just required it; glass
    // mode applies only while composition is active.
    return GetRibbonFrame(RibbonOf(pBar))->m_bCompositionActive ? skinOverGlass : skinKeyed;
}

LPCTSTR CKLVPaintManagerTheme6::SystemButtonImage(CSize szButton) {
    const BOOL bLarge = szButton.cx > systemButtonLargeLimit && szButton.cy > systemButtonLargeLimit;
    return bLarge ? "FRAMESYSTEMBUTTON52" : "FRAMESYSTEMBUTTON";
}

// Draws nothing unless HasVisibleQuickAccess holds. With a quick access rectangle spanning
// 40..120, nTop 4 and height 22, the backdrop fills (25, 4, 120, 26).
void CKLVPaintManagerTheme6::DrawQuickAccessArea(CDC* pDC, CKLVRibbonBarFace* pRibbon, int nTop, BOOL bGlass) {
    if (!HasVisibleQuickAccess(pRibbon)) return;
    const CRect rcQuickAccess = pRibbon->GetQuickAccessRect();
    const CRect rc(rcQuickAccess.left - quickAccessAreaLead, nTop, rcQuickAccess.right, nTop + pRibbon->GetQuickAccessHeight());
    KLVDrawSkinPart(pDC, {bGlass ? "RIBBONQUICKACCESSAREADWM" : "RIBBONQUICKACCESSAREA", 0, 1}, rc, CRect(16, 3, 16, 3),
                    bGlass ? skinOverGlass : skinOpaque);
}

// Draws the band when the ribbon does not own the frame caption: part 0 of FRAMETOPCENTER,
// starting one pixel above the caption rectangle, then the opaque quick access backdrop at the
// caption's top and any context headers.
void CKLVPaintManagerTheme6::FillRibbonCaptionBand(CDC* pDC, CKLVRibbonBarFace* pRibbon) {
    CRect rc = pRibbon->GetCaptionRect();
    rc.top -= 1;
    KLVDrawSkinPart(pDC, {"FRAMETOPCENTER", 0, 2}, rc, kCaptionMargins);
    DrawQuickAccessArea(pDC, pRibbon, pRibbon->GetCaptionRect().top, FALSE);
    CKLVRibbonContextHeaderList* pHeaders = pRibbon->GetContextHeaderList();
    if (pHeaders->GetHeaderCount()) DrawRibbonContextHeaders(pDC, pRibbon, pHeaders);
}

// Paints back to front: background, quick access backdrop, frame icon, context headers, then the
// title, so each later step draws over the earlier ones.
void CKLVPaintManagerTheme6::DrawRibbonFrameCaption(CDC* pDC, CKLVRibbonBarFace* pRibbon) {
    CKLVFrameIntegration* pFrame = GetRibbonFrame(pRibbon);
    if (!pFrame) {
        FillRibbonCaptionBand(pDC, pRibbon);
        return;
    }
    const BOOL bGlass = pFrame->m_bCompositionActive;
    const CRect rc = pRibbon->GetCaptionRect();
    if (bGlass) {
        // On glass the whole caption is cleared to black before the glass-mode parts are drawn
        // over it.
        pDC->FillSolidRect(rc, 0);
    } else {
        // Part 0 is the active look and part 1 the inactive one, in two-part images.
        const int nPart = pFrame->IsActive() ? 0 : 1;
        const KLVSkinPart left = {"FRAMETOPLEFT", nPart, 2}, right = {"FRAMETOPRIGHT", nPart, 2};
        // The side parts keep their skin widths and the centre fills the gap: a caption spanning
        // 0..800 with cxLeft 10 and cxRight 12 gets its centre part at 10..788.
        const int cxLeft = KLVSkinPartSize(left).cx, cxRight = KLVSkinPartSize(right).cx;
        KLVDrawSkinPart(pDC, left, CRect(rc.left, rc.top, rc.left + cxLeft, rc.bottom), kCaptionMargins, skinKeyed);
        KLVDrawSkinPart(pDC, right, CRect(rc.right - cxRight, rc.top, rc.right, rc.bottom), kCaptionMargins);
        KLVDrawSkinPart(pDC, {"FRAMETOPCENTER", nPart, 2}, CRect(rc.left + cxLeft, rc.top, rc.right - cxRight, rc.bottom),
                        kCaptionMargins);
    }
    // Inside the frame caption, the quick access backdrop starts at the frame border's depth
    // rather than at the caption top.
    DrawQuickAccessArea(pDC, pRibbon, pFrame->GetBorderSize(), bGlass);
    CKLVControl* pSystemButton = pRibbon->GetSystemButton();
    // The frame's small icon stands in for the system button only while that button is missing or
    // hidden. It is centred vertically on the caption height measured from 0, not from rc.top.
    if (!pSystemButton || !pSystemButton->IsVisible()) {
        if (HICON hIcon = GetFrameSmallIcon(pFrame->GetFrame())) {
            const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
            ::DrawIconEx(pDC->GetSafeHdc(), rc.left + frameIconLeft, (rc.Height() - cy) / 2, hIcon, cx, cy, 0, nullptr,
                         DI_NORMAL);
        }
    }
    CKLVRibbonContextHeaderList* pHeaders = pRibbon->GetContextHeaderList();
    if (pHeaders->GetHeaderCount()) DrawRibbonContextHeaders(pDC, pRibbon, pHeaders);
    DrawRibbonTitle(pDC, pRibbon, pFrame);
}

void CKLVPaintManagerTheme6::DrawRibbonTitle(CDC* pDC, CKLVRibbonBarFace* pRibbon, CKLVFrameIntegration* pFrame) {
    CWnd* pWnd = pFrame->GetFrame();
    CRect rcTitle = pRibbon->GetTitleRect();
    // A frame without a window or an empty title rectangle shows no title.
    if (!pWnd || rcTitle.IsRectEmpty()) return;
    CString strText;
    pWnd->GetWindowText(strText);
    CKLVFontDC font(pDC, &m_fontCaption);
    // Centred in the title rectangle, but a title wider than it starts at its left edge.
    const int cxText = pDC->GetTextExtent(strText).cx;
    // A title rectangle at left 100 and 300 wide gets a 200-wide text at 150; a 400-wide text
    // gives (300 - 400) / 2 = -50, so the left edge stays at 100.
    rcTitle.left = std::max(rcTitle.left, rcTitle.left + (rcTitle.Width() - cxText) / 2);
    const BOOL bMaximized = IsMaximized(pWnd);
    // A maximised frame's title moves down by half the border size; for example, a border of 8
    // moves it 4 pixels.
    if (bMaximized) rcTitle.OffsetRect(0, pFrame->GetBorderSize() / 2);
    if (!pFrame->m_bCompositionActive) {
        DrawFrameCaptionText(pDC, rcTitle, pWnd, pFrame->IsActive(), pFrame);
        return;
    }
    // The glass path picks the caption text colour by the frame's active state, then draws it
    // glowing.
    pDC->SetTextColor(pFrame->IsActive() ? m_clrCaptionTextActive : m_clrCaptionTextInactive);
    DrawGlowText(pDC, strText, rcTitle, kGlassTitleFormat, bMaximized);
}

void CKLVPaintManagerTheme6::DrawGlowText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bMaximized) {
    pDC->SetBkMode(TRANSPARENT);
    // The glow is tried only on a frame that is not maximised; when DrawGlowingText reports
    // failure, the text falls through to plain DrawText in the colour already set.
    if (!bMaximized && DrawGlowingText(pDC, strText, rc, nFormat, glowSize)) return;
    // A maximised frame's caption lies on dark glass; a system without visual styles has no glow.
    if (bMaximized) pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(strText, rc, nFormat);
}

void CKLVPaintManagerTheme6::DrawRibbonSystemButton(CDC* pDC, CKLVControl* pControl, CRect rc) {
    CKLVCommandBar* pBar = pControl->GetParent();
    CKLVRibbonBarFace* pRibbon = RibbonOf(pBar);
    // Outside a ribbon with a caption band and a shown tab row, the system button is drawn as an
    // ordinary tool bar control.
    if (!pRibbon || !pRibbon->HasCaptionBand() || !pRibbon->IsTabRowShown()) {
        DrawControlToolBarParent(pDC, pControl, TRUE);
        return;
    }
    CKLVImageManagerIcon* pIcon = pControl->GetImage(rc.Width());
    // An image wider than 32 pixels is drawn alone, with no button skin behind it.
    if (pIcon && pIcon->GetWidth() > largeIcon) {
        DrawIconCentred(pDC, pIcon, rc);
        return;
    }
    // A rectangle reaching above 0 is moved down so that its top is 0, keeping its size: a top of
    // -3 moves it down by 3.
    if (rc.top < 0) rc.OffsetRect(0, -rc.top);
    const int nPart = PopupButtonPart(pControl->GetPopuped(), pControl->GetSelected());
    // The image is chosen by the button's size, the part by its popup and selected state out of
    // three parts, and the skin mode by SkinModeAt, which uses glass only within a glass caption.
    KLVDrawSkinPartCentred(pDC, {SystemButtonImage(rc.Size()), nPart, 3}, rc, SkinModeAt(pBar, rc));
    // Without its own image, the button shows the site frame's large icon at 32x32, centred.
    if (pIcon) {
        DrawIconCentred(pDC, pIcon, rc);
    } else if (HICON hIcon = GetFrameLargeIcon(pRibbon->GetRibbonSite())) {
        ::DrawIconEx(pDC->GetSafeHdc(), rc.left + (rc.Width() - largeIcon) / 2, rc.top + (rc.Height() - largeIcon) / 2,
                     hIcon, largeIcon, largeIcon, 0, nullptr, DI_NORMAL);
    }
}

void CKLVPaintManagerTheme6::DrawRibbonContextHeaders(CDC* pDC, CKLVRibbonBarFace* pRibbon,
                                                      CKLVRibbonContextHeaderList* pHeaders) {
    // The tab painter provides the header font and text colour, so without it no header is drawn.
    if (!m_pRibbonTabPainter) return;
    CKLVFrameIntegration* pFrame = GetRibbonFrame(pRibbon);
    const BOOL bGlass = pFrame && pFrame->m_bCompositionActive;
    // The text moves by the border size minus 2: a border of 8 moves it down 6, and with no owning
    // frame it moves up 2.
    const int nTextShift = (pFrame ? pFrame->GetBorderSize() : 0) - 2;
    CKLVFontDC font(pDC, m_pRibbonTabPainter->GetFont(),
                    CKLVTabColors::GetColor(m_pRibbonTabPainter->GetColorSet()->clrNormalText));
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < pHeaders->GetHeaderCount(); ++i) {
        const KLVRibbonContextHeaderLook header = pHeaders->GetHeaderLook(i);
        const CString strImage = KLVContextImageName("ContextTab%sHeader", header.nColor);
        // The first header whose image fails to draw ends the loop, and the headers after it are
        // skipped.
        if (!KLVDrawSkinPart(pDC, {strImage, 0, 1}, header.rcHeader, CRect(1, 1, 1, 1),
                             bGlass ? skinOverGlass : skinOpaque))
            break;
        CRect rcText = header.rcHeader;
        rcText.left += headerTextIndent;
        rcText.top += nTextShift;
        // On glass the caption glows, or turns white on a maximised frame; otherwise it is drawn
        // plain in the painter's normal text colour.
        if (bGlass)
            DrawGlowText(pDC, header.strCaption, rcText, kHeaderFormat, IsMaximized(pFrame->GetFrame()));
        else
            pDC->DrawText(header.strCaption, rcText, kHeaderFormat);
    }
}

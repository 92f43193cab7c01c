// SPDX-License-Identifier: Apache-2.0
// Measuring and drawing an owner-drawn tip: title, image and word-wrapped text inside the
// margins, and the backgrounds of the plain, scheme and resource-theme styles.
#include "toolkit/commandbars/tooltips/TooltipWnd.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/tooltips/RichEditTextHost.h"
#include "toolkit/commandbars/tooltips/TooltipHost.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManagerIcon.h"
#include "toolkit/common/ResourceImages.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Room around the content inside the margins, on each side.
const int kContentInset = 3;
// Images up to this height sit on the first line; taller ones stand beside the text.
const int kSmallImageHeight = 16;

// Measuring and drawing use the same flags, so the measured rectangle matches what is drawn: words
// wrap at the width, and an ampersand shows as itself rather than underlining the next letter.
const UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;
// The title's icon is drawn at the small icon size.
const int kTitleIconSize = 16;

// Looks the key up in the resource theme's "Window" section; COLORREF(-1) means the key is not
// there, and then clrDefault is used.
COLORREF ResourceColor(LPCTSTR lpszKey, COLORREF clrDefault) {
    const COLORREF clr = KLVResourceImages()->LookupColor("Window", lpszKey);
    return clr == COLORREF(-1) ? clrDefault : clr;
}

// The frame is drawn after the fill, so the gradient cannot cover the one-pixel edge.
void FillGradientFramed(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, COLORREF clrFrame) {
    GetDrawHelpers()->GradientFill(pDC, rc, clrFrom, clrTo, FALSE);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

}  // namespace

// A tool with its own text returns it as stored. A callback tool is asked at each call through a
// TTN_GETDISPINFOA notification that carries the tool's id and flags.
CString CKLVTooltipWnd::GetToolText(const Tool& tool) const {
    if (!tool.bCallback) return tool.strText;
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = tool.uId;
    info.hdr.code = TTN_GETDISPINFOA;
    info.uFlags = tool.uFlags;
    // The tool window's parent answers the notification; a window with no parent is asked itself.
    HWND hWndAsk = ::GetParent(tool.hwnd) ? ::GetParent(tool.hwnd) : tool.hwnd;
    ::SendMessageA(hWndAsk, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
    // The answer may be a string pointer, a string-resource id in lpszText, or text written into
    // the szText buffer; an id starts from szText and is then replaced by the string loaded from
    // info.hinst.
    CString strText = info.lpszText && !IS_INTRESOURCE(info.lpszText) ? info.lpszText : info.szText;
    if (info.lpszText && IS_INTRESOURCE(info.lpszText))
        strText.LoadString(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)));
    // Texts the host added lost their mnemonics there already; an asked-for text loses them here.
    if (!(m_pHost->GetTooltipWindowStyle() & CKLVTooltipHost::tipNoPrefix))
        CKLVDrawHelpers::StripMnemonicsString(strText);
    return strText;
}

// Codes TTI_NONE to TTI_ERROR map to nothing or to a system icon; any other value is used as the
// icon handle itself.
HICON CKLVTooltipWnd::GetTitleIcon() const {
    switch (m_nTitleIcon) {
    case TTI_NONE: return nullptr;
    case TTI_INFO: return ::LoadIconA(nullptr, IDI_INFORMATION);
    case TTI_WARNING: return ::LoadIconA(nullptr, IDI_WARNING);
    case TTI_ERROR: return ::LoadIconA(nullptr, IDI_ERROR);
    default: return reinterpret_cast<HICON>(m_nTitleIcon);
    }
}

// COLORREF(-1) from the host means no colour was set, so the system tooltip text colour is used;
// the plain background also draws its frame in this colour.
COLORREF CKLVTooltipWnd::GetTextColor() const {
    const COLORREF clr = m_pHost->GetTipTextColor();
    return clr != COLORREF(-1) ? clr : ::GetSysColor(COLOR_INFOTEXT);
}

COLORREF CKLVTooltipWnd::GetBackColor() const {
    const COLORREF clr = m_pHost->GetTipBkColor();
    return clr != COLORREF(-1) ? clr : ::GetSysColor(COLOR_INFOBK);
}

CSize CKLVTooltipWnd::Measure(CDC* pDC, const CString& strText) { return MeasureContent(pDC, strText); }

// DT_CALCRECT draws nothing: it wraps the text at cxMax and grows the rectangle's bottom to fit
// the lines, so the returned height is the text's.
CSize CKLVTooltipWnd::MeasureBodyText(CDC* pDC, const CString& strText, int cxMax) {
    CKLVFontDC font(pDC, m_pHost->GetNormalFont());
    CRect rc(0, 0, cxMax, 0);
    pDC->DrawText(strText, rc, kTextFormat | DT_CALCRECT);
    return rc.Size();
}

// Returns the whole window size. For example, a maximum tip width of 300 with margins of 2 on each
// side gives cxMax = 300 - 4 - 6 = 290 for the text. A small image with no title adds its width
// plus 3 before the text. A tall image adds its width plus 5, and the height is at least the
// image's. A title adds 25 to the width, which matches the 10 and 15 that DrawContent indents the
// text under a title.
CSize CKLVTooltipWnd::MeasureContent(CDC* pDC, const CString& strText) {
    if (strText.IsEmpty() && m_strTitle.IsEmpty()) return CSize(0, 0);
    const CRect rcMargin = m_pHost->GetMargin();
    const int cxMax = m_pHost->GetMaxTipWidth() - rcMargin.left - rcMargin.right - 2 * kContentInset;
    CSize size = MeasureBodyText(pDC, strText, cxMax);
    const BOOL bSmallImage = m_pImage && m_pImage->GetHeight() <= kSmallImageHeight;
    if (m_pImage) {
        if (!bSmallImage) size.cx += m_pImage->GetWidth() + 5;
        else if (m_strTitle.IsEmpty()) size.cx += m_pImage->GetWidth() + 3;
        size.cy = std::max<LONG>(size.cy, m_pImage->GetHeight());
    }
    if (!m_strTitle.IsEmpty()) {
        CKLVFontDC font(pDC, m_pHost->GetBoldFont());
        CRect rcTitle(0, 0, cxMax - 25, 0);
        pDC->DrawText(m_strTitle, rcTitle, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        size.cy += rcTitle.Height() + 20;
        size.cx += 25;
        // A small image moves onto the title line when there is a title, so the title line needs
        // its width plus 1; otherwise a system icon needs 16 plus 1. The title line is never
        // allowed to be wider than the widest line.
        const int cxTitle = rcTitle.Width() + 4 + (bSmallImage ? m_pImage->GetWidth() + 1
                                                   : GetTitleIcon() ? kTitleIconSize + 1 : 0);
        size.cx = std::max<LONG>(size.cx, cxTitle);
    }
    // The margins and insets are added back on both axes, the same amounts OnPaintTip takes off.
    // For example, text of 200 by 30 with margins of 2 becomes 210 by 40.
    size.cx += rcMargin.left + rcMargin.right + 2 * kContentInset;
    size.cy += rcMargin.top + rcMargin.bottom + 2 * kContentInset;
    return size;
}

// The background fills the whole client area, but the content goes inside the margins plus the
// inset. The text is fetched at paint time, so a callback tool is asked on each paint.
void CKLVTooltipWnd::OnPaintTip() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DrawBackground(&dc, rc);
    const CRect rcMargin = m_pHost->GetMargin();
    rc.DeflateRect(rcMargin.left + kContentInset, rcMargin.top + kContentInset, rcMargin.right + kContentInset,
                   rcMargin.bottom + kContentInset);
    DrawContent(&dc, rc, GetToolText(m_current));
}

void CKLVTooltipWnd::DrawBackground(CDC* pDC, CRect rc) {
    pDC->FillSolidRect(rc, GetBackColor());
    pDC->Draw3dRect(rc, GetTextColor(), GetTextColor());
}

void CKLVTooltipWnd::DrawContent(CDC* pDC, CRect rc, const CString& strText) {
    const BOOL bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetTextColor());
    CRect rcText = rc;
    const BOOL bSmallImage = m_pImage && m_pImage->GetHeight() <= kSmallImageHeight;
    // Moves the leading edge (the right one for right-to-left) by cx.
    auto Indent = [bRTL](CRect& r, int cx) { (bRTL ? r.right : r.left) += bRTL ? -cx : cx; };
    CRect rcTitle = rc;
    // A small image sits in the leading top corner. With no title it pushes the body text aside by
    // its width plus 3. With a title it pushes only the title, by its width plus 1, and the body
    // keeps its full width.
    if (bSmallImage) {
        const int x = bRTL ? rc.right - m_pImage->GetWidth() : rc.left;
        m_pImage->Draw(pDC, CPoint(x, rc.top));
        Indent(m_strTitle.IsEmpty() ? rcText : rcTitle, m_pImage->GetWidth() + (m_strTitle.IsEmpty() ? 3 : 1));
    }
    if (!m_strTitle.IsEmpty()) {
        // The title icon is drawn only when no small image already takes that corner.
        if (HICON hIcon = bSmallImage ? nullptr : GetTitleIcon()) {
            const int x = bRTL ? rc.right - kTitleIconSize : rc.left;
            ::DrawIconEx(pDC->GetSafeHdc(), x, rc.top, hIcon, kTitleIconSize, kTitleIconSize, 0, nullptr, DI_NORMAL);
            Indent(rcTitle, kTitleIconSize + 1);
        }
        CKLVFontDC font(pDC, m_pHost->GetBoldFont());
        // The title is measured on a copy so that rcTitle keeps its width for drawing; the
        // measured height puts the body text 12 pixels below the title.
        CRect rcMeasure = rcTitle;
        pDC->DrawText(m_strTitle, rcMeasure, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        pDC->DrawText(m_strTitle, rcTitle, DT_SINGLELINE | DT_NOPREFIX | (bRTL ? DT_RIGHT | DT_RTLREADING : 0));
        rcText.top += rcMeasure.Height() + 12;
        Indent(rcText, 10);
        (bRTL ? rcText.left : rcText.right) += bRTL ? 15 : -15;
    }
    // A tall image stands at the top of the text area, below any title, and the text moves past it
    // by the image's width plus 5.
    if (m_pImage && !bSmallImage) {
        const int x = bRTL ? rcText.right - m_pImage->GetWidth() : rcText.left;
        m_pImage->Draw(pDC, CPoint(x, rcText.top));
        Indent(rcText, m_pImage->GetWidth() + 5);
    }
    DrawText(pDC, strText, rcText);
}

// Uses the normal font and the measuring flags; a right-to-left window aligns right and reads
// right to left.
void CKLVTooltipWnd::DrawText(CDC* pDC, const CString& strText, CRect rc) {
    CKLVFontDC font(pDC, m_pHost->GetNormalFont());
    const BOOL bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    pDC->DrawText(strText, rc, kTextFormat | (bRTL ? DT_RIGHT | DT_RTLREADING : 0));
}

CKLVTooltipRichWnd::CKLVTooltipRichWnd(CKLVTooltipHost* pHost)
    : CKLVTooltipWnd(pHost), m_pTextHost(std::make_unique<CKLVRichEditTextHost>()) {}

CKLVTooltipRichWnd::~CKLVTooltipRichWnd() = default;

// CalcSize giving (0, 0) for non-empty text sends the measurement to the plain path. Empty text
// keeps (0, 0) without measuring again.
CSize CKLVTooltipRichWnd::MeasureBodyText(CDC* pDC, const CString& strText, int cxMax) {
    m_pTextHost->SetText(strText);
    const CSize size = m_pTextHost->CalcSize(pDC, cxMax);
    // Without the text services the plain text stands in.
    return size.cx || size.cy || strText.IsEmpty() ? size : CKLVTooltipWnd::MeasureBodyText(pDC, strText, cxMax);
}

// The same fallback as measuring. The text is set again before Draw because the one text host
// serves both measuring and drawing.
void CKLVTooltipRichWnd::DrawText(CDC* pDC, const CString& strText, CRect rc) {
    if (!m_pTextHost->HasTextServices()) {
        CKLVTooltipWnd::DrawText(pDC, strText, rc);
        return;
    }
    m_pTextHost->SetText(strText);
    m_pTextHost->Draw(pDC, rc);
}

// Themes from themeBlue to themeSilver share one fixed gradient, with the frame taken from kFrames
// at the theme's value. Any other theme runs from the host's background colour to white with frame
// colour 0.
void CKLVTooltipThemeWnd::DrawBackground(CDC* pDC, CRect rc) {
    static const COLORREF kFrames[] = {0, 0x800000, 0x385D3F, 0x6F4B4B};
    const int nTheme = GetColorManager()->GetCurrentTheme();
    if (nTheme >= CKLVColorManager::themeBlue && nTheme <= CKLVColorManager::themeSilver)
        FillGradientFramed(pDC, rc, 0x97D4FF, 0xC8F2FF, kFrames[nTheme]);
    else
        FillGradientFramed(pDC, rc, GetBackColor(), 0xFFFFFF, 0);
}

// Each of the three colours falls back to its own default when the resource theme lacks the key.
void CKLVTooltipResourceWnd::DrawBackground(CDC* pDC, CRect rc) {
    FillGradientFramed(pDC, rc, ResourceColor("TooltipLight", 0xFFFFFF), ResourceColor("TooltipDark", 0xEFD9C9),
                       ResourceColor("TooltipBorder", 0x767676));
}

// Styles 3, 4 and 5 get the rich, scheme and resource windows; any other value gets the plain
// window. The caller owns the result.
std::unique_ptr<CKLVTooltipWnd> CKLVTooltipWnd::CreateForStyle(int nStyle, CKLVTooltipHost* pHost) {
    switch (nStyle) {
    case 3: return std::make_unique<CKLVTooltipRichWnd>(pHost);
    case 4: return std::make_unique<CKLVTooltipThemeWnd>(pHost);
    case 5: return std::make_unique<CKLVTooltipResourceWnd>(pHost);
    default: return std::make_unique<CKLVTooltipWnd>(pHost);
    }
}

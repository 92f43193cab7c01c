// SPDX-License-Identifier: Apache-2.0
// The small drawing helpers the themes draw with (frames and fills by colour index, one-pixel
// lines, clipped gradients, opaque alpha for GDI drawing on composited frames) and the popup
// animations, which work on the same 32-bit frames.
#include "toolkit/commandbars/paint/PaintManager.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/paint/CommandBarFace.h"
#include "toolkit/commandbars/paint/ControlFace.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/DrawHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// A top-down 32-bit DIB section of the size, in a memory DC, with direct access to its pixels.
class CDibFrame {
public:
    // The negative biHeight makes the DIB top-down, so the rows are stored from the top. Each
    // pixel is 4 bytes with alpha at offset 3. If CreateDIBSection fails, m_pBits stays null and
    // IsValid reports FALSE, which every caller checks before touching the bits.
    explicit CDibFrame(CSize sz) : m_sz(sz) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = sz.cx;
        bmi.bmiHeader.biHeight = -sz.cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0));
        m_pBits = static_cast<BYTE*>(pBits);
        m_dc.CreateCompatibleDC(nullptr);
        m_hOld = m_dc.SelectObject(static_cast<HGDIOBJ>(m_bitmap));
    }
    // Members are destroyed in reverse order, so the bitmap goes before the DC. Reselecting the
    // old object first means the bitmap is no longer selected into the DC when it is deleted.
    ~CDibFrame() { m_dc.SelectObject(m_hOld); }
    // Copying is deleted because the frame owns a GDI bitmap and a DC.
    CDibFrame(const CDibFrame&) = delete;
    CDibFrame& operator=(const CDibFrame&) = delete;

    BOOL IsValid() const { return m_pBits != nullptr; }
    int GetPixelCount() const { return m_sz.cx * m_sz.cy; }
    // GdiFlush makes the blit complete before the CPU reads m_pBits.
    void CopyFrom(CDC* pDC, CPoint pt) {
        m_dc.BitBlt(0, 0, m_sz.cx, m_sz.cy, pDC, pt.x, pt.y, SRCCOPY);
        ::GdiFlush();
    }
    void CopyTo(CDC* pDC, CPoint pt) { pDC->BitBlt(pt.x, pt.y, m_sz.cx, m_sz.cy, &m_dc, 0, 0, SRCCOPY); }

    // The fields are public so the animations can reach the pixel bytes directly.
    CSize m_sz;
    CDC m_dc;
    CBitmap m_bitmap;
    BYTE* m_pBits = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

}  // namespace

// An index of -1 skips that part. The outline is also skipped when it has the same index as the
// fill, since the fill already painted that colour.
void CKLVPaintManager::Rectangle(CDC* pDC, CRect rc, int nPen, int nBrush) {
    if (nBrush != -1) pDC->FillSolidRect(rc, GetThemeColor(nBrush));
    if (nPen != -1 && nPen != nBrush) Draw3dRect(pDC, rc, nPen, nPen);
}

// Both colours are theme colour indices, not COLORREFs.
void CKLVPaintManager::Draw3dRect(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight) {
    pDC->Draw3dRect(rc, GetThemeColor(nTopLeft), GetThemeColor(nBottomRight));
}

// The line covers x0 up to but not including x1; VerticalLine treats y1 the same way.
void CKLVPaintManager::HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr) {
    pDC->FillSolidRect(x0, y, x1 - x0, 1, clr);
}

void CKLVPaintManager::VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr) {
    pDC->FillSolidRect(x, y0, 1, y1 - y0, clr);
}

// Line draws with whatever pen is selected, and LineTo leaves the end point unpainted.
void CKLVPaintManager::Line(CDC* pDC, int x0, int y0, int x1, int y1) {
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void CKLVPaintManager::LineByIndex(CDC* pDC, int x0, int y0, int x1, int y1, int nColor) {
    CKLVPenDC pen(pDC->GetSafeHdc(), GetThemeColor(nColor));
    Line(pDC, x0, y0, x1, y1);
}

void CKLVPaintManager::GradientFill(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorizontal,
                                    CRect rcClip) {
    GetDrawHelpers()->GradientFillClipped(pDC, rc, clrFrom, clrTo, bHorizontal, rcClip);
}

// The area is copied out, each pixel's alpha byte is set to 255, and the area is copied back. An
// empty rect or a failed DIB leaves the DC untouched.
void CKLVPaintManager::SetOpaqueAlpha(CDC* pDC, CRect rc) {
    if (rc.IsRectEmpty()) return;
    CDibFrame frame(rc.Size());
    if (!frame.IsValid()) return;
    frame.CopyFrom(pDC, rc.TopLeft());
    for (int i = 0; i < frame.GetPixelCount(); ++i) frame.m_pBits[4 * i + 3] = 255;
    frame.CopyTo(pDC, rc.TopLeft());
}

// Only the three colour bytes are written, so pOut's alpha bytes keep whatever they held. nAlpha
// runs from 0 to 255 and weights the new pixel. For example, old 0, new 200 and alpha 128 give
// (127·0 + 128·200) / 256 = 100.
void CKLVPaintManager::AlphaBlendBits(const BYTE* pOld, const BYTE* pNew, BYTE* pOut, int nCount, int nAlpha) {
    for (int i = 0; i < nCount; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int k = 4 * i + c;
            pOut[k] = static_cast<BYTE>(((255 - nAlpha) * pOld[k] + nAlpha * pNew[k]) / 256);
        }
    }
}

// The animation runs m_nAnimationSteps steps spread over m_nAnimationTime. Fewer than one step, or
// a type other than 2, 3 or 4, draws nothing.
void CKLVPaintManager::AnimatePopup(CDC* pDestDC, CDC* pSrcDC, CRect rc, int nType) {
    const int n = m_nAnimationSteps;
    if (n < 1) return;
    const int w = rc.Width(), h = rc.Height();
    const DWORD dwStep = static_cast<DWORD>(m_nAnimationTime / n);
    switch (nType) {
    case 2:
        for (int k = 1; k <= n; ++k) {
            // Type 2 grows from the top-left corner showing the source's bottom-right part, so the
            // popup slides out diagonally. For example, w 100 and n 4 at k 1 copy 25 columns
            // starting at rc.right - 25.
            const int cx = k * w / n, cy = k * h / n;
            pDestDC->BitBlt(rc.left, rc.top, cx, cy, pSrcDC, rc.right - cx, rc.bottom - cy, SRCCOPY);
            ::Sleep(dwStep);
        }
        break;
    case 3:
        for (int k = 1; k <= n; ++k) {
            // Type 3 shows a full-width strip of the source's bottom, which grows downward.
            const int cy = k * h / n;
            pDestDC->BitBlt(rc.left, rc.top, w, cy, pSrcDC, rc.left, rc.bottom - cy, SRCCOPY);
            ::Sleep(dwStep);
        }
        break;
    case 4: {
        if (rc.IsRectEmpty()) return;
        // Type 4 is a fade: the old screen and the new popup are captured once, and each step
        // blends them into the third frame.
        CDibFrame frameOld(rc.Size()), frameNew(rc.Size()), frameOut(rc.Size());
        if (!frameOld.IsValid() || !frameNew.IsValid() || !frameOut.IsValid()) return;
        frameOld.CopyFrom(pDestDC, rc.TopLeft());
        frameNew.CopyFrom(pSrcDC, rc.TopLeft());
        // The steps run k = 1 to n - 1 with weights 255·k/n; for n 4 these are 63, 127 and 191.
        for (int k = 1; k < n; ++k) {
            // The start time is taken before blending, so the blend's own time counts toward the
            // step. The unsigned subtraction stays correct across a tick wrap.
            const DWORD dwStart = ::GetTickCount();
            AlphaBlendBits(frameOld.m_pBits, frameNew.m_pBits, frameOut.m_pBits, frameOut.GetPixelCount(), 255 * k / n);
            frameOut.CopyTo(pDestDC, rc.TopLeft());
            while (::GetTickCount() - dwStart < dwStep) ::Sleep(1);
        }
        break;
    }
    default: break;
    }
}

// Consecutive visible controls are merged into bands that share the same hidden-command status. On
// each step the hidden-command bands are stretched from nothing up to full height, while the other
// bands are copied at full height. The bands are stacked, so those after a growing band move along
// with it.
void CKLVPaintManager::AnimateExpanding(CKLVCommandBarFace* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bDownward) {
    struct Band {
        CRect rc;
        BOOL bHidden;
    };
    std::vector<Band> bands;
    for (int i = 0; i < pBar->GetControlCount(); ++i) {
        const CKLVControlFace* pControl = pBar->GetControlFace(i);
        // Controls with any hide flag set take no part in the animation.
        if (pControl->GetHideFlags() != 0) continue;
        if (bands.empty() || bands.back().bHidden != pControl->IsHiddenCommand())
            bands.push_back({pControl->GetRect(), pControl->IsHiddenCommand()});
        else
            bands.back().rc.UnionRect(bands.back().rc, pControl->GetRect());
    }
    if (bands.empty()) return;
    // Upward, the bands are stacked from the first band's bottom edge toward the top, so the order
    // is reversed.
    if (!bDownward) std::reverse(bands.begin(), bands.end());
    // There is at least one step, so the full layout is always drawn.
    const int n = std::max(m_nAnimationSteps, 1);
    for (int k = 1; k <= n; ++k) {
        int y = bDownward ? bands.front().rc.top : bands.front().rc.bottom;
        for (const Band& band : bands) {
            const int h = band.rc.Height();
            // For example, a hidden band 40 high with n 4 is 20 high at k 2.
            const int hDest = band.bHidden ? h * k / n : h;
            // Upward, y marks the bottom of what is already placed, so it moves up before the
            // blit.
            if (!bDownward) y -= hDest;
            pDestDC->StretchBlt(band.rc.left, y, band.rc.Width(), hDest, pSrcDC, band.rc.left, band.rc.top,
                                band.rc.Width(), h, SRCCOPY);
            if (bDownward) y += hDest;
        }
        ::Sleep(static_cast<DWORD>(m_nAnimationTime / n));
    }
}

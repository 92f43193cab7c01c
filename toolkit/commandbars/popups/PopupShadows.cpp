// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/popups/PopupShadows.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/interfaces/CommandBarsLink.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/controlbase/Control.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/WindowSubclasser.h"

#include <algorithm>
#include <memory>

BEGIN_MESSAGE_MAP(CKLVShadowWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Class registered with CS_SAVEBITS | CS_OWNDC. It is used when popup shadows are on in the
// options, or when the owner has no command bars link. kClassPlain has no class styles.
const char kClassSaveBits[] = "KLVShadowWnd";
const char kClassPlain[] = "KLVShadowWndPlain";

// Pixel of colour c scaled by f, with alpha a, as a 32-bit DIB holds it.
DWORD ShadowPixel(COLORREF c, double f, int a) {
    // Each channel is multiplied by f and cut to 8 bits; with f = 0.5, a red of 200 becomes 100.
    // From the top byte down the pixel holds alpha, red, green, blue.
    const auto scale = [f](int v) { return static_cast<DWORD>(static_cast<int>(v * f)) & 0xFF; };
    return (static_cast<DWORD>(a) << 24) | (scale(GetRValue(c)) << 16) | (scale(GetGValue(c)) << 8) | scale(GetBValue(c));
}

// The region handle with its lifetime.
struct RegionDeleter {
    // Lets Region free its handle with DeleteObject when it goes out of scope, unless the handle
    // was released first.
    void operator()(HRGN__* h) const { ::DeleteObject(h); }
};
using Region = std::unique_ptr<HRGN__, RegionDeleter>;

}  // namespace

void CKLVShadowWnd::FillAlphaPicture(DWORD* pBits, CSize sz, BOOL bHorizontal, int nFlags, COLORREF clr) {
    // a is the alpha step per ramp level: 3 when the shadow is forced with optionAlways, 6
    // otherwise. b, five times a, is the alpha step of the strip's flat part.
    const int a = (nFlags & CKLVPopupShadows::optionAlways) ? 3 : 6, b = 5 * a;
    const int w = sz.cx, h = sz.cy;
    // Every pixel starts fully transparent, so rows past the fourth, and any pixel not written
    // below, leave the background unchanged after blending.
    std::fill(pBits, pBits + static_cast<size_t>(w) * h, 0);
    if (bHorizontal) {
        // Row 0 of the bottom-up picture is the strip's bottom line.
        for (int r = 0; r < h && r < 4; ++r) {
            DWORD* pRow = pBits + static_cast<size_t>(r) * w;
            if (w > 8)
                for (int x = 4; x < w - 4; ++x) pRow[x] = ShadowPixel(clr, 0.25 * (r + 1), b * (r + 1));
            // The four pixels at each end fade toward the tips. At row 3 with a = 6, s = 1 gives
            // alpha 24 and s = 4 gives alpha 96.
            for (int s = 1; s <= 4; ++s) {
                if (s - 1 < w) pRow[s - 1] = ShadowPixel(clr, 0.05 * s * (r + 1), a * s * (r + 1));
                if (w - s >= 0) pRow[w - s] = ShadowPixel(clr, 0.05 * s * (r + 1), a * s * (r + 1));
            }
        }
        return;
    }
    for (int t = 0; t < h; ++t) {
        // Because the picture is bottom-up, memory row h - 1 - t is line t counted from the
        // strip's top.
        DWORD* pRow = pBits + static_cast<size_t>(h - 1 - t) * w;
        for (int x = 0; x < w && x < 4; ++x) {
            const int u = 4 - x;
            // Column 0, next to the owner, is darkest (u = 4) and column 3 lightest. The first
            // four lines from the top also ramp with t, so the strip fades in where it starts.
            // Lower lines are flat with alpha b * u, which is 120 for column 0 with a = 6.
            pRow[x] = t < 4 ? ShadowPixel(clr, 0.05 * u * (t + 1), a * u * (t + 1)) : ShadowPixel(clr, 0.25 * u, b * u);
        }
    }
}

void CKLVShadowWnd::ExcludeRect(const CRect& rcScreen) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcCut;
    // The rectangle is in screen coordinates; if it misses the strip, the region stays as it is.
    if (!rcCut.IntersectRect(rcWindow, rcScreen)) return;
    Region hCurrent(::CreateRectRgn(0, 0, 0, 0));
    // A window with no region yet reports ERROR, so the region then starts as the whole window.
    if (::GetWindowRgn(m_hWnd, hCurrent.get()) == ERROR)
        ::SetRectRgn(hCurrent.get(), 0, 0, rcWindow.Width(), rcWindow.Height());
    // Window regions are relative to the window's top-left corner, hence the shift from screen
    // coordinates.
    rcCut.OffsetRect(-rcWindow.left, -rcWindow.top);
    Region hCut(::CreateRectRgnIndirect(&rcCut));
    ::CombineRgn(hCurrent.get(), hCurrent.get(), hCut.get(), RGN_DIFF);
    // The window owns the region once it is set.
    ::SetWindowRgn(m_hWnd, hCurrent.release(), FALSE);
}

// Receives messages of the owner's window, on which CreateShadow hooks this strip. The strip is
// shown and hidden with its owner and goes away with it.
int CKLVShadowWnd::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) {
    if (nMessage == WM_SHOWWINDOW) {
        if (!GetSafeHwnd()) return hookContinue;
        // When the owner is shown, the strip is shown at its current z-order place and its picture
        // is put up again.
        if (wParam) ShowStrip(nullptr);
        else ShowWindow(SW_HIDE);
    } else if (nMessage == WM_DESTROY) {
        // The strip is unhooked before RemoveShadow deletes it; after that call nothing may touch
        // its members.
        KLVWindowSubclasser()->UnhookWindow(hWnd, this);
        KLVPopupShadows()->RemoveShadow(this);   // deletes this strip
    }
    // hookContinue lets the owner's own handling of the message go ahead.
    return hookContinue;
}

void CKLVShadowWnd::BlendOverBackground(DWORD* pBits, const DWORD* pBackground, size_t nCount) {
    for (size_t i = 0; i < nCount; ++i) {
        // keep is how much of the background shows through the pixel: 255 minus its alpha.
        const DWORD keep = 255 - (pBits[i] >> 24);
        DWORD out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const DWORD under = (pBackground[i] >> shift) & 0xFF;
            // Each channel adds the background's share, rounded, to the pixel's own value and is
            // clamped at 255. Example: alpha 120 over a background channel of 200, with a black
            // shadow, gives 0 + (200 * 135 + 127) / 255 = 106.
            const DWORD c = ((pBits[i] >> shift) & 0xFF) + (under * keep + 127) / 255;
            out |= std::min<DWORD>(c, 255) << shift;
        }
        pBits[i] = out;
    }
}

// The strip is blended here over the screen it will cover and goes up opaque: a layered window's
// own per-pixel alpha is only blended where the system composes the screen, and Wine without a
// compositing manager shows the strip's dark colour bits as they are, a black bar.
void CKLVShadowWnd::UpdateAlphaPicture(CSize sz) {
    CKLVPopupShadows* pShadows = KLVPopupShadows();
    // Only layered strips get a picture; solid strips are drawn by OnPaint.
    if (!pShadows->m_bAlphaShadow || !pShadows->m_pfnUpdateLayeredWindow || !m_pOwner) return;
    CKLVPaintManager* pPaintManager = m_pOwner->GetPaintManager();
    // Black is the shadow colour when the owner has no paint manager.
    const COLORREF clr = pPaintManager ? COLORREF(pPaintManager->m_clrShadow) : RGB(0, 0, 0);
    BYTE* pBits = nullptr;
    BYTE* pUnder = nullptr;
    CBitmap picture, under;
    picture.Attach(CKLVImageManager::Create32BitDIBSection(nullptr, sz.cx, sz.cy, &pBits));
    under.Attach(CKLVImageManager::Create32BitDIBSection(nullptr, sz.cx, sz.cy, &pUnder));
    // If either DIB cannot be made, the strip keeps its previous picture, and the CBitmap objects
    // free whatever was created.
    if (!pBits || !pUnder) return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = dc.SelectObject(static_cast<HGDIOBJ>(under));
        CClientDC dcScreen(nullptr);
        // The screen beneath the strip's rectangle is copied. CreateShadow sizes the strip before
        // showing it, so the copy holds what the strip will cover, not the strip itself.
        dc.BitBlt(0, 0, sz.cx, sz.cy, &dcScreen, rcWindow.left, rcWindow.top, SRCCOPY);
        // The old bitmap is put back so the DIB is no longer selected into a device context when
        // its bits are read.
        dc.SelectObject(hOld);
    }
    ::GdiFlush();
    // The GdiFlush above makes GDI finish the copy into the DIB before its bits are read directly.
    const size_t nCount = static_cast<size_t>(sz.cx) * sz.cy;
    FillAlphaPicture(reinterpret_cast<DWORD*>(pBits), sz, m_bHorizontal, m_nFlags, clr);
    BlendOverBackground(reinterpret_cast<DWORD*>(pBits), reinterpret_cast<const DWORD*>(pUnder), nCount);
    // The previous picture is freed and the new one kept with its size. ShowStrip can then put it
    // up again without rebuilding it.
    m_picture.DeleteObject();
    m_picture.Attach(picture.Detach());
    m_szPicture = sz;
    PresentPicture();
}

void CKLVShadowWnd::PresentPicture() {
    const auto pfnUpdate = KLVPopupShadows()->m_pfnUpdateLayeredWindow;
    if (!m_picture.GetSafeHandle() || !pfnUpdate) return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = dc.SelectObject(static_cast<HGDIOBJ>(m_picture));
    POINT ptSource = {0, 0};
    SIZE size = m_szPicture;
    // With no destination point the window keeps its position. ULW_OPAQUE shows the picture
    // without per-pixel alpha, which is why it was blended first.
    pfnUpdate(m_hWnd, nullptr, nullptr, &size, dc.GetSafeHdc(), &ptSource, 0, nullptr, ULW_OPAQUE);
    dc.SelectObject(hOld);
}

// A layered window goes on the screen without its contents: Wine draws them once the display
// reports the window exposed, and only when the thread next looks at its messages; until then
// the screen beneath shows through. The picture is put up again once the window is shown.
void CKLVShadowWnd::ShowStrip(const CWnd* pInsertAfter) {
    UINT nFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
    // With no window to insert after, the strip keeps its place in the z-order.
    if (!pInsertAfter) nFlags |= SWP_NOZORDER;
    SetWindowPos(pInsertAfter, 0, 0, 0, 0, nFlags);
    PresentPicture();
}

void CKLVShadowWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A zero width or height gives no picture, so the previous one is left as it was.
    if (cx > 0 && cy > 0) UpdateAlphaPicture(CSize(cx, cy));
}

void CKLVShadowWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const BOOL bLayered = (GetExStyle() & WS_EX_LAYERED) != 0;
    // A layered strip's visible contents come from UpdateLayeredWindow, so the colour manager's
    // solidColor entry matters only for solid strips.
    dc.FillSolidRect(rc, bLayered ? RGB(0, 0, 0) : GetColorManager()->GetColor(solidColor));
}

// The strip never takes the mouse; hits go to the window beneath.
LRESULT CKLVShadowWnd::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

// Erasing is skipped because OnPaint fills the whole client area.
BOOL CKLVShadowWnd::OnEraseBkgnd(CDC*) { return TRUE; }

CKLVPopupShadows::CKLVPopupShadows() {
    // UpdateLayeredWindow is looked up at run time. Without it, m_pfnUpdateLayeredWindow stays
    // null and strips are solid.
    if (HMODULE hUser = ::GetModuleHandleA("USER32"))
        m_pfnUpdateLayeredWindow =
            reinterpret_cast<UpdateLayeredWindowFn>(reinterpret_cast<void*>(::GetProcAddress(hUser, "UpdateLayeredWindow")));
    // Alpha strips also need a display that is not low-resolution.
    m_bAlphaShadow = m_pfnUpdateLayeredWindow && !CKLVColorManager::IsLowResolution();
    CKLVDrawHelpers::RegisterWndClass(nullptr, kClassSaveBits, CS_SAVEBITS | CS_OWNDC);
    CKLVDrawHelpers::RegisterWndClass(nullptr, kClassPlain, 0);
}

// At exit the window subclasser may be gone already; strips still open then go with the process.
CKLVPopupShadows::~CKLVPopupShadows() = default;

void CKLVPopupShadows::SetShadow(CKLVCommandBar* pBar, CRect rcExclude) {
    // No shadows are made while the bar is being customized.
    if (!pBar || !pBar->GetSafeHwnd() || pBar->IsCustomizeMode()) return;
    CKLVPaintManager* pPaintManager = pBar->GetPaintManager();
    const int nOptions = pPaintManager ? pPaintManager->m_nShadowOptions : 0;
    // Unless optionAlways is set, shadows follow the system's drop-shadow setting and need alpha
    // strips; a failed query counts as off.
    if (!(nOptions & optionAlways)) {
        BOOL bDropShadow = FALSE;
        if (!m_bAlphaShadow || !::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &bDropShadow, 0) || !bDropShadow) return;
    }
    CRect rcWindow;
    pBar->GetWindowRect(&rcWindow);
    // One strip goes along the bottom edge and one along the right edge.
    CreateShadow(TRUE, rcWindow, rcExclude, pBar);
    CreateShadow(FALSE, rcWindow, rcExclude, pBar);
}

void CKLVPopupShadows::SetControlShadow(CKLVControl* pControl) {
    CKLVCommandBar* pBar = pControl ? pControl->GetParent() : nullptr;
    CKLVPaintManager* pPaintManager = pControl ? pControl->GetPaintManager() : nullptr;
    if (!pBar || !pBar->GetSafeHwnd() || pBar->IsCustomizeMode() || !pPaintManager) return;
    // Control shadows are made only when both optionAlways and optionExclude are set.
    if ((pPaintManager->m_nShadowOptions & (optionAlways | optionExclude)) != (optionAlways | optionExclude)) return;
    CKLVCommandBar* pOwner = pControl->GetCommandBar();
    if (!pOwner) return;
    CRect rc = pControl->GetRect();
    // The control's rectangle is in its parent bar's client coordinates. The strips are tied to
    // the control's command bar, which need not be that parent, and exclude nothing.
    pBar->ClientToScreen(&rc);
    CreateShadow(TRUE, rc, CRect(), pOwner);
    CreateShadow(FALSE, rc, CRect(), pOwner);
}

void CKLVPopupShadows::CreateShadow(BOOL bHorizontal, const CRect& rcOwner, const CRect& rcExclude,
                                    CKLVCommandBar* pOwner) {
    CKLVPaintManager* pPaintManager = pOwner->GetPaintManager();
    // A strip that would not be shown is never made, so nothing is left to leak.
    if (!pPaintManager || !pPaintManager->m_bShowShadow || !pOwner->GetSafeHwnd()) return;
    // The window object is held by unique_ptr until CreateEx succeeds, so a failed creation
    // deletes it.
    auto pShadow = std::make_unique<CKLVShadowWnd>();
    pShadow->m_bHorizontal = bHorizontal;
    pShadow->m_nFlags = pPaintManager->m_nShadowOptions;
    pShadow->m_pOwner = pOwner;
    CKLVCommandBarsLink* pCommandBars = pOwner->GetOwnerLink();
    const BOOL bSaveBits = !pCommandBars || pCommandBars->GetOptions()->bShowPopupShadow;
    // The strip's parent is the owner's frame site, else its site, else none.
    CWnd* pHost = pOwner->GetFrameSite();
    if (!pHost) pHost = pOwner->GetSite();
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (m_bAlphaShadow ? WS_EX_LAYERED : 0);
    if (!pShadow->CreateEx(dwExStyle, bSaveBits ? kClassSaveBits : kClassPlain, "", WS_POPUP, CRect(0, 0, 0, 0),
                           pHost && pHost->GetSafeHwnd() ? pHost : nullptr, 0))
        return;
    // Example with alpha strips (d = 4) and an owner at (100, 100, 300, 200): the bottom strip is
    // (104, 200, 304, 204) and the right strip (300, 104, 304, 200). The bottom strip thus covers
    // the corner.
    const int d = m_bAlphaShadow ? CKLVShadowWnd::alphaThickness : CKLVShadowWnd::solidThickness;
    CRect rc = bHorizontal ? CRect(rcOwner.left + d, rcOwner.bottom, rcOwner.right + d, rcOwner.bottom + d)
                           : CRect(rcOwner.right, rcOwner.top + d, rcOwner.right + d, rcOwner.bottom);
    // JoinShadow may stretch the rectangle to meet strips of cascaded menus before the window is
    // placed.
    JoinShadow(pShadow.get(), rc);
    // Sizing here sends WM_SIZE, whose handler builds the picture while the strip is still hidden.
    pShadow->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    CKLVShadowWnd* pStrip = pShadow.release();
    // The strip is listed before the exclusions run, so its own owner's window is among those cut
    // out below.
    m_lstShadows.push_back(pStrip);
    if (pStrip->m_nFlags & optionExclude) pStrip->ExcludeRect(rcExclude);
    // Every listed owner's window is cut from the new strip, so the strip never draws over any
    // owner that has shadows.
    for (CKLVShadowWnd* pOther : m_lstShadows)
        if (pOther->m_pOwner && pOther->m_pOwner->GetSafeHwnd()) {
            CRect rcOwnerWindow;
            pOther->m_pOwner->GetWindowRect(&rcOwnerWindow);
            pStrip->ExcludeRect(rcOwnerWindow);
        }
    // The strip is shown top-most, and ShowStrip also puts up its picture.
    pStrip->ShowStrip(&CWnd::wndTopMost);
    // Hooking the owner's window routes its show, hide and destroy messages to OnHookMessage.
    KLVWindowSubclasser()->HookWindow(pOwner->GetSafeHwnd(), pStrip);
}

void CKLVPopupShadows::JoinShadow(CKLVShadowWnd* pShadow, CRect& rc) const {
    for (CKLVShadowWnd* pOther : m_lstShadows) {
        // Only strips of the other direction that have a window are joined.
        if (pOther->m_bHorizontal == pShadow->m_bHorizontal || !pOther->GetSafeHwnd()) continue;
        CRect rcOther;
        pOther->GetWindowRect(&rcOther);
        if (pShadow->m_bHorizontal) {
            // A bottom strip that starts at a right strip's last column and lies within its height
            // is stretched left by twice that strip's width plus one. For a width of 4 that is 9
            // pixels.
            if (rc.left == rcOther.right - 1 && rc.top > rcOther.top && rc.bottom < rcOther.bottom)
                rc.left -= 2 * rcOther.Width() + 1;
        } else if (rc.top == rcOther.bottom - 1 && rcOther.left < rc.right && rc.right < rcOther.right) {
            // A right strip that starts at a bottom strip's last line, with its right edge inside
            // it, is stretched up by twice that strip's height: 8 pixels for a height of 4.
            rc.top -= 2 * rcOther.Height();
        }
    }
}

void CKLVPopupShadows::RemoveShadows(CKLVCommandBar* pOwner) {
    // Matches are collected first, because RemoveShadow erases from m_lstShadows and would break
    // iteration over it.
    std::vector<CKLVShadowWnd*> owned;
    for (CKLVShadowWnd* pShadow : m_lstShadows)
        if (pShadow->m_pOwner == pOwner) owned.push_back(pShadow);
    for (CKLVShadowWnd* pShadow : owned) {
        // Each strip is unhooked from the owner and its sink removed before deletion, so no hook
        // call reaches a deleted strip.
        if (pOwner && pOwner->GetSafeHwnd()) KLVWindowSubclasser()->UnhookWindow(pOwner->GetSafeHwnd(), pShadow);
        KLVWindowSubclasser()->RemoveSink(pShadow);
        RemoveShadow(pShadow);
    }
}

void CKLVPopupShadows::RemoveShadow(CKLVShadowWnd* pShadow) {
    auto it = std::find(m_lstShadows.begin(), m_lstShadows.end(), pShadow);
    // A strip not in the list is left alone, so a second removal of the same pointer does nothing.
    if (it == m_lstShadows.end()) return;
    m_lstShadows.erase(it);
    if (pShadow->GetSafeHwnd()) {
        // The strip is hidden, then its window destroyed, then the object deleted; the caller must
        // not use the pointer afterwards.
        pShadow->ShowWindow(SW_HIDE);
        pShadow->DestroyWindow();
    }
    pShadow->m_pOwner = nullptr;
    delete pShadow;
}

CKLVPopupShadows* KLVPopupShadows() {
    // Built on the first call and destroyed at process exit.
    static CKLVPopupShadows s_shadows;
    return &s_shadows;
}

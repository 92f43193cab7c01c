// SPDX-License-Identifier: Apache-2.0
// Key tips: the command bars show those of one bar at a time, each over its control with the key
// that activates it, and narrow them down as the user types their keys.
#include "toolkit/commandbars/manager/CommandBars.h"

#include "classlib/Dc.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/keytips/CommandBarKeyboardTip.h"
#include "toolkit/commandbars/options/CommandBarsOptions.h"
#include "toolkit/commandbars/manager/KeyboardTipCaptions.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/shortcuts/AccelManager.h"
#include "toolkit/common/DCScopes.h"

#include <algorithm>

namespace {

// Only shows and raises an existing window, without moving, sizing or activating it, and without
// changing the z-order of its owner.
constexpr UINT kShowTopMost = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
// The smallest tip size in pixels: a one-letter caption is padded up to this size.
constexpr int kMinTipWidth = 16, kMinTipHeight = 15;

}  // namespace

void CKLVCommandBars::DrawKeyboardTip(CDC* pDC, CKLVCommandBarKeyboardTip* pTip) {
    if (CKLVPaintManager* pPaintManager = GetPaintManager()) pPaintManager->DrawKeyboardTip(pDC, pTip, FALSE);
}

// Ownership of the tip moves into m_keyboardTips, which HideKeyboardTips and OnKeyboardTipKey
// later empty.
void CKLVCommandBars::AddKeyboardTip(std::unique_ptr<CKLVCommandBarKeyboardTip>&& pTip) {
    m_keyboardTips.push_back(std::move(pTip));
}

// True only for the bar whose tips were last shown, and only while at least one tip is left;
// typing can remove all of them.
BOOL CKLVCommandBars::IsKeyboardTipsShown(CKLVCommandBar* pBar) const {
    return pBar && pBar == m_pKeyboardTipsBar && !m_keyboardTips.empty();
}

void CKLVCommandBars::HideKeyboardTips() {
    // Taken out first: a tip going away must not find itself in the array again.
    std::vector<std::unique_ptr<CKLVCommandBarKeyboardTip>> tips;
    tips.swap(m_keyboardTips);
    for (auto& pTip : tips)
        if (pTip->GetSafeHwnd()) pTip->DestroyWindow();
    // With no bar recorded and the typed count at zero, the next ShowKeyboardTips starts matching
    // again from the first character.
    m_pKeyboardTipsBar = nullptr;
    m_nKeyboardTipsTyped = 0;
}

void CKLVCommandBars::ShowKeyboardTips(CKLVCommandBar* pBar) {
    // Earlier tips are hidden first, so at most one bar's tips exist at a time.
    HideKeyboardTips();
    if (!m_pOptions->bShowKeyboardTips || !pBar || !pBar->GetSafeHwnd()) return;
    pBar->UpdateWindow();
    pBar->CreateKeyboardTips();
    if (m_keyboardTips.empty()) return;
    // Assigning captions can remove tips, so the array is checked for emptiness a second time.
    AssignKeyboardTipCaptions();
    if (m_keyboardTips.empty()) return;
    m_pKeyboardTipsBar = pBar;
    CKLVPaintManager* pPaintManager = GetPaintManager();
    // Layering needs SetLayeredWindowAttributes; without it, disabled tips are drawn opaque like
    // enabled ones.
    const BOOL bCanBeLayered = pPaintManager->m_pfnSetLayeredWindowAttributes != nullptr;
    CClientDC dc(nullptr);
    CKLVFontDC font(&dc, &pPaintManager->m_fontToolTip);
    for (auto& pTip : m_keyboardTips) {
        const CSize szText = dc.GetTextExtent(pTip->m_strCaption);
        // Text size plus 6 by plus 2, never below 16 by 15: for example, text of 8x13 gives 16x15,
        // and text of 20x13 gives 26x15.
        const CSize sz(std::max<int>(szText.cx + 6, kMinTipWidth), std::max<int>(szText.cy + 2, kMinTipHeight));
        CPoint pt = pTip->m_pt;
        // The tip's point is converted from the bar's client coordinates, except when the labelled
        // object is a window, in which case it is taken as already in screen coordinates.
        if (!pTip->m_pLabelled || !pTip->m_pLabelled->IsKindOf(RUNTIME_CLASS(CWnd))) pBar->ClientToScreen(&pt);
        const CRect rc = pTip->PlaceAt(pt, sz, pBar->IsLayoutRTL());
        const BOOL bLayered = bCanBeLayered && !pTip->m_bEnabled;
        // A tip whose window could not be made is skipped but stays in the array, so typing can
        // still match its caption.
        if (!pTip->CreateTipWindow(m_pSite, rc, bLayered)) continue;
        pTip->SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        {
            // The DC is scoped so it is released before the next tip is made.
            CClientDC dcTip(pTip.get());
            pPaintManager->DrawKeyboardTip(&dcTip, pTip.get(), TRUE);
        }
        if (bLayered)
            pPaintManager->m_pfnSetLayeredWindowAttributes(pTip->GetSafeHwnd(), 0, CKLVCommandBarKeyboardTip::disabledAlpha,
                                                           LWA_ALPHA);
    }
    // A second pass shows every tip once all of them have been made and painted, rather than one
    // at a time.
    for (auto& pTip : m_keyboardTips)
        if (pTip->GetSafeHwnd()) pTip->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, kShowTopMost);
}

// The level is stored before showing so that ShowKeyboardTipsLevelUp can later go back one step
// from it.
void CKLVCommandBars::ShowKeyboardTips(CKLVCommandBar* pBar, int nLevel) {
    m_nKeyboardNavigationLevel = nLevel;
    ShowKeyboardTips(pBar);
}

BOOL CKLVCommandBars::ShowKeyboardTipsLevelUp(CKLVCommandBar* pBar) {
    // Going up works only from level 2 or higher, and only while pBar's tips are on screen.
    if (!IsKeyboardTipsShown(pBar) || m_nKeyboardNavigationLevel < 2) return FALSE;
    ShowKeyboardTips(pBar, m_nKeyboardNavigationLevel - 1);
    return TRUE;
}

void CKLVCommandBars::AssignKeyboardTipCaptions() {
    std::vector<CKLVKeyboardTipCaptions::Entry> entries;
    entries.reserve(m_keyboardTips.size());
    for (auto& pTip : m_keyboardTips) entries.push_back({pTip->m_strCaption, pTip->m_strLabel});
    CKLVKeyboardTipCaptions::Assign(entries);
    // The loop runs backward so that erasing index i does not shift entries not yet visited,
    // because entries and tips share their indexes.
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].bRemoved)
            m_keyboardTips.erase(m_keyboardTips.begin() + static_cast<std::ptrdiff_t>(i));
        else
            m_keyboardTips[i]->m_strCaption = entries[i].strCaption;
    }
}

void CKLVCommandBars::OnKeyboardTipKey(CKLVCommandBar* pBar, UINT nKey) {
    // nTyped is how many caption characters already match; the new key is compared with the
    // character at that position.
    const int nTyped = m_nKeyboardTipsTyped;
    auto itFound = std::find_if(m_keyboardTips.begin(), m_keyboardTips.end(), [&](const auto& pTip) {
        return pTip->m_strCaption.GetLength() > nTyped && CompareAccelKey(pTip->m_strCaption[nTyped], nKey);
    });
    if (itFound == m_keyboardTips.end()) {
        // Shift or Ctrl pressed alone finds no tip but does not beep, since either can be the
        // first key of a combination.
        if (nKey != VK_SHIFT && nKey != VK_CONTROL) BeepAtKey();
        return;
    }
    CKLVCommandBarKeyboardTip* pFound = itFound->get();
    // The key completes the caption: for example, with caption "FN" and "F" already typed, nTyped
    // is 1 and the "N" activates the tip.
    if (nTyped == pFound->m_strCaption.GetLength() - 1) {
        // Activating may close the bar and its tips: nothing here is touched afterwards.
        if (pFound->m_bEnabled)
            pBar->OnKeyboardTip(pFound);
        else
            BeepAtKey();
        return;
    }
    // Otherwise the match grows by one character, and every tip whose caption does not begin with
    // the same text, ignoring case, is destroyed and removed from the back of the array forward.
    m_nKeyboardTipsTyped = nTyped + 1;
    const CString strTyped = pFound->m_strCaption.Left(m_nKeyboardTipsTyped);
    for (size_t i = m_keyboardTips.size(); i-- > 0;) {
        CKLVCommandBarKeyboardTip* pTip = m_keyboardTips[i].get();
        if (pTip->m_strCaption.Left(m_nKeyboardTipsTyped).CompareNoCase(strTyped) == 0) continue;
        if (pTip->GetSafeHwnd()) pTip->DestroyWindow();
        m_keyboardTips.erase(m_keyboardTips.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CKLVCommandBars::BeepAtKey() const { ::MessageBeep(0); }

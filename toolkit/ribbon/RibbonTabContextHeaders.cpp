// SPDX-License-Identifier: Apache-2.0
#include "toolkit/ribbon/RibbonTabContextHeaders.h"

#include <algorithm>

CKLVRibbonTabContextHeader* CKLVRibbonTabContextHeaders::Add(const CKLVRibbonTabContextHeader& header) {
    // Each header is held by its own unique_ptr, so the returned pointer stays valid when the
    // vector grows, until RemoveAll.
    m_headers.push_back(std::make_unique<CKLVRibbonTabContextHeader>(header));
    return m_headers.back().get();
}

CKLVRibbonTabContextHeader* CKLVRibbonTabContextHeaders::HitTest(CPoint pt) const {
    // Headers are checked in the order they were added, and the first hit wins.
    for (const auto& pHeader : m_headers)
        if (pHeader->rcHeader.PtInRect(pt)) return pHeader.get();
    return nullptr;
}

// Every header is widened to the minimum, not only those the passes move, so a narrow header in
// the middle of the band still gets room for its caption.
BOOL CKLVRibbonTabContextHeaders::Fit(int nLeft, int nRight) {
    // Example with nLeft 100, nRight 300 and headers [90,110] and [105,200]. The first pass gives
    // [100,140] and [140,200]. The second pass keeps both, and 100 >= 100, so the result is TRUE.
    int nCursor = nLeft;
    for (const auto& pHeader : m_headers) {
        CRect& rc = pHeader->rcHeader;
        rc.left = std::max<int>(rc.left, nCursor);
        rc.right = std::max<int>(rc.right, rc.left + minHeaderWidth);
        nCursor = rc.right;
    }
    nCursor = nRight;
    for (auto it = m_headers.rbegin(); it != m_headers.rend(); ++it) {
        CRect& rc = (*it)->rcHeader;
        rc.right = std::min<int>(rc.right, nCursor);
        rc.left = std::min<int>(rc.left, rc.right - minHeaderWidth);
        // Only this pass checks the left end; the first pass may push headers past nRight, and
        // this pass pulls them back.
        if (rc.left < nLeft) return FALSE;
        nCursor = rc.left;
    }
    return TRUE;
}

BOOL CKLVRibbonTabContextHeaders::OverlapsTitle(const CRect& rcTitle) const {
    // The headers must not be empty; Arrange checks this first. Fit keeps them in order, so the
    // first header's left and the last header's right bound the whole run.
    return rcTitle.left < m_headers.back()->rcHeader.right && rcTitle.right > m_headers.front()->rcHeader.left;
}

BOOL CKLVRibbonTabContextHeaders::Arrange(int nLeft, int nRight, CRect& rcTitle) {
    if (m_headers.empty()) return TRUE;
    if (!Fit(nLeft, nRight)) {
        RemoveAll();
        return FALSE;
    }
    if (!OverlapsTitle(rcTitle)) return TRUE;
    const int nTitle = rcTitle.Width();
    const int nHeadersLeft = m_headers.front()->rcHeader.left, nHeadersRight = m_headers.back()->rcHeader.right;
    // The title's side is chosen by comparing its centre with the middle of the header run.
    const BOOL bRight = rcTitle.CenterPoint().x > (nHeadersLeft + nHeadersRight) / 2;
    int nTitleLeft;
    // Tried in order: the title beside the run on its side if the band has room, then the headers
    // refitted into the band minus the title's width at that end.
    if (bRight && nHeadersRight + nTitle <= nRight)
        nTitleLeft = nHeadersRight;
    else if (!bRight && nLeft + nTitle <= nHeadersLeft)
        nTitleLeft = nHeadersLeft - nTitle;
    else if (bRight ? Fit(nLeft, nRight - nTitle) : Fit(nLeft + nTitle, nRight))
        nTitleLeft = bRight ? nRight - nTitle : nLeft;
    else {
        RemoveAll();
        return FALSE;
    }
    rcTitle.left = nTitleLeft;
    rcTitle.right = nTitleLeft + nTitle;
    return TRUE;
}

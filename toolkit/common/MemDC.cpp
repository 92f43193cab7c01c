// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/MemDC.h"

#include "toolkit/common/DrawHelpers.h"

// Each early return in the constructor leaves m_bValid FALSE, so the destructor then copies
// nothing to the target DC.
IMPLEMENT_DYNAMIC(CKLMemDC, CDC)

CKLMemDC::CKLMemDC(CDC* pDC, const CRect& rect, CKLVGradientColorValue clrBack, BOOL bHorz) : m_pDC(pDC) {
    if (!m_pDC) return;
    if (rect.IsRectEmpty())
        m_pDC->GetClipBox(&m_rc);
    else
        m_rc = rect;
    if (!Attach(::CreateCompatibleDC(m_pDC->m_hDC))) return;
    // The mapping mode comes from the target's attribute DC, so logical coordinates drawn here
    // scale as they would on the target.
    SetMapMode(::GetMapMode(m_pDC->m_hAttribDC));
    if (!m_bitmap.CreateCompatibleBitmap(m_pDC, m_rc.Width(), m_rc.Height())) return;
    m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_hDC, m_bitmap));
    if (!clrBack.m_clrTo.IsUnset()) {
        // The bitmap starts at 0,0: for a 100x40 rect at (10,20), the fill covers (0,0)-(100,40)
        // and is copied back to (10,20).
        const CRect rcFill(0, 0, m_rc.Width(), m_rc.Height());
        GetDrawHelpers()->GradientFillValue(this, &rcFill, clrBack, bHorz);
    }
    m_bValid = TRUE;
}

CKLMemDC::~CKLMemDC() {
    if (m_bValid)
        ::BitBlt(m_pDC->m_hDC, m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), m_hDC, 0, 0, SRCCOPY);
    // Selecting the old bitmap back means m_bitmap is no longer in the DC when it is destroyed.
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
}

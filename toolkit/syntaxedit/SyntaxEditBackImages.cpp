// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/SyntaxEditBackImages.h"

int CKLVSyntaxEditBackImages::BitsPerPixel(CDC* pDC) {
    // A memory DC makes bitmaps like the one selected into it; a window DC like the screen.
    if (HGDIOBJ hBitmap = ::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP)) {
        BITMAP bm{};
        if (::GetObjectType(pDC->m_hDC) == OBJ_MEMDC && ::GetObject(hBitmap, sizeof bm, &bm)) return bm.bmBitsPixel;
    }
    // Bits per plane times planes, so a device that spreads colour over several planes still
    // reports its full depth.
    return ::GetDeviceCaps(pDC->m_hDC, BITSPIXEL) * ::GetDeviceCaps(pDC->m_hDC, PLANES);
}

BOOL CKLVSyntaxEditBackImages::Prepare(CDC* pDC, CSize szGutter, CSize szText) {
    const int nBits = BitsPerPixel(pDC);
    // The images are kept only when the text DC exists and both sizes and the depth match. A depth
    // change rebuilds them even at the same size, since compatible bitmaps take the DC's depth.
    if (m_dcText.m_hDC && szGutter == m_szGutter && szText == m_szText && nBits == m_nBits) return TRUE;
    Release();
    if (!m_dcGutter.CreateCompatibleDC(pDC) || !m_dcText.CreateCompatibleDC(pDC) ||
        !m_bmGutter.CreateCompatibleBitmap(pDC, szGutter.cx, szGutter.cy) ||
        !m_bmText.CreateCompatibleBitmap(pDC, szText.cx, szText.cy)) {
        // A failure part way through is undone whole. m_dcText then has no handle, so the next
        // Prepare tries again instead of reusing half-made images.
        Release();
        return FALSE;
    }
    // The DCs' original bitmaps are kept so that Release can select them back before the DCs and
    // bitmaps are deleted.
    m_hOldGutter = ::SelectObject(m_dcGutter.m_hDC, m_bmGutter.m_hObject);
    m_hOldText = ::SelectObject(m_dcText.m_hDC, m_bmText.m_hObject);
    m_szGutter = szGutter;
    m_szText = szText;
    m_nBits = nBits;
    ++m_nBuilds;
    return TRUE;
}

void CKLVSyntaxEditBackImages::Release() {
    // The original bitmaps go back in first, so neither bitmap is still selected into a DC when it
    // is deleted.
    if (m_hOldGutter) ::SelectObject(m_dcGutter.m_hDC, m_hOldGutter);
    if (m_hOldText) ::SelectObject(m_dcText.m_hDC, m_hOldText);
    m_hOldGutter = m_hOldText = nullptr;
    m_dcGutter.DeleteDC();
    m_dcText.DeleteDC();
    m_bmGutter.DeleteObject();
    m_bmText.DeleteObject();
    m_szGutter = m_szText = CSize(0, 0);
    m_nBits = 0;
}

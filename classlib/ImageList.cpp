// SPDX-License-Identifier: Apache-2.0
#include "classlib/ImageList.h"

#include "classlib/Dc.h"
#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
    // The temporary is keyed by CImageList in the thread's shared map, and it does not own the
    // handle.
    return AfxGetThreadState()->m_temporaries.FromHandle<CImageList, &CImageList::m_hImageList>(hImageList);
}

// This empties the whole shared map, which also deletes GDI and other temporaries.
void CImageList::DeleteTempMap() { AfxGetThreadState()->m_temporaries.DeleteAll(); }

// The bitmap is loaded from the current resource handle as a DIB section, cut into images cx wide.
// Attach returns FALSE if loading failed.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

CSize CImageList::GetIconSize() const {
    int cx = 0;
    int cy = 0;
    // 0 by 0 when the size cannot be read.
    if (!ImageList_GetIconSize(m_hImageList, &cx, &cy)) return CSize(0, 0);
    return CSize(cx, cy);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return ImageList_Draw(m_hImageList, nImage, AfxGetSafeHdc(pDC), pt.x, pt.y, nStyle);
}

// SPDX-License-Identifier: Apache-2.0
#include "classlib/ToolBar.h"

#include "classlib/Controls.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"

#include <algorithm>

// Builds a tool bar from an RT_TOOLBAR resource and its bitmap. FindToolBarData checks that the
// resource is as long as its item count needs. LoadToolBar takes the sizes and ids from it, keeps
// the bitmap in m_bmpImageWell, and gives a windowed bar an image list. SetButtons stores the ids
// and, when a window exists, turns them into control buttons, with separators for id 0. Sizes and
// ids live in the object even without a window, and CreateEx passes the stored sizes to the new
// control. At idle time OnUpdateCmdUI runs each non-separator id through a CToolCmdUI, which turns
// the handler's Enable and SetCheck calls into tool-bar messages.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The images of a bitmap resource of the current resource handle, sizeImage.cy high and
// sizeImage.cx wide each; the colour of its top-left pixel is transparent.
BOOL LoadImages(CImageList& images, LPCTSTR lpszResourceName, CSize sizeImage) {
    // Zero or negative sizes fail before any resource is loaded.
    if (sizeImage.cx <= 0 || sizeImage.cy <= 0) return FALSE;
    // cx is the width of each image, and 4 is how many images the list grows by. CLR_DEFAULT makes
    // the top-left pixel the mask colour.
    if (!images.Attach(ImageList_LoadImageA(AfxGetResourceHandle(), lpszResourceName, sizeImage.cx, 4, CLR_DEFAULT,
                                            IMAGE_BITMAP, LR_CREATEDIBSECTION)))
        return FALSE;
    // The height comes from the bitmap, so a 15-high bitmap loaded with sizeImage 16x16 yields
    // 16x15 and FALSE.
    return images.GetIconSize() == sizeImage;
}

// Updates one button of a tool bar: enabled and checked states go to the button.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CToolBar* pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        // Comparing with FALSE maps any non-zero BOOL to 1 for the message's low word.
        m_pBar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn != FALSE, 0));
    }
    void SetCheck(int nCheck) override {
        // Both messages are sent on every call, so no stale state remains. For example, 2 sends
        // uncheck and then indeterminate on, while 0 clears both.
        m_pBar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck == 1, 0));
        m_pBar->SendMessage(TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}   // the buttons show images only

private:
    CToolBar* m_pBar;
};

}  // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // The bar's own styles share bits with window styles: they are kept apart, and the frame's
    // layout rather than the control places the bar.
    m_dwStyle = dwStyle & CBRS_ALL;
    // dwCtrlStyle is cut to its low word. The CCS_* flags stop the control from aligning to its
    // parent, resizing itself or drawing a divider.
    DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (dwStyle & CBRS_TOOLTIPS) dwWndStyle |= TBSTYLE_TOOLTIPS;   // the parent gives the texts
    if (!AfxCreateCommonControl(*this, ICC_BAR_CLASSES, TOOLBARCLASSNAMEA, 0, dwWndStyle, CRect(0, 0, 0, 0),
                                pParentWnd, nID))
        return FALSE;
    // TB_BUTTONSTRUCTSIZE must reach the control before any buttons are added by SetButtons.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // Sizes stored while there was no window reach the control here.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

const CToolBarData* CToolBar::FindToolBarData(LPCTSTR lpszResourceName) {
    HINSTANCE hInstance = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceA(hInstance, lpszResourceName, RT_TOOLBAR);
    HGLOBAL hGlobal = hResource ? ::LoadResource(hInstance, hResource) : nullptr;
    const auto* pData = hGlobal ? static_cast<const CToolBarData*>(::LockResource(hGlobal)) : nullptr;
    // A missing resource gives size 0, which the check rejects. A 3-item resource must hold at
    // least 8 + 3 * 2 = 14 bytes.
    const DWORD cbSize = hResource ? ::SizeofResource(hInstance, hResource) : 0;
    // A count beyond the resource's end is damage, not a longer bar.
    if (!pData || cbSize < sizeof(CToolBarData) || cbSize < sizeof(CToolBarData) + pData->wItemCount * sizeof(WORD))
        return nullptr;
    return pData;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Without a window the sizes are only stored.
    if (!m_hWnd) return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

void CToolBar::ShowImages(CImageList& images) {
    // Ownership of the list moves into m_images, leaving images empty.
    m_images.Attach(images.Detach());
    if (m_hWnd) SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.m_hImageList));
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
    CImageList images;
    // The bar's current image size is used, so a bitmap of another height fails and the images
    // already shown stay.
    if (!LoadImages(images, lpszResourceName, m_sizeImage)) return FALSE;
    ShowImages(images);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
    const CToolBarData* pData = FindToolBarData(lpszResourceName);
    // Only the version 1 layout is read.
    if (!pData || pData->wVersion != 1) return FALSE;
    const CSize sizeImage(pData->wWidth, pData->wHeight);
    CBitmap bitmap;
    // The bitmap shares the resource name of the tool-bar data.
    if (!bitmap.Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName))) return FALSE;
    // The window's images are made before anything changes, so that a failure changes nothing.
    CImageList images;
    // A bar without a window keeps only the bitmap in m_bmpImageWell and builds no image list.
    if (m_hWnd && !LoadImages(images, lpszResourceName, sizeImage)) return FALSE;

    // The WORD ids are widened into the UINT array that SetButtons takes.
    const std::vector<UINT> ids(pData->GetItems(), pData->GetItems() + pData->wItemCount);
    // Each button is its image plus 7 pixels each way, so 16x15 images give 23x22 buttons.
    SetSizes(CSize(sizeImage.cx + 7, sizeImage.cy + 7), sizeImage);
    // The old image well is freed before the new bitmap takes its place.
    m_bmpImageWell.DeleteObject();
    m_bmpImageWell.Attach(bitmap.Detach());
    if (m_hWnd) ShowImages(images);
    // This result comes after the sizes and images have already changed.
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    m_arrIDs.clear();
    // A null array with a positive count gives that many zero ids, meaning separators. A negative
    // count gives none.
    if (lpIDArray && nIDCount > 0) m_arrIDs.assign(lpIDArray, lpIDArray + nIDCount);
    else m_arrIDs.assign(static_cast<size_t>(std::max(nIDCount, 0)), 0u);
    // Without a window only the ids are stored. With one, button 0 is deleted until the control
    // reports none, and the bar is then rebuilt in a single TB_ADDBUTTONS.
    if (!m_hWnd) return TRUE;
    while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(m_arrIDs.size());
    int nImage = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TBBUTTON& button = buttons[i];
        const UINT nID = m_arrIDs[i];
        button.idCommand = static_cast<int>(nID);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = nID ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        // Images are numbered only over real buttons, so ids {10, 0, 20} get images 0 and 1, and
        // the separator takes none.
        button.iBitmap = nID ? nImage++ : 0;
    }
    // Having nothing to add counts as success, and no empty TB_ADDBUTTONS is sent.
    if (buttons.empty()) return TRUE;
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
}

int CToolBar::GetCount() const { return static_cast<int>(m_arrIDs.size()); }

UINT CToolBar::GetItemID(int nIndex) const {
    // An out-of-range index gives 0, the same as a separator.
    return nIndex >= 0 && nIndex < GetCount() ? m_arrIDs[static_cast<size_t>(nIndex)] : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    const auto it = std::find(m_arrIDs.begin(), m_arrIDs.end(), nIDFind);
    // 0 never matches, because it marks separators. With duplicate ids the first one wins.
    return nIDFind == 0 || it == m_arrIDs.end() ? -1 : static_cast<int>(it - m_arrIDs.begin());
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    // Without a window, or when the query fails, the rectangle is emptied, so callers always get
    // defined values.
    if (!m_hWnd || !SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
        ::SetRectEmpty(lpRect);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The extent of the buttons as the control lays them out, at least one button.
    CSize size = m_sizeButton;
    // The largest right and bottom edges give the extent, starting from one button's size. Emptied
    // rectangles from failed queries add nothing.
    for (int i = 0; i < GetCount(); ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        size.cx = std::max<LONG>(size.cx, rect.right);
        size.cy = std::max<LONG>(size.cy, rect.bottom);
    }
    if (bStretch) {
        // A stretched bar asks for 32767, the largest signed 16-bit value, along its length.
        if (bHorz) size.cx = 32767;
        else size.cy = 32767;
    }
    return size;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (!m_hWnd) return;
    CToolCmdUI state(this);
    // The update handler can read each item's position through m_nIndex. Separators keep their
    // index but are skipped, and bDisableIfNoHndler is passed on to DoUpdate.
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = GetItemID(i);
        if (state.m_nID) state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

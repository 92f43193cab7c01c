// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/MenuBarControls.h"

#include "classlib/Dc.h"
#include "classlib/Menu.h"
#include "toolkit/commandbars/barbase/CommandBar.h"
#include "toolkit/commandbars/controlbase/Controls.h"
#include "toolkit/commandbars/MenuBar.h"
#include "toolkit/commandbars/paint/PaintManager.h"
#include "toolkit/commandbars/popups/PopupBar.h"
#include "toolkit/common/DCScopes.h"
#include "toolkit/common/StartupRegistrations.h"

KLV_IMPLEMENT_SERIAL(CKLVControlMDIButton, CKLVControlButton)
KLV_IMPLEMENT_SERIAL(CKLVControlMDISysMenuPopup, CKLVControlPopup)

namespace {

HWND ActiveMdiChildOf(CKLVCommandBar* pBar) {
    // Gives null when the parent is not a menu bar, so the button then does nothing.
    auto* pMenuBar = DYNAMIC_DOWNCAST(CKLVMenuBar, pBar);
    return pMenuBar ? pMenuBar->GetActiveMdiChild() : nullptr;
}

CString MenuItemText(HMENU hMenu, int nIndex) {
    // The buffer is zeroed so a failed call gives an empty caption. Longer item text is cut to fit
    // the 256 bytes.
    char szText[256] = {};
    ::GetMenuStringA(hMenu, static_cast<UINT>(nIndex), szText, sizeof(szText), MF_BYPOSITION);
    return CString(szText);
}

}  // namespace

CKLVControlMDIButton::CKLVControlMDIButton(UINT nId) {
    m_nId = static_cast<int>(nId);
    m_dwFlags |= buttonFlags;
    m_strCaption = GlyphOf(nId);
    // Only ids from close to minimise get a tip, chosen by their offset from idMdiClose: close
    // 9151 gives 0, restore 9152 gives 1 and minimise 9153 gives 2. Any other id, such as the
    // dialog bar's close id, gets no prompt.
    static const char* const kTips[] = {"\nClose Window", "\nRestore Window", "\nMinimize Window"};
    if (nId >= CKLVMenuBar::idMdiClose && nId <= CKLVMenuBar::idMdiMinimize)
        SetPrompt(kTips[nId - CKLVMenuBar::idMdiClose]);
}

const char* CKLVControlMDIButton::GlyphOf(UINT nId) {
    // Close and restore have their own letters, and every other id, minimise included, shares the
    // default one.
    switch (nId) {
    case CKLVMenuBar::idMdiClose: return "r";
    case CKLVMenuBar::idMdiRestore: return "2";
    default: return "0";
    }
}

void CKLVControlMDIButton::OnExecute() {
    HWND hChild = ActiveMdiChildOf(m_pParent);
    if (!hChild) return;
    // Any id other than close and restore sends SC_MINIMIZE. The command is posted, so the
    // button's own click handling returns before the child acts on it.
    const WPARAM nCommand = m_nId == static_cast<int>(CKLVMenuBar::idMdiClose)     ? SC_CLOSE
                            : m_nId == static_cast<int>(CKLVMenuBar::idMdiRestore) ? SC_RESTORE
                                                                                   : SC_MINIMIZE;
    ::PostMessageA(hChild, WM_SYSCOMMAND, nCommand, 0);
}

CSize CKLVControlMDIButton::GetSize(CDC*) { return CSize(buttonSize, buttonSize); }

void CKLVControlMDIButton::Draw(CDC* pDC) {
    CKLVPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager) return;
    pPaintManager->DrawControlEntry(pDC, this);
    // The figure is drawn by the paint manager in the control's text colour on top of the entry
    // background; the caption letter is not used here.
    const CKLVPaintManager::CaptionGlyph nGlyph = m_nId == static_cast<int>(CKLVMenuBar::idMdiClose)
                                                      ? CKLVPaintManager::glyphClose
                                                  : m_nId == static_cast<int>(CKLVMenuBar::idMdiRestore)
                                                      ? CKLVPaintManager::glyphRestore
                                                      : CKLVPaintManager::glyphMinimize;
    CKLVPaintManager::DrawCaptionGlyph(pDC, m_rcControl, nGlyph, pPaintManager->GetControlTextColor(this));
}

CKLVControlMDISysMenuPopup::CKLVControlMDISysMenuPopup() {
    m_nType = typePopup;
    m_nId = static_cast<int>(CKLVMenuBar::idMdiSysMenu);
    m_dwFlags |= popupFlags;
    m_strCaption = "-";
    // The popup's items are shown in a popup bar that cannot be customised. The reference held
    // since its creation is released once the bar has been handed to the control.
    auto* pBar = new CKLVPopupBar;
    pBar->m_bCustomizable = FALSE;
    SetCommandBar(pBar);
    pBar->InternalRelease();
}

CKLVControlMDISysMenuPopup::~CKLVControlMDISysMenuPopup() {
    // m_hIcon is always a copy made by Build, so the control destroys it.
    if (m_hIcon) ::DestroyIcon(m_hIcon);
}

HICON CKLVControlMDISysMenuPopup::FindChildIcon(HWND hChild) {
    // The small icon is sought in this order: the private message, WM_GETICON small, WM_GETICON
    // big, the class's small icon, and last the system logo. The handle returned is not owned, so
    // Build copies it.
    auto icon = reinterpret_cast<HICON>(::SendMessageA(hChild, msgGetIcon, 0, 0));
    if (!icon) icon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
    if (!icon) icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32517));   // IDI_WINLOGO
    return icon;
}

void CKLVControlMDISysMenuPopup::Build(HWND hChild, HMENU hSysMenu) {
    // The handles are recorded for IsBuiltFrom, so the same child and menu are not rebuilt twice.
    m_hChild = hChild;
    m_hSysMenu = hSysMenu;
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    if (HICON hSource = hChild ? FindChildIcon(hChild) : nullptr)
        m_hIcon = static_cast<HICON>(::CopyImage(hSource, IMAGE_ICON, iconSize, iconSize, 0));
    CKLVCommandBar* pBar = GetCommandBar();
    if (!pBar) return;
    CKLVControls* pControls = pBar->GetControls();
    pControls->RemoveAll();
    const int nCount = hSysMenu ? ::GetMenuItemCount(hSysMenu) : 0;
    BOOL bBeginGroup = FALSE;
    // A separator does not become an item; it sets begin-group on the next item. Runs of
    // separators collapse into one group break, and a trailing separator is dropped.
    for (int i = 0; i < nCount; ++i) {
        const UINT nId = ::GetMenuItemID(hSysMenu, i);
        if (::GetMenuState(hSysMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            bBeginGroup = TRUE;
            continue;
        }
        CKLVControl* pControl = pControls->Add(typeButton, static_cast<int>(nId));
        if (!pControl) continue;
        pControl->SetCaption(MenuItemText(hSysMenu, i));
        // Only system command ids from 0xF000 up to but not including 0xF1F0 become list items
        // with prompts. SC_CLOSE, 0xF060, gives prompt id (0x60 >> 4) + 0xEF00 = 0xEF06. A prompt
        // that fails to load leaves the description unchanged.
        if (nId >= firstSysCommand && nId < endSysCommand) {
            pControl->SetFlags(pControl->GetFlags() | CKLVControl::flagListItem);
            CString strPrompt;
            if (strPrompt.LoadString(PromptIdOf(nId))) pControl->m_strDescriptionText = strPrompt;
        }
        pControl->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
    }
}

// The size is fixed, so a rebuild with another child never changes the layout.
CSize CKLVControlMDISysMenuPopup::GetSize(CDC*) { return CSize(iconSize, iconSize); }

void CKLVControlMDISysMenuPopup::Draw(CDC* pDC) {
    // Without an icon nothing is drawn, but the control keeps its 16x16 place.
    if (!m_hIcon) return;
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, m_rcControl.left,
                 m_rcControl.top, iconSize, iconSize, DST_ICON);
}

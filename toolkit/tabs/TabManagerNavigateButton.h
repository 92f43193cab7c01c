// SPDX-License-Identifier: Apache-2.0
// The small buttons at the end of a tab row (scroll back, scroll forward, close) and the close
// button a tab may carry itself.
#pragma once

#include "classlib/Dc.h"
#include "classlib/String.h"

class CKLVTabManager;
class CKLVTabManagerItem;

// Subclasses supply Draw, and in OnExecute choose whether to act on repeat ticks or on release. A
// button reads its size from the manager's paint manager.
class CKLVTabManagerNavigateButton {
public:
    enum { idScrollBack = 0, idScrollForward = 1, idClose = 2, idTabList = 4 };
    // On a tab, showAuto shows a button only while that tab is selected; at the row's end,
    // showAuto leaves the choice to the manager.
    enum { showNever = 0, showAuto = 1, showAlways = 2 };

    CKLVTabManagerNavigateButton(CKLVTabManager* pManager, UINT nID, int nShowMode);
    virtual ~CKLVTabManagerNavigateButton();
    CKLVTabManagerNavigateButton(const CKLVTabManagerNavigateButton&) = delete;
    CKLVTabManagerNavigateButton& operator=(const CKLVTabManagerNavigateButton&) = delete;

    // Takes this button's extent off nLength, the room left for the tabs.
    virtual void AdjustRowLength(int& nLength);
    virtual CSize GetSize();
    // The press loop: ticks while held, acts on a release inside.
    virtual void PerformClick(HWND hWnd, CPoint pt);
    // Places the button at the end of rcRow and shrinks rcRow by its size.
    virtual void Reposition(CRect& rcRow);
    virtual void Draw(CDC* pDC, CRect rc) = 0;
    // bTick is TRUE for each repeat tick while the button is held and FALSE once after a release
    // inside.
    virtual void OnExecute(BOOL bTick);

    UINT GetID() const { return m_nID; }
    CRect GetRect() const { return m_rcButton; }
    // Used by the painter to place buttons drawn on a tab.
    void SetRect(const CRect& rc) { m_rcButton = rc; }
    BOOL IsEnabled() const { return m_bEnabled; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsHot() const;
    BOOL IsVisibleOnRow();

    UINT m_nID;
    int m_nShowMode;
    CKLVTabManager* m_pManager;
    // Empty while hidden. Drawing and the press loop's hit test use it.
    CRect m_rcButton;
    // Scroll buttons recompute this in Reposition. A disabled button ignores clicks and is drawn
    // with a null brush.
    BOOL m_bEnabled = TRUE;
    BOOL m_bPressed = FALSE;
    CString m_strToolTip;
    // Held by PerformClick for the length of the press loop.
    CKLVTabManagerItem* m_pItem = nullptr;

protected:
    BOOL IsHorizontalRow() const;

private:
    struct LoopState;
    BOOL RunPressLoop(HWND hWnd, CPoint& pt);
};

class CKLVTabManagerNavigateButtonScroll : public CKLVTabManagerNavigateButton {
public:
    CKLVTabManagerNavigateButtonScroll(CKLVTabManager* pManager, BOOL bForward);
    void AdjustRowLength(int& nLength) override;
    void Reposition(CRect& rcRow) override;
    void Draw(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bTick) override;

private:
    BOOL IsNeeded();
};

class CKLVTabManagerNavigateButtonClose : public CKLVTabManagerNavigateButton {
public:
    CKLVTabManagerNavigateButtonClose(CKLVTabManager* pManager, int nShowMode);
    void Draw(CDC* pDC, CRect rc) override;
    void OnExecute(BOOL bTick) override;
};

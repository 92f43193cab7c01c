// SPDX-License-Identifier: Apache-2.0
#include "app/SolutionExplorerPane.h"

#include "app/res/Resource.h"

IMPLEMENT_DYNAMIC(COfficeTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(COfficeTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocus)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

void COfficeTreeCtrl::OnKillFocus(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
}

// The root stands for the project: a double click on it opens the window that calls its service.
void COfficeTreeCtrl::OnDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // NM_DBLCLK carries no point, so the cursor position is read and hit-tested. An item under the
    // cursor wins; otherwise the selected item is used.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const HTREEITEM hItem = HitTest(point);
    const CSolutionTreeItem* pItem = GetTreeItem(hItem ? hItem : GetSelectedItem());
    // Only the root opens the service call; other items, or no item at all, do nothing.
    // SendMessage runs the command before this handler returns.
    if (!pItem || pItem->nKind != CSolutionTreeItem::kindRoot) return;
    if (CWnd* pFrame = AfxGetMainWnd()) pFrame->SendMessage(WM_COMMAND, ID_CALL_SERVICE);
}

BEGIN_MESSAGE_MAP(CSolutionExplorerPane, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CSolutionExplorerPane::~CSolutionExplorerPane() {
    // The toolbar and tree windows go here, with the image list freed between them. m_pRootData,
    // still attached as the root's item data, is freed only afterwards, when the members are
    // destroyed.
    if (m_wndToolBar.GetSafeHwnd()) m_wndToolBar.DestroyWindow();
    m_ilTree.DeleteImageList();
    if (m_wndTree.GetSafeHwnd()) m_wndTree.DestroyWindow();
}

int CSolutionExplorerPane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // A second WM_CREATE, with the tree already made, changes nothing.
    if (m_wndTree.GetSafeHwnd()) return 0;
    const DWORD dwStyle = WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    // When the tree or its images cannot be made, the pane is still created, returning 0, but
    // without the root item.
    if (!m_wndTree.Create(dwStyle, CRect(0, 0, 0, 0), this, idTree)) return 0;
    m_wndTree.ModifyStyleEx(0, WS_EX_STATICEDGE);
    m_wndTree.ModifyStyle(0, TVS_NOTOOLTIPS);
    if (!LoadTreeImages()) return 0;
    m_wndTree.SetImageList(&m_ilTree, TVSIL_NORMAL);
    // The root's record is kept in m_pRootData, apart from m_itemData. Its kind is what
    // OnDoubleClick checks.
    m_hRootItem = m_wndTree.InsertItem("'Tessaro': Project(s)", TVI_ROOT, TVI_LAST);
    m_pRootData = std::make_unique<CSolutionTreeItem>();
    m_pRootData->nKind = CSolutionTreeItem::kindRoot;
    m_wndTree.SetItemData(m_hRootItem, reinterpret_cast<DWORD_PTR>(m_pRootData.get()));
    m_wndTree.ModifyStyle(0, TVS_NOTOOLTIPS);
    return 0;
}

// Bitmap 131, its top-left pixel the transparent colour.
BOOL CSolutionExplorerPane::LoadTreeImages() {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_SOLUTION_TREE)) return FALSE;
    if (!m_ilTree.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The mask colour is read through a memory DC. The bitmap is deselected again before Add,
    // because a bitmap still selected into a DC cannot be added to an image list.
    const COLORREF clrMask = dc.GetPixel(0, 0);
    dc.SelectObject(pOld);
    return m_ilTree.Add(&bitmap, clrMask) >= 0;
}

void CSolutionExplorerPane::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    int nBarHeight = 0;
    if (m_wndToolBar.GetSafeHwnd()) {
        // The toolbar's height for the full width is found first, and the tree fills the rest
        // below it. With cy 300 and a bar 26 high, the tree starts at y 26 and is 274 high; with
        // no toolbar it gets all 300.
        const CSize size = m_wndToolBar.CalcDynamicLayout(cx, 202);
        m_wndToolBar.MoveWindow(0, 0, cx, size.cy);
        m_wndToolBar.Invalidate(FALSE);
        nBarHeight = size.cy;
    }
    if (m_wndTree.GetSafeHwnd()) {
        m_wndTree.MoveWindow(0, nBarHeight, cx, cy - nBarHeight);
        m_wndTree.Invalidate(FALSE);
    }
}

void CSolutionExplorerPane::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Focus given to the pane passes on to the tree, so keys act on its items.
    if (m_wndTree.GetSafeHwnd()) m_wndTree.SetFocus();
}

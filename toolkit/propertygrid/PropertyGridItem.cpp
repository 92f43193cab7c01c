// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridItem.h"

#include "toolkit/propertygrid/PropertyGrid.h"
#include "toolkit/propertygrid/PropertyGridInplace.h"
#include "toolkit/propertygrid/PropertyGridPaintManager.h"
#include "toolkit/propertygrid/PropertyGridView.h"

// Both constructors create the four owned collections before anything else runs. The constraints
// list gets a back pointer to this item, so adding or removing an allowed value reaches
// OnConstraintsChanged.
CKLVPropertyGridItem::CKLVPropertyGridItem(LPCTSTR lpszCaption, LPCTSTR lpszValue, CString* pBindString)
    : m_pChilds(new CKLVPropertyGridItems),
      m_pConstraints(new CKLVPropertyGridItemConstraints(this)),
      m_pInplaceButtons(new CKLVPropertyGridInplaceButtons(this)),
      m_pInplaceControls(new CKLVPropertyGridObjectArray) {
    // A caption holding a newline is split, and the text after the first newline becomes the
    // description (see SetCaption).
    SetCaption(lpszCaption);
    Init(lpszValue, pBindString);
}

// The caption is loaded from string resource nID. m_nID is set here too, so
// CKLVPropertyGridItems::FindItem(nID) can find the item later.
CKLVPropertyGridItem::CKLVPropertyGridItem(UINT nID, LPCTSTR lpszValue, CString* pBindString)
    : m_nID(nID),
      m_pChilds(new CKLVPropertyGridItems),
      m_pConstraints(new CKLVPropertyGridItemConstraints(this)),
      m_pInplaceButtons(new CKLVPropertyGridInplaceButtons(this)),
      m_pInplaceControls(new CKLVPropertyGridObjectArray) {
    CString strCaption;
    // If the resource does not load, the caption stays empty and the item is still built.
    if (strCaption.LoadString(nID)) SetCaption(strCaption);
    Init(lpszValue, pBindString);
}

void CKLVPropertyGridItem::Init(LPCTSTR lpszValue, CString* pBindString) {
    // The initial value is also the default value. IsValueChanged therefore stays FALSE until the
    // value moves away from it, and ResetValue returns to it.
    m_strValue = m_strDefaultValue = lpszValue;
    m_pBindString = pBindString;
    // A bound string is overwritten with the item's value at once. OnBeforeInsert later takes the
    // bound string back if the caller has changed it.
    if (m_pBindString) *m_pBindString = m_strValue;
}

CKLVPropertyGridItem::~CKLVPropertyGridItem() {
    // Clear empties the child collection but keeps the collection object. The collection itself is
    // released only here.
    Clear();
    m_pChilds->InternalRelease();
}

void CKLVPropertyGridItem::Clear() {
    // The view's selected, focused-button and hot-button pointers are dropped when they refer to
    // this item, so the view keeps no pointer to it.
    if (m_pGrid && m_pGrid->m_pSelected == this) m_pGrid->m_pSelected = nullptr;
    if (m_pGrid && m_pGrid->m_pFocusedButton && m_pGrid->m_pFocusedButton->GetItem() == this)
        m_pGrid->m_pFocusedButton = nullptr;
    if (m_pGrid && m_pGrid->m_pHotButton && m_pGrid->m_pHotButton->GetItem() == this) m_pGrid->m_pHotButton = nullptr;
    // The in-place list and edit are shared by the grid. They are torn down only if they are
    // serving this item at this moment.
    if (m_pGrid) {
        CKLVPropertyGridInplaceList& list = GetInplaceList();
        if (list.GetItem() == this) list.DestroyItem();
        CKLVPropertyGridInplaceEdit& edit = GetInplaceEdit();
        if (edit.GetItem() == this) edit.DestroyItem();
    }
    // Each child is cleared and released through CKLVPropertyGridItems::Clear.
    m_pChilds->Clear();
    if (m_pConstraints) {
        // The back pointer is cut before the release. If the constraints object is still alive,
        // its Changed sees a null item and no longer calls into this one.
        m_pConstraints->m_pItem = nullptr;
        m_pConstraints->InternalRelease();
        m_pConstraints = nullptr;
    }
    // Each pointer is set to null after release, so running Clear again, as the destructor does
    // after an explicit Clear, releases nothing twice.
    for (CKLVPropertyGridItemMetrics** ppMetrics : {&m_pValueMetrics, &m_pCaptionMetrics})
        if (*ppMetrics) {
            (*ppMetrics)->InternalRelease();
            *ppMetrics = nullptr;
        }
    if (m_pInplaceButtons) {
        m_pInplaceButtons->InternalRelease();
        m_pInplaceButtons = nullptr;
    }
    delete m_pInplaceControls;
    // With the pointer null, a second Clear deletes nothing. SetValue checks for this null.
    m_pInplaceControls = nullptr;
    // The view pointer is dropped last because every step above needs it.
    m_pGrid = nullptr;
}

// m_pGrid is the view, and the grid is the view's own m_pGrid. The result is null while the item
// is detached.
CKLVPropertyGrid* CKLVPropertyGridItem::GetGrid() const { return m_pGrid ? m_pGrid->m_pGrid : nullptr; }

LRESULT CKLVPropertyGridItem::Notify(WPARAM nCode, LPARAM lParam) const {
    CKLVPropertyGrid* pGrid = GetGrid();
    // A detached item notifies nobody and gets 0. OnInplaceButtonDown takes 0 as "not handled".
    return pGrid ? pGrid->SendNotifyMessage(nCode, lParam) : 0;
}

// The edit record goes to the owner; FALSE when it cancels. The owner may change the text.
BOOL CKLVPropertyGridItem::NotifyEdit(WPARAM nCode, CString* pValue) {
    KLV_PROPERTYGRID_NOTIFYEDIT record;
    record.pItem = this;
    // Without pValue the record carries the current value. With pValue it carries the proposed
    // text.
    record.strValue = pValue ? *pValue : m_strValue;
    Notify(nCode, reinterpret_cast<LPARAM>(&record));
    // The owner's changes are copied back. OnAfterEdit relies on this, so the owner can rewrite
    // the edited text before it is applied.
    if (pValue) *pValue = record.strValue;
    // The result is the inverse of bCancel as the owner left it.
    return !record.bCancel;
}

// Example: "Width\nIn pixels" gives caption "Width" and description "In pixels". Without a newline
// the whole text becomes the caption and the description is left as it was.
void CKLVPropertyGridItem::SetCaption(LPCTSTR lpszCaption) {
    CString strCaption = lpszCaption;
    const int nBreak = strCaption.Find('\n');
    if (nBreak < 0) {
        m_strCaption = strCaption;
        return;
    }
    m_strCaption = strCaption.Left(nBreak);
    m_strDescription = strCaption.Mid(nBreak + 1);
}

void CKLVPropertyGridItem::SetFlags(UINT nFlags) {
    // Both flag-driven buttons are removed by id, then added again for the flags now set. Calling
    // this twice with the same flags does not duplicate buttons.
    m_nFlags = nFlags;
    // After Clear has released the buttons, only the flags are stored.
    if (!m_pInplaceButtons) return;
    m_pInplaceButtons->RemoveById(KLV_IDC_PG_EXPANDBUTTON);
    m_pInplaceButtons->RemoveById(KLV_IDC_PG_COMBOBUTTON);
    if (nFlags & KLVPGItemHasExpandButton) m_pInplaceButtons->AddEllipsisButton();
    if (nFlags & KLVPGItemHasComboButton) m_pInplaceButtons->AddDropDownButton();
}

// The in-place windows of the selected item are built again for its new settings.
void CKLVPropertyGridItem::Reselect() {
    // Without a view window there is nothing to rebuild or repaint.
    if (!AfxGetSafeHwnd(m_pGrid)) return;
    if (IsSelected()) {
        // Deselecting first commits or cancels any pending edit. The edit is then created again
        // with the new read-only state.
        OnDeselect();
        OnSelect();
    }
    m_pGrid->Invalidate(FALSE);
}

void CKLVPropertyGridItem::SetReadOnly(BOOL bReadOnly) {
    // An unchanged value rebuilds nothing.
    if (m_bReadOnly == bReadOnly) return;
    m_bReadOnly = bReadOnly;
    Reselect();
}

void CKLVPropertyGridItem::SetMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, char chPrompt) {
    m_strMask = lpszMask;
    m_strLiteral = lpszLiteral;
    m_chPrompt = chPrompt;
    m_bUseMask = true;
    // The mask is used from the next OnSelect on. A selected item is rebuilt now, but unlike
    // Reselect this does not repaint.
    if (AfxGetSafeHwnd(m_pGrid) && IsSelected()) {
        OnDeselect();
        OnSelect();
    }
}

void CKLVPropertyGridItem::SetPasswordMask(char chMask) {
    // Nothing is rebuilt here. The mask character shares m_chPrompt with the edit-mask prompt.
    m_bPassword = TRUE;
    m_chPrompt = chMask;
}

// This is FALSE while the item is detached.
BOOL CKLVPropertyGridItem::IsSelected() const { return m_pGrid && m_pGrid->m_pSelected == this; }

CString CKLVPropertyGridItem::GetViewValue() const {
    // Example: the value "secret" with mask '*' shows as "******". A zero mask character falls
    // back to '*'.
    return m_bPassword ? CString(m_chPrompt ? m_chPrompt : '*', m_strValue.GetLength()) : m_strValue;
}

DWORD CKLVPropertyGridItem::GetEditStyle() const {
    DWORD dwStyle = WS_CHILD | ES_AUTOHSCROLL | m_dwEditStyle;
    if (m_bPassword) dwStyle |= ES_PASSWORD;
    // Example: m_nLinesCount of 3 adds ES_MULTILINE. Password items also get ES_PASSWORD.
    if (m_nLinesCount > 1) dwStyle |= ES_MULTILINE;
    return dwStyle;
}

void CKLVPropertyGridItem::OnMeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct) {
    // A fixed m_nHeight wins. Otherwise a multi-line row scales the default height with its
    // 4-pixel margin counted once: 20 with 3 lines gives (20-4)*3+4 = 52.
    if (m_nHeight != -1) lpMeasureItemStruct->itemHeight = m_nHeight;
    else if (m_nLinesCount > 1)
        lpMeasureItemStruct->itemHeight = (lpMeasureItemStruct->itemHeight - 4) * m_nLinesCount + 4;
}

CSize CKLVPropertyGridItem::OnMeasureItemConstraint(CDC* pDC, CKLVPropertyGridItemConstraint* pConstraint) {
    CSize sz = pDC->GetTextExtent(pConstraint->m_strConstraint);
    // The text width is padded by two SM_CXHTHUMB widths and the height by 3 pixels. Example: text
    // 40x13 gives about 40+2*thumb by 16.
    return CSize(sz.cx + 2 * ::GetSystemMetrics(SM_CXHTHUMB), sz.cy + 3);
}

// The base version draws nothing and answers FALSE.
BOOL CKLVPropertyGridItem::OnDrawItemValue(CDC&, CRect) { return FALSE; }

void CKLVPropertyGridItem::OnDrawItemConstraint(CDC* pDC, CKLVPropertyGridItemConstraint* pConstraint, CRect rc,
                                                BOOL bSelected) {
    // Without a view or a paint manager the entry is not drawn.
    if (CKLVPropertyGridPaintManager* pPaintManager = m_pGrid ? m_pGrid->GetPaintManager() : nullptr)
        pPaintManager->DrawInplaceListItem(pDC, pConstraint, rc, bSelected);
}

BOOL CKLVPropertyGridItem::HasVisibleChilds() const {
    // Only direct children are checked.
    for (int i = 0; i < m_pChilds->GetCount(); ++i)
        if (!m_pChilds->GetAt(i)->m_bHidden) return TRUE;
    return FALSE;
}

BOOL CKLVPropertyGridItem::IsChildOf(const CKLVPropertyGridItem* pItem) const {
    // This walks up the parents, so a grandchild counts and an item is never a child of itself.
    for (const CKLVPropertyGridItem* pParent = m_pParent; pParent; pParent = pParent->m_pParent)
        if (pParent == pItem) return TRUE;
    return FALSE;
}

CKLVPropertyGridItem* CKLVPropertyGridItem::InsertChildItem(int nIndex, CKLVPropertyGridItem* pItem) {
    // Without a view nothing is inserted, and pItem comes back unchanged.
    if (!pItem || !m_pGrid) return pItem;
    // This is taken before the insert. The first child gives the parent an expand box, which needs
    // a repaint even when the parent is collapsed.
    const BOOL bFirst = m_pChilds->GetCount() == 0;
    // An index outside 0..count appends, so AddChildItem's -1 appends.
    m_pChilds->InsertAt(nIndex, pItem);
    pItem->m_pGrid = m_pGrid;
    pItem->m_pParent = this;
    pItem->m_nIndent = m_nIndent + 1;
    // This is called on the new child, not on the parent. Unless the child is a category, it
    // builds the child's buttons from its flags.
    pItem->OnAddChildItem();
    if (m_bVisible) {
        // Under an expanded parent the rows are rebuilt so the child appears.
        if (m_bExpanded) m_pGrid->RebuildRows();
        else if (bFirst && AfxGetSafeHwnd(m_pGrid)) m_pGrid->Invalidate(FALSE);
    }
    return pItem;
}

void CKLVPropertyGridItem::OnAddChildItem() {
    // Only a non-category item gets the in-place buttons for its current flags.
    if (!m_bCategory) SetFlags(m_nFlags);
}

CRect CKLVPropertyGridItem::GetItemRect() const {
    CRect rc;
    // The rect stays empty when there is no view window or the item has no row (m_nIndex -1).
    if (AfxGetSafeHwnd(m_pGrid) && m_nIndex >= 0) m_pGrid->GetItemRect(m_nIndex, &rc);
    return rc;
}

void CKLVPropertyGridItem::Select() {
    if (!AfxGetSafeHwnd(m_pGrid) || m_nIndex < 0) return;
    // The row is selected in the view's list first, then the view's selection handler runs.
    m_pGrid->SetCurSel(m_nIndex);
    m_pGrid->OnSelectionChanged();
}

void CKLVPropertyGridItem::Expand() {
    if (m_bExpanded) return;
    // Child rows are inserted only in an unlocked, visible view window. Otherwise only the flag
    // changes. Either way the notification is sent.
    if (m_pGrid && !m_pGrid->IsLocked() && AfxGetSafeHwnd(m_pGrid) && m_bVisible) {
        m_bExpanded = TRUE;
        m_pGrid->InsertChildRows(this);
        m_pGrid->OnSelectionChanged();
    }
    m_bExpanded = TRUE;
    Notify(KLV_PGN_ITEMEXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

void CKLVPropertyGridItem::Collapse() {
    if (!m_bExpanded) return;
    // Descendant rows are removed while the flag is still TRUE, the reverse of the order in
    // Expand.
    if (m_pGrid && !m_pGrid->IsLocked() && AfxGetSafeHwnd(m_pGrid) && m_bVisible) {
        m_pGrid->RemoveDescendantRows(this);
        m_pGrid->OnSelectionChanged();
    }
    m_bExpanded = FALSE;
    Notify(KLV_PGN_ITEMEXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

CKLVPropertyGridItemMetrics* CKLVPropertyGridItem::GetMetrics(BOOL bValueMetrics, BOOL bCreate) {
    // A reference to the chosen member, so a newly created object is stored in that member. With
    // bCreate FALSE the result may be null.
    CKLVPropertyGridItemMetrics*& pMetrics = bValueMetrics ? m_pValueMetrics : m_pCaptionMetrics;
    // While the item is detached, the new metrics get a null paint manager.
    if (!pMetrics && bCreate) pMetrics = new CKLVPropertyGridItemMetrics(m_pGrid ? m_pGrid->GetPaintManager() : nullptr);
    return pMetrics;
}

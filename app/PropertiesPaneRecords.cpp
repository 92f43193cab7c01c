// SPDX-License-Identifier: Apache-2.0
// The properties pane and the protocol records: the grid a selected tree item shows with the
// record's values, and the edits the grids report, checked and stored into the record.
#include "app/PropertiesPane.h"

#include "app/ErrorBox.h"
#include "app/FieldGridRules.h"
#include "app/MainFrame.h"
#include "app/ProtocolChecks.h"
#include "app/res/Resource.h"
#include "toolkit/propertygrid/PropertyGridItem.h"
#include "toolkit/propertygrid/PropertyGridItems.h"
#include "toolkit/propertygrid/PropertyGridView.h"

namespace {

// Looks an item up by its caption's string id across the grid view's categories.
CKLVPropertyGridItem* FindItem(CKLVPropertyGrid& grid, UINT nID) {
    return grid.GetGridView().GetCategories()->FindItem(nID);
}

// A lookup that found nothing is ignored here and in SetReadOnly, so a missing item never stops a
// fill.
void ShowValue(CKLVPropertyGridItem* pItem, const CString& strValue) {
    if (pItem) pItem->SetValue(strValue);
}

void SetReadOnly(CKLVPropertyGridItem* pItem) {
    if (pItem) pItem->SetReadOnly(TRUE);
}

// The list is emptied first, so names offered for an earlier field do not stay behind.
void OfferNames(CKLVPropertyGridItem* pItem, const std::vector<CString>& names) {
    if (!pItem) return;
    CKLVPropertyGridItemConstraints* pConstraints = pItem->GetConstraints();
    pConstraints->RemoveAll();
    for (const CString& strName : names) pConstraints->AddConstraint(strName);
}

// Keep leaves the list alone. Offer adds "char *" only if it is absent and Withdraw removes it
// only if it is present, so repeated plans never duplicate it.
void OfferCharPointer(CKLVPropertyGridItem* pDataType, CFieldGridPlan::CharPointer charPointer) {
    if (!pDataType || charPointer == CFieldGridPlan::charPointerKeep) return;
    CKLVPropertyGridItemConstraints* pConstraints = pDataType->GetConstraints();
    const int nIndex = pConstraints->FindConstraint("char *");
    if (charPointer == CFieldGridPlan::charPointerOffer && nIndex < 0) pConstraints->AddConstraint("char *");
    if (charPointer == CFieldGridPlan::charPointerWithdraw && nIndex >= 0) pConstraints->RemoveAt(nIndex);
}

}  // namespace

// Grids without a window are skipped; every other grid but the chosen one is hidden.
void CPropertiesPane::ShowGrid(CKLVPropertyGrid& grid) {
    for (CKLVPropertyGrid* pGrid : {&m_wndProjectGrid, &m_wndPacketGrid, &m_wndFieldGrid, &m_wndBlankGrid})
        if (pGrid->GetSafeHwnd()) pGrid->ShowWindow(pGrid == &grid ? SW_SHOW : SW_HIDE);
}

// Each kind picks its grid even when no record is found; the grid then keeps the values it showed
// before.
void CPropertiesPane::ShowTreeItem(const CEditTarget& target, CProtocolRecord* pProtocol) {
    switch (target.nKind) {
    case CSolutionTreeItem::kindRoot:
        // The root of a solution with a protocol leaves the grid as it is.
        if (!pProtocol) ShowGrid(m_wndBlankGrid);
        break;
    case CSolutionTreeItem::kindHeaderGroup:
    case CSolutionTreeItem::kindPacketGroup: ShowGrid(m_wndBlankGrid); break;
    case CSolutionTreeItem::kindProtocol:
        ShowGrid(m_wndProjectGrid);
        if (pProtocol) FillProjectGrid(*pProtocol);
        break;
    case CSolutionTreeItem::kindPacket:
        ShowGrid(m_wndPacketGrid);
        // The packet is looked up by the tree item's text, so that text has to equal the packet's
        // name; with no match, the old values stay.
        if (CPacketRecord* pPacket = pProtocol ? FindPacket(*pProtocol, target.strText) : nullptr) FillPacketGrid(*pPacket);
        break;
    case CSolutionTreeItem::kindHeaderField:
    case CSolutionTreeItem::kindPacketField:
        ShowGrid(m_wndFieldGrid);
        if (pProtocol) {
            // FindField gives the field and the list holding it, and SelectField builds the plan
            // from both.
            const CFieldPlace place = FindField(*pProtocol, target);
            if (place.pField) ApplyFieldPlan(SelectField(*place.pField, *place.pList));
        }
        break;
    default: break;
    }
}

void CPropertiesPane::FillProjectGrid(const CProtocolRecord& protocol) {
    // The name is found by its caption, while the other items are found by id. The name and the
    // location are made read-only on every fill.
    CKLVPropertyGridItem* pName = m_wndProjectGrid.FindItemByCaption("Name");
    SetReadOnly(pName);
    ShowValue(pName, protocol.szName);
    // Any non-zero code shows the second text: 1 shows "UDP", and so would 2.
    ShowValue(FindItem(m_wndProjectGrid, IDS_PROTOCOL_BASED), protocol.nBasedProtocol == 0 ? "TCP" : "UDP");
    ShowValue(FindItem(m_wndProjectGrid, IDS_PROTOCOL_PLATFORM), protocol.nTargetPlatform == 0 ? "Windows" : "Unix(Linux)");
    ShowValue(FindItem(m_wndProjectGrid, IDS_PROTOCOL_LIBRARY), protocol.nLibraryType == 0 ? "dll library" : "static library");
    CKLVPropertyGridItem* pLocation = FindItem(m_wndProjectGrid, IDS_PROTOCOL_LOCATION);
    ShowValue(pLocation, protocol.strLocation);
    SetReadOnly(pLocation);
}

// The type's "0x" comes from the item's mask.
void CPropertiesPane::FillPacketGrid(const CPacketRecord& packet) {
    ShowValue(m_wndPacketGrid.FindItemByCaption("Name"), packet.szName);
    ShowValue(m_wndPacketGrid.FindItemByCaption("Type"), CodeDigits(packet.szType));
}

void CPropertiesPane::ApplyFieldPlan(const CFieldGridPlan& plan) {
    // Each of the fgiCount plan entries is matched to a grid item by its caption, and missing
    // items are skipped. When bShow is false the shown value stays, and keep leaves the read-only
    // state as it is.
    for (int nItem = 0; nItem < fgiCount; ++nItem) {
        CKLVPropertyGridItem* pItem = m_wndFieldGrid.FindItemByCaption(FieldGridCaption(nItem));
        if (!pItem) continue;
        const CFieldGridPlan::Item& item = plan.items[nItem];
        if (item.bShow) pItem->SetValue(item.strValue);
        if (item.nReadOnly != CFieldGridPlan::keep) pItem->SetReadOnly(item.nReadOnly == CFieldGridPlan::readOnly);
    }
    OfferCharPointer(m_wndFieldGrid.FindItemByCaption(FieldGridCaption(fgiDataType)), plan.charPointer);
    // The related lists change only when the plan carries names; otherwise they keep their current
    // options.
    if (!plan.bRelatedNames) return;
    OfferNames(m_wndFieldGrid.FindItemByCaption(FieldGridCaption(fgiRelatedCount)), plan.relatedNames);
    OfferNames(m_wndFieldGrid.FindItemByCaption(FieldGridCaption(fgiRelatedLength)), plan.relatedNames);
}

void CPropertiesPane::RefreshFieldGrid(CFieldRecord& field) {
    // The Data Type value is read from the grid rather than the record, so a type just chosen
    // drives the refresh. Without that item, the record's type is used.
    CKLVPropertyGridItem* pDataType = m_wndFieldGrid.GetGridView().GetCategories()->FindItemByCaption("Data Type");
    ApplyFieldPlan(RefreshField(field, pDataType ? pDataType->GetValue() : CString(field.szDataType)));
}

// Code 3: an item holds a new value. A refused value is reported and the item shows the stored
// one again; a new name also becomes the tree item's text.
LRESULT CPropertiesPane::OnPropertyValueChanged(WPARAM nCode, LPARAM lParam) {
    // A verb click returns 1; every other case returns 0.
    if (nCode == KLV_PGN_VERB_CLICK) return 1;
    auto* pItem = reinterpret_cast<CKLVPropertyGridItem*>(lParam);
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (nCode != KLV_PGN_ITEMVALUE_CHANGED || !pItem || !pFrame) return 0;
    COfficeTreeCtrl& tree = pFrame->m_wndSolutionExplorer.m_wndTree;
    // The edit applies to the tree's selected item, and its record is the protocol. Without data
    // or a record, nothing is stored.
    const HTREEITEM hItem = tree.GetSafeHwnd() ? tree.m_hSelectedItem : nullptr;
    const CSolutionTreeItem* pData = tree.GetTreeItem(hItem);
    if (!pData || !pData->pRecord) return 0;
    // ApplyPropertyEdit checks the value by the item's id and stores it. The result says whether
    // it was refused, whether to rename the tree item and which field to refresh.
    const CPropertyEdit edit = ApplyPropertyEdit(*static_cast<CProtocolRecord*>(pData->pRecord),
                                                 tree.GetEditTarget(hItem), pItem->GetID(), pItem->GetValue());
    if (edit.outcome == CPropertyEdit::refused) {
        ShowErrorBox(this, edit.strMessage);
        // The item shows strShowAgain again, so the grid does not keep a value the record refused.
        pItem->SetValue(edit.strShowAgain);
    }
    // Renaming and refreshing follow the result's own flags, not the outcome checked above.
    if (edit.bRename) tree.SetItemText(hItem, edit.strNewName);
    if (edit.pRefresh) RefreshFieldGrid(*edit.pRefresh);
    return 0;
}

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/options/SyntaxEditColorComboBox.h"

#include "toolkit/common/ColorManager.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

namespace {

// Pairs a string resource, which holds the name shown in the list, with the colour stored as that
// item's data.
struct StandardColor {
    UINT nIDName;
    COLORREF clr;
};

const StandardColor kStandardColors[] = {
    {9900, RGB(0, 0, 0)},       {9939, RGB(255, 255, 255)}, {9941, RGB(128, 0, 0)},     {9903, RGB(0, 128, 0)},
    {9942, RGB(128, 128, 0)},   {9905, RGB(0, 0, 128)},     {9944, RGB(128, 0, 128)},   {9912, RGB(0, 128, 128)},
    {9931, RGB(192, 192, 192)}, {9915, RGB(128, 128, 128)}, {9916, RGB(255, 0, 0)},     {9911, RGB(0, 255, 0)},
    {9926, RGB(255, 255, 0)},   {9913, RGB(0, 0, 255)},     {9924, RGB(255, 0, 255)},   {9928, RGB(0, 255, 255)},
};

// Edge length in pixels of the square colour sample drawn in each item, and the space between it
// and the name.
const int kSwatchSize = 11;
const int kTextGap = 4;

// One height for every item, derived from system metrics: for example, a thumb of 17 and an edge
// of 2 give items 15 pixels high.
int ItemHeight() { return ::GetSystemMetrics(SM_CYVTHUMB) - ::GetSystemMetrics(SM_CYEDGE); }

// System colours are taken through the colour manager by index, not straight from the system.
COLORREF SysColor(int nIndex) { return GetColorManager()->GetColor(static_cast<UINT>(nIndex)); }

// A resource string up to its first line feed (the rest is a tip text).
CString LoadFirstLine(UINT nID) {
    CString str;
    KLVResourceManager()->LoadString(&str, nID);
    // For example, "Custom\nPick a colour" gives "Custom", and a string without a line feed is
    // returned whole.
    const int nBreak = str.Find('\n');
    return nBreak >= 0 ? str.Left(nBreak) : str;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKLVSyntaxEditColorComboBox, CKLVSyntaxEditTipComboBox)

BEGIN_MESSAGE_MAP(CKLVSyntaxEditColorComboBox, CKLVSyntaxEditTipComboBox)
    ON_WM_CREATE()
    ON_WM_MOUSEWHEEL()
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

BOOL CKLVSyntaxEditColorComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Clearing the flag stops PreSubclassWindow, which also runs during Create, from filling the
    // list; OnCreate fills it instead.
    m_bFillOnSubclass = 0;
    return CKLVSyntaxEditTipComboBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CKLVSyntaxEditColorComboBox::PreSubclassWindow() {
    CKLVSyntaxEditTipComboBox::PreSubclassWindow();
    // A control that is subclassed rather than created gets no OnCreate here, so the list is
    // filled at subclassing when the flag is set.
    if (m_bFillOnSubclass) ResetColors();
}

int CKLVSyntaxEditColorComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKLVSyntaxEditTipComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    ResetColors();
    return 0;
}

void CKLVSyntaxEditColorComboBox::ResetColors() {
    // Index -1 sets the height of the selection field, which MeasureItem does not cover.
    SetItemHeight(-1, static_cast<UINT>(ItemHeight()));
    ResetContent();
    for (const StandardColor& color : kStandardColors) AddColor(color.clr, color.nIDName);
    SetCurSel(0);
}

int CKLVSyntaxEditColorComboBox::AddColor(COLORREF clr, UINT nIDName) {
    CString strName;
    KLVResourceManager()->LoadString(&strName, nIDName);
    // A colour whose name cannot be loaded is left out of the list, and the method returns -1.
    if (strName.IsEmpty()) return -1;
    const int nIndex = AddString(strName);
    if (nIndex < 0) return -1;
    // The item data holds the colour itself, which FindColor, GetSelectedColor and DrawItem read
    // back.
    SetItemData(nIndex, clr);
    return nIndex;
}

void CKLVSyntaxEditColorComboBox::NotifyParent(UINT nCode) {
    CWnd* pOwner = GetOwner();
    // The WM_COMMAND is sent synchronously, with this control's id and window, as though the combo
    // box had sent the notification itself.
    if (pOwner && pOwner->m_hWnd)
        pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

int CKLVSyntaxEditColorComboBox::GetDroppedSelection() {
    // While the list is open, its highlighted item can differ from the combo's selection; when the
    // list is closed there is none, so -1.
    if (!GetDroppedState()) return -1;
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetComboBoxInfo(m_hWnd, &info) || !info.hwndList) return -1;
    return static_cast<int>(::SendMessageA(info.hwndList, LB_GETCURSEL, 0, 0));
}

COLORREF CKLVSyntaxEditColorComboBox::GetSelectedColor() {
    const int nSel = GetCurSel();
    // COLORREF(-1) stands for no selection, and the special-colour setters also use it to mean "no
    // entry".
    return nSel < 0 ? COLORREF(-1) : static_cast<COLORREF>(GetItemData(nSel));
}

int CKLVSyntaxEditColorComboBox::FindColor(COLORREF clr) {
    const int nCount = GetCount();
    // The first item holding the colour wins, so a custom entry equal to a listed colour is found
    // only if it comes first.
    for (int i = 0; i < nCount; ++i)
        if (static_cast<COLORREF>(GetItemData(i)) == clr) return i;
    return -1;
}

int CKLVSyntaxEditColorComboBox::SetSpecialColor(COLORREF& clrMember, COLORREF clr, LPCTSTR lpszText, UINT nIDDefault,
                                                 int nInsertAt) {
    // The text both labels the special entry and finds it again, so each special colour has its
    // own text; by default it is the first line of a resource string.
    const CString strText = lpszText ? CString(lpszText) : LoadFirstLine(nIDDefault);
    // Passing -1 removes the entry that has this text, and the result is then DeleteString's count
    // of remaining items, or -1.
    if (clr == COLORREF(-1)) {
        clrMember = COLORREF(-1);
        const int nIndex = FindStringExact(-1, strText);
        return nIndex < 0 ? -1 : DeleteString(static_cast<UINT>(nIndex));
    }
    // An existing entry is looked for only when the member says one exists; otherwise a new one is
    // added.
    int nIndex = clrMember != COLORREF(-1) ? FindStringExact(-1, strText) : -1;
    // The automatic entry goes to index 0, while the custom one is added with AddString.
    if (nIndex < 0) nIndex = nInsertAt < 0 ? AddString(strText) : InsertString(nInsertAt, strText);
    if (nIndex < 0) return -1;
    SetItemData(nIndex, clr);
    clrMember = clr;
    // The control is redrawn at once so the sample shows the new colour without waiting for a
    // paint.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return nIndex;
}

int CKLVSyntaxEditColorComboBox::SetCustomColor(COLORREF clr, LPCTSTR lpszText) {
    return SetSpecialColor(m_clrCustom, clr, lpszText, KLV_IDS_SYNTAXEDIT_CUSTOMCOLOR, -1);
}

int CKLVSyntaxEditColorComboBox::SetAutoColor(COLORREF clr, LPCTSTR lpszText) {
    return SetSpecialColor(m_clrAuto, clr, lpszText, KLV_IDS_SYNTAXEDIT_AUTOCOLOR, 0);
}

int CKLVSyntaxEditColorComboBox::SelectColor(COLORREF clr) {
    int nIndex = FindColor(clr);
    // A colour that is not listed becomes the custom entry, replacing the colour of any earlier
    // custom entry, and is then selected.
    if (nIndex < 0) nIndex = SetCustomColor(clr);
    return nIndex < 0 ? -1 : SetCurSel(nIndex);
}

int CKLVSyntaxEditColorComboBox::ChooseColor() {
    // The array is static, so the dialog's row of custom colours is kept across calls and shared
    // by every instance.
    static COLORREF s_custColors[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_hWnd;
    cc.rgbResult = GetSelectedColor();
    cc.lpCustColors = s_custColors;
    // CC_RGBINIT opens the dialog on the current selection.
    cc.Flags = CC_RGBINIT;
    // When the dialog is cancelled, -1 is returned and the selection stays as it was.
    if (!::ChooseColorA(&cc)) return -1;
    // A picked colour already in the list removes the custom entry instead of duplicating it;
    // either way the colour is then selected.
    if (FindColor(cc.rgbResult) < 0)
        SetCustomColor(cc.rgbResult);
    else
        SetCustomColor(COLORREF(-1));
    return SelectColor(cc.rgbResult);
}

int CKLVSyntaxEditColorComboBox::CompareColors(COLORREF clr1, COLORREF clr2) {
    if (clr1 == clr2) return 0;
    // Colours are ordered by the sum of their channels, darkest first: black (sum 0) comes before
    // gray RGB(128,128,128) (sum 384); on equal sums the first colour's blue, then green, then red
    // is checked for being larger.
    const int nSum1 = GetRValue(clr1) + GetGValue(clr1) + GetBValue(clr1);
    const int nSum2 = GetRValue(clr2) + GetGValue(clr2) + GetBValue(clr2);
    if (nSum1 != nSum2) return nSum1 < nSum2 ? -1 : 1;
    if (GetBValue(clr1) > GetBValue(clr2)) return -1;
    if (GetGValue(clr1) > GetGValue(clr2)) return -1;
    return GetRValue(clr1) > GetRValue(clr2) ? -1 : 1;
}

int CKLVSyntaxEditColorComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    return CompareColors(static_cast<COLORREF>(lpCompareItemStruct->itemData1),
                         static_cast<COLORREF>(lpCompareItemStruct->itemData2));
}

BOOL CKLVSyntaxEditColorComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // WM_COMPAREITEM comes back to the control by reflection and is answered here, with TRUE
    // marking it handled.
    if (message != WM_COMPAREITEM) return CKLVSyntaxEditTipComboBox::OnChildNotify(message, wParam, lParam, pResult);
    const int nResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    if (pResult) *pResult = nResult;
    return TRUE;
}

void CKLVSyntaxEditColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // Every item gets the same height that ResetColors gives the selection field.
    lpMeasureItemStruct->itemWidth = 0;
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(ItemHeight());
}

void CKLVSyntaxEditColorComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // An item id of -1 means there is nothing to draw, for example when the list is empty.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1)) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    COLORREF clrText = SysColor(COLOR_WINDOWTEXT), clrBack = SysColor(COLOR_WINDOW), clrFill = clrBack;
    if (bDisabled) {
        clrText = SysColor(COLOR_GRAYTEXT);
        // A disabled item uses the button face for both the fill and the text background.
        clrBack = clrFill = SysColor(COLOR_BTNFACE);
    } else if (bSelected) {
        clrText = SysColor(COLOR_HIGHLIGHTTEXT);
        // A selected item changes only its fill and text colours, and the text is drawn
        // transparently over the highlight.
        clrFill = SysColor(COLOR_HIGHLIGHT);
    }
    CRect rcItem(lpDrawItemStruct->rcItem);
    pDC->FillSolidRect(rcItem, clrFill);
    if ((lpDrawItemStruct->itemState & ODS_FOCUS) && !bDisabled) pDC->DrawFocusRect(rcItem);

    // After deflating by 2, an item at (0,0,100,15) becomes (2,2,98,13), its sample covers
    // (2,2,13,13) and the text starts at x = 17.
    rcItem.DeflateRect(2, 2);
    const CRect rcSwatch(rcItem.left, rcItem.top, rcItem.left + kSwatchSize, rcItem.top + kSwatchSize);
    // A disabled item's sample is blanked to the button face instead of showing its colour.
    const COLORREF clrSwatch = bDisabled ? SysColor(COLOR_BTNFACE) : static_cast<COLORREF>(lpDrawItemStruct->itemData);
    pDC->FillSolidRect(rcSwatch, clrSwatch);
    const COLORREF clrFrame = bDisabled ? SysColor(COLOR_GRAYTEXT) : SysColor(COLOR_WINDOWTEXT);
    pDC->Draw3dRect(rcSwatch, clrFrame, clrFrame);

    CString strText;
    GetLBText(static_cast<int>(lpDrawItemStruct->itemID), strText);
    CRect rcText(rcItem);
    rcText.left = rcSwatch.right + kTextGap;
    // With transparent mode the background colour has no visible effect; all three DC settings are
    // restored afterwards.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(clrText);
    const COLORREF clrOldBack = pDC->SetBkColor(clrBack);
    pDC->DrawText(strText, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkColor(clrOldBack);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

BOOL CKLVSyntaxEditColorComboBox::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN) return CKLVSyntaxEditTipComboBox::PreTranslateMessage(pMsg);
    // The dropped state is read before any key changes it, so each case decides on the state the
    // user saw.
    const BOOL bDropped = GetDroppedState();
    switch (pMsg->wParam) {
    case VK_RETURN:
    case VK_SPACE:
        if (!bDropped) break;
        // Enter or Space takes the list's highlighted item as pending; closing then reaches
        // OnCloseUp, which applies it.
        m_nPendingSel = GetDroppedSelection();
        ShowDropDown(FALSE);
        NotifyParent(CBN_SELENDOK);
        return TRUE;
    case VK_ESCAPE:
        if (!bDropped) break;
        // Escape stores nothing, so closing applies only a selection remembered when the list was
        // opened by the arrow keys, which is the one already current.
        ShowDropDown(FALSE);
        NotifyParent(CBN_SELENDCANCEL);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (bDropped) break;
        // Up and Down on a closed box open the list instead of changing the selection, and
        // remember the current item.
        m_nPendingSel = GetCurSel();
        ShowDropDown(TRUE);
        return TRUE;
    default:
        break;
    }
    return CKLVSyntaxEditTipComboBox::PreTranslateMessage(pMsg);
}

BOOL CKLVSyntaxEditColorComboBox::OnCloseUp() {
    // The pending selection is applied once, and is then cleared so a later close-up by mouse
    // changes nothing.
    if (m_nPendingSel != -1 && m_nPendingSel != GetCurSel()) SetCurSel(m_nPendingSel);
    m_nPendingSel = -1;
    return FALSE;   // the parent hears of it too
}

BOOL CKLVSyntaxEditColorComboBox::OnMouseWheel(UINT, short, CPoint) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // When the list is not open, the wheel gets the default handling.
    if (!GetDroppedState() || !::GetComboBoxInfo(m_hWnd, &info) || !info.hwndList) return static_cast<BOOL>(Default());
    // The list scrolls by itself; drawing it once afterwards avoids a flicker per step.
    ::SendMessageA(info.hwndList, WM_SETREDRAW, FALSE, 0);
    const BOOL bResult = static_cast<BOOL>(Default());
    ::SendMessageA(info.hwndList, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    return bResult;
}

void DDX_ColorCombo(CDataExchange* pDX, int nIDC, COLORREF& value) {
    const HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Only a control already subclassed as this class takes part; any other control leaves the
    // value untouched.
    auto* pCombo = DYNAMIC_DOWNCAST(CKLVSyntaxEditColorComboBox, CWnd::FromHandlePermanent(hWndCtrl));
    if (!pCombo) return;
    // Saving reads the selected colour, -1 when none; loading selects the value and adds a custom
    // entry for a colour that is not listed.
    if (pDX->m_bSaveAndValidate)
        value = pCombo->GetSelectedColor();
    else
        pCombo->SelectColor(value);
}

// ---------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKLVSyntaxEditColorSample, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CKLVSyntaxEditColorSample::CKLVSyntaxEditColorSample() {
    // The standard values come from system colours here and again on every system colour change.
    ReadSystemColors();
}

void CKLVSyntaxEditColorSample::SetTextColor(COLORREF clr) {
    m_clrText.SetCustomValue(clr);
    RedrawNow();
}

void CKLVSyntaxEditColorSample::SetBackColor(COLORREF clr) {
    m_clrBack.SetCustomValue(clr);
    RedrawNow();
}

void CKLVSyntaxEditColorSample::RedrawNow() {
    // Before the window exists the colours are only stored, and the first paint shows them.
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKLVSyntaxEditColorSample::OnSysColorChange() {
    ReadSystemColors();
    Invalidate();
}

void CKLVSyntaxEditColorSample::ReadSystemColors() {
    m_clrBack.SetStandardValue(::GetSysColor(COLOR_WINDOW));
    m_clrText.SetStandardValue(::GetSysColor(COLOR_WINDOWTEXT));
    m_clrBorder.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
}

void CKLVSyntaxEditColorSample::OnEnable(BOOL) {
    RedrawNow();
}

BOOL CKLVSyntaxEditColorSample::OnEraseBkgnd(CDC*) {
    return TRUE;   // OnPaint fills everything
}

void CKLVSyntaxEditColorSample::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

void CKLVSyntaxEditColorSample::Draw(CDC* pDC) {
    CDC& dc = *pDC;
    const BOOL bEnabled = IsWindowEnabled();
    // A disabled sample is drawn in system colours, whatever text and background colours were set.
    const COLORREF clrBack = bEnabled ? static_cast<COLORREF>(m_clrBack) : ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrText = bEnabled ? static_cast<COLORREF>(m_clrText) : ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF clrBorder = bEnabled ? static_cast<COLORREF>(m_clrBorder) : ::GetSysColor(COLOR_GRAYTEXT);
    CRect rc;
    GetClientRect(rc);
    // From the outside in: a 1-pixel border, a 1-pixel ring in the background colour, then the
    // fill; a 50x20 client area is filled at (2,2,48,18).
    dc.Draw3dRect(rc, clrBorder, clrBorder);
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(rc, clrBack, clrBack);
    rc.DeflateRect(1, 1);
    dc.FillSolidRect(rc, clrBack);

    CString strText;
    GetWindowText(strText);
    // The sample draws with the control's own font, and the DC's previous font is put back
    // afterwards.
    CFont* pOldFont = dc.SelectObject(GetFont());
    dc.SetTextColor(clrText);
    dc.SetBkColor(clrBack);
    dc.SetBkMode(OPAQUE);
    dc.DrawText(strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(pOldFont);
}

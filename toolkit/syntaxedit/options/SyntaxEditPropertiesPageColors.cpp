// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/options/SyntaxEditPropertiesPageColors.h"

#include "toolkit/common/ResourceManager.h"

CKLVSyntaxEditPropertiesPageColors::CKLVSyntaxEditPropertiesPageColors(UINT nIDTemplate)
    : CPropertyPage(KLVResourceManager()->LoadDialogTemplate(nIDTemplate)) {
    // Starts from the system colours; a derived page such as the Font page replaces them in its
    // own constructor body, which runs after this one.
    ResetColors();
}

// Page texts come from the resource manager, the same source as the dialog template, so a caller
// never reads the module's own string table.
CString CKLVSyntaxEditPropertiesPageColors::LoadText(UINT nID) {
    CString str;
    KLVResourceManager()->LoadString(&str, nID);
    return str;
}

void CKLVSyntaxEditPropertiesPageColors::ResetColors() {
    m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_clrBack = ::GetSysColor(COLOR_WINDOW);
    m_clrSelText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_clrSelBack = ::GetSysColor(COLOR_HIGHLIGHT);
}

void CKLVSyntaxEditPropertiesPageColors::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT_COLOR, m_cmbText);
    DDX_Control(pDX, IDC_BACK_COLOR, m_cmbBack);
    DDX_Control(pDX, IDC_SELTEXT_COLOR, m_cmbSelText);
    DDX_Control(pDX, IDC_SELBACK_COLOR, m_cmbSelBack);
    DDX_Control(pDX, IDC_SAMPLE_NORMAL, m_sampleNormal);
    DDX_Control(pDX, IDC_SAMPLE_SELECTED, m_sampleSelected);
    // The colour exchange comes after the DDX_Control lines, so the combo boxes are already
    // attached to their windows when their colours are read or set.
    DDX_ColorCombo(pDX, IDC_TEXT_COLOR, m_clrText);
    DDX_ColorCombo(pDX, IDC_BACK_COLOR, m_clrBack);
    DDX_ColorCombo(pDX, IDC_SELTEXT_COLOR, m_clrSelText);
    DDX_ColorCombo(pDX, IDC_SELBACK_COLOR, m_clrSelBack);
}

// Each combo box gets the live system colour as its automatic item and then has the page's current
// colour selected. The table copies the four colour members when it is built, so it shows their
// values at the time of the call.
void CKLVSyntaxEditPropertiesPageColors::FillColors() {
    const struct {
        CKLVSyntaxEditColorComboBox* pCombo;
        int nSysColor;
        COLORREF clr;
    } combos[] = {{&m_cmbText, COLOR_WINDOWTEXT, m_clrText},
                  {&m_cmbBack, COLOR_WINDOW, m_clrBack},
                  {&m_cmbSelText, COLOR_HIGHLIGHTTEXT, m_clrSelText},
                  {&m_cmbSelBack, COLOR_HIGHLIGHT, m_clrSelBack}};
    for (const auto& c : combos) {
        c.pCombo->SetAutoColor(::GetSysColor(c.nSysColor));
        c.pCombo->SelectColor(c.clr);
    }
}

void CKLVSyntaxEditPropertiesPageColors::UpdateSamples() {
    // The samples have no window until DoDataExchange has attached them, so calls made before
    // OnInitDialog do nothing.
    if (!m_sampleNormal.m_hWnd) return;
    m_sampleNormal.SetTextColor(m_clrText);
    m_sampleNormal.SetBackColor(m_clrBack);
    m_sampleSelected.SetTextColor(m_clrSelText);
    m_sampleSelected.SetBackColor(m_clrSelBack);
}

void CKLVSyntaxEditPropertiesPageColors::SetSampleFont(CFont* pFont) {
    if (!m_sampleNormal.m_hWnd) return;
    m_sampleNormal.SetFont(pFont);
    m_sampleSelected.SetFont(pFont);
}

BOOL CKLVSyntaxEditPropertiesPageColors::ChooseColorFor(UINT nButtonID) {
    // The combo box is the control whose ID is one below the button's: IDC_TEXT_CHOOSE 107 gives
    // IDC_TEXT_COLOR 106, and IDC_SELBACK_CHOOSE 113 gives 112. If that control is not a colour
    // combo box, the cast yields null and the result is FALSE.
    auto* pCombo = DYNAMIC_DOWNCAST(CKLVSyntaxEditColorComboBox, GetDlgItem(static_cast<int>(nButtonID) - 1));
    return pCombo && pCombo->ChooseColor() != -1;
}

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/options/SyntaxEditPropertiesPageFont.h"

#include "toolkit/common/ResourceManager.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"
#include "toolkit/syntaxedit/view/SyntaxEditView.h"

#include <cstdlib>

namespace {

// These are the page's own control IDs; the colour combo boxes and buttons use the IDs from the
// base class's enum.
enum {
    IDC_FONT_FACE = 101,
    IDC_FONT_STYLE = 103,
    IDC_FONT_SIZE = 105,
    IDC_FONT_SCRIPT = 115
};

// These sizes are offered when the face has no raster sizes, for example a TrueType face, which
// can be scaled to any size.
const char* const kStandardSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26", "28", "36", "48", "72"};

// Selects the exact text, or shows it in the edit field when the list lacks it.
void SelectOrShow(CComboBox& combo, const CString& strText) {
    // FindStringExact matches the whole item text without regard to case. When the text is missing
    // from the list, it is shown only in the edit field and GetCurSel stays -1.
    const int nIndex = combo.FindStringExact(-1, strText);
    if (nIndex >= 0)
        combo.SetCurSel(nIndex);
    else
        combo.SetWindowText(strText);
}

// This is empty when nothing is selected, for example after SelectOrShow could only set the edit
// field.
CString SelectedText(CComboBox& combo) {
    CString str;
    const int nSel = combo.GetCurSel();
    if (nSel >= 0) combo.GetLBText(nSel, str);
    return str;
}

// Calls back for every font of the face (every face when empty) in the character set.
template <typename Fn>
void EnumFonts(LPCSTR lpszFace, BYTE nCharSet, BYTE nPitch, Fn fn) {
    // The face name is cut to LF_FACESIZE. Fonts are listed for the screen's device context.
    LOGFONTA lf{};
    lf.lfCharSet = nCharSet;
    lf.lfPitchAndFamily = nPitch;
    lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
    CClientDC dc(nullptr);
    ::EnumFontFamiliesExA(
        dc.m_hDC, &lf,
        [](const LOGFONTA* plf, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam) -> int {
            (*reinterpret_cast<Fn*>(lParam))(*reinterpret_cast<const ENUMLOGFONTEXA*>(plf), *ptm, dwType);
            // A nonzero return keeps the enumeration going, so every matching font reaches fn.
            return 1;
        },
        reinterpret_cast<LPARAM>(&fn), 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKLVSyntaxEditPropertiesPageFont, CKLVSyntaxEditPropertiesPageColors)
    ON_CBN_SELCHANGE(IDC_FONT_FACE, OnFaceChange)
    ON_CBN_SELCHANGE(IDC_FONT_STYLE, OnStyleChange)
    ON_CBN_SELCHANGE(IDC_FONT_SIZE, OnSizeChange)
    ON_CBN_SELCHANGE(IDC_FONT_SCRIPT, OnScriptChange)
    ON_CBN_SELCHANGE(IDC_TEXT_COLOR, OnColorChange)
    ON_CBN_SELCHANGE(IDC_BACK_COLOR, OnColorChange)
    ON_CBN_SELCHANGE(IDC_SELTEXT_COLOR, OnColorChange)
    ON_CBN_SELCHANGE(IDC_SELBACK_COLOR, OnColorChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT_CHOOSE, IDC_SELBACK_CHOOSE, OnChooseColor)
END_MESSAGE_MAP()

CKLVSyntaxEditPropertiesPageFont::CKLVSyntaxEditPropertiesPageFont(CKLVSyntaxEditView* pView)
    : CKLVSyntaxEditPropertiesPageColors(KLV_IDD_SYNTAXEDIT_PAGE_FONT), m_pView(pView) {
    // The page copies the paint manager's font through a LOGFONT into its own m_font, so edits
    // change only the page's copy until Apply.
    CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
    LOGFONT lf{};
    pPaint->GetTextFont()->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
    const CKLVSyntaxEditTextColors& colors = pPaint->GetColors();
    m_clrText = colors.crText;
    m_clrBack = colors.crBack;
    m_clrSelText = colors.crSelText;
    m_clrSelBack = colors.crSelBack;
}

void CKLVSyntaxEditPropertiesPageFont::GetPageLogFont(LOGFONT& lf) const {
    // With no font handle, the result is all zeros: an empty face and a height of 0.
    lf = LOGFONT{};
    if (m_font.m_hObject) m_font.GetLogFont(&lf);
}

int CKLVSyntaxEditPropertiesPageFont::PixelsPerInch() const {
    CClientDC dc(nullptr);
    // The vertical pixels per inch of the screen are used for every conversion between points and
    // pixel heights.
    return dc.GetDeviceCaps(LOGPIXELSY);
}

void CKLVSyntaxEditPropertiesPageFont::DoDataExchange(CDataExchange* pDX) {
    CKLVSyntaxEditPropertiesPageColors::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONT_FACE, m_cmbFace);
    DDX_Control(pDX, IDC_FONT_STYLE, m_cmbStyle);
    DDX_Control(pDX, IDC_FONT_SIZE, m_cmbSize);
    DDX_Control(pDX, IDC_FONT_SCRIPT, m_cmbScript);
}

BOOL CKLVSyntaxEditPropertiesPageFont::OnInitDialog() {
    // The base OnInitDialog runs DoDataExchange, which attaches the combo boxes before they are
    // filled. The face comes first, though each Fill reads the face from m_font.
    CKLVSyntaxEditPropertiesPageColors::OnInitDialog();
    FillFaces();
    FillStyles();
    FillSizes();
    FillScripts();
    FillColors();
    SetSampleFont(&m_font);
    UpdateSamples();
    return TRUE;
}

void CKLVSyntaxEditPropertiesPageFont::FillFaces() {
    m_cmbFace.ResetContent();
    // Only fixed-pitch faces are added. With an empty face name, a face can be reported once for
    // each character set, so FindStringExact keeps duplicates out.
    auto addFixed = [this](const ENUMLOGFONTEXA& elf, const TEXTMETRICA&, DWORD) {
        const LPCSTR lpszFace = elf.elfLogFont.lfFaceName;
        if ((elf.elfLogFont.lfPitchAndFamily & FIXED_PITCH) && m_cmbFace.FindStringExact(-1, lpszFace) < 0)
            m_cmbFace.AddString(lpszFace);
    };
    EnumFonts("", DEFAULT_CHARSET, FIXED_PITCH, addFixed);
    LOGFONT lf;
    GetPageLogFont(lf);
    SelectOrShow(m_cmbFace, lf.lfFaceName);
}

void CKLVSyntaxEditPropertiesPageFont::FillStyles() {
    m_cmbStyle.ResetContent();
    for (UINT nID : {KLV_IDS_SYNTAXEDIT_REGULAR, KLV_IDS_SYNTAXEDIT_BOLD, KLV_IDS_SYNTAXEDIT_ITALIC,
                     KLV_IDS_SYNTAXEDIT_BOLDITALIC})
        m_cmbStyle.AddString(LoadText(nID));
    LOGFONT lf;
    GetPageLogFont(lf);
    // Only weights of FW_BOLD (700) and above count as bold; a weight of 600 shows as Regular or
    // Italic.
    const BOOL bBold = lf.lfWeight >= FW_BOLD;
    const UINT nCurrent = bBold && lf.lfItalic ? KLV_IDS_SYNTAXEDIT_BOLDITALIC
                          : bBold              ? KLV_IDS_SYNTAXEDIT_BOLD
                          : lf.lfItalic        ? KLV_IDS_SYNTAXEDIT_ITALIC
                                               : KLV_IDS_SYNTAXEDIT_REGULAR;
    m_strStyleName = LoadText(nCurrent);
    SelectOrShow(m_cmbStyle, m_strStyleName);
}

void CKLVSyntaxEditPropertiesPageFont::FillSizes() {
    m_cmbSize.ResetContent();
    LOGFONT lf;
    GetPageLogFont(lf);
    const int nPixelsPerInch = PixelsPerInch();
    // TrueType fonts are skipped. A raster size in points is its cell height minus internal
    // leading, scaled to 72 per inch: tmHeight 16 with tmInternalLeading 3 at 96 pixels per inch
    // gives MulDiv(13, 72, 96) = 9.75, which rounds to 10.
    auto addRaster = [this, nPixelsPerInch](const ENUMLOGFONTEXA&, const TEXTMETRICA& tm, DWORD dwType) {
        if (dwType & TRUETYPE_FONTTYPE) return;
        CString strSize;
        strSize.Format("%i", ::MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, nPixelsPerInch));
        if (m_cmbSize.FindStringExact(-1, strSize) < 0) m_cmbSize.AddString(strSize);
    };
    EnumFonts(lf.lfFaceName, DEFAULT_CHARSET, 0, addRaster);
    if (m_cmbSize.GetCount() == 0)
        for (const char* size : kStandardSizes) m_cmbSize.AddString(size);
    // With the usual negative lfHeight (character height), the point size is its negation scaled
    // to 72 per inch: lfHeight -13 at 96 pixels per inch gives MulDiv(-13, 72, 96) = -10, shown as
    // "10".
    m_strSize.Format("%i", -::MulDiv(lf.lfHeight, 72, nPixelsPerInch));
    SelectOrShow(m_cmbSize, m_strSize);
}

void CKLVSyntaxEditPropertiesPageFont::FillScripts() {
    m_cmbScript.ResetContent();
    LOGFONT lf;
    GetPageLogFont(lf);
    auto addScript = [this](const ENUMLOGFONTEXA& elf, const TEXTMETRICA&, DWORD) {
        // Each script name is added once, and its character set is kept as the item data that
        // OnScriptChange reads back.
        const LPCSTR lpszScript = reinterpret_cast<LPCSTR>(elf.elfScript);
        if (m_cmbScript.FindStringExact(-1, lpszScript) >= 0) return;
        const int nIndex = m_cmbScript.AddString(lpszScript);
        if (nIndex >= 0) m_cmbScript.SetItemData(nIndex, elf.elfLogFont.lfCharSet);
    };
    EnumFonts(lf.lfFaceName, DEFAULT_CHARSET, 0, addScript);
    m_nCharSet = lf.lfCharSet;
    // The last item whose character set matches the font is selected. With no match, the first
    // item is selected; with an empty list, nothing is.
    int nSel = 0;
    for (int i = 0; i < m_cmbScript.GetCount(); ++i)
        if (m_cmbScript.GetItemData(i) == m_nCharSet) nSel = i;
    m_cmbScript.SetCurSel(nSel);
}

void CKLVSyntaxEditPropertiesPageFont::SetPageFont(const LOGFONT& lf) {
    // The old font is deleted before the new one is made, and SetSampleFont hands the samples the
    // new handle straight away.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    SetSampleFont(&m_font);
}

void CKLVSyntaxEditPropertiesPageFont::MarkModified() {
    SetModified();
    m_bModified = 1;
}

void CKLVSyntaxEditPropertiesPageFont::OnFaceChange() {
    const CString strFace = SelectedText(m_cmbFace);
    // An empty selection leaves everything as it was. Sizes and scripts are listed again because
    // both depend on the face.
    if (strFace.IsEmpty()) return;
    LOGFONT lf;
    GetPageLogFont(lf);
    lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    m_strFaceName = strFace;
    SetPageFont(lf);
    FillSizes();
    FillScripts();
    MarkModified();
}

void CKLVSyntaxEditPropertiesPageFont::OnStyleChange() {
    m_strStyleName = SelectedText(m_cmbStyle);
    LOGFONT lf;
    GetPageLogFont(lf);
    // The style is found by searching the chosen text for the loaded "Italic" and "Bold" texts. So
    // the bold-italic entry sets both only if its loaded text contains both words.
    lf.lfItalic = m_strStyleName.Find(LoadText(KLV_IDS_SYNTAXEDIT_ITALIC)) >= 0;
    lf.lfWeight = m_strStyleName.Find(LoadText(KLV_IDS_SYNTAXEDIT_BOLD)) >= 0 ? FW_BOLD : FW_NORMAL;
    SetPageFont(lf);
    MarkModified();
}

void CKLVSyntaxEditPropertiesPageFont::OnSizeChange() {
    m_strSize = SelectedText(m_cmbSize);
    LOGFONT lf;
    GetPageLogFont(lf);
    // Points become a negative pixel height: "10" at 96 pixels per inch gives -MulDiv(10, 96, 72)
    // = -13. Text that is not a number gives 0, an lfHeight of 0.
    lf.lfHeight = -::MulDiv(std::atoi(m_strSize), PixelsPerInch(), 72);
    SetPageFont(lf);
    MarkModified();
}

void CKLVSyntaxEditPropertiesPageFont::OnScriptChange() {
    const int nSel = m_cmbScript.GetCurSel();
    if (nSel < 0) return;
    // The item data is the character set stored by FillScripts.
    m_nCharSet = static_cast<BYTE>(m_cmbScript.GetItemData(nSel));
    LOGFONT lf;
    GetPageLogFont(lf);
    lf.lfCharSet = m_nCharSet;
    SetPageFont(lf);
    MarkModified();
}

void CKLVSyntaxEditPropertiesPageFont::OnColorChange() {
    // UpdateData(TRUE) reads all four colours back from their combo boxes before the samples are
    // repainted.
    UpdateData(TRUE);
    UpdateSamples();
    MarkModified();
}

void CKLVSyntaxEditPropertiesPageFont::OnChooseColor(UINT nID) {
    // If the colour dialog is cancelled, the page stays unchanged and unmodified.
    if (!ChooseColorFor(nID)) return;
    UpdateData(TRUE);
    UpdateSamples();
    MarkModified();
}

BOOL CKLVSyntaxEditPropertiesPageFont::OnApply() {
    const BOOL bResult = CKLVSyntaxEditPropertiesPageColors::OnApply();
    // Nothing is applied unless the page was edited and the view's window still exists; the flag
    // is cleared in either case.
    if (m_bModified && m_pView && ::IsWindow(m_pView->m_hWnd)) {
        LOGFONT lf;
        GetPageLogFont(lf);
        // Saved here: the view only shows it, and the next start reads it from the profile.
        CKLVSyntaxEditPaintManager* pPaint = GetPaintManager();
        pPaint->SetFont(lf, TRUE);
        m_pView->SetFont(&lf);
        pPaint->SetTextColor(m_clrText, TRUE);
        pPaint->SetBackColor(m_clrBack, TRUE);
        pPaint->SetHiliteTextColor(m_clrSelText, TRUE);
        pPaint->SetHiliteBackColor(m_clrSelBack, TRUE);
        // FALSE repaints the control without erasing its background first.
        m_pView->GetEditCtrl()->Invalidate(FALSE);
    }
    m_bModified = 0;
    return bResult;
}

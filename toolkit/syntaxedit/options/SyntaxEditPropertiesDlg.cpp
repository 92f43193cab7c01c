// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/options/SyntaxEditPropertiesDlg.h"

#include "toolkit/common/ResourceManager.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"
#include "toolkit/syntaxedit/view/SyntaxEditView.h"

namespace {

// The sheet's caption comes from a string resource through the resource manager, ready before the
// base constructor needs it.
CString LoadCaption() {
    CString strCaption;
    KLVResourceManager()->LoadString(&strCaption, KLV_IDS_SYNTAXEDIT_OPTIONS);
    return strCaption;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKLVSyntaxEditPropertiesDlg, CPropertySheet)

CKLVSyntaxEditPropertiesDlg::CKLVSyntaxEditPropertiesDlg(CKLVSyntaxEditView* pView)
    : CPropertySheet(LoadCaption(), pView, 0), m_pageEdit(pView), m_pageFont(pView), m_pageColor(pView) {
    // The order of the pages fixes their indexes: the Font page is index 1, where the Color page
    // looks for it. The start page 0 is the Edit page.
    AddPage(&m_pageEdit);
    AddPage(&m_pageFont);
    AddPage(&m_pageColor);
}

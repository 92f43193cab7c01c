// SPDX-License-Identifier: Apache-2.0
#include "app/CallEditCtrl.h"

// Routes WM_GETDLGCODE to OnGetDlgCode, so the dialog leaves navigation keys to the text.
BEGIN_MESSAGE_MAP(CCallEditCtrl, CKLVSyntaxEditCtrl)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

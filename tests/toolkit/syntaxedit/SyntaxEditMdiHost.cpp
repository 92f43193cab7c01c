// SPDX-License-Identifier: Apache-2.0
#include "SyntaxEditMdiHost.h"

// Lets the host's document templates create these classes at run time.
IMPLEMENT_DYNCREATE(CRecordingSyntaxView, CKLVSyntaxEditView)
IMPLEMENT_DYNCREATE(CSyntaxChild, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CSyntaxSplitChild, CMDIChildWnd)

// SPDX-License-Identifier: Apache-2.0
#include "app/ErrorBox.h"

PFNAPPMESSAGEBOX g_pfnAppMessageBox = ::MessageBoxA;

// A null owner gives a null window handle, so the box has no owner window.
int AppMessageBox(CWnd* pOwner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return g_pfnAppMessageBox(AfxGetSafeHwnd(pOwner), lpszText, lpszCaption, nType);
}

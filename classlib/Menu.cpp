// SPDX-License-Identifier: Apache-2.0
#include "classlib/Menu.h"

#include "classlib/ThreadState.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

// Implements the CMenu members that need more than one call: it wraps borrowed handles in
// per-thread temporary objects, loads menus from the current resource module, reads an item's text
// into a CString and shows popup menus for an owner window.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu* CMenu::FromHandle(HMENU hMenu) {
    // The object lives in the thread state's temporary map, so the pointer must not be kept past
    // DeleteTempMap.
    return AfxGetThreadState()->m_temporaries.FromHandle<CMenu, &CMenu::m_hMenu>(hMenu);
}

// Deletes every temporary in the thread's map.
void CMenu::DeleteTempMap() { AfxGetThreadState()->m_temporaries.DeleteAll(); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // With a null buffer the call returns only the text length in characters, not counting the
    // terminator.
    int nLength = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (nLength <= 0) {
        rString.Empty();
        return 0;
    }
    // The count passed includes room for the terminating null; ReleaseBuffer then sets the
    // string's length to the characters actually copied.
    nLength = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBuffer(nLength), nLength + 1, nFlags);
    rString.ReleaseBuffer(nLength);
    return nLength;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxGetSafeHwnd(pWnd), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, AfxGetSafeHwnd(pWnd), lptpm);
}

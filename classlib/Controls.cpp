// SPDX-License-Identifier: Apache-2.0
#include "classlib/Controls.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CListBox, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

namespace {

// The text of a list item: nLengthMessage asks its length, nTextMessage copies it.
void GetItemText(const CWnd* pList, UINT nLengthMessage, UINT nTextMessage, int nIndex, CString& rString) {
    // The length message comes first so the buffer can be sized to the item; a bad index gives a
    // negative length and an empty result.
    int nLength = static_cast<int>(pList->SendMessage(nLengthMessage, static_cast<WPARAM>(nIndex)));
    if (nLength < 0) {   // CB_ERR, LB_ERR
        rString.Empty();
        return;
    }
    // The buffer holds nLength characters, which the text message fills; ReleaseBuffer then takes
    // in what it wrote.
    pList->SendMessage(nTextMessage, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rString.GetBuffer(nLength)));
    rString.ReleaseBuffer();
}

}  // namespace

BOOL AfxCreateCommonControl(CWnd& wnd, DWORD dwIccFlags, LPCTSTR lpszClass, DWORD dwExStyle, DWORD dwStyle,
                            const RECT& rect, CWnd* pParentWnd, UINT nID) {
    AfxInitCommonControls(dwIccFlags);
    // WS_CHILD is always added, so the control is always a child of pParentWnd.
    return wnd.CreateEx(dwExStyle, lpszClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CString AfxReadControlText(const std::function<BOOL(LPSTR, int)>& fill) {
    CString strText;
    // The buffer doubles each pass: 256, 512, 1024 and so on.
    for (int nLength = 256;; nLength *= 2) {
        LPSTR pszBuffer = strText.GetBuffer(nLength);
        // Cleared first, so a fill that writes nothing but still succeeds yields an empty text.
        pszBuffer[0] = '\0';
        // fill gets one more than the text length, the room for the terminator.
        const BOOL bGot = fill(pszBuffer, nLength + 1);
        strText.ReleaseBuffer();
        if (!bGot) return CString();
        // A text exactly nLength long may have been cut, so it is read again: a 300-character text
        // reads 256 the first time, not less than 256, then 300 in the 512 buffer and is returned.
        if (strText.GetLength() < nLength) return strText;   // room to spare: nothing was cut
    }
}

BOOL AfxInitCommonControls(DWORD dwIccFlags) {
    // dwSize must carry the structure's size for InitCommonControlsEx to accept it.
    INITCOMMONCONTROLSEX init = {sizeof init, dwIccFlags};
    return ::InitCommonControlsEx(&init);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The control class names are the system's predefined window classes.
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// An owner-drawn button whose class does not override DrawItem draws nothing.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    GetItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

// Empty, so owner-drawn items are neither drawn nor measured unless a derived class does it.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
    GetItemText(this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // MAKELPARAM packs x and y as 16-bit words; the reply has the item index in its low word and a
    // nonzero high word when the point lies outside every item.
    DWORD dwResult = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(dwResult) != 0;
    // Only the low word is kept, so the index is at most 0xFFFF.
    return LOWORD(dwResult);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

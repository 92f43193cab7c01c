// SPDX-License-Identifier: Apache-2.0
#include "classlib/DataExchange.h"

#include "classlib/Exceptions.h"
#include "classlib/WinApp.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// Moves values between a dialog's controls and its variables, towards the variables when
// m_bSaveAndValidate is set and towards the controls otherwise, and checks values once they are
// saved. Each DDX_ call first prepares its control, which records it as the last control. A later
// DDV_ check or a failed parse can then point the user at it through Fail. Fail throws
// CUserException, which UpdateData turns into FALSE, so the exchange stops at the first bad value.
// For that reason a DDV_ call belongs right after the DDX_ call for the same control. Numeric text
// is parsed with strtoll and limited to the range of the target type.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hWndCtrl) AfxThrowInvalidArgException();   // the template has no such control
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Focus and selection move only while saving, because a load involves nothing the user typed. The
// exception is thrown in both cases. EM_SETSEL with 0 and -1 selects the whole text.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString WindowText(HWND hWnd) {
    CString strText;
    const int nLength = ::GetWindowTextLengthA(hWnd);
    ::GetWindowTextA(hWnd, strText.GetBuffer(nLength), nLength + 1);
    strText.ReleaseBuffer();
    return strText;
}

// The whole text as a number of the type's range; FALSE for anything else.
BOOL ParseNumber(const CString& strText, long long nMin, long long nMax, long long& nValue) {
    CString strTrimmed = strText;
    strTrimmed.Trim();
    // This rejection is needed: strtoll on an empty string returns 0 with pEnd at the terminator,
    // so empty text would otherwise be accepted as 0.
    if (strTrimmed.IsEmpty()) return FALSE;
    char* pEnd = nullptr;
    // strtoll sets ERANGE on overflow but never clears errno, so a stale value would make a good
    // number fail.
    errno = 0;
    nValue = std::strtoll(strTrimmed, &pEnd, 10);
    // Examples: "12abc" leaves pEnd at 'a' and fails; "99999999999999999999" sets ERANGE; for an
    // int, "3000000000" parses but exceeds INT_MAX and fails.
    return errno == 0 && *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

// The target is assigned only after the text passes. Fail throws before the assignment, so a
// rejected entry leaves the value as it was.
template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, long long nMin, long long nMax, LPCTSTR lpszPrompt) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString strText;
        // The cast lets one %lld format serve both int and UINT; a UINT of 4000000000 prints as
        // 4000000000, not as a negative number.
        strText.Format("%lld", static_cast<long long>(value));
        ::SetWindowTextA(hWndCtrl, strText);
        return;
    }
    long long nValue = 0;
    if (!ParseNumber(WindowText(hWndCtrl), nMin, nMax, nValue)) {
        AfxMessageBox(lpszPrompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    // The cast is exact because the range check has already bounded nValue to what T holds.
    value = static_cast<T>(nValue);
}

}  // namespace

// Only CUserException, the one Fail throws, becomes FALSE; any other exception thrown during the
// exchange leaves this method.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();   // the user was told, the focus is on the control
        return FALSE;
    }
    return TRUE;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // The text is taken unchecked; a following DDV_MaxChars call can limit its length.
    if (pDX->m_bSaveAndValidate) value = WindowText(hWndCtrl);
    else ::SetWindowTextA(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextNumber(pDX, nIDC, value, INT_MIN, INT_MAX, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    // A leading minus is not rejected by the parse but by the range: "-1" parses to -1, which is
    // below 0.
    TextNumber(pDX, nIDC, value, 0, UINT_MAX, "Please enter a positive integer.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The raw button state is stored as it is, and on load the value is sent back as the state.
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
    else ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Only controls that report DLGC_RADIOBUTTON are counted, so other controls inside the group do
// not shift the indices. For example, if the second of three buttons is checked, value becomes 1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Starting at -1 means a group with nothing checked saves -1; loading -1 unchecks every
    // button.
    if (pDX->m_bSaveAndValidate) value = -1;
    // The group runs from this button to the next control with WS_GROUP.
    int nIndex = 0;
    // A do-while loop is used so that the first button, which may itself carry WS_GROUP, is always
    // processed before the style test ends the walk.
    do {
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) == BST_CHECKED) value = nIndex;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, nIndex == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++nIndex;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLongPtrA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // While saving, CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, and that value is
    // stored as it is.
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    else ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // The window text is read, so a string typed in the edit part is saved even when it
        // matches no list item.
        value = WindowText(hWndCtrl);
        return;
    }
    // A listed string is selected; any other text goes into the edit part.
    if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR)
        ::SetWindowTextA(hWndCtrl, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0));
    else ::SendMessageA(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Once rControl holds a window, later exchanges skip the call, so repeated UpdateData calls do
    // not try to subclass the control again.
    if (rControl.m_hWnd) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowInvalidArgException();   // another object has it
}

namespace {

// The bounds are taken as long long so that int and UINT limits both print exactly.
void FailRange(CDataExchange* pDX, long long minVal, long long maxVal) {
    if (!pDX->m_bSaveAndValidate) return;   // only values the user gave are checked
    CString strPrompt;
    strPrompt.Format("Enter an integer between %lld and %lld.", minVal, maxVal);
    AfxMessageBox(strPrompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

}  // namespace

// The value checked here is the variable the preceding DDX_ call saved; a failure refocuses that
// call's control.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (value < minVal || value > maxVal) FailRange(pDX, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (value < minVal || value > maxVal) FailRange(pDX, minVal, maxVal);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    // On load, the limit goes to the last prepared control, but only if it was prepared as an edit
    // control, so typing past nChars is blocked at the source.
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // For example, with nChars 5 the text "abcdef" has length 6 and fails.
    if (value.GetLength() > nChars) {
        CString strPrompt;
        strPrompt.Format("Enter no more than %d characters.", nChars);
        AfxMessageBox(strPrompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

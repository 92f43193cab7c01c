// SPDX-License-Identifier: Apache-2.0
#include "classlib/ToolTipCtrl.h"

#include "classlib/Controls.h"

// Wraps the tool-tip control. Each tool method builds a TOOLINFO through FillInToolInfo, which
// sets the window and id pair the control uses as the tool's key. The method then adds its own
// fields and sends the matching TTM_* message. A tool with id 0 is keyed by the window's own
// handle and reports to its parent, while any other id is keyed by the window and that id.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // ICC_WIN95_CLASSES registers the tool-tip class, among others, before the window is made.
    AfxInitCommonControls(ICC_WIN95_CLASSES);
    // The control is a popup owned by the parent window and placed by the control itself.
    // WS_EX_TOOLWINDOW keeps it off the taskbar.
    return CreateEx(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, AfxGetSafeHwnd(pParentWnd), nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    // Fields left over from an earlier use are cleared, so only the key fields are set.
    ti = {};
    ti.cbSize = AFX_TOOLINFO_SIZE;
    ti.hwnd = AfxGetSafeHwnd(pWnd);
    if (nIDTool == 0) {
        // The window itself is the tool, reporting to its parent (to itself when it has none).
        HWND hWndParent = ::GetParent(AfxGetSafeHwnd(pWnd));
        if (hWndParent) ti.hwnd = hWndParent;
        ti.uFlags = TTF_IDISHWND;
        // With TTF_IDISHWND the window handle itself is the id, so adding, deleting or querying
        // with id 0 all match by that handle.
        ti.uId = reinterpret_cast<UINT_PTR>(AfxGetSafeHwnd(pWnd));
    } else {
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool) ti.rect = *lpRectTool;
    else if (nIDTool != 0) pWnd->GetClientRect(&ti.rect);
    // With TTF_SUBCLASS the control watches the tool window's mouse messages itself, so RelayEvent
    // is not needed for this tool.
    ti.uFlags |= TTF_SUBCLASS;
    ti.hinst = nullptr;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    CString strText;
    // The text comes from the string-table entry nIDText.
    strText.LoadString(nIDText);
    return AddTool(pWnd, strText, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* pToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    FillInToolInfo(*pToolInfo, pWnd, nIDTool);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(pToolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // lpRect must not be null, and it becomes the tool's new area.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    // The control copies at most 80 characters for TTM_GETTEXT (the size of its old buffer);
    // a larger buffer is harmless and guards against newer versions that copy more.
    const int nBufferSize = 1024;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The buffer starts empty, so str stays empty when the control writes nothing, for example for
    // an unknown tool.
    ti.lpszText = str.GetBuffer(nBufferSize);
    ti.lpszText[0] = '\0';
    // wParam gives the buffer size to controls that read it.
    SendMessage(TTM_GETTEXTA, nBufferSize, reinterpret_cast<LPARAM>(&ti));
    str.ReleaseBuffer();
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, TOOLINFO* pToolInfo) const {
    TTHITTESTINFOA hti = {};
    hti.hwnd = AfxGetSafeHwnd(pWnd);
    hti.pt = pt;
    // The control fills hti.ti on a hit, so its size must be set first.
    hti.ti.cbSize = AFX_TOOLINFO_SIZE;
    BOOL bHit = static_cast<BOOL>(SendMessage(TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hti)));
    // The tool's details are copied only on a hit, and only when the caller passed a place for
    // them.
    if (bHit && pToolInfo) *pToolInfo = hti.ti;
    return bHit;
}

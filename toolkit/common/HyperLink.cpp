// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/HyperLink.h"

#include "classlib/Dc.h"
#include "toolkit/common/ColorManager.h"
#include "toolkit/common/MemDC.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/common/res/KLVToolkitRes.h"

#include <shellapi.h>

namespace {

// Timer id and interval for polling the hover state while the cursor is over the link.
const UINT_PTR nHoverTimer = 1;
const UINT nHoverPollMs = 10;
// Invalidates, erases and repaints at once, so colour and font changes show immediately.
const UINT nRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// Shell results with a message of their own, in the order of their string resources.
const int kKnownErrors[] = {0, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, SE_ERR_OOM,
                            ERROR_BAD_FORMAT, SE_ERR_SHARE, SE_ERR_ASSOCINCOMPLETE, SE_ERR_DDETIMEOUT,
                            SE_ERR_DDEFAIL, SE_ERR_DDEBUSY, SE_ERR_NOASSOC, SE_ERR_DLLNOTFOUND};

// Uses the system hand cursor when it exists, else the toolkit's cursor resource.
HCURSOR LoadHandCursor() {
    HCURSOR hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
    return hCursor ? hCursor : KLVResourceManager()->LoadCursor(KLV_IDC_HAND);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKLHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CKLHyperLink, CStatic)
    ON_WM_SETCURSOR()
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCHITTEST()
    ON_CONTROL_REFLECT_EX(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CKLHyperLink::PFNSHELLEXECUTE CKLHyperLink::s_pfnShellExecute = ::ShellExecuteA;

CKLHyperLink::CKLHyperLink() : m_hcurHand(LoadHandCursor()) {}

CKLHyperLink::~CKLHyperLink() {
    if (m_toolTip.GetSafeHwnd()) m_toolTip.DestroyWindow();
}

// The tooltip text takes the URL only when it is empty. The tooltip is created only once the
// window exists and there is text; after that, each call sets the tip to the new URL.
void CKLHyperLink::SetURL(LPCTSTR lpszURL) {
    m_strURL = lpszURL ? lpszURL : "";
    if (m_strToolTipText.IsEmpty()) m_strToolTipText = m_strURL;
    if (!m_toolTip.GetSafeHwnd()) {
        if (m_strToolTipText.IsEmpty() || !GetSafeHwnd() || !m_toolTip.Create(this)) return;
        m_toolTip.AddTool(this, m_strToolTipText);
        m_toolTip.Activate(m_bToolTipOn);
    } else {
        m_toolTip.UpdateTipText(m_strURL, this);
    }
}

// Does nothing before the window exists, so the setters can be called before creation.
void CKLHyperLink::RedrawLink() {
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, nRedrawFlags);
}

void CKLHyperLink::SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover) {
    m_clrLink = clrLink;
    m_clrVisited = clrVisited;
    m_clrHover = clrHover;
    RedrawLink();
}

void CKLHyperLink::SetVisited(bool bVisited) {
    m_bVisited = bVisited;
    RedrawLink();
}

void CKLHyperLink::SetUnderline(bool bUnderline) {
    m_bUnderline = bUnderline;
    UpdateUnderlineFont();
}

void CKLHyperLink::SetBackColor(COLORREF clrBack) {
    m_clrBack = clrBack;
    RedrawLink();
}

// -1 means no colour of the control's own; the colour manager's button-face colour is used
// instead.
COLORREF CKLHyperLink::GetBackColor() const {
    return m_clrBack != COLORREF(-1) ? m_clrBack : GetColorManager()->GetColor(COLOR_BTNFACE);
}

// A null URL means m_strURL. ShellExecute returns a value above 32 on success; anything at or
// below 32 is an error code, which is reported in a message box.
bool CKLHyperLink::OpenUrl(LPCTSTR lpszURL, int nShowCmd, LPCTSTR lpszParameters, LPCTSTR lpszDirectory) {
    const INT_PTR nResult = reinterpret_cast<INT_PTR>(
        s_pfnShellExecute(nullptr, "open", lpszURL ? lpszURL : static_cast<LPCTSTR>(m_strURL), lpszParameters,
                          lpszDirectory, nShowCmd));
    if (nResult <= 32) ReportError(static_cast<int>(nResult));
    return nResult > 32;
}

// Static styles below SS_ICON in the low byte are the text alignments: left, centre and right.
bool CKLHyperLink::IsTextControl() const { return (GetStyle() & 0xFF) < SS_ICON; }

// For a text control, the hit area shrinks to the text's width, measured with the control's font
// on a screen DC and aligned like the text. Example: a window 100 wide, centred text 40 wide,
// gives 30 off each side.
bool CKLHyperLink::IsPointOverLink(CPoint ptScreen) const {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (IsTextControl()) {
        CString strText;
        GetWindowText(strText);
        HDC hScreen = ::GetDC(nullptr);
        HGDIOBJ hOldFont = ::SelectObject(hScreen, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        SIZE szText = {};
        ::GetTextExtentPoint32A(hScreen, strText, strText.GetLength(), &szText);
        ::SelectObject(hScreen, hOldFont);
        ::ReleaseDC(nullptr, hScreen);
        // Masking with 3 keeps values 0 to 2 for the three alignments; 3 falls to default and
        // keeps the whole width.
        switch (GetStyle() & SS_TYPEMASK & 3) {
        case SS_LEFT: rcWindow.right = rcWindow.left + szText.cx; break;
        case SS_CENTER: rcWindow.DeflateRect((rcWindow.Width() - szText.cx) / 2, 0); break;
        case SS_RIGHT: rcWindow.left = rcWindow.right - szText.cx; break;
        default: break;
        }
    }
    return rcWindow.PtInRect(ptScreen) != FALSE;
}

// A control without text counts as always under the cursor.
bool CKLHyperLink::IsCursorOverLink() const {
    if (!IsTextControl()) return true;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    return IsPointOverLink(ptCursor);
}

// The error is found by linear search. An unknown code stops at nKnown, whose string is a format
// that takes the number, so the resources must follow kKnownErrors in order, with one format
// string after them. Example: ERROR_FILE_NOT_FOUND loads FIRST + 1.
CString CKLHyperLink::GetErrorText(int nError) {
    const int nKnown = static_cast<int>(sizeof kKnownErrors / sizeof kKnownErrors[0]);
    int nIndex = 0;
    while (nIndex < nKnown && kKnownErrors[nIndex] != nError) ++nIndex;
    CString strText;
    KLVResourceManager()->LoadString(&strText, KLV_IDS_HYPERLINK_ERROR_FIRST + nIndex);
    if (nIndex == nKnown) {
        CString strFormat = strText;
        strText.Format(strFormat, nError);
    }
    return strText;
}

void CKLHyperLink::ReportError(int nError) {
    const CString strText = GetErrorText(nError);
    ::MessageBeep(MB_ICONEXCLAMATION);
    ::MessageBoxA(GetSafeHwnd(), strText, nullptr, MB_ICONEXCLAMATION);
}

// A text control with no URL takes its window text as the URL. SS_NOTIFY is added so that clicks
// arrive as the reflected STN_CLICKED handled by OnClicked.
bool CKLHyperLink::InitControl() {
    if (!GetSafeHwnd()) return false;
    if (IsTextControl()) {
        if (m_strURL.IsEmpty()) GetWindowText(m_strURL);
        SetURL(m_strURL);
    }
    ModifyStyle(0, SS_NOTIFY);
    return UpdateUnderlineFont();
}

// Returns false before the window exists or when the font cannot be made; otherwise the control
// switches to the new font and repaints.
bool CKLHyperLink::UpdateUnderlineFont() {
    if (!CreateUnderlineFont(m_fontUnderline, m_bUnderline) || !GetSafeHwnd()) return false;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontUnderline.GetSafeHandle()), 1);
    RedrawLink();
    return true;
}

// Starts from the control's current font, or from the system status font when there is none, and
// changes only the underline flag.
bool CKLHyperLink::CreateUnderlineFont(CFont& font, bool bUnderline) {
    LOGFONTA lf = {};
    HFONT hFont = GetSafeHwnd() ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf)) {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = sizeof metrics;
        if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
        lf = metrics.lfStatusFont;
    }
    lf.lfUnderline = bUnderline ? TRUE : FALSE;
    // The window may still use the old font until the new one is set: free it only then.
    CFont fontNew;
    if (!fontNew.CreateFontIndirect(&lf)) return false;
    // The member takes the new font and the window is told to use it before the old handle is
    // deleted.
    HGDIOBJ hOld = font.Detach();
    font.Attach(fontNew.Detach());
    if (hOld && GetSafeHwnd()) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 0);
    if (hOld) ::DeleteObject(hOld);
    return true;
}

BOOL CKLHyperLink::PreTranslateMessage(MSG* pMsg) {
    // The tooltip sees mouse messages only through this relay.
    if (m_toolTip.GetSafeHwnd() && m_bToolTipOn) m_toolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

void CKLHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // A control subclassed from an existing window is initialised here. Controls made through
    // Create clear this flag in PreCreateWindow and are initialised in OnCreate instead.
    if (m_bInitOnSubclass) InitControl();
}

BOOL CKLHyperLink::PreCreateWindow(CREATESTRUCT& cs) {
    m_bInitOnSubclass = false;
    return CStatic::PreCreateWindow(cs);
}

BOOL CKLHyperLink::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The hand cursor shows only over the text part of a text control.
    if (m_hcurHand && IsCursorOverLink()) {
        ::SetCursor(m_hcurHand);
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

int CKLHyperLink::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
    InitControl();
    return 0;
}

HBRUSH CKLHyperLink::CtlColor(CDC* pDC, UINT) {
    if (!IsTextControl()) return nullptr;
    // The parent's default sets the system text colour, so it is asked before the link's is set.
    HBRUSH hBrush = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    CWnd* pParent = GetParent();
    // With no background colour of its own, the parent's default handler supplies the brush;
    // otherwise a hollow brush is returned, and OnEraseBkgnd and OnPaint draw the background.
    if (m_clrBack == COLORREF(-1))
        hBrush = pParent ? reinterpret_cast<HBRUSH>(pParent->DefWindowProc(
                               WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(AfxGetSafeHdc(pDC)),
                               reinterpret_cast<LPARAM>(GetSafeHwnd())))
                         : nullptr;
    // The hover colour comes first, then the visited colour, then the link colour.
    pDC->SetTextColor(m_bHover ? m_clrHover : m_bVisited ? m_clrVisited : m_clrLink);
    pDC->SetBkMode(TRANSPARENT);
    return hBrush;
}

void CKLHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    // A static control gets no message when the mouse leaves, so a timer polls until OnTimer finds
    // the cursor gone.
    if (IsTextControl() && IsCursorOverLink()) SetTimer(nHoverTimer, nHoverPollMs);
    CStatic::OnMouseMove(nFlags, point);
}

void CKLHyperLink::OnTimer(UINT_PTR nIDEvent) {
    if (IsTextControl()) {
        const bool bHover = IsCursorOverLink();
        // The control repaints only when the hover state changes, not on every tick.
        if (bHover != m_bHover) {
            m_bHover = bHover;
            RedrawLink();
        }
        if (!m_bHover) KillTimer(nHoverTimer);
    }
    CStatic::OnTimer(nIDEvent);
}

BOOL CKLHyperLink::OnEraseBkgnd(CDC* pDC) {
    // With a colour of its own, erasing is skipped, because OnPaint fills the background through
    // the memory DC.
    return m_clrBack != COLORREF(-1) ? TRUE : CStatic::OnEraseBkgnd(pDC);
}

void CKLHyperLink::OnPaint() {
    if (m_clrBack == COLORREF(-1) || (GetExStyle() & WS_EX_TRANSPARENT)) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The static control's default painting goes into a memory DC already filled with the
    // background colour.
    CKLMemDC memDC(&dc, rcClient, CKLVGradientColorValue(GetBackColor()));
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memDC.GetSafeHdc()), 0);
}

void CKLHyperLink::OnWindowPosChanged(WINDOWPOS* lpWndPos) {
    CStatic::OnWindowPosChanged(lpWndPos);
    RedrawLink();
}

// The whole window counts as client area, so that mouse and click messages reach the control.
LRESULT CKLHyperLink::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL CKLHyperLink::OnClicked() {
    // Only clicks over the text count. The visited flag becomes the result of opening the URL, or
    // true when opening on click is off.
    if (IsCursorOverLink()) m_bVisited = m_bOpenOnClick ? OpenUrl(m_strURL, SW_SHOW) : true;
    if (m_toolTip.GetSafeHwnd() && m_bToolTipOn) m_toolTip.Pop();
    // For a reflected notification, FALSE lets the parent handle STN_CLICKED as well; TRUE keeps
    // it from non-text controls' parents.
    return IsTextControl() ? FALSE : TRUE;
}

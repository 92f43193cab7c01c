// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/SyntaxEditAutoCompleteWnd.h"

#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ResourceManager.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"
#include "toolkit/syntaxedit/SyntaxEditPaintManager.h"

#include <algorithm>

namespace {

const LPCTSTR kClassName = "TarvoshSEAutoCompleteWnd";

}  // namespace

BEGIN_MESSAGE_MAP(CKLVSyntaxEditAutoCompleteWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKLVSyntaxEditAutoCompleteWnd::CKLVSyntaxEditAutoCompleteWnd() {
    // The window class is registered by the first construction that finds it missing; CS_DBLCLKS
    // lets the list receive double clicks.
    WNDCLASSA wc{};
    if (!::GetClassInfoA(AfxGetInstanceHandle(), kClassName, &wc))
        CKLVDrawHelpers::RegisterWndClass(nullptr, kClassName, CS_DBLCLKS | CS_SAVEBITS, nullptr,
                                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
}

CKLVSyntaxEditAutoCompleteWnd::~CKLVSyntaxEditAutoCompleteWnd() {
    if (m_hWnd) DestroyWindow();
}

BOOL CKLVSyntaxEditAutoCompleteWnd::Create(CKLVSyntaxEditCtrl* pEdit) {
    // The edit control is stored even when the window already exists, so a second call binds the
    // list to another control.
    m_pEdit = pEdit;
    if (m_hWnd) return TRUE;
    // The list is a disabled child of the desktop: it is enabled only while open, and Show places
    // it topmost without activating it.
    if (!CreateEx(WS_EX_TOOLWINDOW, kClassName, nullptr, WS_CHILD | WS_DISABLED | WS_DLGFRAME | WS_VSCROLL, 0, 0,
                  kWidth, kWidth, ::GetDesktopWindow(), nullptr))
        return FALSE;
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // The border height is kept so that Show can size the window to a whole number of rows.
    m_nFrameHeight = rcWindow.Height() - rcClient.Height();
    CBitmap bitmap;
    // A missing bitmap or image list only leaves the list without icons; OnPaint checks the
    // handle.
    if (KLVResourceManager()->LoadBitmap(&bitmap, KLV_IDB_SYNTAXEDIT_AUTOCOMPLETE) &&
        m_imageList.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 0, 1))
        m_imageList.Add(&bitmap, RGB(255, 255, 255));
    return TRUE;
}

void CKLVSyntaxEditAutoCompleteWnd::SetList(std::vector<CKLVSyntaxEditAutoCompleteItem> arItems) {
    // m_arShown points into m_arItems, so it is emptied before that vector is replaced.
    m_arShown.clear();
    m_arItems = std::move(arItems);
    // strcmp gives case-sensitive byte order, and the stable sort keeps equal texts in their input
    // order.
    std::stable_sort(m_arItems.begin(), m_arItems.end(),
                     [](const CKLVSyntaxEditAutoCompleteItem& a, const CKLVSyntaxEditAutoCompleteItem& b) {
                         return strcmp(a.strText, b.strText) < 0;
                     });
}

void CKLVSyntaxEditAutoCompleteWnd::Filter(LPCTSTR lpszPrefix) {
    m_arShown.clear();
    const size_t nLength = strlen(lpszPrefix);
    for (const CKLVSyntaxEditAutoCompleteItem& item : m_arItems)
        if (strncmp(item.strText, lpszPrefix, nLength) == 0) m_arShown.push_back(&item);
}

int CKLVSyntaxEditAutoCompleteWnd::FindFirstStartingWith(const CString& strText) const {
    for (size_t i = 0; i < m_arShown.size(); ++i)
        if (strncmp(m_arShown[i]->strText, strText, static_cast<size_t>(strText.GetLength())) == 0)
            return static_cast<int>(i);
    return -1;
}

CString CKLVSyntaxEditAutoCompleteWnd::GetShownText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetShownCount() ? m_arShown[static_cast<size_t>(nIndex)]->strText : CString();
}

BOOL CKLVSyntaxEditAutoCompleteWnd::Show(CPoint pt, LPCTSTR lpszPrefix) {
    if (!m_hWnd || !m_pEdit) return FALSE;
    Filter(lpszPrefix);
    if (m_arShown.empty()) return FALSE;
    m_nTop = 0;
    m_nSelected = std::max(FindFirstStartingWith(lpszPrefix), 0);
    m_pFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    m_clrBack = ::GetSysColor(COLOR_WINDOW);
    m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_clrHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    RecalcLayout();
    if (m_nSelected + m_nVisible <= GetShownCount()) m_nTop = m_nSelected;
    // The height is the visible rows plus the frame: 19-pixel rows, 5 rows and a 6-pixel frame
    // give 101 pixels.
    SetWindowPos(&wndTopMost, pt.x - 21, pt.y, kWidth, m_nVisible * m_nItemHeight + m_nFrameHeight,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The range runs from 0 to count - 1 with a page of m_nVisible rows, so the thumb reaches tops
    // up to count - visible, the same limit SetTop keeps.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, GetShownCount() - 1, static_cast<UINT>(m_nVisible), m_nTop, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
    ShowScrollBar(SB_VERT, m_nVisible < GetShownCount());
    // The control keeps the focus and passes the keys on: the list must not take it.
    EnableWindow(TRUE);
    m_bOpen = TRUE;
    // A list opened over a typed prefix starts with its selection highlighted; a list opened on
    // nothing shows no highlight until a key or click.
    m_bPrefix = *lpszPrefix != 0;
    m_bChosen = m_bPrefix;
    // The replaced range covers the prefix already typed: a caret at column 12 with prefix "pri"
    // gives columns 9 to 12.
    m_nStartCol = m_pEdit->GetCurCharPos() - static_cast<int>(strlen(lpszPrefix));
    m_nEndCol = m_pEdit->GetCurCharPos();
    m_strTyped = lpszPrefix;
    Invalidate(TRUE);
    return TRUE;
}

void CKLVSyntaxEditAutoCompleteWnd::Hide() {
    if (!m_bOpen) return;
    m_bOpen = FALSE;
    ShowWindow(SW_HIDE);
    EnableWindow(FALSE);
    m_bPrefix = FALSE;
    if (m_pEdit && m_pEdit->GetSafeHwnd()) {
        m_pEdit->PostMessage(WM_LBUTTONUP, 0, 0);
        m_pEdit->Invalidate(FALSE);
    }
}

void CKLVSyntaxEditAutoCompleteWnd::RecalcLayout() {
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(m_pFont);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(pOld);
    // A row is the font height plus 6 pixels. All rows show when they fit in kWidth pixels, else
    // as many whole rows as fit: with 19-pixel rows and a kWidth of 200, 10 items show all 10 and
    // 20 items show 10.
    m_nItemHeight = tm.tmHeight + 6;
    const int nFit = kWidth / std::max(m_nItemHeight, 1);
    m_nVisible = GetShownCount() * m_nItemHeight <= kWidth ? GetShownCount() : nFit;
}

BOOL CKLVSyntaxEditAutoCompleteWnd::IsTag(TCHAR ch, const CString& strTags, CString& strTyped) {
    // strTyped grows one character at a time against the '~'-separated strTags, and the answer is
    // TRUE once it equals a whole tag, one followed by '~' or the end. With tags "</b>~</i>",
    // typing '<', '/' and 'b' gives FALSE while keeping "</b", then '>' gives TRUE; text found
    // nowhere is reset.
    strTyped += ch;
    const int nAt = strTags.Find(strTyped);
    if (nAt < 0) {
        strTyped.Empty();
        return FALSE;
    }
    for (int n = nAt; n >= 0; n = strTags.Find(strTyped, n + 1)) {
        const int nAfter = n + strTyped.GetLength();
        if (nAfter == strTags.GetLength() || strTags[nAfter] == '~') return TRUE;
    }
    return FALSE;
}

void CKLVSyntaxEditAutoCompleteWnd::Select(int nIndex) {
    // The index is clamped into the shown range, then the list scrolls just enough: with top 0 and
    // 5 visible, selecting 7 moves the top to 3.
    if (GetShownCount() == 0) return;
    m_nSelected = std::clamp(nIndex, 0, GetShownCount() - 1);
    if (m_nSelected < m_nTop)
        SetTop(m_nSelected);
    else if (m_nSelected >= m_nTop + m_nVisible)
        SetTop(m_nSelected - m_nVisible + 1);
    Invalidate(FALSE);
}

void CKLVSyntaxEditAutoCompleteWnd::SetTop(int nTop) {
    // Tops that would leave the last page short are refused, keeping m_nTop between 0 and count -
    // visible; with 10 items and 4 visible, 6 is the highest top.
    if (nTop < 0 || nTop + m_nVisible > GetShownCount()) return;
    m_nTop = nTop;
    if (m_hWnd) {
        SetScrollPos(SB_VERT, m_nTop, TRUE);
        Invalidate(FALSE);
    }
}

int CKLVSyntaxEditAutoCompleteWnd::ItemFromPoint(CPoint pt) const {
    // Rows count from the current top; a point below the last item gives -1.
    if (m_nItemHeight <= 0 || pt.y < 0) return -1;
    const int nIndex = m_nTop + pt.y / m_nItemHeight;
    return nIndex < GetShownCount() ? nIndex : -1;
}

void CKLVSyntaxEditAutoCompleteWnd::OnLButtonDown(UINT, CPoint pt) {
    const int nIndex = ItemFromPoint(pt);
    // A single click selects and turns the highlight on but inserts nothing; inserting takes Enter
    // or a double click.
    if (nIndex >= 0) m_nSelected = nIndex;
    m_bChosen = TRUE;
    Invalidate(FALSE);
}

void CKLVSyntaxEditAutoCompleteWnd::OnRButtonDown(UINT, CPoint pt) {
    const int nIndex = ItemFromPoint(pt);
    if (nIndex >= 0) m_nSelected = nIndex;
    Invalidate(FALSE);
}

void CKLVSyntaxEditAutoCompleteWnd::OnLButtonDblClk(UINT, CPoint) {
    m_bChosen = TRUE;
    InsertSelection();
    Hide();
}

void CKLVSyntaxEditAutoCompleteWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Any key turns the highlight on, so the current selection is what Enter inserts.
    m_bChosen = TRUE;
    const int nRepeat = std::max(static_cast<int>(nRepCnt), 1);
    switch (nChar) {
    case VK_BACK:
        if (!m_strTyped.IsEmpty()) m_strTyped.Delete(m_strTyped.GetLength() - 1);
        // The end column steps back with each backspace, and the list closes once it reaches the
        // start: start 9 and end 10 go to 9, and the list hides.
        --m_nEndCol;
        if (m_nEndCol <= m_nStartCol) Hide();
        break;
    case VK_RETURN:
        InsertSelection();
        Hide();
        break;
    case VK_CONTROL:
    case VK_MENU:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
        Hide();
        break;
    case VK_SPACE:
        // Space completes only a list opened with no prefix; either way the list closes.
        if (!m_bPrefix) InsertSelection();
        Hide();
        break;
    case VK_PRIOR:
        // Page Up first goes to the top visible row, then a page at a time: with top 10, 8 visible
        // and selection 10, it goes to 3.
        Select(m_nSelected > m_nTop ? m_nTop : m_nSelected - (m_nVisible - 1));
        break;
    case VK_NEXT: {
        // Page Down mirrors Page Up, using the last visible row.
        const int nLastVisible = m_nTop + m_nVisible - 1;
        Select(m_nSelected < nLastVisible ? nLastVisible : m_nSelected + (m_nVisible - 1));
        break;
    }
    case VK_END:
        Select(GetShownCount() - 1);
        break;
    case VK_HOME:
        if (m_nSelected != 0 && GetShownCount() > m_nVisible) Select(0);
        break;
    case VK_UP:
        // The arrow keys honour the repeat count, moving at least 1 row.
        Select(m_nSelected - nRepeat);
        break;
    case VK_DOWN:
        Select(m_nSelected + nRepeat);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CKLVSyntaxEditAutoCompleteWnd::OnSysKeyDown(UINT, UINT, UINT) {
    // Alt comes as a system key; like Ctrl it closes the list.
    Hide();
}

void CKLVSyntaxEditAutoCompleteWnd::OnChar(UINT nChar, UINT, UINT) {
    OnTypedChar(nChar);
}

void CKLVSyntaxEditAutoCompleteWnd::OnTypedChar(UINT nChar) {
    if (!m_bOpen) return;
    // IsCloseTag is asked before the word-character test, so a character that would otherwise end
    // the list can still complete a tag.
    if (IsCloseTag(static_cast<TCHAR>(nChar))) {
        InsertSelection();
        Hide();
        return;
    }
    // A character that cannot be part of a word ends the word, and the list with it; the
    // text already has the character, so the typed range would no longer match it.
    if (nChar >= 256 || (!isalnum(static_cast<int>(nChar)) && nChar != '_')) {
        Hide();
        return;
    }
    // The typed text and the end column grow together, keeping the replaced range over everything
    // typed.
    m_strTyped += static_cast<char>(nChar);
    ++m_nEndCol;
    const int nIndex = FindFirstStartingWith(m_strTyped);
    if (nIndex >= 0) {
        m_bChosen = TRUE;
        Select(nIndex);
        // Over a prefix, typing an item's full text inserts it at once and closes the list.
        if (m_bPrefix && GetShownText(nIndex) == m_strTyped) {
            InsertSelection();
            Hide();
        }
        return;
    }
    if (m_bPrefix) {
        Hide();
    } else {
        // With no prefix, a miss only drops the highlight, so Enter then inserts nothing.
        m_bChosen = FALSE;
        Invalidate(FALSE);
    }
}

void CKLVSyntaxEditAutoCompleteWnd::InsertSelection() {
    // Nothing is inserted without a highlighted selection in range; m_strTypedClose is appended
    // once and then emptied.
    if (!m_pEdit || !m_bChosen || m_nSelected < 0 || m_nSelected >= GetShownCount()) return;
    CString strText = GetShownText(m_nSelected) + m_strTypedClose;
    m_strTypedClose.Empty();
    m_pEdit->ReplaceRowText(m_nStartCol, m_nEndCol, strText);
}

LRESULT CKLVSyntaxEditAutoCompleteWnd::OnVScroll(WPARAM wParam, LPARAM) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &si);
    int nTop = m_nTop;
    // SB_THUMBTRACK follows the tracking position; SetTop drops tops out of range, and other codes
    // do nothing.
    switch (LOWORD(wParam)) {
    case SB_LINEUP: nTop -= 1; break;
    case SB_LINEDOWN: nTop += 1; break;
    case SB_PAGEUP: nTop -= m_nVisible - 1; break;
    case SB_PAGEDOWN: nTop += m_nVisible - 1; break;
    case SB_THUMBTRACK: nTop = si.nTrackPos; break;
    case SB_TOP: nTop = si.nMin; break;
    case SB_BOTTOM: nTop = si.nMax; break;
    default: return 0;
    }
    SetTop(nTop);
    return 0;
}

BOOL CKLVSyntaxEditAutoCompleteWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CKLVSyntaxEditAutoCompleteWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CFont* pOld = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    dc.FillSolidRect(&rcClient, m_clrBack);
    const int nImages = m_imageList.GetSafeHandle() ? m_imageList.GetImageCount() : 0;
    // Rows are drawn from m_nTop down for at most m_nVisible items. Only the selected row, while
    // highlighted, gets the highlight colours and a focus rectangle.
    for (int i = 0; i < m_nVisible && m_nTop + i < GetShownCount(); ++i) {
        const CKLVSyntaxEditAutoCompleteItem* pItem = m_arShown[static_cast<size_t>(m_nTop + i)];
        const CRect rcRow(0, i * m_nItemHeight, rcClient.right, (i + 1) * m_nItemHeight);
        const BOOL bSelected = m_bChosen && m_nTop + i == m_nSelected;
        // The text cell starts kTextIndent pixels in, leaving the icon to the left of the
        // highlight; the icon index is clamped to the last image and centred vertically in the
        // row.
        CRect rcText(rcRow.left + kTextIndent, rcRow.top, rcRow.right, rcRow.bottom);
        dc.FillSolidRect(&rcText, bSelected ? m_clrHighlight : m_clrBack);
        if (nImages > 0)
            m_imageList.Draw(&dc, std::min(pItem->nImage, nImages - 1),
                             CPoint(rcRow.left, rcRow.top + (m_nItemHeight - kImageSize) / 2), ILD_TRANSPARENT);
        if (bSelected) dc.DrawFocusRect(&rcText);
        rcText.DeflateRect(3, 0);
        dc.SetBkColor(bSelected ? m_clrHighlight : m_clrBack);
        dc.SetTextColor(bSelected ? m_clrHighlightText : m_clrText);
        dc.DrawText(pItem->strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (pOld) dc.SelectObject(pOld);
}

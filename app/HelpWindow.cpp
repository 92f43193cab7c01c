// SPDX-License-Identifier: Apache-2.0
#include "app/HelpWindow.h"

#include "app/FramePlacement.h"
#include "app/HelpPicture.h"
#include "app/HelpSearch.h"
#include "app/SystemErrorText.h"
#include "app/WideText.h"
#include "toolkit/common/LoadedModule.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace {

// Page text is kept in UTF-8, and the window's wide calls need UTF-16.
std::wstring Wide(const std::string& strUtf8) {
    return WideText(strUtf8, CP_UTF8);
}

// The class is registered in Create the first time it is missing, and then kept for the process.
const char* const s_lpszClassName = "KelvaneHelpWindow";
// Both sizes are in pixels. The topic list is 220 wide; the bar above it is 32 tall, and Layout
// sets buttons 24 tall within it.
const int s_nTopicsWidth = 220, s_nBarHeight = 32;
// The search field's own window procedure, saved when Create subclasses it. It is one static for
// the process, so SearchFieldProc passes every other message to it.
WNDPROC s_pfnEditProc = nullptr;

// The whole file; FALSE with the cause.
BOOL ReadWholeFile(const std::string& strPath, std::string& strText, std::string& strFailure) {
    // FILE_SHARE_READ lets the file be open elsewhere for reading at the same time.
    const HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        strFailure = strPath + " cannot be read: " + SystemErrorText(::GetLastError());
        return FALSE;
    }
    char buffer[8192];
    DWORD nRead = 0;
    // ReadFile reporting zero bytes read means end of file and ends the loop, as a failed read
    // does. Text is appended to strText, so callers pass an empty string.
    BOOL bRead = TRUE;
    while ((bRead = ::ReadFile(hFile, buffer, sizeof(buffer), &nRead, nullptr)) && nRead > 0) strText.append(buffer, nRead);
    if (!bRead) strFailure = strPath + " cannot be read: " + SystemErrorText(::GetLastError());
    ::CloseHandle(hFile);
    // On a failed read, strText may still hold the part read before the error.
    return bRead;
}

// The rich-edit class the view is made of, its library loaded on first use and kept; empty when
// none loads, with the cause.
const wchar_t* RichEditClass(std::string& strFailure) {
    // Each module loads on the first call to reach it and stays loaded. msftedit.dll is tried
    // first; riched20.dll only when it fails, and GetLastError then reports the last failed load.
    static CKLVLoadedModule s_version4("msftedit.dll");
    if (s_version4.GetHandle()) return L"RICHEDIT50W";
    static CKLVLoadedModule s_version2("riched20.dll");
    if (s_version2.GetHandle()) return L"RichEdit20W";
    strFailure = "neither msftedit.dll nor riched20.dll, which show the help's pages, loads: " +
                 SystemErrorText(::GetLastError());
    return nullptr;
}

// The page's file name without its anchor; empty for a target outside the guide.
std::string PageOfTarget(const std::string& strTarget) {
    // A target with a scheme or a mailto: address is outside the guide. compare with a length of 7
    // is also correct for strings shorter than that.
    if (strTarget.find("://") != std::string::npos || strTarget.compare(0, 7, "mailto:") == 0) return std::string();
    const std::string strPage = strTarget.substr(0, strTarget.find('#'));
    // Only a bare file name in the guide's folder passes. A path with a slash, a backslash or a
    // drive colon is refused, and so is a target that is only an anchor ("#intro").
    // "file-new.html#menu" gives "file-new.html".
    if (strPage.empty() || strPage.find_first_of("\\/:") != std::string::npos) return std::string();
    return strPage;
}

}  // namespace

// m_hWnd is null when the window was already destroyed, since WM_NCDESTROY clears it, so no handle
// is destroyed twice.
CHelpWindow::~CHelpWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CHelpWindow::Create(HWND hWndOwner, std::string& strFailure) {
    const wchar_t* lpszRichEdit = RichEditClass(strFailure);
    if (!lpszRichEdit) return FALSE;
    WNDCLASSA windowClass{};
    // GetClassInfoA succeeds once the class exists, so a window made again after being closed
    // reuses the class.
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), s_lpszClassName, &windowClass)) {
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = s_lpszClassName;
        ::RegisterClassA(&windowClass);
    }
    // this travels as the creation parameter. WindowProc stores it on WM_NCCREATE, and it also
    // sets m_hWnd there, before this call returns.
    m_hWnd = ::CreateWindowExA(0, s_lpszClassName, "Kelvane Help", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, 860, 640, hWndOwner, nullptr, ::GetModuleHandleA(nullptr), this);
    if (!m_hWnd) {
        strFailure = "the help window cannot be made: " + SystemErrorText(::GetLastError());
        return FALSE;
    }
    // Children are made with no size; Layout sets their places once all exist.
    m_hWndTopics = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                                     m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(idTopics)),
                                     ::GetModuleHandleA(nullptr), nullptr);
    // Pictures keep their size: one wider than the view scrolls it sideways.
    m_hWndText = ::CreateWindowExW(WS_EX_CLIENTEDGE, lpszRichEdit, nullptr,
                                   WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                   0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(idText)),
                                   ::GetModuleHandleA(nullptr), nullptr);
    // Makes a bar control: a visible tab stop child of the window, with nID as its control id.
    const auto child = [this](DWORD dwExStyle, const char* lpszClass, const char* lpszText, DWORD dwStyle, UINT nID) {
        return ::CreateWindowExA(dwExStyle, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, 0, 0, 0, 0, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), ::GetModuleHandleA(nullptr), nullptr);
    };
    // Back starts disabled; UpdateBack enables it once there is history.
    m_hWndBack = child(0, "BUTTON", "< &Back", BS_PUSHBUTTON | WS_DISABLED, idBack);
    const HWND hWndContents = child(0, "BUTTON", "&Contents", BS_PUSHBUTTON, idContents);
    m_hWndSearch = child(WS_EX_CLIENTEDGE, "EDIT", "", ES_AUTOHSCROLL, idSearch);
    const HWND hWndFind = child(0, "BUTTON", "&Search", BS_PUSHBUTTON, idFind);
    if (hWndOwner) PlaceOverFrameWorkArea(m_hWnd, hWndOwner);
    // DestroyWindow sends WM_NCDESTROY, which clears every handle member, so a later Display makes
    // the window anew.
    if (!m_hWndTopics || !m_hWndText || !m_hWndBack || !hWndContents || !m_hWndSearch || !hWndFind) {
        strFailure = "the help window's views cannot be made: " + SystemErrorText(::GetLastError());
        ::DestroyWindow(m_hWnd);
        return FALSE;
    }
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    // The bar and list use the system's message font. If it cannot be read, DEFAULT_GUI_FONT
    // stands in. The rich edit gets no font here, since AppendRun sets a face and size for each
    // run.
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_hFont = ::CreateFontIndirectA(&metrics.lfMessageFont);
    for (HWND hWndChild : {m_hWndTopics, m_hWndBack, hWndContents, m_hWndSearch, hWndFind})
        ::SendMessageA(hWndChild, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // Enter in the search field searches, as the button does.
    s_pfnEditProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(m_hWndSearch, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CHelpWindow::SearchFieldProc)));
    ::SendMessageW(m_hWndText, EM_SETEVENTMASK, 0, ENM_LINK);
    // The text wraps at the view's edge all the same (a horizontal scroll bar turns wrapping off).
    ::SendMessageW(m_hWndText, EM_SETTARGETDEVICE, 0, 0);
    ::SendMessageW(m_hWndText, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(12, 12));
    // WM_SIZE from CreateWindowExA arrived before the children existed and was skipped, so the
    // children are placed here the first time.
    Layout();
    return TRUE;
}

// The pages the start page lists, in its order, after the start page itself.
void CHelpWindow::FillTopics() {
    // If index.html cannot be read, m_topics stays empty, and the next Display calls FillTopics
    // again.
    m_topics.clear();
    ::SendMessageA(m_hWndTopics, LB_RESETCONTENT, 0, 0);
    std::string strHtml, strFailure;
    if (!ReadWholeFile(m_strFolder + "index.html", strHtml, strFailure)) return;
    const CHelpPage start = ReadHelpPage(strHtml);
    // The start page comes first, under its own title.
    m_topics.emplace_back("index.html", start.strTitle);
    for (const CHelpParagraph& paragraph : start.paragraphs) {
        for (const CHelpRun& run : paragraph.runs) {
            // Each link run on the start page gives a topic titled by the link's text. Links
            // outside the guide, links back to the start page, and pages already listed are
            // skipped, so a page linked twice keeps its first place.
            const std::string strPage = PageOfTarget(run.strLink);
            if (strPage.empty() || strPage == "index.html") continue;
            bool bListed = false;
            for (const auto& topic : m_topics) bListed = bListed || topic.first == strPage;
            if (!bListed) m_topics.emplace_back(strPage, run.strText);
        }
    }
    ListPages(m_topics);
}

// The list beside the view holds these pages, each by its title; an entry without a page is a line
// of its own that leads nowhere.
void CHelpWindow::ListPages(const std::vector<std::pair<std::string, std::string>>& pages) {
    // m_listed runs parallel to the list box: entry i of the list opens m_listed[i], and an empty
    // name marks a line that opens nothing.
    m_listed.clear();
    ::SendMessageA(m_hWndTopics, LB_RESETCONTENT, 0, 0);
    for (const auto& page : pages) {
        m_listed.push_back(page.first);
        ::SendMessageW(m_hWndTopics, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(page.second).c_str()));
    }
}

BOOL CHelpWindow::ShowPage(HWND hWndOwner, const std::string& strFolder, const std::string& strPage,
                           std::string& strFailure) {
    // Before the first page there is no window, and there is no page to return to.
    const std::string strBefore = m_hWnd ? m_strPage : std::string();
    if (!Display(hWndOwner, strFolder, strPage, strFailure)) return FALSE;
    // History grows only after a page did display, and only when the page changed. Reopening the
    // same page, or another anchor in it, adds nothing, since m_strPage holds only the file name.
    if (!strBefore.empty() && strBefore != m_strPage) m_history.push_back(strBefore);
    UpdateBack();
    return TRUE;
}

// The page is popped only after it displays, so a failure keeps it for another try. Display, not
// ShowPage, is called, so going back does not push the page being left.
BOOL CHelpWindow::Back() {
    if (m_history.empty()) return FALSE;
    const std::string strPage = m_history.back();
    std::string strFailure;
    if (!Display(nullptr, m_strFolder, strPage, strFailure)) {
        ::MessageBoxA(m_hWnd, strFailure.c_str(), "Kelvane Help", MB_ICONERROR);
        return FALSE;
    }
    m_history.pop_back();
    UpdateBack();
    return TRUE;
}

void CHelpWindow::UpdateBack() {
    ::EnableWindow(m_hWndBack, !m_history.empty());
}

// The list returns to the contents after a search, then the start page opens through Follow, which
// records history like any link.
void CHelpWindow::ShowContents() {
    if (!m_hWnd) return;
    ListPages(m_topics);
    Follow("index.html");
}

// Every page of the guide, those of the contents first in their order, read once for the search.
void CHelpWindow::ReadSearchTexts() {
    // Texts are read once per folder; Display empties the cache when the folder changes.
    if (!m_searchPages.empty()) return;
    std::vector<std::string> files;
    for (const auto& topic : m_topics) files.push_back(topic.first);
    std::vector<std::string> others;
    WIN32_FIND_DATAA found{};
    const HANDLE hFind = ::FindFirstFileA((m_strFolder + "*.html").c_str(), &found);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            // Files in the contents keep their order. Any other .html file in the folder is added
            // once.
            if (std::find(files.begin(), files.end(), found.cFileName) == files.end()) others.emplace_back(found.cFileName);
        } while (::FindNextFileA(hFind, &found));
        ::FindClose(hFind);
    }
    // Pages outside the contents follow them, in name order.
    std::sort(others.begin(), others.end());
    files.insert(files.end(), others.begin(), others.end());
    for (const std::string& strFile : files) {
        std::string strHtml, strFailure;
        // Unreadable files are skipped without a message. m_searchPages and m_searchTexts only
        // ever grow together, so index i means the same page in both.
        if (!ReadWholeFile(m_strFolder + strFile, strHtml, strFailure)) continue;
        const CHelpPage page = ReadHelpPage(strHtml);
        m_searchPages.emplace_back(strFile, page.strTitle);
        m_searchTexts.push_back(HelpPageSearchText(page));
    }
}

void CHelpWindow::Search(const std::string& strQuery) {
    if (!m_hWnd) return;
    ReadSearchTexts();
    std::vector<std::pair<std::string, std::string>> pages;
    // FindHelpPages gives indexes into m_searchTexts, and they are equally valid in m_searchPages.
    for (size_t nPage : FindHelpPages(m_searchTexts, strQuery)) pages.push_back(m_searchPages[nPage]);
    if (pages.empty()) {
        // A single line with no page name: OnControl does nothing when it is selected.
        ListPages({{std::string(), "No page holds \"" + strQuery + "\""}});
        return;
    }
    ListPages(pages);
    // The first match opens at once, and its line is selected, since Display looks for the page in
    // m_listed.
    Follow(pages.front().first);
}

BOOL CHelpWindow::Display(HWND hWndOwner, const std::string& strFolder, const std::string& strPage,
                          std::string& strFailure) {
    // The anchor is dropped, so a page always shows from its top.
    const std::string strFile = strPage.substr(0, strPage.find('#'));
    std::string strHtml;
    // The file is read before the window is made, so a page that cannot be read leaves no empty
    // help window behind.
    if (!ReadWholeFile(strFolder + strFile, strHtml, strFailure)) return FALSE;
    if (!m_hWnd && !Create(hWndOwner, strFailure)) return FALSE;
    // Topics are read on first use and again for a new folder, which also drops the search texts
    // gathered from the old folder.
    if (m_strFolder != strFolder || m_topics.empty()) {
        m_strFolder = strFolder;
        m_searchPages.clear();
        m_searchTexts.clear();
        FillTopics();
    }
    const CHelpPage page = ReadHelpPage(strHtml);
    m_strPage = strFile;
    Render(page);
    ::SetWindowTextW(m_hWnd, Wide("Kelvane Help - " + page.strTitle).c_str());
    // The page's line in the list is selected, or none (-1) when the page is not listed, for
    // example one reached by a link outside the contents.
    int nTopic = -1;
    for (size_t i = 0; i < m_listed.size(); ++i)
        if (m_listed[i] == strFile) nTopic = static_cast<int>(i);
    ::SendMessageA(m_hWndTopics, LB_SETCURSEL, static_cast<WPARAM>(nTopic), 0);
    ::ShowWindow(m_hWnd, ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

void CHelpWindow::AppendRun(const CHelpRun& run, const CHelpParagraph& paragraph) {
    // Sizes for heading1 to heading3, indexed by nKind - heading1, which relies on the three kinds
    // being consecutive in the enum.
    static const int s_nHeadingPoints[] = {18, 14, 12};
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    // Link, bold, italic and colour are in the mask even when off, so a run never inherits them
    // from the text before it. CFE_AUTOCOLOR gives the system's text colour.
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_LINK | CFM_COLOR;
    format.dwEffects = CFE_AUTOCOLOR;
    const bool bHeading = paragraph.nKind == CHelpParagraph::heading1 || paragraph.nKind == CHelpParagraph::heading2 ||
                          paragraph.nKind == CHelpParagraph::heading3;
    if ((run.nStyle & CHelpRun::bold) || bHeading) format.dwEffects |= CFE_BOLD;
    if (run.nStyle & CHelpRun::italic) format.dwEffects |= CFE_ITALIC;
    const bool bCode = (run.nStyle & CHelpRun::code) || paragraph.nKind == CHelpParagraph::preformatted;
    wcscpy(format.szFaceName, bCode ? L"Courier New" : L"Tahoma");
    // yHeight is in twips, 20 to the point: body text is 200, and a first-level heading 18 * 20 =
    // 360.
    format.yHeight = 20 * (bHeading ? s_nHeadingPoints[paragraph.nKind - CHelpParagraph::heading1] : 10);
    std::string strText = run.strText;
    if (paragraph.nKind == CHelpParagraph::picture) {
        std::string strFailure;
        // A picture's run carries the image file in strLink. If it cannot be shown, its text and
        // the cause appear in brackets in its place.
        if (InsertPicture(run.strLink, strFailure)) return;
        strText = "[Picture: " + strText + "; " + strFailure + "]";
    }
    // A line break inside a paragraph is a paragraph end in the view.
    for (char& c : strText)
        if (c == '\n') c = '\r';
    // The selection is collapsed at the end of the text, so the format set next applies to the
    // text inserted there.
    CHARRANGE range{};
    ::SendMessageW(m_hWndText, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    ::SendMessageW(m_hWndText, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // cpMax of the collapsed selection is where this run begins.
    const LONG nStart = range.cpMax;
    ::SendMessageW(m_hWndText, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    ::SendMessageW(m_hWndText, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(strText).c_str()));
    // Pictures are never recorded as links, even when strLink is set.
    if (run.strLink.empty() || paragraph.nKind == CHelpParagraph::picture) return;
    ::SendMessageW(m_hWndText, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // After EM_REPLACESEL, the caret sits after the inserted text. A run "Save" inserted at 40 is
    // recorded as 40 to 44, which matches the click offsets WM_NOTIFY checks.
    m_links.push_back({nStart, range.cpMax, run.strLink});
    CHARRANGE link{nStart, range.cpMax};
    ::SendMessageW(m_hWndText, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&link));
    // The link effect is set on the run after it is inserted, so the view sends EN_LINK for clicks
    // on it.
    format.dwEffects |= CFE_LINK;
    ::SendMessageW(m_hWndText, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

namespace {

// The string being streamed and how far into it the reader has got.
struct RtfSource {
    const std::string* pText;
    size_t nAt;
};

// The view calls this until it reads zero bytes, which ends the stream. Returning 0 reports no
// error, and each call hands over at most nWanted bytes from nAt onward.
DWORD CALLBACK ReadRtf(DWORD_PTR dwCookie, LPBYTE pBuffer, LONG nWanted, LONG* pnRead) {
    auto* pSource = reinterpret_cast<RtfSource*>(dwCookie);
    const size_t nCount = std::min(static_cast<size_t>(nWanted), pSource->pText->size() - pSource->nAt);
    memcpy(pBuffer, pSource->pText->data() + pSource->nAt, nCount);
    pSource->nAt += nCount;
    *pnRead = static_cast<LONG>(nCount);
    return 0;
}

}  // namespace

// The page's picture (a file beside the pages), as wide as the view at most, at the end of the text.
BOOL CHelpWindow::InsertPicture(const std::string& strSource, std::string& strFailure) {
    // Picture sources use forward slashes, as in HTML; they are turned into backslashes for the
    // file path.
    std::string strPath = m_strFolder + strSource;
    for (char& c : strPath)
        if (c == '/') c = '\\';
    // A width of 0 turns off Decode's scaling, so the picture keeps its file size.
    const std::string strRtf = HelpPictureRtf(strPath, 0, strFailure);
    if (strRtf.empty()) return FALSE;
    // Success is judged by the text growing, since a stream the view reads without error may still
    // insert nothing.
    const LRESULT nBefore = ::SendMessageW(m_hWndText, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(m_hWndText, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    RtfSource source{&strRtf, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadRtf;
    ::SendMessageW(m_hWndText, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
    if (stream.dwError == 0 && ::SendMessageW(m_hWndText, WM_GETTEXTLENGTH, 0, 0) > nBefore) return TRUE;
    strFailure = strPath + " cannot be shown: the view took no picture from it";
    return FALSE;
}

void CHelpWindow::Render(const CHelpPage& page) {
    // Link offsets refer to the old text, so they go before the view is cleared.
    m_links.clear();
    ::SendMessageW(m_hWndText, WM_SETREDRAW, FALSE, 0);
    ::SetWindowTextW(m_hWndText, L"");
    bool bFirst = true;
    for (const CHelpParagraph& paragraph : page.paragraphs) {
        CHARRANGE range{};
        // A paragraph mark goes before each paragraph but the first, so the text ends without an
        // empty paragraph.
        if (!bFirst) {
            ::SendMessageW(m_hWndText, EM_SETSEL, static_cast<WPARAM>(-1), -1);
            ::SendMessageW(m_hWndText, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r"));
        }
        bFirst = false;
        ::SendMessageW(m_hWndText, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        ::SendMessageW(m_hWndText, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        // cpMin of the collapsed end selection is where this paragraph starts, after the mark just
        // added.
        const LONG nStart = range.cpMin;
        // A numbered item's number, like "3.  ", is written as an ordinary first run in the
        // paragraph's style. Bullets come from the paragraph format instead.
        if (paragraph.nNumber > 0) {
            CHelpRun number;
            number.strText = std::to_string(paragraph.nNumber) + ".  ";
            AppendRun(number, paragraph);
        }
        for (const CHelpRun& run : paragraph.runs) AppendRun(run, paragraph);
        ::SendMessageW(m_hWndText, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        ::SendMessageW(m_hWndText, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        PARAFORMAT2 format{};
        format.cbSize = sizeof(format);
        format.dwMask = PFM_STARTINDENT | PFM_NUMBERING | PFM_SPACEAFTER | PFM_ALIGNMENT;
        // 360 twips (a quarter inch) for each level of nesting: depth 2 indents 720.
        format.dxStartIndent = 360 * paragraph.nDepth;
        format.wNumbering = paragraph.nKind == CHelpParagraph::listItem && paragraph.nNumber == 0 ? PFN_BULLET : 0;
        // Space after is in twips: 60 (3 points) keeps preformatted lines close, and 120 (6
        // points) separates other paragraphs.
        format.dySpaceAfter = paragraph.nKind == CHelpParagraph::preformatted ? 60 : 120;
        format.wAlignment = paragraph.nKind == CHelpParagraph::picture ? PFA_CENTER : PFA_LEFT;
        // The whole range from the paragraph's start to the end of its last run takes the
        // paragraph format.
        CHARRANGE whole{nStart, range.cpMax};
        ::SendMessageW(m_hWndText, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&whole));
        ::SendMessageW(m_hWndText, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    }
    ::SendMessageW(m_hWndText, EM_SETSEL, 0, 0);
    ::SendMessageW(m_hWndText, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_hWndText, nullptr, TRUE);
}

std::string CHelpWindow::GetShownText() const {
    if (!m_hWndText) return std::string();
    // Code page 1200 is UTF-16, so the length is counted in wchar_t units.
    GETTEXTLENGTHEX length{GTL_DEFAULT, 1200};
    const LRESULT nLength = ::SendMessageW(m_hWndText, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // One unit more than the length leaves room for the terminator; cb below is in bytes.
    std::wstring strText(static_cast<size_t>(nLength) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(strText.size() * sizeof(wchar_t));
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    const LRESULT nGot = ::SendMessageW(m_hWndText, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                        reinterpret_cast<LPARAM>(&strText[0]));
    // The result counts the characters copied without the terminator, which drops the extra unit.
    strText.resize(static_cast<size_t>(nGot));
    return NarrowText(strText, CP_UTF8);
}

// Targets come in the order they appear in the text, so index i here is the link FollowLink(i)
// opens.
std::vector<std::string> CHelpWindow::GetLinks() const {
    std::vector<std::string> links;
    for (const Link& link : m_links) links.push_back(link.strTarget);
    return links;
}

BOOL CHelpWindow::FollowLink(size_t nLink) {
    // An index out of range gives FALSE and opens nothing.
    return nLink < m_links.size() && Follow(m_links[nLink].strTarget);
}

// A page of the guide opens here; an address outside it goes to the system, which says itself
// when it cannot open it.
BOOL CHelpWindow::Follow(const std::string& strTarget) {
    // ShellExecuteA reports success with a value above 32.
    const std::string strPage = PageOfTarget(strTarget);
    if (strPage.empty()) {
        return reinterpret_cast<INT_PTR>(::ShellExecuteA(m_hWnd, "open", strTarget.c_str(), nullptr, nullptr,
                                                         SW_SHOWNORMAL)) > 32;
    }
    std::string strFailure;
    // No owner is passed, since the window already exists.
    if (ShowPage(nullptr, m_strFolder, strPage, strFailure)) return TRUE;
    ::MessageBoxA(m_hWnd, strFailure.c_str(), "Kelvane Help", MB_ICONERROR);
    return FALSE;
}

void CHelpWindow::Layout() {
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    // Buttons are 24 pixels tall, 4 from the top of the 32-pixel bar. Back spans 4 to 76 and
    // Contents 80 to 160, and the search field starts at 224, the view's left edge.
    const int nButtonTop = 4, nButtonHeight = s_nBarHeight - 8;
    ::MoveWindow(m_hWndBack, 4, nButtonTop, 72, nButtonHeight, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, idContents), 80, nButtonTop, 80, nButtonHeight, TRUE);
    ::MoveWindow(m_hWndSearch, s_nTopicsWidth + 4, nButtonTop, 240, nButtonHeight, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, idFind), s_nTopicsWidth + 248, nButtonTop, 72, nButtonHeight, TRUE);
    // The height below the bar is clamped at 0 when the window is shorter than the bar.
    const int nBelow = std::max(0, static_cast<int>(rcClient.bottom) - s_nBarHeight);
    ::MoveWindow(m_hWndTopics, 0, s_nBarHeight, s_nTopicsWidth, nBelow, TRUE);
    ::MoveWindow(m_hWndText, s_nTopicsWidth + 4, s_nBarHeight, rcClient.right - s_nTopicsWidth - 4, nBelow, TRUE);
}

void CHelpWindow::OnControl(UINT nID, UINT nCode) {
    if (nID == idTopics && nCode == LBN_SELCHANGE) {
        // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, which the test below excludes.
        const LRESULT nTopic = ::SendMessageA(m_hWndTopics, LB_GETCURSEL, 0, 0);
        // The search's "No page holds" line has an empty page name, so selecting it does nothing.
        if (nTopic >= 0 && static_cast<size_t>(nTopic) < m_listed.size() && !m_listed[static_cast<size_t>(nTopic)].empty())
            Follow(m_listed[static_cast<size_t>(nTopic)]);
    } else if (nCode == BN_CLICKED && nID == idBack) {
        Back();
    } else if (nCode == BN_CLICKED && nID == idContents) {
        ShowContents();
    } else if (nCode == BN_CLICKED && nID == idFind) {
        // One more unit for the terminator GetWindowTextW writes, then the string is cut to the
        // count it reports.
        std::wstring strQuery(static_cast<size_t>(::GetWindowTextLengthW(m_hWndSearch)) + 1, L'\0');
        strQuery.resize(static_cast<size_t>(::GetWindowTextW(m_hWndSearch, &strQuery[0], static_cast<int>(strQuery.size()))));
        Search(NarrowText(strQuery, CP_UTF8));
    }
}

LRESULT CALLBACK CHelpWindow::SearchFieldProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter takes the same path as a click on the Search button: a BN_CLICKED for idFind sent to
    // the parent.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        ::SendMessageA(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(idFind, BN_CLICKED), 0);
        return 0;
    }
    if (message == WM_CHAR && wParam == '\r') return 0;   // no beep for the Enter taken above
    // DLGC_WANTALLKEYS keeps Enter in the field instead of leaving it to a dialog manager.
    if (message == WM_GETDLGCODE) return ::CallWindowProcA(s_pfnEditProc, hWnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    return ::CallWindowProcA(s_pfnEditProc, hWnd, message, wParam, lParam);
}

LRESULT CHelpWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // WM_SIZE also arrives during CreateWindowExA, before the children exist. m_hWndText, made
        // last of the two views, is null then.
        if (m_hWndText) Layout();
        return 0;
    case WM_COMMAND:
        OnControl(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* pLink = reinterpret_cast<const ENLINK*>(lParam);
        // Only a button release on a link opens it. Other link notices, such as the mouse moving
        // over it, break to DefWindowProcA.
        if (pLink->nmhdr.code != EN_LINK || pLink->msg != WM_LBUTTONUP) break;
        for (const Link& link : m_links) {
            // The click's position falls in a link's half-open range [nStart, nEnd).
            if (pLink->chrg.cpMin >= link.nStart && pLink->chrg.cpMin < link.nEnd) {
                const std::string strTarget = link.strTarget;   // the links are made anew by Follow
                Follow(strTarget);
                return 1;
            }
        }
        // A click on a link range with no record here is taken and ignored.
        return 0;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message. Clearing the handles keeps the destructor from
        // destroying the window again and lets Display make a new one, and clearing every list
        // lets that window start with no history or cached pages.
        m_hWnd = m_hWndTopics = m_hWndText = m_hWndBack = m_hWndSearch = nullptr;
        m_topics.clear();
        m_links.clear();
        m_listed.clear();
        m_history.clear();
        m_searchPages.clear();
        m_searchTexts.clear();
        break;
    default: break;
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CHelpWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the creation parameter. Messages before it
    // find no pointer in GWLP_USERDATA and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
        static_cast<CHelpWindow*>(pCreate->lpCreateParams)->m_hWnd = hWnd;
    }
    auto* pWindow = reinterpret_cast<CHelpWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // After WM_NCDESTROY has cleared m_hWnd, any later message for the handle goes to
    // DefWindowProcA, not to the object.
    if (!pWindow || pWindow->m_hWnd != hWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return pWindow->OnMessage(message, wParam, lParam);
}

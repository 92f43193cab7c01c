// SPDX-License-Identifier: Apache-2.0
// The program's own help window: the user guide's installed pages shown in a rich-edit view, with
// the list of pages beside it, the pages' links followed, Back to the page before, Contents and a
// search over the pages. It is what help opens wherever the
// system's HTML Help viewer cannot draw the pages, so that help never depends on a browser.
#pragma once

#include "app/HelpPageText.h"
#include "classlib/ClassLib.h"

#include <string>
#include <utility>
#include <vector>

class CHelpWindow {
public:
    // The window's controls, by their child ids.
    enum Control : UINT { idTopics = 1, idText, idBack, idContents, idSearch, idFind };

    CHelpWindow() = default;
    ~CHelpWindow();
    CHelpWindow(const CHelpWindow&) = delete;
    CHelpWindow& operator=(const CHelpWindow&) = delete;

    // Shows the page (a file name in strFolder, which ends in a backslash; an anchor after '#' is
    // let go), making the window, owned by hWndOwner, on first use. FALSE with the cause, naming
    // the file, in strFailure; the window then shows what it showed before.
    BOOL ShowPage(HWND hWndOwner, const std::string& strFolder, const std::string& strPage, std::string& strFailure);

    HWND GetSafeHwnd() const { return m_hWnd; }
    const std::string& GetPage() const { return m_strPage; }
    // The text the view shows (UTF-8, paragraphs ended by "\r").
    std::string GetShownText() const;
    // The link targets of the page shown, in their order.
    std::vector<std::string> GetLinks() const;
    // Where the page's nLink-th link starts in the view's text.
    LONG GetLinkStart(size_t nLink) const { return nLink < m_links.size() ? m_links[nLink].nStart : -1; }
    // Follows the page's nLink-th link as a click on it does; FALSE when it leads nowhere.
    BOOL FollowLink(size_t nLink);
    // The pages the list beside the view holds: the contents, or the pages a search found.
    const std::vector<std::string>& GetListedPages() const { return m_listed; }
    // The start page, with every page listed again.
    void ShowContents();
    // The page shown before this one; FALSE when there is none.
    BOOL Back();
    // Lists the pages that hold every word of the query, and shows the first one.
    void Search(const std::string& strQuery);

private:
    struct Link {
        LONG nStart, nEnd;
        std::string strTarget;
    };

    BOOL Create(HWND hWndOwner, std::string& strFailure);
    void FillTopics();
    void ListPages(const std::vector<std::pair<std::string, std::string>>& pages);
    BOOL Display(HWND hWndOwner, const std::string& strFolder, const std::string& strPage, std::string& strFailure);
    void ReadSearchTexts();
    void UpdateBack();
    void OnControl(UINT nID, UINT nCode);
    static LRESULT CALLBACK SearchFieldProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Render(const CHelpPage& page);
    void AppendRun(const CHelpRun& run, const CHelpParagraph& paragraph);
    BOOL InsertPicture(const std::string& strSource, std::string& strFailure);
    void Layout();
    BOOL Follow(const std::string& strTarget);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HWND m_hWndTopics = nullptr;
    HWND m_hWndText = nullptr;
    HWND m_hWndBack = nullptr;
    HWND m_hWndSearch = nullptr;
    HFONT m_hFont = nullptr;
    std::string m_strFolder;
    std::string m_strPage;
    std::vector<std::pair<std::string, std::string>> m_topics;   // page, title
    std::vector<std::string> m_listed;                            // the pages of the list's lines
    std::vector<std::string> m_history;                           // the pages shown before, oldest first
    std::vector<std::pair<std::string, std::string>> m_searchPages;   // every page and its title
    std::vector<std::string> m_searchTexts;                       // their words
    std::vector<Link> m_links;
};

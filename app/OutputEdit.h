// SPDX-License-Identifier: Apache-2.0
// The output pane's window: a read-only multi-line edit with the flat border, in the command
// bars' font. The project commands write their progress into it.
#pragma once

#include "app/FlatBorder.h"

#include <functional>
#include <string>

class COutputEdit : public CKLVFlatBorder<CEdit> {
public:
    // The window's text replaced, with the caret at its start.
    void ReplaceText(LPCTSTR lpszText);
    // Appending selects the end and replaces the selection.
    void AppendText(LPCTSTR lpszText);
    // A message of its own: on a new line when the text so far ends within one.
    void AppendMessage(LPCTSTR lpszText);

    // Takes a copy of the command bars' font as it is now (after a settings or theme change made
    // it again), the system's GUI font when they have none.
    void FollowBarsFont();

    // Lines counted from 0, as the edit wraps none.
    int GetLineTotal() const;
    std::string GetLineText(int nLine) const;
    int GetCaretLine() const;
    // Whether the caret is where a click, a key or SelectLine put it, rather than where new text
    // left it (at the end of what was appended).
    bool IsCaretPlaced() const { return m_bCaretPlaced; }
    // Selects the whole line and scrolls it into view.
    void SelectLine(int nLine);
    // Told the line double-clicked.
    std::function<void(int nLine)> m_onLineActivated;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    static BOOL CopyBarsFont(CFont& font);

    CFont m_font;
    bool m_bCaretPlaced = false;
};

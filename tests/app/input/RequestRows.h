// SPDX-License-Identifier: Apache-2.0
// Where a person clicks and what they press to type over a value in the call window's request: the
// row holding the element's value, the point past that row's end (a click there puts the caret at
// the row's end), and the keys that step back over the end tag and rub the old value out.
#pragma once

#include "classlib/ClassLib.h"
#include "toolkit/syntaxedit/SyntaxEditCtrl.h"

#include <regex>
#include <string>

namespace apptest {

struct CRequestValue {
    int nRow = 0;              // 0: the request holds no such element
    POINT ptRowEnd{0, 0};      // in the editor's client area
    std::string strRubOut;     // End, Left over the end tag, BackSpace over the value
};

inline CRequestValue FindRequestValue(CKLVSyntaxEditCtrl& editor, const char* lpszElement) {
    const std::regex value(std::string("<([A-Za-z0-9_]+:)?") + lpszElement + ">([^<]*)(</[^>]*>)\\s*$");
    CRequestValue found;
    for (int nRow = 1; nRow <= editor.GetRowCount(); ++nRow) {
        const std::string strRow = editor.GetRowText(nRow).GetString();
        std::smatch match;
        if (!std::regex_search(strRow, match, value)) continue;
        CRect rcClient;
        editor.GetClientRect(&rcClient);
        const int nHeight = editor.GetRowHeight();
        found.nRow = nRow;
        found.ptRowEnd = POINT{rcClient.right - 4, (editor.GetScreenRow(editor.GetTopRow(), nRow) - 1) * nHeight + nHeight / 2};
        found.strRubOut = "End";
        for (auto i = match[3].length(); i > 0; --i) found.strRubOut += " Left";
        for (auto i = match[2].length(); i > 0; --i) found.strRubOut += " BackSpace";
        return found;
    }
    return found;
}

}  // namespace apptest

// SPDX-License-Identifier: Apache-2.0
#include "app/HelpSearch.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Case is folded byte by byte, so in the default C locale only ASCII letters change, and the bytes
// of other UTF-8 letters keep their case.
std::string Lower(std::string strText) {
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return strText;
}

}  // namespace

std::string HelpPageSearchText(const CHelpPage& page) {
    std::string strText = page.strTitle;
    // A line break goes between paragraphs so the last word of one and the first of the next
    // cannot join into a match.
    for (const CHelpParagraph& paragraph : page.paragraphs) strText += "\n" + paragraph.Text();
    return strText;
}

std::vector<size_t> FindHelpPages(const std::vector<std::string>& texts, const std::string& strQuery) {
    std::vector<std::string> words;
    std::istringstream query(Lower(strQuery));
    // White space splits the query, so "save  file" gives two words.
    for (std::string strWord; query >> strWord;) words.push_back(strWord);
    std::vector<size_t> found;
    if (words.empty()) return found;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string strText = Lower(texts[i]);
        // Words match as substrings, in any order: "sav" finds a page with "saved". Texts are
        // lowered again on each search.
        if (std::all_of(words.begin(), words.end(), [&](const std::string& strWord) { return strText.find(strWord) != std::string::npos; }))
            found.push_back(i);
    }
    return found;
}

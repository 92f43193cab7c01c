// SPDX-License-Identifier: Apache-2.0
#include "app/HelpPageText.h"

#include <cctype>
#include <cstdlib>

namespace {

// Each char goes through unsigned char, because tolower on a negative char is undefined; bytes
// above 0x7F follow the current C locale.
std::string LowerCase(std::string str) {
    for (char& c : str) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// Zero, values above 0x10FFFF and surrogates become U+FFFD; for example 0x2013 falls in the
// three-byte branch and yields E2 80 93.
void AppendUtf8(std::string& str, unsigned long nCode) {
    if (nCode == 0 || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) nCode = 0xFFFD;
    if (nCode < 0x80) {
        str += static_cast<char>(nCode);
    } else if (nCode < 0x800) {
        str += static_cast<char>(0xC0 | (nCode >> 6));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    } else if (nCode < 0x10000) {
        str += static_cast<char>(0xE0 | (nCode >> 12));
        str += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    } else {
        str += static_cast<char>(0xF0 | (nCode >> 18));
        str += static_cast<char>(0x80 | ((nCode >> 12) & 0x3F));
        str += static_cast<char>(0x80 | ((nCode >> 6) & 0x3F));
        str += static_cast<char>(0x80 | (nCode & 0x3F));
    }
}

// The character an entity's name (between '&' and ';') stands for; false when unknown.
bool DecodeEntity(const std::string& strName, std::string& strOut) {
    struct Named {
        const char* lpszName;
        unsigned long nCode;
    };
    static const Named s_named[] = {{"amp", '&'},       {"lt", '<'},         {"gt", '>'},
                                    {"quot", '"'},      {"apos", '\''},      {"nbsp", 0xA0},
                                    {"ndash", 0x2013},  {"mdash", 0x2014},   {"hellip", 0x2026},
                                    {"lsquo", 0x2018},  {"rsquo", 0x2019},   {"ldquo", 0x201C},
                                    {"rdquo", 0x201D},  {"copy", 0xA9},      {"rarr", 0x2192}};
    // A numeric reference may be decimal ("#169") or hex ("#xA9"); strtoul must use up every
    // character, so "#12a" or a bare "#x" returns false and the text is kept as it stands.
    if (strName.size() > 1 && strName[0] == '#') {
        const bool bHex = strName[1] == 'x' || strName[1] == 'X';
        const std::string strDigits = strName.substr(bHex ? 2 : 1);
        if (strDigits.empty()) return false;
        char* pEnd = nullptr;
        const unsigned long nCode = std::strtoul(strDigits.c_str(), &pEnd, bHex ? 16 : 10);
        if (*pEnd) return false;
        AppendUtf8(strOut, nCode);
        return true;
    }
    for (const Named& named : s_named) {
        if (strName == named.lpszName) {
            AppendUtf8(strOut, named.nCode);
            return true;
        }
    }
    return false;
}

// An '&' is decoded only when a ';' follows within 10 characters and the name is known; otherwise
// the '&' is copied and the scan goes on from the next character, so "a &amp; b" gives "a & b" but
// "AT&T; x" stays unchanged.
std::string DecodeText(const std::string& strRaw) {
    std::string strOut;
    for (size_t i = 0; i < strRaw.size(); ++i) {
        if (strRaw[i] == '&') {
            const size_t nEnd = strRaw.find(';', i);
            if (nEnd != std::string::npos && nEnd - i <= 10 && DecodeEntity(strRaw.substr(i + 1, nEnd - i - 1), strOut)) {
                i = nEnd;
                continue;
            }
        }
        strOut += strRaw[i];
    }
    return strOut;
}

// An attribute's value in a tag's text (after its name); empty when absent.
std::string AttributeValue(const std::string& strTag, const char* lpszName) {
    // The name is searched in a lowered copy while the value is read from the original; positions
    // line up because tolower maps one byte to one byte.
    const std::string strLower = LowerCase(strTag);
    const std::string strKey = lpszName;
    for (size_t nAt = strLower.find(strKey); nAt != std::string::npos; nAt = strLower.find(strKey, nAt + 1)) {
        // The name must follow white space, so "data-href" or the tag's own name is passed over; a
        // match not followed by '=' (a bare "alt", or "hrefx") keeps the search going.
        if (nAt == 0 || !std::isspace(static_cast<unsigned char>(strLower[nAt - 1]))) continue;
        size_t i = nAt + strKey.size();
        while (i < strTag.size() && std::isspace(static_cast<unsigned char>(strTag[i]))) ++i;
        if (i >= strTag.size() || strTag[i] != '=') continue;
        ++i;
        while (i < strTag.size() && std::isspace(static_cast<unsigned char>(strTag[i]))) ++i;
        if (i >= strTag.size()) return "";
        const char cQuote = strTag[i];
        if (cQuote == '"' || cQuote == '\'') {
            const size_t nEnd = strTag.find(cQuote, i + 1);
            // A quote that is never closed takes the rest of the tag as the value.
            return DecodeText(strTag.substr(i + 1, nEnd == std::string::npos ? std::string::npos : nEnd - i - 1));
        }
        size_t nEnd = i;
        while (nEnd < strTag.size() && !std::isspace(static_cast<unsigned char>(strTag[nEnd]))) ++nEnd;
        return DecodeText(strTag.substr(i, nEnd - i));
    }
    return "";
}

// Walks the HTML once: tags open and close paragraphs and move style counters, and text becomes
// runs of the paragraph at the back of m_page, which is the open one only while m_bOpen is set.
class CPageReader {
public:
    CHelpPage Read(const std::string& strHtml);

private:
    void OnTag(const std::string& strName, bool bClosing, const std::string& strTag);
    void OnText(const std::string& strRaw);
    void Open(CHelpParagraph::Kind nKind);
    void Close();
    void AddText(const std::string& strText);
    // Counters rather than flags keep nesting right: "<b><strong>x</strong>y</b>" leaves y bold.
    unsigned Style() const {
        return (m_nBold ? CHelpRun::bold : 0) | (m_nItalic ? CHelpRun::italic : 0) | (m_nCode ? CHelpRun::code : 0);
    }

    CHelpPage m_page;
    bool m_bOpen = false;
    bool m_bInTitle = false;
    bool m_bInHead = false;
    bool m_bInRow = false;
    bool m_bCaption = false;   // the paragraph open is a figure's caption
    int m_nSkip = 0;   // inside <script> or <style>
    // The nesting of lists and blockquotes, copied into each paragraph as it opens.
    int m_nDepth = 0;
    int m_nPre = 0;
    int m_nBold = 0, m_nItalic = 0, m_nCode = 0;
    std::string m_strLink;
    std::vector<int> m_lists;   // each open list's last item number; -1 for a bulleted one
};

// The paragraph in progress is closed first, so paragraphs never nest; kind and depth are fixed
// when a paragraph opens.
void CPageReader::Open(CHelpParagraph::Kind nKind) {
    Close();
    m_bCaption = false;
    CHelpParagraph paragraph;
    paragraph.nKind = nKind;
    paragraph.nDepth = m_nDepth;
    m_page.paragraphs.push_back(paragraph);
    m_bOpen = true;
}

// A paragraph that ends with nothing in it is dropped, and so is the space that ends it.
void CPageReader::Close() {
    if (!m_bOpen) return;
    m_bOpen = false;
    CHelpParagraph& paragraph = m_page.paragraphs.back();
    // Preformatted text keeps its trailing spaces.
    if (paragraph.nKind != CHelpParagraph::preformatted) {
        while (!paragraph.runs.empty()) {
            std::string& strText = paragraph.runs.back().strText;
            while (!strText.empty() && strText.back() == ' ') strText.pop_back();
            if (!strText.empty()) break;
            paragraph.runs.pop_back();
        }
    }
    if (paragraph.runs.empty()) {
        m_page.paragraphs.pop_back();
        return;
    }
    // A picture's caption that only repeats its description is said once.
    const size_t nCount = m_page.paragraphs.size();
    // The caption is compared with the paragraph just before it, which must be a picture.
    if (m_bCaption && nCount >= 2 && m_page.paragraphs[nCount - 2].nKind == CHelpParagraph::picture &&
        m_page.paragraphs[nCount - 2].Text() == paragraph.Text())
        m_page.paragraphs.pop_back();
}

// A lone space outside <pre> opens no paragraph, and text of the same style and link joins the
// last run, so "<b>a</b><b>b</b>" gives one bold run "ab".
void CPageReader::AddText(const std::string& strText) {
    if (strText.empty()) return;
    if (!m_bOpen) {
        if (m_nPre == 0 && strText == " ") return;
        Open(CHelpParagraph::body);
    }
    std::vector<CHelpRun>& runs = m_page.paragraphs.back().runs;
    if (!runs.empty() && runs.back().nStyle == Style() && runs.back().strLink == m_strLink) {
        runs.back().strText += strText;
        return;
    }
    CHelpRun run;
    run.strText = strText;
    run.nStyle = Style();
    run.strLink = m_strLink;
    runs.push_back(run);
}

void CPageReader::OnText(const std::string& strRaw) {
    if (m_nSkip) return;
    const std::string strText = DecodeText(strRaw);
    if (m_bInTitle) {
        m_page.strTitle += strText;
        return;
    }
    if (m_bInHead) return;
    if (m_nPre) {
        AddText(strText);
        return;
    }
    // White space folds to one space, and none starts a paragraph.
    std::string strFolded;
    for (char c : strText) {
        const bool bSpace = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!bSpace) {
            strFolded += c;
            continue;
        }
        if (!strFolded.empty() && strFolded.back() == ' ') continue;
        strFolded += ' ';
    }
    // A leading space is dropped when no paragraph is open, or the paragraph has no runs yet, or
    // its last run is empty or ends in a space or line break; text "a ", a tag, then " b" gives "a
    // b".
    if (!strFolded.empty() && strFolded[0] == ' ') {
        const bool bAtStart = !m_bOpen || m_page.paragraphs.back().runs.empty() ||
                              m_page.paragraphs.back().runs.back().strText.empty() ||
                              m_page.paragraphs.back().runs.back().strText.back() == ' ' ||
                              m_page.paragraphs.back().runs.back().strText.back() == '\n';
        if (bAtStart) strFolded.erase(0, 1);
    }
    AddText(strFolded);
}

void CPageReader::OnTag(const std::string& strName, bool bClosing, const std::string& strTag) {
    const int nStep = bClosing ? -1 : 1;
    // These flags are set before the early return, so their own closing tags are still seen; text
    // inside <title> goes to the page title because OnText checks the title before the head.
    if (strName == "head") m_bInHead = !bClosing;
    else if (strName == "title") m_bInTitle = !bClosing;
    else if (strName == "script" || strName == "style") m_nSkip += nStep;
    if (m_bInHead || m_nSkip) return;
    if (strName == "b" || strName == "strong" || strName == "th" || strName == "dt") m_nBold += nStep;
    else if (strName == "i" || strName == "em" || strName == "figcaption") m_nItalic += nStep;
    else if (strName == "code" || strName == "kbd" || strName == "tt") m_nCode += nStep;
    // Clamping at zero keeps a stray closing tag from leaving a negative count that a later
    // opening tag would only bring back to zero.
    if (m_nBold < 0) m_nBold = 0;
    if (m_nItalic < 0) m_nItalic = 0;
    if (m_nCode < 0) m_nCode = 0;

    if (strName == "a") {
        m_strLink = bClosing ? "" : AttributeValue(strTag, "href");
    } else if (strName == "h1" || strName == "h2" || strName == "h3" || strName == "h4" || strName == "h5" ||
               strName == "h6") {
        static const CHelpParagraph::Kind s_kinds[] = {CHelpParagraph::heading1, CHelpParagraph::heading2,
                                                      CHelpParagraph::heading3};
        // "h1" gives 0; "h4" to "h6" give 3 to 5 and all map to heading3.
        const int nLevel = strName[1] - '1';
        if (bClosing) Close();
        else Open(s_kinds[nLevel < 2 ? nLevel : 2]);
    } else if (strName == "figcaption") {
        if (bClosing) {
            Close();
            m_bCaption = false;
        } else {
            Open(CHelpParagraph::body);
            m_bCaption = true;
        }
    } else if (strName == "p" || strName == "dd" || strName == "dt" || strName == "div") {
        // A list item's first paragraph is the item itself.
        const bool bEmptyItem = m_bOpen && m_page.paragraphs.back().nKind == CHelpParagraph::listItem &&
                                m_page.paragraphs.back().runs.empty();
        if (bClosing) Close();
        else if (!bEmptyItem) Open(CHelpParagraph::body);
    } else if (strName == "li") {
        if (bClosing) {
            Close();
        } else {
            Open(CHelpParagraph::listItem);
            // Items of an ordered list are numbered 1, 2, 3 from the counter pushed by <ol>; items
            // of a bulleted list, or outside any list, keep the default number.
            if (!m_lists.empty() && m_lists.back() >= 0) m_page.paragraphs.back().nNumber = ++m_lists.back();
        }
    } else if (strName == "ul" || strName == "ol" || strName == "blockquote") {
        Close();
        m_nDepth += nStep;
        if (m_nDepth < 0) m_nDepth = 0;
        // A blockquote indents like a list but pushes no counter, so its closing tag must not pop
        // one.
        if (strName == "blockquote") return;
        if (!bClosing) m_lists.push_back(strName == "ol" ? 0 : -1);
        else if (!m_lists.empty()) m_lists.pop_back();
    } else if (strName == "pre") {
        if (bClosing) {
            if (m_nPre > 0) --m_nPre;
            Close();
        } else {
            Open(CHelpParagraph::preformatted);
            ++m_nPre;
        }
    } else if (strName == "br") {
        AddText("\n");
    } else if (strName == "tr") {
        // Each table row is one body paragraph; a cell after the first is led by a tab, so
        // "<tr><td>a<td>b" gives "a\tb", and <th> cells are also bold.
        Close();
        m_bInRow = !bClosing;
        if (m_bInRow) Open(CHelpParagraph::body);
    } else if ((strName == "td" || strName == "th") && !bClosing) {
        // Cells after the first are set apart by a tab.
        if (m_bInRow && m_bOpen && !m_page.paragraphs.back().runs.empty()) AddText("\t");
    } else if (strName == "img" && !bClosing) {
        // An image becomes its own picture paragraph, the alt text (or else the source) in italics
        // linked to the source; a heading, list item or other non-body paragraph it interrupted is
        // reopened with the same kind, while body text after it opens a new paragraph through
        // AddText.
        const bool bWasOpen = m_bOpen;
        const CHelpParagraph::Kind nWas = bWasOpen ? m_page.paragraphs.back().nKind : CHelpParagraph::body;
        Open(CHelpParagraph::picture);
        const std::string strAlt = AttributeValue(strTag, "alt");
        CHelpRun run;
        run.strText = strAlt.empty() ? AttributeValue(strTag, "src") : strAlt;
        run.nStyle = CHelpRun::italic;
        run.strLink = AttributeValue(strTag, "src");
        m_page.paragraphs.back().runs.push_back(run);
        Close();
        if (bWasOpen && nWas != CHelpParagraph::body) Open(nWas);
    }
}

// Alternates text and tags; a comment or tag with no end stops the reading, and what follows it is
// dropped.
CHelpPage CPageReader::Read(const std::string& strHtml) {
    size_t i = 0;
    while (i < strHtml.size()) {
        const size_t nTag = strHtml.find('<', i);
        if (nTag == std::string::npos) {
            OnText(strHtml.substr(i));
            break;
        }
        OnText(strHtml.substr(i, nTag - i));
        if (strHtml.compare(nTag, 4, "<!--") == 0) {
            const size_t nEnd = strHtml.find("-->", nTag + 4);
            if (nEnd == std::string::npos) break;
            i = nEnd + 3;
            continue;
        }
        // The tag ends at the first '>' outside quotes.
        size_t nEnd = nTag + 1;
        char cQuote = 0;
        for (; nEnd < strHtml.size(); ++nEnd) {
            const char c = strHtml[nEnd];
            if (cQuote) {
                if (c == cQuote) cQuote = 0;
            } else if (c == '"' || c == '\'') {
                cQuote = c;
            } else if (c == '>') {
                break;
            }
        }
        // The tag's text excludes the angle brackets; the name is the run of letters and digits
        // after an optional '/', lowered.
        if (nEnd >= strHtml.size()) break;
        const std::string strTag = strHtml.substr(nTag + 1, nEnd - nTag - 1);
        i = nEnd + 1;
        const bool bClosing = !strTag.empty() && strTag[0] == '/';
        size_t nNameEnd = bClosing ? 1 : 0;
        while (nNameEnd < strTag.size() && std::isalnum(static_cast<unsigned char>(strTag[nNameEnd]))) ++nNameEnd;
        const std::string strName = LowerCase(strTag.substr(bClosing ? 1 : 0, nNameEnd - (bClosing ? 1 : 0)));
        if (strName.empty()) continue;   // <!DOCTYPE>, <?...?>
        OnTag(strName, bClosing, strTag);
        // Text right after <pre> starts on its first line.
        if (strName == "pre" && !bClosing && i < strHtml.size() && strHtml[i] == '\n') ++i;
    }
    // The last paragraph is closed so its trailing spaces and an empty paragraph are dealt with as
    // for any other.
    Close();
    return m_page;
}

}  // namespace

// The paragraph's text is the concatenation of its runs, with styles and links dropped.
std::string CHelpParagraph::Text() const {
    std::string strText;
    for (const CHelpRun& run : runs) strText += run.strText;
    return strText;
}

// Each call uses a fresh reader, so no state carries over from one page to the next.
CHelpPage ReadHelpPage(const std::string& strHtml) {
    return CPageReader().Read(strHtml);
}

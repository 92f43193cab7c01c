// SPDX-License-Identifier: Apache-2.0
// Reading schema text: tokens, property lines and "lexClass:" blocks.
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

void CKLVSyntaxEditSchemaFileStore::SetText(LPCSTR lpszText) {
    m_strText = lpszText;
    // The last character of the text is read like every other.
    m_nEndPos = m_strText.GetLength();
    m_nPos = 0;
    m_nLine = 1;
    m_nLastLineFeed = -1;
    m_nLastValueEnd = 0;
    m_nState = klvTokenNone;
    m_nTokenStart = m_nTokenEnd = 0;
    m_nTokenLine = 1;
    m_strToken.Empty();
}

// Only ASCII letters start a word; digits, '@' and other marks start an "other word". ':' is an
// assignment character, like '='.
int CKLVSyntaxEditSchemaFileStore::Classify(char ch) {
    switch (ch) {
    case ' ':
    case '\t':
    case ',': return klvTokenSeparator;
    case '\'': return klvTokenQuoted;
    case '/': return klvTokenComment;
    case '\r':
    case '\n': return klvTokenLineEnd;
    case '=':
    case ':': return klvTokenAssignment;
    default: return ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) ? klvTokenWord : klvTokenOtherWord;
    }
}

// A word stops at ':' or '=', but an other word does not: "@alpha:not" is one token, while
// "lexClass:" is read as "lexClass" followed by ":". A run of line-end characters or of assignment
// characters forms one token.
BOOL CKLVSyntaxEditSchemaFileStore::KeepsState(int nState, char ch) {
    const int nClass = Classify(ch);
    switch (nState) {
    case klvTokenWord: return nClass == klvTokenWord || nClass == klvTokenOtherWord;
    case klvTokenOtherWord:
        return nClass != klvTokenSeparator && nClass != klvTokenLineEnd && nClass != klvTokenComment;
    case klvTokenComment: return nClass != klvTokenLineEnd;
    case klvTokenLineEnd: return nClass == klvTokenLineEnd;
    case klvTokenAssignment: return nClass == klvTokenAssignment;
    default: return FALSE;
    }
}

char CKLVSyntaxEditSchemaFileStore::ReadChar() {
    const char ch = m_strText[m_nPos];
    // A character put back with --m_nPos is read twice; checking against m_nLastLineFeed counts
    // each '\n' only once.
    if (ch == '\n' && m_nPos > m_nLastLineFeed) {
        ++m_nLine;
        m_nLastLineFeed = m_nPos;
    }
    ++m_nPos;
    return ch;
}

void CKLVSyntaxEditSchemaFileStore::AppendToToken(char ch) {
    if (m_strToken.IsEmpty()) {
        // m_nPos has already moved past ch, so the token starts one position earlier; m_nTokenEnd
        // is one past its last character.
        m_nTokenStart = m_nPos - 1;
        m_nTokenLine = m_nLine;
    }
    m_strToken += ch;
    m_nTokenEnd = m_nPos;
}

BOOL CKLVSyntaxEditSchemaFileStore::ReadQuotedChar(char ch) {
    if (m_strToken.IsEmpty()) {
        AppendToToken(ch);   // the opening quote
        return FALSE;
    }
    // An unclosed string ends at the line end. That character is used up and not added, and
    // reading goes on in the line-end state.
    if (ch == '\r' || ch == '\n') {
        m_nState = klvTokenLineEnd;
        return TRUE;
    }
    if (ch == '\'') {
        if (m_strToken == "'") return FALSE;   // a quote right after the opening one is dropped
        // A quote closes unless an odd number of backslashes stands before it, so that a
        // value ending in an escaped backslash ends where it should.
        int nBackslashes = 0;
        for (int i = m_strToken.GetLength() - 1; i >= 0 && m_strToken[i] == '\\'; --i) ++nBackslashes;
        // For "'a\\" plus a quote, two backslashes stand before it, so the quote closes the
        // string. For "'a\" plus a quote, one backslash stands before it, so the quote is kept as
        // part of the value.
        if (nBackslashes % 2 == 0) {
            AppendToToken(ch);
            m_nState = klvTokenNone;
            return TRUE;
        }
    }
    AppendToToken(ch);
    return FALSE;
}

// Returns the kind of the token just finished, meaning the state on entry. The first call from
// klvTokenNone only reads one character, sets the state and returns klvTokenNone with an empty
// token. For "name = x", the second call returns klvTokenWord with "name".
int CKLVSyntaxEditSchemaFileStore::ReadToken() {
    const int nOld = m_nState;
    BOOL bRead = FALSE;
    while (m_nPos < m_nEndPos) {
        const char ch = ReadChar();
        bRead = TRUE;
        if (m_nState == klvTokenQuoted) {
            if (ReadQuotedChar(ch)) return nOld;
            continue;
        }
        // A separator is its own token and never part of one.
        if (m_nState == klvTokenSeparator && Classify(ch) == klvTokenSeparator) return nOld;
        // klvTokenNone and klvTokenSeparator never collect characters: the first character read in
        // them is put back and decides the new state.
        if (m_nState == klvTokenNone || m_nState == klvTokenSeparator || !KeepsState(m_nState, ch)) {
            --m_nPos;   // read again in the new state
            m_nState = Classify(ch);
            return nOld;
        }
        AppendToToken(ch);
    }
    // At the end of the text the pending token is returned with its kind; klvTokenNone comes back
    // only when no character was read at all.
    return bRead ? nOld : klvTokenNone;
}

int CKLVSyntaxEditSchemaFileStore::ReadSignificantToken() {
    m_strToken.Empty();
    int nKind = ReadToken();
    // Blanks, separators, comments and a lone ":" are skipped. These kinds come back only once the
    // text is used up. "=" is kept, since ReadProperty splits key from values at it.
    while ((nKind == klvTokenNone || nKind == klvTokenSeparator || nKind == klvTokenComment || m_strToken == ":") &&
           !IsAtEnd()) {
        m_strToken.Empty();
        nKind = ReadToken();
    }
    // "lexClass" takes the colon that follows it directly (spelled exactly so).
    if (m_strToken == "lexClass") ReadToken();
    return nKind;
}

void CKLVSyntaxEditSchemaFileStore::ParseSchemaText(CKLVSyntaxEditLexClassInfoArray& arBlocks) {
    arBlocks.clear();
    // Rewinds the tokenizer to the start of the text set last.
    SetText(CString(m_strText));
    int nKind = ReadSignificantToken();
    while (!IsBlockStart() && !IsAtEnd()) nKind = ReadSignificantToken();
    while (IsBlockStart()) {
        CKLVSyntaxEditLexClassInfo info;
        nKind = ReadBlock(info, nKind);
        if (!info.m_strName.IsEmpty()) arBlocks.push_back(std::move(info));
    }
}

int CKLVSyntaxEditSchemaFileStore::ReadBlock(CKLVSyntaxEditLexClassInfo& info, int nKind) {
    // The first line is the line of the "lexClass:" token just read.
    info.m_nFirstLine = m_nTokenLine;
    info.m_nLastLine = 0;
    nKind = IsAtEnd() ? klvTokenNone : ReadSignificantToken();
    for (;;) {
        // ReadSignificantToken returns these kinds only at the end of the text, so the block ends
        // there.
        if (!IsSignificant(nKind)) {
            if (nKind == klvTokenComment && m_strToken.CompareNoCase("//:lexClass") == 0) info.m_nLastLine = m_nTokenLine;
            m_strToken.Empty();
            break;
        }
        if (IsBlockStart()) break;
        if (nKind == klvTokenLineEnd) {
            nKind = IsAtEnd() ? klvTokenNone : ReadSignificantToken();
            continue;
        }
        // Reads one property and returns the kind of the token after it, which may be the next
        // block's start.
        nKind = ReadProperty(info, nKind);
    }
    // Without a closing "//:lexClass" line, the block ends on its last property's line, or on its
    // first line when it has no properties.
    if (info.m_nLastLine == 0)
        info.m_nLastLine = info.m_arProperties.empty() ? info.m_nFirstLine : info.m_arProperties.back().m_nLine;
    return nKind;
}

int CKLVSyntaxEditSchemaFileStore::ReadProperty(CKLVSyntaxEditLexClassInfo& info, int nKind) {
    CKLVSyntaxEditLexClassProperty prop;
    BOOL bNameLine = FALSE;
    // The key: every word up to "=", across line ends.
    while (IsSignificant(nKind) && m_strToken != "=" && !IsBlockStart()) {
        if (nKind != klvTokenLineEnd) {
            if (m_strToken.CompareNoCase("name") == 0)
                bNameLine = TRUE;
            else
                prop.m_arKeyParts.Add(m_strToken);
        }
        if (IsAtEnd()) return klvTokenNone;
        nKind = ReadSignificantToken();
    }
    // Key words with no "=" before a block start or the end of the text give no property.
    if (!IsSignificant(nKind) || IsBlockStart()) return nKind;
    // The property's line is the line of its "=" token.
    prop.m_nLine = m_nTokenLine;
    if (IsAtEnd()) return klvTokenNone;
    // The values: every token up to the line end.
    nKind = ReadSignificantToken();
    // The start of the first value token, or of the line-end token when the line has no value.
    const int nValueStart = m_nTokenStart;
    int nValueEnd = nValueStart;
    while (IsSignificant(nKind) && nKind != klvTokenLineEnd) {
        if (bNameLine)
            info.m_strName = m_strToken;
        else
            prop.m_arValues.Add(UnescapeValue(m_strToken, TRUE));
        nValueEnd = m_nTokenEnd;
        if (IsAtEnd()) {
            nKind = klvTokenNone;
            break;
        }
        nKind = ReadSignificantToken();
    }
    if (!prop.m_arValues.IsEmpty()) {
        // The column is counted from where the previous stored property's values ended, not from
        // the start of the line: values starting at 55 after a previous end at 40 give 15. The
        // length runs from the first value to the end of the last one, separators included.
        prop.m_nValueColumn = nValueStart - m_nLastValueEnd;
        prop.m_nValueLength = nValueEnd - nValueStart;
        m_nLastValueEnd = nValueEnd;
        info.m_arProperties.push_back(prop);
    }
    return nKind;
}

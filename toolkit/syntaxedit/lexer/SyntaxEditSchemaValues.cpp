// SPDX-License-Identifier: Apache-2.0
// Values as a schema file writes them: backslash escapes, the enclosing quotes kept.
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

namespace {

// These two characters stand in for enclosing quotes and original backslashes while the escape
// sequences are rewritten.
const char kQuoteMarker = '\x01';
const char kBackslashMarker = '\x02';

struct EscapeSequence {
    char chCode;
    char ch;
};

// Each pair is the letter after a backslash and the character it stands for; "\'" stands for a
// quote.
const EscapeSequence kEscapes[] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'\'', '\''},
};

// Trims the text and, with bKeepQuotes, turns its enclosing quotes into markers.
CString PrepareValue(LPCSTR lpszText, BOOL bKeepQuotes) {
    CString str(lpszText);
    str.Trim();
    const int n = str.GetLength();
    // Only a trimmed value that both starts and ends with a quote has its ends marked, so those
    // two quotes are never escaped or unescaped.
    if (bKeepQuotes && n > 0 && str[0] == '\'' && str[n - 1] == '\'') {
        str.SetAt(0, kQuoteMarker);
        str.SetAt(n - 1, kQuoteMarker);
    }
    return str;
}

}  // namespace

CString CKLVSyntaxEditSchemaFileStore::UnescapeValue(LPCSTR lpszText, BOOL bKeepQuotes) {
    CString str = PrepareValue(lpszText, bKeepQuotes);
    if (str.IsEmpty()) return str;
    // Doubled backslashes are marked first, so in the text \\n the n is not read as part of "\n":
    // the result is one backslash followed by n.
    str.Replace("\\\\", CString(kBackslashMarker));
    for (const EscapeSequence& escape : kEscapes) {
        const char szSequence[3] = {'\\', escape.chCode, 0};
        str.Replace(szSequence, CString(escape.ch));
    }
    // Markers go back to their characters only after all sequences are rewritten, so the restored
    // backslashes and quotes start no new sequence.
    str.Replace(kBackslashMarker, '\\');
    str.Replace(kQuoteMarker, '\'');
    return str;
}

CString CKLVSyntaxEditSchemaFileStore::EscapeValue(LPCSTR lpszText, BOOL bKeepQuotes) {
    CString str = PrepareValue(lpszText, bKeepQuotes);
    if (str.IsEmpty()) return str;
    // The original backslashes become markers, so that only they, and not the ones the escape
    // sequences add, are doubled at the end.
    str.Replace('\\', kBackslashMarker);
    for (const EscapeSequence& escape : kEscapes) {
        const char szSequence[3] = {'\\', escape.chCode, 0};
        str.Replace(CString(escape.ch), szSequence);
    }
    str.Replace(CString(kBackslashMarker), "\\\\");
    // The enclosing quotes come back as plain quotes; a quote inside the value was written as
    // "\'".
    str.Replace(kQuoteMarker, '\'');
    return str;
}

// An empty array gives an empty string. Each value is escaped with its enclosing quotes kept, and
// the separator goes only between values.
CString CKLVSyntaxEditSchemaFileStore::JoinValues(const CStringArray& arValues, LPCSTR lpszSeparator) {
    CString str;
    for (INT_PTR i = 0; i < arValues.GetSize(); ++i) {
        if (i) str += lpszSeparator;
        str += EscapeValue(arValues[i], TRUE);
    }
    return str;
}

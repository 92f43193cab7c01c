// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

#include <mbstring.h>

namespace {

// Maps one character through the code page's case tables.
WORD MapCode(WORD wChar, DWORD dwFlags) {
    // The code is split back into bytes, lead byte first, as CharCode packed it.
    char szIn[3] = {0, 0, 0};
    int nIn = 1;
    if (wChar > 0xFF) {
        szIn[0] = static_cast<char>(wChar >> 8);
        szIn[1] = static_cast<char>(wChar & 0xFF);
        nIn = 2;
    } else {
        szIn[0] = static_cast<char>(wChar);
    }
    char szOut[4] = {0, 0, 0, 0};
    const int nOut = ::LCMapStringA(LOCALE_USER_DEFAULT, dwFlags, szIn, nIn, szOut, 4);
    // A failed mapping (0) or one that changes the byte count keeps the character as it is, so
    // Lower can write the code back in the byte count it read.
    if (nOut != nIn) return wChar;
    return CKLVSyntaxEditLexText::CharCode(szOut, nOut);
}

}  // namespace

WORD CKLVSyntaxEditLexText::LowerCodeOfPage(WORD wChar) { return MapCode(wChar, LCMAP_LOWERCASE); }

// Lower case is tried first; if lowering changes the character, it was upper case. Otherwise upper
// case is tried: 'A' gives 'a', 'a' gives 'A', '5' gives 0.
WORD CKLVSyntaxEditLexText::SwapCaseCode(WORD wChar) {
    const WORD wLower = LowerCode(wChar);
    if (wLower != wChar) return wLower;
    const WORD wUpper = wChar < 0x80 ? static_cast<WORD>((wChar >= 'a' && wChar <= 'z') ? wChar - 32 : wChar)
                                     : MapCode(wChar, LCMAP_UPPERCASE);
    return wUpper != wChar ? wUpper : 0;
}

CString CKLVSyntaxEditLexText::Lower(LPCSTR lpsz) {
    CString str;
    // A null string gives an empty result; each lowered code is written back with the byte count
    // of the character it came from.
    for (LPCSTR p = lpsz; p && *p;) {
        const int n = CharBytes(p);
        const WORD w = LowerCode(CharCode(p, n));
        if (n == 2) str += static_cast<char>(w >> 8);
        str += static_cast<char>(w & 0xFF);
        p += n;
    }
    return str;
}

int CKLVSyntaxEditLexText::Compare(LPCSTR lpsz1, LPCSTR lpsz2, BOOL bCaseSensitive) {
    // Null strings compare as empty ones.
    const auto* p1 = reinterpret_cast<const unsigned char*>(lpsz1 ? lpsz1 : "");
    const auto* p2 = reinterpret_cast<const unsigned char*>(lpsz2 ? lpsz2 : "");
    return bCaseSensitive ? _mbscmp(p1, p2) : _mbsicmp(p1, p2);
}

int CKLVSyntaxEditLexText::CompareForward(LPCSTR lpszTag, LPCSTR p, BOOL bCaseSensitive) {
    if (!lpszTag || !p) return -1;
    int nBytes = 0;
    // Character by character, so that a tag never reads past the end of the text.
    for (LPCSTR t = lpszTag; *t;) {
        const int nTag = CharBytes(t);
        const int nText = CharBytes(p + nBytes);
        // At the end of the text CharBytes gives 0, which never equals a tag character's count, so
        // a text shorter than the tag fails here; an empty tag matches with 0 bytes.
        if (nText != nTag) return -1;
        WORD wTag = CharCode(t, nTag);
        WORD wText = CharCode(p + nBytes, nText);
        if (!bCaseSensitive) {
            wTag = LowerCode(wTag);
            wText = LowerCode(wText);
        }
        if (wTag != wText) return -1;
        t += nTag;
        nBytes += nText;
    }
    return nBytes;
}

void CKLVSyntaxEditLexText::Split(LPCSTR lpszText, LPCSTR lpszSeparators, CStringArray& arPieces) {
    CString strText(lpszText);
    int iStart = 0;
    // Tokenize sets iStart to -1 once no piece is left, so the empty token it then returns is
    // never added: "a::b" gives "a" and "b".
    for (CString strPiece = strText.Tokenize(lpszSeparators, iStart); iStart >= 0;
         strPiece = strText.Tokenize(lpszSeparators, iStart))
        arPieces.Add(strPiece);
}

CString CKLVSyntaxEditLexText::JoinStrings(const CStringArray& arStrings, LPCSTR lpszSeparator) {
    CString str;
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i) {
        if (i) str += lpszSeparator;
        str += arStrings[i];
    }
    return str;
}

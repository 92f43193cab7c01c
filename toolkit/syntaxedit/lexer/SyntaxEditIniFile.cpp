// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditIniFile.h"

#include <vector>

namespace {

const DWORD kFirstBufferSize = 1024;
// A section is never larger than this; a file that claims more is read no further.
const DWORD kMaxBufferSize = 64 * 1024 * 1024;

}  // namespace

template <class READ>
void CKLVSyntaxEditIniFile::ReadList(READ read, CStringArray& arStrings) {
    // The buffer starts at kFirstBufferSize and doubles on each pass (1024, 2048, 4096 ...). The
    // read starts over each time, so nothing from an earlier pass is kept.
    std::vector<char> buffer(kFirstBufferSize);
    DWORD dwLength = 0;
    for (;;) {
        // read returns the number of characters it copied, not counting the final NUL; only that
        // length is used below.
        dwLength = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        // The length falls two short of the size when the list was cut.
        if (dwLength != buffer.size() - 2 || buffer.size() >= kMaxBufferSize) break;
        // assign both resizes and zeroes, so bytes left over from the shorter read never show up
        // as list text.
        buffer.assign(buffer.size() * 2, 0);
    }
    // Splits the list at each NUL. For the list "a=1\0b\0" with dwLength 6: i=0 gives n=3 and adds
    // "a=1"; i=4 gives n=1 and adds "b"; i=6 ends the loop. strnlen is bounded by what is left, so
    // an unterminated last string still ends at dwLength.
    for (DWORD i = 0; i < dwLength;) {
        const char* p = buffer.data() + i;
        const DWORD n = static_cast<DWORD>(strnlen(p, dwLength - i));
        // Empty strings, which come from two NULs in a row, are skipped.
        if (n) arStrings.Add(CString(p, static_cast<int>(n)));
        i += n + 1;
    }
}

void CKLVSyntaxEditIniFile::ReadSection(LPCSTR lpszPath, LPCSTR lpszSection, std::vector<CLine>& arLines) {
    CStringArray arStrings;
    ReadList([&](char* p, DWORD n) { return ::GetPrivateProfileSectionA(lpszSection, p, n, lpszPath); }, arStrings);
    // Each raw "key=value" string becomes one CLine, in file order.
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i) arLines.push_back(ParseLine(arStrings[i]));
}

void CKLVSyntaxEditIniFile::ReadSectionNames(LPCSTR lpszPath, CStringArray& arNames) {
    ReadList([&](char* p, DWORD n) { return ::GetPrivateProfileSectionNamesA(p, n, lpszPath); }, arNames);
}

CKLVSyntaxEditIniFile::CLine CKLVSyntaxEditIniFile::ParseLine(LPCSTR lpszLine) {
    CLine line;
    const CString strLine = lpszLine;
    // A line without "=" keeps all of its text, any ";" included, as the trimmed key; the value
    // and comment stay empty.
    const int nEq = strLine.Find('=');
    if (nEq < 0) {
        line.strKey = strLine;
        line.strKey.Trim();
        return line;
    }
    line.strKey = strLine.Left(nEq);
    const int nEq2 = strLine.Find('=', nEq + 1);
    // For " a = b = c ; x", nEq is 3 and nEq2 is 7, so the value is " b " and trims to "b".
    // Everything after the second "=" is dropped, the "; x" included, so the comment stays empty.
    line.strValue = nEq2 < 0 ? strLine.Mid(nEq + 1) : strLine.Mid(nEq + 1, nEq2 - nEq - 1);
    const int nSemicolon = line.strValue.Find(';');
    if (nSemicolon >= 0) {
        line.strComment = line.strValue.Mid(nSemicolon + 1);
        line.strValue = line.strValue.Left(nSemicolon);
    }
    line.strKey.Trim();
    line.strValue.Trim();
    line.strComment.Trim();
    return line;
}

CString CKLVSyntaxEditIniFile::GetFolder(LPCSTR lpszPath) {
    const CString strPath = lpszPath;
    const int nSlash = strPath.ReverseFind('\\');
    // Only backslashes are searched. "C:\cfg\main.ini" gives "C:\cfg\". A path whose only
    // backslash is at index 0 gives an empty string.
    return nSlash > 0 ? strPath.Left(nSlash + 1) : CString();
}

// SPDX-License-Identifier: Apache-2.0
// The buffer's files: loading with the encoding and line-end style found, saving them back.
#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"

#include "toolkit/syntaxedit/text/SyntaxEditFileReplacer.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextFormat.h"

#include <vector>

namespace {

// Written at the very start of a store, before any row, and only when the buffer is both Unicode
// and flagged as having a byte order mark.
const BYTE kByteOrderMark[2] = {0xFF, 0xFE};

// Reads the archive to its end in 64 KiB chunks so the decoder gets the whole file in one block;
// an empty archive gives an empty vector.
std::vector<BYTE> ReadAll(CArchive& ar) {
    std::vector<BYTE> arBytes;
    BYTE buf[65536];
    while (UINT nRead = ar.Read(buf, sizeof buf)) arBytes.insert(arBytes.end(), buf, buf + nRead);
    return arBytes;
}

// Empty when the archive has no file, which then gives an empty extension and so an empty file
// name.
CString ArchivePath(CArchive& ar) { return ar.GetFile() ? ar.GetFile()->GetFilePath() : CString(); }

// "dir\name.ext" -> "dir\~kw-name.ext": beside the target, with its extension.
CString SavingPath(const CString& strPath) {
    // The later of the two separators counts, so both slash styles work: "C:\doc\a.txt" has its
    // last separator at 6 and gives "C:\doc\~kw-a.txt"; a bare "a.txt" gives -1 and so
    // "~kw-a.txt".
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return strPath.Left(nSlash + 1) + "~kw-" + strPath.Mid(nSlash + 1);
}

}  // namespace

// The parser is told to break off before the rows are replaced or read, so it does not parse text
// that is changing under it.
void CKLVSyntaxEditBufferManager::Serialize(CArchive& ar) {
    if (m_bSyntaxColoring && m_pParser) m_pParser->BreakParse();
    if (ar.IsLoading()) {
        LoadText(ar);
    } else {
        StoreText(ar);
        // Reached only when StoreText returned without throwing, so a failed store leaves the text
        // marked modified.
        m_undoManager.MarkSaved();
    }
    // A store may go to a temporary file that is moved over the document afterwards: only the
    // file read names the text (and so picks its colouring).
    if (ar.IsLoading()) SetFileName(GetFileExtension(ArchivePath(ar)));
    // After SetFileName picked a schema for the new extension, the loaded text is parsed with
    // bFirst set, so the first-parse threading option decides.
    if (ar.IsLoading() && m_bSyntaxColoring && m_pParser && m_pParser->GetTextSchema()) Reparse(TRUE);
}

void CKLVSyntaxEditBufferManager::SetEmptyText() {
    // No path and no bytes: the load clears rows, undo and name, then inserts whatever Decode
    // makes of zero bytes.
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
}

void CKLVSyntaxEditBufferManager::LoadText(CArchive& ar) {
    ClearText();
    // Taken after ClearText, which holds and releases its own lock, and held until the rows and
    // format fields are set.
    CTextLock textLock(this);
    std::vector<BYTE> arBytes = ReadAll(ar);
    CKLVSyntaxEditTextFormat::CDecoded decoded = CKLVSyntaxEditTextFormat::Decode(arBytes.data(), arBytes.size());
    // The array was emptied above, so the decoded rows become rows 1 onwards.
    m_arRows.InsertRows(1, decoded.arRows);
    // A negative style means Decode found none, so the current line-end style stays.
    if (decoded.eStyle >= 0) m_eCRLFStyle = decoded.eStyle;
    m_bUnicode = decoded.bUnicode;
    m_bByteOrderMark = decoded.bByteOrderMark;
}

void CKLVSyntaxEditBufferManager::StoreText(CArchive& ar) {
    LPCSTR pszLineEnd = CKLVSyntaxEditTextFormat::GetLineEndText(m_eCRLFStyle);
    const int nLineEnd = lstrlenA(pszLineEnd);
    // The line end is made once per store, and widened with the ANSI code page for Unicode output.
    std::vector<WCHAR> arWideLineEnd = CKLVSyntaxEditTextFormat::ToUTF16(pszLineEnd, nLineEnd, CP_ACP);
    if (m_bUnicode && m_bByteOrderMark) ar.Write(kByteOrderMark, sizeof kByteOrderMark);
    const int nLastRow = m_arRows.GetRowCount();
    for (int nRow = 1; nRow <= nLastRow; ++nRow) {
        const CString& strRow = m_arRows.GetAt(nRow);
        // Every row but the last gets a line end: three rows write two.
        const bool bLineEnd = nRow < nLastRow;
        if (m_bUnicode) {
            // Each row is widened from the buffer's code page; the byte count written is
            // characters times sizeof(WCHAR).
            std::vector<WCHAR> arWide = CKLVSyntaxEditTextFormat::ToUTF16(strRow, strRow.GetLength(), m_nCodePage);
            if (bLineEnd) arWide.insert(arWide.end(), arWideLineEnd.begin(), arWideLineEnd.end());
            ar.Write(arWide.data(), static_cast<UINT>(arWide.size() * sizeof(WCHAR)));
        } else {
            // Narrow output writes the row's bytes as held, with no conversion.
            ar.Write(strRow.GetString(), static_cast<UINT>(strRow.GetLength()));
            if (bLineEnd) ar.Write(pszLineEnd, static_cast<UINT>(nLineEnd));
        }
    }
}

BOOL CKLVSyntaxEditBufferManager::LoadFile(LPCSTR lpszPath) {
    CFile file;
    // Readers may share the file while it loads, writers may not; a failed open returns before the
    // current text is touched.
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
    } catch (CException* e) {
        // Serialize may already have cleared the text when the exception came.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CKLVSyntaxEditBufferManager::SaveFile(LPCSTR lpszPath) {
    if (m_bSyntaxColoring && m_pParser) m_pParser->BreakParse();
    const CString strSaving = SavingPath(lpszPath);
    try {
        CFile file(strSaving, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
        CArchive ar(&file, CArchive::store);
        StoreText(ar);
        // The archive is closed first so its buffered bytes reach the file before Flush and Close.
        ar.Close();
        file.Flush();
        file.Close();
    } catch (CException* e) {
        // The half-written file is removed and the target is not touched.
        e->Delete();
        ::DeleteFileA(strSaving);
        return FALSE;
    }
    // The target is only replaced once the temporary file is complete; when the move fails the
    // temporary file is removed.
    if (!CKLVSyntaxEditFileReplacer().MoveOver(strSaving, lpszPath)) {
        ::DeleteFileA(strSaving);
        return FALSE;
    }
    // Only now, with the target holding the new text, is the text marked saved and the extension
    // applied, which may pick another schema.
    m_undoManager.MarkSaved();
    SetFileName(GetFileExtension(lpszPath));
    return TRUE;
}

// SPDX-License-Identifier: Apache-2.0
// Buffers for the editor tests: made from file bytes, shown as rows, stored back to bytes.
#pragma once

#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditTextFormat.h"

#include <cstdlib>
#include <memory>
#include <string>

// The buffer and the iterator are released through InternalRelease rather than delete, leaving
// their destruction to their reference count.
struct CmdTargetReleaser {
    void operator()(CCmdTarget* p) const { p->InternalRelease(); }
};
using BufferPtr = std::unique_ptr<CKLVSyntaxEditBufferManager, CmdTargetReleaser>;

// Feeds the bytes to Serialize, the same load path that file reading uses.
inline void LoadBytes(CKLVSyntaxEditBufferManager& buffer, const std::string& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Write leaves the position at the end, so without the rewind the archive would read nothing.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    buffer.Serialize(ar);
}

inline BufferPtr MakeBuffer(const std::string& bytes) {
    BufferPtr buffer(new CKLVSyntaxEditBufferManager);
    LoadBytes(*buffer, bytes);
    return buffer;
}

inline std::string StoredBytes(CKLVSyntaxEditBufferManager& buffer) {
    CMemFile file;
    {
        // The archive is closed inside its own scope, which flushes it before the file's length is
        // read.
        CArchive ar(&file, CArchive::store);
        buffer.Serialize(ar);
        ar.Close();
    }
    const size_t nLength = static_cast<size_t>(file.GetLength());
    // Detach hands the memory file's block to the caller, and free releases it.
    BYTE* pBytes = file.Detach();
    std::string bytes(reinterpret_cast<const char*>(pBytes), nLength);
    free(pBytes);
    return bytes;
}

// The rows joined by '|'; "<empty>" for a buffer without rows.
inline std::string Rows(const CKLVSyntaxEditBufferManager& buffer) {
    // Rows are numbered from 1, and the loop stops one short of GetRowCount(). A count of 3
    // therefore shows rows 1 and 2, so "a\r\nb" gives "a|b".
    if (buffer.GetRowCount() == 0) return "<empty>";
    std::string rows;
    CString strRow;
    for (int nRow = 1; nRow < buffer.GetRowCount(); ++nRow) {
        buffer.GetLineText(nRow, strRow);
        rows += (nRow > 1 ? "|" : "") + std::string(strRow.GetString(), strRow.GetLength());
    }
    return rows;
}

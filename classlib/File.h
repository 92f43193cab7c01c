// SPDX-License-Identifier: Apache-2.0
// CFile: a Win32 file handle with the library's open flags; failures throw CFileException
// (except Open, which reports them through its result and an optional exception object).
#pragma once

#include "classlib/Exceptions.h"
#include "classlib/Object.h"
#include "classlib/String.h"

// Wraps one Win32 file handle together with the name it was opened under, and it can be used
// wherever a HANDLE is expected.
class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    // Bits 0 and 1 select the access, bits 4 to 6 select sharing, and the creation bits are 0x1000
    // and 0x2000. Open does not read typeText or typeBinary.
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    // The values match the Win32 FILE_BEGIN, FILE_CURRENT and FILE_END.
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile() noexcept = default;
    // Attaches an existing handle without taking ownership of it.
    explicit CFile(HANDLE hFile) noexcept;
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);   // throws CFileException
    ~CFile() override;

    operator HANDLE() const noexcept { return m_hFile; }

    // Unlike the other members, Open reports failure by returning FALSE and never throws.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    // Closes without throwing.
    virtual void Abort() noexcept;

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    // Returns the new position, which is the file length.
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    // Set to INVALID_HANDLE_VALUE whenever no file is open.
    HANDLE m_hFile = INVALID_HANDLE_VALUE;

protected:
    // Marked [[noreturn]] because it always throws.
    [[noreturn]] void ThrowLastError() const;

    // TRUE only after a successful Open, and cleared by Close and Abort.
    BOOL m_bCloseOnDelete = FALSE;
    // The path exactly as it was passed to Open, and empty once the file is closed.
    CString m_strFileName;
};

// SPDX-License-Identifier: Apache-2.0
#include "classlib/File.h"

#include <algorithm>

// CFile keeps run-time class information so IsKindOf and DYNAMIC_DOWNCAST recognise it.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// Fills the optional exception object and always returns FALSE, so a failing path of Open can end
// with a single return Fail(...).
BOOL Fail(CFileException* pError, int cause, LONG lOsError, LPCSTR lpszFileName) {
    if (pError) {
        pError->m_cause = cause;
        pError->m_lOsError = lOsError;
        pError->m_strFileName = lpszFileName;
    }
    return FALSE;
}

}  // namespace

// m_bCloseOnDelete stays FALSE here, so the destructor leaves an attached handle open.
CFile::CFile(HANDLE hFile) noexcept : m_hFile(hFile) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) {
    // Opens through Open and turns a FALSE result into a thrown CFileException that carries the
    // same cause, OS error and name.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Uses Abort rather than Close so that the destructor cannot throw.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Each table is indexed by a field of nOpenFlags: the access mode is 0 to 2, and the share
    // mode is 0 to 4 (shareCompat through shareDenyNone).
    static const DWORD accessOfMode[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    static const DWORD shareOfMode[] = {FILE_SHARE_READ | FILE_SHARE_WRITE, 0, FILE_SHARE_READ,
                                        FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    const UINT nAccess = nOpenFlags & 3;
    // For example, modeReadWrite | shareDenyWrite is 0x22: nAccess is 2 (read and write access)
    // and nShare is 2 (FILE_SHARE_READ). Values of 3 for access, or 5 to 7 for share, are rejected
    // below.
    const UINT nShare = (nOpenFlags & 0x70) >> 4;
    // Open requires a closed CFile: a second Open on an open handle fails instead of leaking the
    // first handle.
    if (m_hFile != INVALID_HANDLE_VALUE || !lpszFileName || nAccess > 2 || nShare > 4)
        return Fail(pError, CFileException::genericException, -1, lpszFileName);
    // The handle is inheritable by child processes unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, (nOpenFlags & modeNoInherit) == 0};
    DWORD dwCreate = OPEN_EXISTING;
    // modeCreate alone truncates an existing file (CREATE_ALWAYS), and with modeNoTruncate it
    // keeps the file (OPEN_ALWAYS). Without modeCreate, the file must exist and modeNoTruncate has
    // no effect.
    if (nOpenFlags & modeCreate) dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE hFile = CreateFileA(lpszFileName, accessOfMode[nAccess], shareOfMode[nShare], &sa, dwCreate,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // GetLastError is read right after the failing call, before anything else can overwrite
        // it.
        const LONG lError = static_cast<LONG>(GetLastError());
        return Fail(pError, CFileException::OsErrorToException(lError), lError, lpszFileName);
    }
    m_hFile = hFile;
    // Only a handle opened here is closed by the destructor.
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Close() {
    BOOL bError = FALSE;
    // The object is marked closed even when CloseHandle fails, so the handle is never closed
    // twice.
    if (m_hFile != INVALID_HANDLE_VALUE) bError = !CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (bError) ThrowLastError();
    m_strFileName.Empty();
}

void CFile::Abort() noexcept {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    // A zero count returns without calling ReadFile.
    if (nCount == 0) return 0;
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr)) ThrowLastError();
    // The result may be smaller than nCount, and it is 0 at end of file.
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    DWORD dwWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr)) ThrowLastError();
    // A partial write is reported as diskFull with an OS error of -1, since WriteFile itself
    // succeeded.
    if (dwWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    // begin, current and end equal FILE_BEGIN, FILE_CURRENT and FILE_END, so nFrom is passed
    // straight through. Anything above 2 is rejected first.
    if (nFrom > end) AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, distance, &position, nFrom)) ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER distance, position;
    distance.QuadPart = 0;
    // Moving by zero from the current position reads the position without changing it.
    if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT)) ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    // The file pointer is left at dwNewLen, and SetEndOfFile truncates or extends the file at that
    // point.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush() {
    // On a closed file, Flush does nothing.
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

CString CFile::GetFileName() const {
    // Either separator counts, and ReverseFind gives -1 when neither is present. For example,
    // "C:\dir/a.txt" gives 6, so Mid(7) is "a.txt", while "a.txt" gives Mid(0), the whole name.
    const int nSlash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(nSlash + 1);
}

void CFile::ThrowLastError() const {
    // Must be called straight after the failing API call, while GetLastError still holds its code.
    const LONG lError = static_cast<LONG>(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(lError), lError, m_strFileName);
}

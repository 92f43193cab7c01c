// SPDX-License-Identifier: Apache-2.0
#include "app/WineHost.h"

#include <windows.h>

#include <vector>

bool IsRunningUnderWine() {
    // Wine's ntdll exports wine_get_version and Windows' does not. Looking it up at run time keeps
    // the program loading on both.
    HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    return hNtdll && ::GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}

std::string UnixPathOf(const std::string& strWindowsPath) {
    using PFNUNIXNAME = char*(CDECL*)(LPCWSTR);
    // The Wine export is found at run time. On Windows the lookup gives null and the function
    // returns an empty string.
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    // Through void*: the export's true type is not FARPROC's.
    auto pfnUnixName = hKernel ? reinterpret_cast<PFNUNIXNAME>(reinterpret_cast<void*>(
                                     ::GetProcAddress(hKernel, "wine_get_unix_file_name")))
                               : nullptr;
    if (!pfnUnixName) return std::string();
    // Passing -1 makes the count include the closing null. The buffer has at least one element, so
    // data() is valid and zero-filled even when the conversion fails.
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, strWindowsPath.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(nWide > 0 ? nWide : 1));
    ::MultiByteToWideChar(CP_ACP, 0, strWindowsPath.c_str(), -1, wide.data(), nWide);
    // Wine allocates the returned name on the process heap. That is why it is copied first and
    // then released with HeapFree.
    char* pszUnix = pfnUnixName(wide.data());
    if (!pszUnix) return std::string();
    std::string strUnix = pszUnix;
    ::HeapFree(::GetProcessHeap(), 0, pszUnix);
    return strUnix;
}

std::string WindowsPathOf(const std::string& strUnixPath) {
    using PFNDOSNAME = WCHAR*(CDECL*)(const char*);
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    auto pfnDosName = hKernel ? reinterpret_cast<PFNDOSNAME>(reinterpret_cast<void*>(
                                    ::GetProcAddress(hKernel, "wine_get_dos_file_name")))
                              : nullptr;
    WCHAR* pszWide = pfnDosName ? pfnDosName(strUnixPath.c_str()) : nullptr;
    if (!pszWide) return std::string();
    // The byte count includes the null; at least one byte is kept, so &strWindows[0] is valid.
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pszWide, -1, nullptr, 0, nullptr, nullptr);
    std::string strWindows(static_cast<size_t>(nBytes > 0 ? nBytes : 1), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, pszWide, -1, &strWindows[0], nBytes, nullptr, nullptr);
    ::HeapFree(::GetProcessHeap(), 0, pszWide);
    // Cuts the string at its first null, dropping the terminator the conversion wrote. An empty
    // conversion leaves an empty string.
    strWindows.resize(std::char_traits<char>::length(strWindows.c_str()));
    return strWindows;
}

bool IsWindowsProgram(const std::string& strPath) {
    // Sharing read and write lets the header be read even while another process has the file open
    // for writing.
    HANDLE hFile = ::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    char szHead[2] = {};
    DWORD nRead = 0;
    const BOOL bRead = ::ReadFile(hFile, szHead, sizeof(szHead), &nRead, nullptr);
    ::CloseHandle(hFile);
    // A file shorter than two bytes, or a failed read, counts as not a program.
    return bRead && nRead == 2 && szHead[0] == 'M' && szHead[1] == 'Z';
}

// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/TemporaryFile.h"

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <string>

// The C library's tmpfile here picks a name that is free and opens it in a
// second step, without asking for a new file: two threads or two processes
// picking at once share one file and write over each other's text. Taking
// the name and opening the file are one step here (CREATE_NEW).
std::FILE* openPrivateTemporaryFile()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return nullptr;
    static std::atomic<unsigned long> taken{0};
    const std::wstring stem = std::wstring(folder) + L"kelvane-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = stem + std::to_wstring(taken++) + L".tmp";
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // A file of a process that had this number before and still stands: the next name.
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return nullptr;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDWR | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(file);
            return nullptr;
        }
        std::FILE* stream = _fdopen(descriptor, "w+b");
        if (stream == nullptr)
            _close(descriptor);
        return stream;
    }
    return nullptr;
}

#else

#include <sys/mman.h>
#include <unistd.h>

// A file in memory that has no name at all where the system offers one: a
// file system's temporary file costs its journal and its disk's queue when
// it is dropped, milliseconds at the end of a large run on a busy machine.
// Else the C library opens a file no other caller can name (or unlinks it at
// once).
std::FILE* openPrivateTemporaryFile()
{
#ifdef MFD_CLOEXEC
    const int descriptor = memfd_create("kelvane-spool", MFD_CLOEXEC);
    if (descriptor >= 0) {
        if (std::FILE* stream = fdopen(descriptor, "w+b"))
            return stream;
        close(descriptor);
    }
#endif
    return std::tmpfile();
}

#endif

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/LoadedModule.h"

#include <shlwapi.h>

CKLVLoadedModule::CKLVLoadedModule(LPCSTR lpszModuleName) {
    // An already loaded module is found first and is never freed by this holder; only when it is
    // missing is it loaded, and then freed on release.
    if (!GetModuleHandle(lpszModuleName)) LoadLibrary(lpszModuleName);
}

BOOL CKLVLoadedModule::GetModuleHandle(LPCSTR lpszModuleName) {
    // Whatever was held is released first, so a failing lookup leaves the holder empty.
    Release();
    return Hold(lpszModuleName, ::GetModuleHandleA(lpszModuleName), holdFound);
}

BOOL CKLVLoadedModule::LoadLibrary(LPCSTR lpszModuleName) {
    Release();
    return Hold(lpszModuleName, ::LoadLibraryA(lpszModuleName), holdLoaded);
}

BOOL CKLVLoadedModule::Hold(LPCSTR lpszModuleName, HMODULE hModule, HoldMode nMode) {
    if (!hModule) return FALSE;
    m_hModule = hModule;
    m_nHoldMode = nMode;
    m_strModuleName = lpszModuleName;
    return TRUE;
}

void CKLVLoadedModule::Release() {
    // Only a module the holder loaded itself is freed; a found one was not loaded by the holder.
    if (m_nHoldMode == holdLoaded) ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_nHoldMode = holdNothing;
    m_strModuleName.Empty();
}

DWORD KLVGetDllVersion(LPCSTR lpszModuleName) {
    CKLVLoadedModule module(lpszModuleName);
    DWORD dwVersion = 0;
    auto pfnGetVersion = module.GetProc<DLLGETVERSIONPROC>("DllGetVersion");
    if (pfnGetVersion) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        // Minor goes in the low word and major in the high word: version 5.82 gives 0x00050052.
        if (SUCCEEDED(pfnGetVersion(&info))) dwVersion = MAKELONG(info.dwMinorVersion, info.dwMajorVersion);
    }
    // A reported version of 0.0 is treated like a failure and also gives 4.0.
    return dwVersion ? dwVersion : MAKELONG(0, 4);
}

DWORD GetComCtlVersion() {
    // A function-local static, computed on the first call only; a module loaded just for the query
    // is freed when KLVGetDllVersion returns.
    static const DWORD s_dwVersion = KLVGetDllVersion("COMCTL32.DLL");
    return s_dwVersion;
}

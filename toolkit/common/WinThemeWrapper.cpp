// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/WinThemeWrapper.h"

#include "toolkit/common/OSVersionInfo.h"

namespace {

// Indexed by CKLVWinThemeApiTable::Slot: the order must match the enum entry for entry, because
// GetProc looks a name up by slot number.
const LPCSTR kSlotNames[] = {
    "DrawThemeBackground", "CloseThemeData",      "OpenThemeData",      "IsThemeActive",
    "IsAppThemed",         "GetThemeSysBool",     "GetThemeColor",      "GetCurrentThemeName",
    "BeginBufferedPaint",  "EndBufferedPaint",    "DrawThemeTextEx",
};

// Returns a reference to the pointer so that KLVReplaceWinThemeApiTable can redirect it; the
// default table is built on the first call, and a table put in its place is not owned here.
CKLVWinThemeApiTable*& ProcessTable() {
    static CKLVWinThemeApiTable s_table;
    static CKLVWinThemeApiTable* s_pTable = &s_table;
    return s_pTable;
}

}  // namespace

// m_rgpfn{} zeroes every one of the 52 slots, so GetProc treats each as not yet bound; the
// common-controls version is read once, here.
CKLVWinThemeApiTable::CKLVWinThemeApiTable(LPCSTR lpszModuleName)
    : m_rgpfn{}, m_lpszModuleName(lpszModuleName) {
    GetOSVersionInfo();
    m_dwComCtlVersion = GetComCtlVersion();
    m_hModule = ::LoadLibraryA(lpszModuleName);
}

// nSlot must be below the 11 names in kSlotNames; a found entry point is cached, a missing one
// stays null and is looked up again next time.
FARPROC CKLVWinThemeApiTable::GetProc(Slot nSlot) {
    if (m_hModule && !m_rgpfn[nSlot]) m_rgpfn[nSlot] = ::GetProcAddress(m_hModule, kSlotNames[nSlot]);
    return m_rgpfn[nSlot];
}

// GetModuleHandleA reports the library loaded under that name now; when it differs from the handle
// held (unloaded, or loaded again at another place), the cached pointers belong to the old handle,
// so all are cleared and bound again on demand.
void CKLVWinThemeApiTable::CheckModule() {
    HMODULE hLoaded = ::GetModuleHandleA(m_lpszModuleName);
    if (hLoaded == m_hModule) return;
    m_hModule = hLoaded;
    for (FARPROC& pfn : m_rgpfn) pfn = nullptr;
}

CKLVWinThemeApiTable* GetWinThemeApiTable() { return ProcessTable(); }

// The old table is neither deleted nor reset; the caller must put it back before destroying its
// own.
CKLVWinThemeApiTable* KLVReplaceWinThemeApiTable(CKLVWinThemeApiTable* pTable) {
    CKLVWinThemeApiTable* pOld = ProcessTable();
    ProcessTable() = pTable;
    return pOld;
}

// Any handle this wrapper holds is closed first, so it holds at most one; when the entry point is
// missing m_hTheme stays null and null is returned.
HTHEME CKLVWinThemeWrapper::OpenThemeData(HWND hWnd, LPCWSTR pszClassList) {
    CKLVWinThemeApiTable* pTable = GetWinThemeApiTable();
    pTable->CheckModule();
    CloseThemeData();
    auto pfn = pTable->GetProc<decltype(&::OpenThemeData)>(CKLVWinThemeApiTable::slotOpenThemeData);
    if (pfn) m_hTheme = pfn(hWnd, pszClassList);
    return m_hTheme;
}

// m_hTheme is cleared even when the close function is missing, so a second call does nothing.
void CKLVWinThemeWrapper::CloseThemeData() {
    if (m_hTheme) {
        auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::CloseThemeData)>(CKLVWinThemeApiTable::slotCloseThemeData);
        if (pfn) pfn(m_hTheme);
    }
    m_hTheme = nullptr;
}

HRESULT CKLVWinThemeWrapper::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                                 const RECT* pClipRect) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::DrawThemeBackground)>(
        CKLVWinThemeApiTable::slotDrawThemeBackground);
    // m_hTheme is passed on as it stands, which is null when OpenThemeData was not called or
    // failed.
    return pfn ? pfn(m_hTheme, hDC, iPartId, iStateId, pRect, pClipRect) : E_FAIL;
}

HRESULT CKLVWinThemeWrapper::DrawThemeTextEx(HDC hDC, int iPartId, int iStateId, LPCWSTR pszText, int cchText,
                                             DWORD dwFlags, LPRECT pRect, const DTTOPTS* pOptions) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::DrawThemeTextEx)>(CKLVWinThemeApiTable::slotDrawThemeTextEx);
    return pfn ? pfn(m_hTheme, hDC, iPartId, iStateId, pszText, cchText, dwFlags, pRect, pOptions) : E_FAIL;
}

HRESULT CKLVWinThemeWrapper::GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF* pColor) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::GetThemeColor)>(CKLVWinThemeApiTable::slotGetThemeColor);
    return pfn ? pfn(m_hTheme, iPartId, iStateId, iPropId, pColor) : E_FAIL;
}

BOOL CKLVWinThemeWrapper::GetThemeSysBool(int iBoolId) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::GetThemeSysBool)>(CKLVWinThemeApiTable::slotGetThemeSysBool);
    return pfn ? pfn(m_hTheme, iBoolId) : FALSE;
}

// Without a theme handle of its own the wrapper answers FALSE, whatever the system reports.
BOOL CKLVWinThemeWrapper::IsAppThemed() {
    if (!m_hTheme) return FALSE;
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::IsAppThemed)>(CKLVWinThemeApiTable::slotIsAppThemed);
    return pfn ? pfn() : FALSE;
}

// Static, so it may run with no theme open; the module is checked on each call, which keeps the
// answer current after the library is loaded again or unloaded.
BOOL CKLVWinThemeWrapper::IsThemeActive() {
    CKLVWinThemeApiTable* pTable = GetWinThemeApiTable();
    pTable->CheckModule();
    auto pfn = pTable->GetProc<decltype(&::IsThemeActive)>(CKLVWinThemeApiTable::slotIsThemeActive);
    return pfn ? pfn() : FALSE;
}

HRESULT CKLVWinThemeWrapper::GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff,
                                                 int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) {
    CKLVWinThemeApiTable* pTable = GetWinThemeApiTable();
    pTable->CheckModule();
    auto pfn = pTable->GetProc<decltype(&::GetCurrentThemeName)>(CKLVWinThemeApiTable::slotGetCurrentThemeName);
    return pfn ? pfn(pszThemeFileName, cchMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff, cchMaxSizeChars)
               : E_FAIL;
}

HPAINTBUFFER CKLVWinThemeWrapper::BeginBufferedPaint(HDC hdcTarget, const RECT* prcTarget, BP_BUFFERFORMAT dwFormat,
                                                     BP_PAINTPARAMS* pPaintParams, HDC* phdc) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::BeginBufferedPaint)>(
        CKLVWinThemeApiTable::slotBeginBufferedPaint);
    return pfn ? pfn(hdcTarget, prcTarget, dwFormat, pPaintParams, phdc) : nullptr;
}

void CKLVWinThemeWrapper::EndBufferedPaint(HPAINTBUFFER hBufferedPaint, BOOL fUpdateTarget) {
    auto pfn = GetWinThemeApiTable()->GetProc<decltype(&::EndBufferedPaint)>(CKLVWinThemeApiTable::slotEndBufferedPaint);
    if (pfn) pfn(hBufferedPaint, fUpdateTarget);
}

BOOL CKLVWinThemeWrapper::IsComCtlThemed() {
    // The major version sits in the high word: 6.10 is stored as 0x0006000A, HIWORD gives 6 and
    // the answer is TRUE when themes are active; 5.82 gives 5 and FALSE. The version is read only
    // once IsThemeActive succeeds.
    return IsThemeActive() && HIWORD(GetWinThemeApiTable()->m_dwComCtlVersion) >= 6;
}

// SPDX-License-Identifier: Apache-2.0
#include "classlib/PrintDialog.h"

#include "classlib/WinApp.h"

// Every dialog run adds PD_RETURNDC, so a successful run leaves a printer DC in m_pd.hDC, which
// FreeDC, the next run and the destructor release.
IMPLEMENT_DYNAMIC(CPrintDialog, CCmdTarget)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd() {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags | PD_RETURNDC | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.hwndOwner = AfxGetSafeHwnd(pParentWnd);
    m_pd.nFromPage = m_pd.nMinPage = 1;
    // The page fields are WORDs, and 0xFFFF is the largest value they hold, so pages 1 to 0xFFFF
    // leave the range open.
    m_pd.nToPage = m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    FreeDC();
    // The dialog hands back hDevMode and hDevNames as global memory; they are kept across runs so
    // a later dialog starts from the last choice, and are freed only here or in GetDefaults.
    if (m_pd.hDevMode) ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames) ::GlobalFree(m_pd.hDevNames);
}

void CPrintDialog::FreeDC() {
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    m_pd.hDC = nullptr;
}

BOOL CPrintDialog::Run(DWORD dwExtraFlags) {
    FreeDC();   // the dialog makes a new one
    if (!m_pd.hwndOwner) m_pd.hwndOwner = AfxGetSafeHwnd(AfxGetMainWnd());
    // Flags is saved so that afterwards only the extra bits that were not already set are cleared:
    // with extra PD_RETURNDEFAULT, only that bit goes, while bits the dialog set itself, such as
    // PD_PAGENUMS, stay.
    const DWORD dwFlags = m_pd.Flags;
    m_pd.Flags |= dwExtraFlags;
    const BOOL bResult = ::PrintDlgA(&m_pd);
    // What the dialog chose stays; the one-off request does not.
    m_pd.Flags &= ~(dwExtraFlags & ~dwFlags);
    return bResult;
}

INT_PTR CPrintDialog::DoModal() { return Run(0) ? IDOK : IDCANCEL; }

BOOL CPrintDialog::GetDefaults() {
    // The system refuses to give defaults into settings it gave before.
    if (m_pd.hDevMode) ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames) ::GlobalFree(m_pd.hDevNames);
    m_pd.hDevMode = m_pd.hDevNames = nullptr;
    // PD_RETURNDEFAULT makes PrintDlgA fill in the settings without showing anything; a success
    // that leaves no DC still counts as FALSE.
    return Run(PD_RETURNDEFAULT) && m_pd.hDC != nullptr;
}

HDC CPrintDialog::CreatePrinterDC() {
    FreeDC();
    if (!m_pd.hDevNames) return nullptr;
    const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    const auto* pMode = m_pd.hDevMode ? static_cast<const DEVMODEA*>(::GlobalLock(m_pd.hDevMode)) : nullptr;
    if (pNames) {
        const char* pBase = reinterpret_cast<const char*>(pNames);
        // DEVNAMES stores its strings as offsets from the start of its own block, so each offset
        // is added to the locked block's base address.
        m_pd.hDC = ::CreateDCA(pBase + pNames->wDriverOffset, pBase + pNames->wDeviceOffset, nullptr, pMode);
    }
    // Both blocks stay locked until CreateDCA has read the names and the DEVMODE through these
    // pointers.
    if (pMode) ::GlobalUnlock(m_pd.hDevMode);
    ::GlobalUnlock(m_pd.hDevNames);
    return m_pd.hDC;
}

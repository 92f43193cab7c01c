// SPDX-License-Identifier: Apache-2.0
#include "classlib/Ole.h"

#include "classlib/WinApp.h"

// OleInitialize counts its starts per thread, and each successful call needs its own
// OleUninitialize. When the application has already recorded a start, the count taken here is
// given back at once, so the application keeps just one. Without an application object, the start
// is simply kept and nothing is recorded.
BOOL AfxOleInit() {
    HRESULT hr = ::OleInitialize(nullptr);
    if (FAILED(hr)) return FALSE;
    if (CWinApp* pApp = AfxGetApp()) {
        if (pApp->m_bOleStarted) ::OleUninitialize();   // one start per application is enough
        pApp->m_bOleStarted = TRUE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// COleDataObject.

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
    // The interface attached before is let go first, under its own auto-release setting. Only then
    // do the new pointer and its setting replace it.
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

// The caller takes over the reference that Release would otherwise have dropped. The auto-release
// flag is left as it was.
LPDATAOBJECT COleDataObject::Detach() {
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release() {
    if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

namespace {

// A FORMATETC from the caller is used whole. Otherwise the request is for the content aspect of
// cfFormat in global memory, with any index (-1) and no target device.
FORMATETC GlobalFormat(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (lpFormatEtc) return *lpFormatEtc;
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) const {
    if (!m_lpDataObject) return FALSE;
    FORMATETC format = GlobalFormat(cfFormat, lpFormatEtc);
    return m_lpDataObject->QueryGetData(&format) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) const {
    if (!m_lpDataObject) return nullptr;
    FORMATETC format = GlobalFormat(cfFormat, lpFormatEtc);
    STGMEDIUM medium = {};
    if (FAILED(m_lpDataObject->GetData(&format, &medium))) return nullptr;
    // Global memory with no release owner already belongs to the receiver, so the handle is
    // returned as it is.
    if (medium.tymed == TYMED_HGLOBAL && !medium.pUnkForRelease) return medium.hGlobal;
    // Memory the giver keeps (or another medium): the caller gets a copy of its own.
    HGLOBAL hCopy = nullptr;
    // Only global memory can be copied. Any other medium is released and the result is null.
    if (medium.tymed == TYMED_HGLOBAL) hCopy = static_cast<HGLOBAL>(::OleDuplicateData(medium.hGlobal, cfFormat, GMEM_MOVEABLE));
    ::ReleaseStgMedium(&medium);
    return hCopy;
}

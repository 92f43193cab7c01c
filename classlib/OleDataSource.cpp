// SPDX-License-Identifier: Apache-2.0
#include "classlib/Ole.h"

#include <shlobj.h>

#include <vector>

namespace {

// IUnknown of one interface, counted; the object deletes itself at zero.
template <class I>
class CCountedUnknown : public I {
public:
    // The destructor is virtual so that Release's delete this runs the derived destructor, such as
    // the one in CDataObjectImpl that frees the cached memory.
    virtual ~CCountedUnknown() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        // __uuidof(I) gives the IID of the one interface implemented. Any other request fails with
        // *ppv null.
        if (riid == IID_IUnknown || riid == __uuidof(I)) {
            *ppv = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
    // The count is interlocked, so references may be taken and dropped on any thread. The value
    // returned is the count after the decrement, and the object deletes itself when that reaches
    // 0.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG nRefs = ::InterlockedDecrement(&m_nRefs);
        if (nRefs == 0) delete this;
        return static_cast<ULONG>(nRefs);
    }

private:
    // The count starts at 1 for the creator, which ends its share with Release, as
    // COleDataSource's destructor and DoDragDrop do.
    LONG m_nRefs = 1;
};

// Ends the drag by the button held when it started (the left one when both or neither are):
// its release drops, the other button or Escape cancels.
class CDropSource : public CCountedUnknown<IDropSource> {
public:
    // The first query fixes the buttons. With only the right button held, the right button drops
    // and the left cancels. With both or neither held, the left drops. With neither held, the
    // drop-button test then fails at once and DRAGDROP_S_DROP is returned on the first query.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override {
        if (!m_dwButtonDrop) {
            const bool bRight = (grfKeyState & (MK_LBUTTON | MK_RBUTTON)) == MK_RBUTTON;
            m_dwButtonDrop = bRight ? MK_RBUTTON : MK_LBUTTON;
            m_dwButtonCancel = bRight ? MK_LBUTTON : MK_RBUTTON;
        }
        if (fEscapePressed || (grfKeyState & m_dwButtonCancel)) return DRAGDROP_S_CANCEL;
        return (grfKeyState & m_dwButtonDrop) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    DWORD m_dwButtonDrop = 0;   // set by the first query
    DWORD m_dwButtonCancel = 0;
};

}  // namespace

// The offered formats, each with its global memory; GetData hands out copies.
class COleDataSource::CDataObjectImpl : public CCountedUnknown<IDataObject> {
public:
    ~CDataObjectImpl() override { Empty(); }

    // An entry matches on format and aspect only. The memory it replaces is freed, so a handle
    // given to an earlier Cache must not be used after the same format is cached again.
    void Cache(const FORMATETC& format, HGLOBAL hGlobal) {
        for (Entry& entry : m_entries) {
            if (entry.format.cfFormat == format.cfFormat && entry.format.dwAspect == format.dwAspect) {
                ::GlobalFree(entry.hGlobal);
                entry = Entry{format, hGlobal};
                return;
            }
        }
        m_entries.push_back(Entry{format, hGlobal});
    }
    void Empty() {
        for (Entry& entry : m_entries) ::GlobalFree(entry.hGlobal);
        m_entries.clear();
    }

    // Every call hands out its own copy with no release owner, so the receiver frees it with
    // ReleaseStgMedium and the cached memory stays for later requests.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override {
        if (!pFormat || !pMedium) return E_INVALIDARG;
        const Entry* pEntry = Find(*pFormat);
        if (!pEntry) return DV_E_FORMATETC;
        HGLOBAL hCopy = static_cast<HGLOBAL>(::OleDuplicateData(pEntry->hGlobal, pFormat->cfFormat, GMEM_MOVEABLE));
        if (!hCopy) return E_OUTOFMEMORY;
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hCopy;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override {
        return pFormat && Find(*pFormat) ? S_OK : DV_E_FORMATETC;
    }
    // Any FORMATETC is taken as canonical as given; only the device pointer of the output is
    // cleared.
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pFormatOut) override {
        if (pFormatOut) pFormatOut->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    // Only the get direction is supported. SHCreateStdEnumFmtEtc copies the array, so the local
    // vector can go at return and later Cache or Empty calls do not change an enumerator already
    // handed out.
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override {
        if (!ppEnum) return E_INVALIDARG;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const Entry& entry : m_entries) formats.push_back(entry.format);
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnum);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    struct Entry {
        FORMATETC format;
        HGLOBAL hGlobal;
    };
    // A request matches when format and aspect agree and global memory is among the media it
    // accepts. Index and target device are not compared.
    const Entry* Find(const FORMATETC& format) const {
        for (const Entry& entry : m_entries) {
            if (entry.format.cfFormat == format.cfFormat && entry.format.dwAspect == format.dwAspect &&
                (format.tymed & TYMED_HGLOBAL))
                return &entry;
        }
        return nullptr;
    }
    std::vector<Entry> m_entries;
};

// The new object's single starting reference belongs to the source.
COleDataSource::COleDataSource() : m_pImpl(new CDataObjectImpl) {}

// Only the source's reference is dropped. A target still holding the object keeps it, and its
// memory, until it releases it.
COleDataSource::~COleDataSource() { m_pImpl->Release(); }

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
    // A given FORMATETC keeps its format and aspect but is forced to global memory with no device,
    // which is all that Find and GetData can serve.
    FORMATETC format = lpFormatEtc ? *lpFormatEtc : FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    format.ptd = nullptr;
    format.tymed = TYMED_HGLOBAL;
    m_pImpl->Cache(format, hGlobal);
}

void COleDataSource::Empty() { m_pImpl->Empty(); }

LPDATAOBJECT COleDataSource::GetDataObject() {
    m_pImpl->AddRef();
    return m_pImpl;
}

// The drop source starts with one reference, which is dropped after the drag. Any effect reported
// on a cancel or an error is discarded, so only a completed drop returns the target's choice.
DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects) {
    CDropSource* pSource = new CDropSource;
    DWORD dwEffect = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(m_pImpl, pSource, dwEffects, &dwEffect);
    pSource->Release();
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}

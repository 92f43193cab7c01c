// SPDX-License-Identifier: Apache-2.0
// The windowless rich-edit host: formats from the system's message font, the text services of
// "RICHED20.dll", streaming text in, and the width search through resize requests.
#include "toolkit/commandbars/tooltips/RichEditTextHost.h"

#include "classlib/Dc.h"
#include "classlib/MemFile.h"
#include "toolkit/common/NonClientMetrics.h"

#include <cstring>
#include <vector>

namespace {

// Defined here: the import libraries do not carry the text-services identifiers.
const IID kIID_ITextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};
// GetInterface answers this and IID_IUnknown with the nested host.
const IID kIID_ITextHost = {0xc5bdd8d0, 0xd26e, 0x11ce, {0xa8, 0x9e, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};

const DWORD kCharFormatMask = 0xE800000F;   // bold, italic, underline, strike-out, size, colour, face, charset
// The paragraph fields the services read from m_paraFormat through TxGetParaFormat.
const DWORD kParaFormatMask = 0x8001003F;
// TxGetPropertyBits reports only these three properties as set; every other bit asked about reads
// as off.
const DWORD kPropertyBits = TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP;
// The text length that TxGetMaxLength reports.
const LONG kMaxTextLength = 0x1000000;

// The stream callback reads up to cb bytes from the memory file. Returning 0 reports no error, and
// a count of 0 at the end of the file ends the stream.
DWORD CALLBACK ReadFromFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
    auto* pFile = reinterpret_cast<CMemFile*>(dwCookie);
    *pcb = static_cast<LONG>(pFile->Read(pbBuff, static_cast<UINT>(cb)));
    return 0;
}

}  // namespace

CKLVRichEditTextHost::CKLVRichEditTextHost() : m_charFormat(), m_paraFormat() {
    const CKLVNonClientMetrics metrics;
    HDC hScreen = ::GetDC(nullptr);
    m_charFormat.cbSize = sizeof m_charFormat;
    m_charFormat.dwMask = kCharFormatMask;
    // The height is converted from pixels to twips with MulDiv(h, 1440, dpi). For example,
    // lfHeight −12 at 96 DPI gives −180, negated to 180 twips, which is 9 points.
    m_charFormat.yHeight = -::MulDiv(metrics.lfMessageFont.lfHeight, 1440, ::GetDeviceCaps(hScreen, LOGPIXELSY));
    // The colour is read once at construction.
    m_charFormat.crTextColor = ::GetSysColor(COLOR_BTNTEXT);
    m_charFormat.bCharSet = 0;
    ::MultiByteToWideChar(CP_ACP, 0, metrics.lfMessageFont.lfFaceName, -1, m_charFormat.szFaceName, LF_FACESIZE);
    // The last character is forced to a terminator so that the face name always ends within the
    // array.
    m_charFormat.szFaceName[LF_FACESIZE - 1] = L'\0';
    ::ReleaseDC(nullptr, hScreen);

    m_paraFormat.cbSize = sizeof m_paraFormat;
    m_paraFormat.dwMask = kParaFormatMask;
    m_paraFormat.wAlignment = PFA_LEFT;

    // Without the library or the services, m_pTextServices stays null, and SetText,
    // SetDefaultCharFormat, CalcSize and Draw return early.
    if (!m_richEditLibrary.LoadLibrary("RICHED20.dll")) return;
    auto pfnCreate = m_richEditLibrary.GetProc<PCreateTextServices>("CreateTextServices");
    IUnknown* pUnknown = nullptr;
    // The nested XTextHost is the host handed to the services. pUnknown is released once
    // ITextServices has been queried, because that pointer holds its own reference.
    if (!pfnCreate || FAILED(pfnCreate(nullptr, &m_xTextHost, &pUnknown)) || !pUnknown) return;
    if (FAILED(pUnknown->QueryInterface(kIID_ITextServices, reinterpret_cast<void**>(&m_pTextServices))))
        m_pTextServices = nullptr;
    pUnknown->Release();
}

CKLVRichEditTextHost::~CKLVRichEditTextHost() {
    // The services' code lives in the library, which the member frees after this body.
    if (m_pTextServices) m_pTextServices->Release();
    m_pTextServices = nullptr;
}

LPUNKNOWN CKLVRichEditTextHost::GetInterface(const IID& iid) {
    // Both identifiers map to the nested host; any other interface goes to the base lookup.
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, kIID_ITextHost)) return &m_xTextHost;
    return CCmdTarget::GetInterface(iid);
}

LRESULT CKLVRichEditTextHost::SetDefaultCharFormat(const CHARFORMATW* pCharFormat) {
    if (!pCharFormat) return 0;
    // The format is kept even without services, and the result is 0 in that case.
    m_charFormat = *pCharFormat;
    if (!m_pTextServices) return 0;
    LRESULT lResult = 0;
    // lResult receives the EM_SETCHARFORMAT result that is returned.
    m_pTextServices->TxSendMessage(EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(&m_charFormat), &lResult);
    return lResult;
}

LONG CKLVRichEditTextHost::SetText(LPCSTR lpszText) {
    if (!m_pTextServices) return 0;
    // A null or empty text clears the contents and returns 0.
    if (!lpszText || !*lpszText) {
        m_pTextServices->TxSetText(L"");
        return 0;
    }
    // The bytes are copied without the terminating zero into a buffer CMemFile can take as
    // non-const.
    std::vector<BYTE> bytes(lpszText, lpszText + std::strlen(lpszText));
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
    stream.pfnCallback = &ReadFromFile;
    LRESULT lCount = 0;
    // lCount receives the characters read; fewer than 1 means the RTF reader took nothing.
    m_pTextServices->TxSendMessage(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream), &lCount);
    if (lCount < 1) {
        // No RTF: the same bytes once more as plain text.
        file.SeekToBegin();
        // The same stream is read again from its start, this time as plain text.
        m_pTextServices->TxSendMessage(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream), &lCount);
    }
    return static_cast<LONG>(lCount);
}

void CKLVRichEditTextHost::LayOut(CDC* pDC, int cx) {
    // The bounds are one pixel high, so only the width matters. CalcSize relies on the
    // EN_REQUESTRESIZE notice that TxNotify stores in m_sizeRequested.
    const RECTL rcBounds = {0, 0, cx, 1};
    RECT rcUpdate = {0, 0, 0, 0};
    // Called only from CalcSize, which has already checked m_pTextServices and pDC.
    m_pTextServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->GetSafeHdc(), nullptr, &rcBounds, nullptr,
                            &rcUpdate, nullptr, 0, TXTVIEW_ACTIVE);
}

CSize CKLVRichEditTextHost::CalcSize(CDC* pDC, int nMaxWidth) {
    if (!m_pTextServices || !pDC) return CSize(0, 0);
    LRESULT lResult = 0;
    // Turns on resize requests so that TxNotify receives EN_REQUESTRESIZE.
    m_pTextServices->TxSendMessage(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE, &lResult);
    m_sizeRequested = CSize(0, 0);
    // Searches widths from 0 up to twice nMaxWidth for the narrowest one that keeps the reference
    // height.
    int lo = 0, hi = 2 * nMaxWidth;
    LONG cyReference = 0;
    bool bFirst = true;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        LayOut(pDC, mid);
        // The first midpoint is exactly nMaxWidth (with nMaxWidth 200: lo 0, hi 400, mid 200), so
        // the reference height is the height at the widest allowed width.
        if (bFirst) cyReference = m_sizeRequested.cy;
        bFirst = false;
        // Taller than the reference means too narrow, so the search moves right; otherwise the
        // width fits and it moves left.
        if (m_sizeRequested.cy > cyReference) lo = mid + 1;
        else hi = mid - 1;
    }
    // When the last layout tried was too narrow, the text is laid out again one pixel wider than
    // hi so that the returned size fits.
    if (m_sizeRequested.cy > cyReference) LayOut(pDC, hi + 1);
    // The size is the last one the services requested, width and height both.
    return m_sizeRequested;
}

void CKLVRichEditTextHost::Draw(CDC* pDC, LPCRECT lprcBounds) {
    if (!m_pTextServices || !pDC || !lprcBounds) return;
    const RECTL rcBounds = {lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom};
    // With the transparent back style from TxGetBackStyle, what is already in the DC shows behind
    // the text.
    m_pTextServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, pDC->GetSafeHdc(), nullptr, &rcBounds, nullptr,
                            nullptr, nullptr, 0, TXTVIEW_ACTIVE);
}

HRESULT CKLVRichEditTextHost::XTextHost::QueryInterface(REFIID riid, void** ppv) {
    // Delegated to the outer object, so reference counting and the GetInterface lookup are shared.
    return m_pOuter->ExternalQueryInterface(&riid, ppv);
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetViewInset(LPRECT prc) {
    ::SetRectEmpty(prc);
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
    *ppCF = &m_pOuter->m_charFormat;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
    *ppPF = reinterpret_cast<const PARAFORMAT*>(&m_pOuter->m_paraFormat);
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetBackStyle(TXTBACKSTYLE* pStyle) {
    *pStyle = TXTBACK_TRANSPARENT;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetMaxLength(DWORD* pLength) {
    *pLength = kMaxTextLength;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetScrollBars(DWORD* pdwScrollBar) {
    *pdwScrollBar = 0;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetAcceleratorPos(LONG* pcp) {
    *pcp = -1;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) {
    *pdwBits = dwMask & kPropertyBits;
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxNotify(DWORD iNotify, void* pv) {
    // Only resize requests are kept; every other notice is acknowledged and ignored.
    if (iNotify == EN_REQUESTRESIZE && pv) {
        const RECT& rc = static_cast<const REQRESIZE*>(pv)->rc;
        // Stores the requested width and height; for example, rc {0, 0, 180, 45} gives 180 × 45.
        m_pOuter->m_sizeRequested = CSize(rc.right - rc.left, rc.bottom - rc.top);
    }
    return S_OK;
}

HRESULT CKLVRichEditTextHost::XTextHost::TxGetSelectionBarWidth(LONG* plSelBarWidth) {
    *plSelBarWidth = 0;
    return S_OK;
}

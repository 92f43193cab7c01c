// SPDX-License-Identifier: Apache-2.0
#include "app/HelpPicture.h"

#include "app/SystemErrorText.h"
#include "app/WideText.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A COM interface pointer released when it goes.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (m_p) m_p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Out hands the pointer's address to a creating call; each use below is on a fresh ComRef, so
    // no held interface is overwritten without its Release.
    T** Out() { return &m_p; }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

// The message reads like "<path> cannot be shown: decoding failed, <system text>", with the
// HRESULT passed on as a DWORD error code for SystemErrorText to put into words.
std::string Cause(const std::string& strPath, const char* lpszStep, HRESULT hr) {
    return strPath + " cannot be shown: " + lpszStep + " failed, " + SystemErrorText(static_cast<DWORD>(hr));
}

// rows holds nWidth * 4 * nHeight bytes: four per pixel, with no padding at the end of a row.
struct Pixels {
    UINT nWidth = 0, nHeight = 0;
    std::vector<BYTE> rows;   // 32-bit blue-green-red-unused, bottom row first
};

// The file decoded, scaled to nMaxWidth when wider, as the rows of a bottom-up DIB.
BOOL Decode(const std::string& strPath, int nMaxWidth, Pixels& pixels, std::string& strFailure) {
    ComRef<IWICImagingFactory> factory;
    HRESULT hr = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                    reinterpret_cast<void**>(factory.Out()));
    // The comma operator stores the cause in strFailure and then returns FALSE, a pattern each
    // failing step below repeats.
    if (FAILED(hr)) return strFailure = Cause(strPath, "the imaging component", hr), FALSE;
    ComRef<IWICBitmapDecoder> decoder;
    // The narrow path is widened through the ANSI code page, as for a path the other narrow file
    // calls take.
    hr = factory->CreateDecoderFromFilename(WideText(strPath, CP_ACP).c_str(), nullptr, GENERIC_READ,
                                            WICDecodeMetadataCacheOnDemand, decoder.Out());
    if (FAILED(hr)) return strFailure = Cause(strPath, "reading", hr), FALSE;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converter;
    // Only the first frame is read. Converting to 32bppBGR gives every source format four bytes a
    // pixel, which the stride below counts on.
    if (FAILED(hr = decoder->GetFrame(0, frame.Out())) || FAILED(hr = factory->CreateFormatConverter(converter.Out())) ||
        FAILED(hr = converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr,
                                          0.0, WICBitmapPaletteTypeCustom)))
        return strFailure = Cause(strPath, "decoding", hr), FALSE;
    UINT nWidth = 0, nHeight = 0;
    converter->GetSize(&nWidth, &nHeight);
    IWICBitmapSource* pSource = converter.Get();
    ComRef<IWICBitmapScaler> scaler;
    // A width of zero or less turns scaling off, and so does a picture no wider than the limit.
    if (nMaxWidth > 0 && nWidth > static_cast<UINT>(nMaxWidth)) {
        // The height keeps the aspect ratio, rounded by MulDiv: 1600 x 900 scaled to 800 wide
        // gives MulDiv(900, 800, 1600) = 450.
        const UINT nScaledHeight = static_cast<UINT>(::MulDiv(static_cast<int>(nHeight), nMaxWidth, static_cast<int>(nWidth)));
        if (FAILED(hr = factory->CreateBitmapScaler(scaler.Out())) ||
            FAILED(hr = scaler->Initialize(converter.Get(), static_cast<UINT>(nMaxWidth), nScaledHeight,
                                           WICBitmapInterpolationModeFant)))
            return strFailure = Cause(strPath, "scaling", hr), FALSE;
        pSource = scaler.Get();
        nWidth = static_cast<UINT>(nMaxWidth);
        nHeight = nScaledHeight;
    }
    // Four bytes a pixel keeps every row a multiple of four bytes, so these rows need no padding
    // to meet a DIB's row alignment.
    const UINT nStride = nWidth * 4;
    std::vector<BYTE> topDown(static_cast<size_t>(nStride) * nHeight);
    if (FAILED(hr = pSource->CopyPixels(nullptr, nStride, static_cast<UINT>(topDown.size()), topDown.data())))
        return strFailure = Cause(strPath, "decoding", hr), FALSE;
    pixels.nWidth = nWidth;
    pixels.nHeight = nHeight;
    pixels.rows.resize(topDown.size());
    // The source gives the top row first and a bottom-up DIB wants it last. Row y goes to row
    // nHeight - 1 - y, so for a height of 3, row 0 goes to row 2.
    for (UINT y = 0; y < nHeight; ++y)
        std::copy_n(&topDown[static_cast<size_t>(y) * nStride], nStride,
                    &pixels.rows[static_cast<size_t>(nHeight - 1 - y) * nStride]);
    return TRUE;
}

// Each byte becomes two lowercase hex digits, with a line break after every 64 bytes (128 digits);
// an RTF reader skips line breaks within picture hex data.
void AppendHex(std::string& strOut, const BYTE* pBytes, size_t nCount) {
    static const char s_digits[] = "0123456789abcdef";
    for (size_t i = 0; i < nCount; ++i) {
        strOut += s_digits[pBytes[i] >> 4];
        strOut += s_digits[pBytes[i] & 15];
        if (i % 64 == 63) strOut += '\n';
    }
}

}  // namespace

std::string HelpPictureRtf(const std::string& strPath, int nMaxWidth, std::string& strFailure) {
    Pixels pixels;
    if (!Decode(strPath, nMaxWidth, pixels, strFailure)) return std::string();
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = static_cast<LONG>(pixels.nWidth);
    // A positive biHeight marks the bitmap as bottom-up, matching the row order Decode built.
    header.biHeight = static_cast<LONG>(pixels.nHeight);
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pixels.rows.size());
    // No goal size: the view shows the bitmap pixel for pixel.
    char szHead[96];
    // \dibitmap0 tells the reader the hex that follows is a DIB; \picw and \pich give its size in
    // pixels. 96 bytes holds the fixed text and two 10-digit numbers.
    std::snprintf(szHead, sizeof(szHead), "{\\rtf1{\\pict\\dibitmap0\\picw%u\\pich%u\n", pixels.nWidth, pixels.nHeight);
    std::string strRtf = szHead;
    // Each byte becomes about 129/64 characters (two digits plus a break per 64 bytes). 33/16 is a
    // little more than that, so a single reserve covers the header, the extra 4 bytes, the pixels
    // and the closing braces.
    strRtf.reserve(strRtf.size() + (sizeof(header) + 4 + pixels.rows.size()) * 33 / 16 + 8);
    AppendHex(strRtf, reinterpret_cast<const BYTE*>(&header), sizeof(header));
    // Wine's rich edit looks for the pixels past a whole BITMAPINFO (the header and one colour):
    // one pixel of nothing stands there, which a reader that looks right after the header takes
    // as the first pixel, moving the picture by a pixel.
    const BYTE unused[4] = {0, 0, 0, 0};
    AppendHex(strRtf, unused, sizeof(unused));
    AppendHex(strRtf, pixels.rows.data(), pixels.rows.size());
    // The first brace closes the \pict group and the second closes the \rtf1 document.
    strRtf += "}}";
    return strRtf;
}

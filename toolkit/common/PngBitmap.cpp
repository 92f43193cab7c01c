// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/PngBitmap.h"

#include "classlib/MemFile.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// DecodePng consumes these signature bytes itself. png_set_sig_bytes then tells libpng to start
// reading after them.
const size_t nSignatureBytes = 8;
// A resource shorter than this is refused before any decoding starts.
const DWORD nMinResourceBytes = 10;

// Everything the decoder allocates, kept outside the frame that calls setjmp so that a
// longjmp from libpng finds it intact.
struct CDecodeState {
    CFile* pFile = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    BYTE* pPixels = nullptr;
    png_bytep* ppRows = nullptr;

    // The destructor runs on every exit from DecodePng, including after a longjmp has returned to
    // the setjmp in DecodeInto. A pixel buffer handed to the caller has already been detached by
    // nulling pPixels, so it survives.
    ~CDecodeState() {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::free(ppRows);
        std::free(pPixels);
    }
};

// Errors leave libpng by longjmp only: no C++ exception may unwind through its frames.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The state comes from the io pointer set in DecodeInto. A file exception, or a length that does
// not fit a UINT, counts as zero bytes read. Any short read becomes png_error, which leaves
// through OnPngError's longjmp.
void ReadFromFile(png_structp png, png_bytep pData, png_size_t nLength) {
    auto* pState = static_cast<CDecodeState*>(png_get_io_ptr(png));
    UINT nRead = 0;
    try {
        nRead = nLength <= UINT_MAX ? pState->pFile->Read(pData, static_cast<UINT>(nLength)) : 0;
    } catch (CException* e) {
        e->Delete();
    }
    if (nRead != nLength) png_error(png, "short read");
}

// Output is normalised to 8 bits per sample in RGB or RGBA order. A palette image with a tRNS
// chunk, for example, is expanded to 4 channels.
void SetTransformations(png_structp png, png_infop info, CKLVPngBitmap::CBackground* pBackground) {
    png_uint_32 nWidth, nHeight;
    int nBitDepth, nColorType;
    png_get_IHDR(png, info, &nWidth, &nHeight, &nBitDepth, &nColorType, nullptr, nullptr, nullptr);
    if (nBitDepth == 16) png_set_strip_16(png);
    if (nColorType == PNG_COLOR_TYPE_PALETTE || nBitDepth < 8 || png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (nColorType == PNG_COLOR_TYPE_GRAY || nColorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);

    png_color_16p pFileBackground = nullptr;
    // Pixels are composited against the file's own background colour. Each component is also
    // reported through a BYTE cast, which keeps its low 8 bits.
    if (png_get_bKGD(png, info, &pFileBackground)) {
        png_set_background(png, pFileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        pBackground->red = static_cast<BYTE>(pFileBackground->red);
        pBackground->green = static_cast<BYTE>(pFileBackground->green);
        pBackground->blue = static_cast<BYTE>(pFileBackground->blue);
    }
    double dFileGamma;
    // Gamma is corrected for a 2.2 display only when the file carries a gAMA chunk.
    if (png_get_gAMA(png, info, &dFileGamma)) png_set_gamma(png, 2.2, dFileGamma);
    // Interlace handling lets png_read_image deliver complete rows. png_read_update_info must
    // follow every transformation, so that rowbytes and channels describe the transformed rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Steps that libpng may leave by longjmp; only pState is touched on the way.
bool DecodeInto(CDecodeState* pState, int* pnWidth, int* pnHeight, int* pnChannels,
                CKLVPngBitmap::CBackground* pBackground) {
    // A nonzero return means libpng failed and longjmped back here. Every allocation lives in
    // pState, so the caller's destructor frees it.
    if (setjmp(png_jmpbuf(pState->png))) return false;
    png_set_read_fn(pState->png, pState, ReadFromFile);
    png_set_sig_bytes(pState->png, static_cast<int>(nSignatureBytes));
    png_read_info(pState->png, pState->info);
    SetTransformations(pState->png, pState->info, pBackground);

    const png_uint_32 nWidth = png_get_image_width(pState->png, pState->info);
    const png_uint_32 nHeight = png_get_image_height(pState->png, pState->info);
    const size_t nRowBytes = png_get_rowbytes(pState->png, pState->info);
    const int nChannels = png_get_channels(pState->png, pState->info);
    // The bitmap made from it must stay within what a DIB section can address.
    if (nWidth == 0 || nHeight == 0 || nRowBytes < size_t(nWidth) * nChannels || nWidth > INT_MAX / 4 ||
        nHeight > INT_MAX / 4 / nWidth || nRowBytes > INT_MAX / nHeight)
        return false;
    // For a 100×50 RGBA image, nRowBytes is 400 and the buffer is 20000 bytes. The bounds checked
    // above keep this product within INT_MAX.
    pState->pPixels = static_cast<BYTE*>(std::malloc(nRowBytes * nHeight));
    pState->ppRows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * nHeight));
    if (!pState->pPixels || !pState->ppRows) return false;
    // Each row pointer points into the one contiguous buffer, so the rows come out top row first.
    for (png_uint_32 y = 0; y < nHeight; ++y) pState->ppRows[y] = pState->pPixels + y * nRowBytes;
    png_read_image(pState->png, pState->ppRows);
    png_read_end(pState->png, nullptr);
    *pnWidth = static_cast<int>(nWidth);
    *pnHeight = static_cast<int>(nHeight);
    *pnChannels = nChannels;
    return true;
}

}  // namespace

// The signature is checked before any libpng structure exists, so a non-PNG fails cheaply. On
// success, ownership of the pixels moves to *ppPixels: state.pPixels is nulled so that the
// destructor leaves them alone.
BOOL CKLVPngBitmap::DecodePng(CFile* pFile, BYTE** ppPixels, int* pnWidth, int* pnHeight, int* pnChannels,
                              CBackground* pBackground) {
    *ppPixels = nullptr;
    BYTE signature[nSignatureBytes];
    try {
        if (pFile->Read(signature, sizeof signature) != sizeof signature) return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    if (png_sig_cmp(signature, 0, sizeof signature) != 0) return FALSE;

    CDecodeState state;
    state.pFile = pFile;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, nullptr);
    if (!state.png) return FALSE;
    state.info = png_create_info_struct(state.png);
    if (!state.info) return FALSE;
    // The background stays black when the file has no bKGD chunk. It is copied out only after a
    // successful decode.
    CBackground background;
    if (!DecodeInto(&state, pnWidth, pnHeight, pnChannels, &background)) return FALSE;
    if (pBackground) *pBackground = background;
    *ppPixels = state.pPixels;
    state.pPixels = nullptr;
    return TRUE;
}

// Pixels are converted from R, G, B (and A) to the B, G, R, A byte order of the DIB. For example,
// 3-channel bytes 10, 20, 30 become 30, 20, 10, 0. The negative height makes the section top-down,
// so source row 0 is the first row.
HBITMAP CKLVPngBitmap::CreateBitmap32FromPixels(const BYTE* pPixels, int nWidth, int nHeight, int nChannels) {
    if (!pPixels || nWidth <= 0 || nHeight <= 0 || (nChannels != 3 && nChannels != 4)) return nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!hBitmap) return nullptr;
    auto* pTarget = static_cast<BYTE*>(pvBits);
    const size_t nPixels = static_cast<size_t>(nWidth) * nHeight;
    for (size_t i = 0; i < nPixels; ++i, pTarget += 4, pPixels += nChannels) {
        pTarget[0] = pPixels[2];
        pTarget[1] = pPixels[1];
        pTarget[2] = pPixels[0];
        pTarget[3] = nChannels == 4 ? pPixels[3] : 0;
    }
    return hBitmap;
}

BOOL CKLVPngBitmap::LoadPngFromFile(CFile* pFile) {
    BYTE* pPixels = nullptr;
    int nWidth = 0, nHeight = 0, nChannels = 0;
    if (!DecodePng(pFile, &pPixels, &nWidth, &nHeight, &nChannels, nullptr)) return FALSE;
    HBITMAP hBitmap = CreateBitmap32FromPixels(pPixels, nWidth, nHeight, nChannels);
    // The decoded buffer is freed whether or not a bitmap was made, since DecodePng gave it to
    // this caller.
    std::free(pPixels);
    if (!hBitmap) return FALSE;
    m_bAlpha = nChannels == 4;
    return Attach(hBitmap);
}

// The existing bitmap and the alpha flag are cleared first, so any failure leaves the object
// empty.
BOOL CKLVPngBitmap::LoadPngFromResource(HMODULE hModule, HRSRC hResource) {
    m_bAlpha = FALSE;
    DeleteObject();
    if (!hResource) return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
    const void* pvData = hGlobal ? ::LockResource(hGlobal) : nullptr;
    const DWORD nSize = ::SizeofResource(hModule, hResource);
    if (!pvData || nSize < nMinResourceBytes) return FALSE;
    // The memory file only reads: the resource bytes are never written.
    CMemFile file(static_cast<BYTE*>(const_cast<void*>(pvData)), nSize, 0);
    // The memory file lives on this frame. LoadPngFromFile finishes reading before it goes away.
    return LoadPngFromFile(&file);
}

// SPDX-License-Identifier: Apache-2.0
#pragma once

// The screen's pixels as the display shows them (read back with GDI from the screen's DC), for
// tests that check what a person sees: a window painted, its text drawn, nothing hidden. Under
// Wine the screen is the X display; what a window painted reaches it once Wine has flushed the
// window's surface, so a test captures again until what it looks for is there.

#ifdef _WIN32

#include <windows.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The screen's pixels of a rectangle, top row first.
struct ScreenCapture {
    RECT rc{};
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>((y - rc.top) * (rc.right - rc.left) + (x - rc.left))]; }
    // How many colours a part of the capture (screen coordinates) shows: 1 for a blank area.
    size_t coloursIn(const RECT& rcPart) const
    {
        std::set<COLORREF> colours;
        for (int y = rcPart.top; y < rcPart.bottom; ++y)
            for (int x = rcPart.left; x < rcPart.right; ++x) colours.insert(at(x, y));
        return colours.size();
    }
    // Kept for the eye: a top-down 32-bit bitmap file.
    bool save(const std::string& strPath) const
    {
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + cx * cy * 4), 0, 0,
                              sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        std::ofstream out(strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof(file));
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        for (COLORREF colour : pixels) {
            const DWORD bgra = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
            out.write(reinterpret_cast<const char*>(&bgra), sizeof(bgra));
        }
        return static_cast<bool>(out);
    }
};

// The part of rcWanted on the screen: the screen gives no pixels beyond its edges (a maximised
// window's borders lie outside it), and a copy that reaches past them copies nothing at all.
inline ScreenCapture captureScreen(const RECT& rcWanted)
{
    const RECT rcScreen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT rc{};
    ::IntersectRect(&rc, &rcWanted, &rcScreen);
    ScreenCapture capture;
    capture.rc = rc;
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMemory = ::CreateCompatibleDC(hScreen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMemory, hBitmap);
    ::BitBlt(hMemory, 0, 0, cx, cy, hScreen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    const auto* pPixels = static_cast<const DWORD*>(pBits);
    for (int i = 0; pPixels && i < cx * cy; ++i) {
        const DWORD bgra = pPixels[i];
        capture.pixels.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
    }
    ::SelectObject(hMemory, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemory);
    ::ReleaseDC(nullptr, hScreen);
    return capture;
}

}  // namespace testsupport

#endif

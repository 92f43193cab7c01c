// SPDX-License-Identifier: Apache-2.0
// The windowless rich-edit host over the system's text services: RTF or plain text in, the
// narrowest width that keeps a text's height, and nothing left behind by many rounds or by the
// host itself.
#include "classlib/ClassLib.h"
#include "classlib/WindowTestSupport.h"
#include "toolkit/commandbars/tooltips/RichEditTextHost.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <memory>
#include <string>

namespace {

std::wstring ServicesText(CKLVRichEditTextHost& host) {
    BSTR bstr = nullptr;
    if (FAILED(host.m_pTextServices->TxGetText(&bstr)) || !bstr) return std::wstring();
    // The text is read back from the services themselves rather than from what SetText was given,
    // so a check sees what the RTF or plain-text pass actually left; a failing call or a null BSTR
    // gives an empty string, as the empty and null cases expect.
    std::wstring str(bstr);
    ::SysFreeString(bstr);
    // The services end the last paragraph with a carriage return.
    while (!str.empty() && (str.back() == L'\r' || str.back() == L'\n')) str.pop_back();
    return str;
}

// A snapshot of the process's GDI and USER handle counts and its committed bytes (PagefileUsage),
// taken before and after a loop so that a leak shows as a difference.
struct Counts {
    DWORD nGdi, nUser;
    SIZE_T cbCommitted;
    static Counts Now() {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
        const classlib_test::HandleCounts handles = classlib_test::CountHandles();
        return {handles.nGdi, handles.nUser, counters.PagefileUsage};
    }
};

class RichEditTextHostTest : public ::testing::Test {
protected:
    // Every test here reaches the services through SetText, CalcSize or m_pTextServices, so
    // without them the rest would fail for an unrelated reason.
    void SetUp() override { ASSERT_TRUE(m_host.HasTextServices()) << "the system's text services are missing"; }
    CKLVRichEditTextHost m_host;
    // A DC on the screen (null window), passed to CalcSize for measuring.
    CClientDC m_dc{nullptr};
};

TEST_F(RichEditTextHostTest, RtfAndPlainTextBothShow) {
    struct Case {
        const char* what;
        const char* pszText;
        LONG nExpectedCount;
        const wchar_t* pszShown;
    } const cases[] = {
        {"plain text: the RTF pass reads nothing, the text pass all", "Hello, tip", 10, L"Hello, tip"},
        {"RTF", "{\\rtf1\\ansi Hello {\\b bold} tip}", -1, L"Hello bold tip"},
        {"empty", "", 0, L""},
        {"null", nullptr, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first sets other text, so the empty and null cases must really clear it
        // instead of passing because the host started empty.
        m_host.SetText("something before");
        const LONG nCount = m_host.SetText(c.pszText);
        // A negative expectation checks only that something was read; for plain text the count is
        // 10, the length of "Hello, tip".
        if (c.nExpectedCount >= 0) EXPECT_EQ(nCount, c.nExpectedCount);
        else EXPECT_GT(nCount, 0);
        EXPECT_EQ(ServicesText(m_host), c.pszShown);
    }
}

TEST_F(RichEditTextHostTest, CalcSizeFindsTheNarrowestWidthThatKeepsTheHeight) {
    const int cxMax = 300;
    m_host.SetText("Hi there");
    // "Hi there" fits on one line at 300 pixels, so the narrowest width lies below the limit.
    const CSize sizeShort = m_host.CalcSize(&m_dc, cxMax);
    EXPECT_GT(sizeShort.cx, 0);
    EXPECT_LT(sizeShort.cx, cxMax);
    EXPECT_GT(sizeShort.cy, 0);
    m_host.SetText("Hi");
    // Shortening the text to "Hi" changes the width, but the height stays that of one line.
    EXPECT_EQ(m_host.CalcSize(&m_dc, cxMax).cy, sizeShort.cy) << "one line high";

    std::string strLong;
    // Forty repetitions of 15 characters make 600 characters, far more than fits in 300 pixels, so
    // the text has to wrap.
    for (int i = 0; i < 40; ++i) strLong += "wrapping words ";
    m_host.SetText(strLong.c_str());
    const CSize sizeLong = m_host.CalcSize(&m_dc, cxMax);
    // The width may reach one pixel past cxMax, no further.
    EXPECT_LE(sizeLong.cx, cxMax + 1);
    // A full paragraph wraps at close to the limit, so narrowing it to under half would add lines
    // and break the height the search must keep.
    EXPECT_GT(sizeLong.cx, cxMax / 2);
    EXPECT_GE(sizeLong.cy, 2 * sizeShort.cy) << "wrapped over several lines";
}

TEST_F(RichEditTextHostTest, DrawingPaintsTheText) {
    m_host.SetText("Tip");
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 60;
    // A negative height makes the DIB top-down; 32 bits per pixel, 60 by 30.
    bmi.bmiHeader.biHeight = -30;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    CBitmap bitmap;
    bitmap.Attach(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
    // The background is white first, so any pixel that is not white afterwards was painted by
    // Draw.
    dc.FillSolidRect(0, 0, 60, 30, RGB(255, 255, 255));
    const CRect rc(0, 0, 60, 30);
    m_host.Draw(&dc, rc);
    int nInked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) nInked += dc.GetPixel(x, y) != RGB(255, 255, 255);
    // The old bitmap goes back into the DC before the CBitmap and the CDC are destroyed.
    dc.SelectObject(hOld);
    EXPECT_GT(nInked, 10);
}

TEST_F(RichEditTextHostTest, AThousandRoundsLeaveNothingBehind) {
    const char* const texts[] = {"{\\rtf1 Round \\i italic\\i0 text}", "A plain round of text that wraps somewhere"};
    // The services keep the fonts of the styles they met.
    for (const char* pszText : texts) {
        m_host.SetText(pszText);
        m_host.CalcSize(&m_dc, 120);
    }
    // The baseline is taken after the warm-up, so the fonts kept for the italic style are counted
    // on both sides.
    const Counts before = Counts::Now();
    for (int i = 0; i < 1000; ++i) {
        m_host.SetText(texts[i % 2]);
        m_host.CalcSize(&m_dc, 120);
    }
    const Counts after = Counts::Now();
    EXPECT_EQ(after.nGdi, before.nGdi);
    EXPECT_EQ(after.nUser, before.nUser);
    // Committed memory may grow by up to 8 MB over the thousand rounds, while both handle counts
    // must come back exactly.
    EXPECT_LT(after.cbCommitted, before.cbCommitted + 8 * 1024 * 1024);
}

TEST(RichEditTextHostLifetime, TheServicesGoBeforeTheirLibrary) {
    // The library check below means something only if no earlier test in this process has loaded
    // the library and still holds it.
    const BOOL bLoadedBefore = ::GetModuleHandleA("riched20.dll") != nullptr;
    const Counts before = Counts::Now();
    for (int i = 0; i < 200; ++i) {
        // Each round creates and destroys a whole host, so its services and its library reference
        // are released 200 times.
        auto pHost = std::make_unique<CKLVRichEditTextHost>();
        ASSERT_TRUE(pHost->HasTextServices());
        pHost->SetText("short-lived");
        // A null DC is allowed here; the check needs only a non-negative width.
        EXPECT_GT(pHost->CalcSize(nullptr, 100).cx, -1);
    }
    if (!bLoadedBefore) {
        EXPECT_EQ(::GetModuleHandleA("riched20.dll"), nullptr) << "the library was freed";
    }
    const Counts after = Counts::Now();
    EXPECT_EQ(after.nGdi, before.nGdi);
    // Services left behind would hold several kilobytes each.
    EXPECT_LT(after.cbCommitted, before.cbCommitted + 512 * 1024);
}

}  // namespace

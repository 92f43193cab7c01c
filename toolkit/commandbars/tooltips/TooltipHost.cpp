// SPDX-License-Identifier: Apache-2.0
// The tooltip host: settings, the window of each style, and the filter that keeps the owner's
// tool under the cursor registered with the window.
#include "toolkit/commandbars/tooltips/TooltipHost.h"

#include "classlib/Controls.h"
#include "classlib/Wnd.h"
#include "toolkit/common/NonClientMetrics.h"
#include "toolkit/commandbars/tooltips/TooltipWnd.h"
#include "toolkit/common/DrawHelpers.h"
#include "toolkit/common/ImageManager.h"
#include "toolkit/common/LoadedModule.h"

#include <windowsx.h>

#include <cstdlib>
#include <cstring>

namespace {

// Copies the text into memory from malloc; the filter frees it once the window has its copy.
LPSTR CopyText(LPCTSTR lpszText) {
    // A null text is copied as an empty string, and the size counts the terminator: "Save" takes 5
    // bytes.
    const size_t cb = std::strlen(lpszText ? lpszText : "") + 1;
    auto* psz = static_cast<LPSTR>(std::malloc(cb));
    // When malloc fails nothing is copied and the record ends up with a null text pointer, which
    // the later free accepts.
    if (psz) std::memcpy(psz, lpszText ? lpszText : "", cb);
    return psz;
}

// lParam belongs to the record only when cbSize reaches past it. A plain record (cbSize
// nToolInfoSize, the offset of lParam) never has its lParam read as a block.
KLVTOOLTIPBLOCK* BlockOf(const TOOLINFO& ti) {
    return ti.cbSize >= CKLVTooltipHost::nToolInfoExSize ? reinterpret_cast<KLVTOOLTIPBLOCK*>(ti.lParam) : nullptr;
}

// Frees what the owner's hit test put into a record: the text copy and the extended block.
class CToolInfoOwner {
public:
    explicit CToolInfoOwner(TOOLINFO& ti) : m_ti(ti) {}
    // Runs when the filter's record goes out of scope, after ReplaceTool and RelayEvent. By then
    // the text may be the body copy that ReplaceTool put in, and that copy is freed here too.
    ~CToolInfoOwner() {
        // The callback marker is not memory from malloc, so it is never freed; free of a null
        // pointer does nothing.
        if (m_ti.lpszText != LPSTR_TEXTCALLBACKA) std::free(m_ti.lpszText);
        m_ti.lpszText = nullptr;
        delete BlockOf(m_ti);
        // lParam is cleared only in an extended record, because a plain record's lParam lies
        // outside its size.
        if (m_ti.cbSize >= CKLVTooltipHost::nToolInfoExSize) m_ti.lParam = 0;
    }
    // Two owners of one record would free its text and delete its block twice.
    CToolInfoOwner(const CToolInfoOwner&) = delete;
    CToolInfoOwner& operator=(const CToolInfoOwner&) = delete;

private:
    TOOLINFO& m_ti;
};

// The screen point of a mouse message: client messages carry it in the window's client
// co-ordinates, non-client ones in screen co-ordinates; anything else is at the cursor.
CPoint MessagePoint(HWND hWnd, UINT message, LPARAM lParam) {
    // GET_X_LPARAM keeps the sign, so points left of or above the primary monitor stay negative.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Non-client messages already carry screen co-ordinates and are left as they are.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        ::ClientToScreen(hWnd, &pt);
    } else if (!(message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK)) {
        ::GetCursorPos(&pt);
    }
    return pt;
}

// The owner's top-level window is the active one: its last active pop-up is in the foreground.
BOOL IsTopParentActive(CWnd* pOwner) {
    // A window with no top-level parent stands for itself.
    CWnd* pTop = pOwner->GetTopLevelParent();
    HWND hWndTop = pTop ? pTop->m_hWnd : pOwner->m_hWnd;
    // Comparing with the last active pop-up means a dialog owned by the top window also counts as
    // active.
    return ::GetForegroundWindow() == ::GetLastActivePopup(hWndTop);
}

// The message's window leads up to the owner through its parents.
BOOL IsWithinOwner(HWND hWndOwner, HWND hWnd) {
    // The walk climbs only while the window has WS_CHILD; a pop-up or top-level window ends it,
    // and a null window gives FALSE.
    for (; hWnd; hWnd = (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : nullptr)
        if (hWnd == hWndOwner) return TRUE;
    return FALSE;
}

void StripMnemonics(LPSTR lpszText) {
    // The callback marker is not a string and must not be written to.
    if (lpszText && lpszText != LPSTR_TEXTCALLBACKA) CKLVDrawHelpers::StripMnemonics(lpszText);
}

}  // namespace

BOOL CKLVTooltipHost::IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// GetKeyState is negative when the high bit is set, that is the button is down as of the message
// being processed.
BOOL CKLVTooltipHost::IsAnyMouseButtonDown() {
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0;
}

// The default is half the screen width, 960 on a 1920-pixel screen.
CKLVTooltipHost::CKLVTooltipHost()
    : m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2), m_lastInfo() {
    const CKLVNonClientMetrics metrics;
    // Both fonts copy the system's status font and differ only in weight.
    LOGFONTA lf = metrics.lfStatusFont;
    lf.lfWeight = FW_NORMAL;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

CKLVTooltipHost::~CKLVTooltipHost() { DestroyToolTip(); }

DWORD CKLVTooltipHost::GetComCtlVersion() const { return ::GetComCtlVersion(); }

void CKLVTooltipHost::DestroyToolTip() {
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
    m_pToolTip.reset();
    // Clearing the record means the next filter sends no TTM_DELTOOLA to a window that never had
    // that tool.
    m_lastInfo = TOOLINFOA();
}

void CKLVTooltipHost::SetStyle(int nStyle) {
    // The same style keeps the window; another one destroys it so that PrepareToolTip makes the
    // new kind on the next message.
    if (nStyle == m_nStyle) return;
    m_nStyle = nStyle;
    DestroyToolTip();
}

void CKLVTooltipHost::ShowTitleAndDescription(BOOL bShow, int nTitleIcon) {
    m_bShowTitleAndDescription = bShow;
    m_nTitleIcon = nTitleIcon;
}

void CKLVTooltipHost::ShowImage(BOOL bShow, int nImageBase) {
    m_bShowImage = bShow;
    m_nImageBase = nImageBase;
}

void CKLVTooltipHost::SetMaxTipWidth(int nWidth) {
    // Any value other than -1 is kept as it is. It reaches a window only when PrepareToolTip
    // creates one, as do the margin, colours and delays.
    m_nMaxTipWidth = nWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : nWidth;
}

void CKLVTooltipHost::SetTooltipWindowStyle(DWORD dwStyle) {
    // The same bits keep the window; new bits destroy it so the next tip recreates it with them.
    if (dwStyle == m_dwTipStyle) return;
    m_dwTipStyle = dwStyle;
    DestroyToolTip();
}

void CKLVTooltipHost::SetDelayTime(DWORD dwDuration, int nTime) {
    // Any other duration is ignored. The values are sent only to a window created later, never to
    // the current one.
    if (dwDuration == TTDT_INITIAL) m_nInitialDelay = nTime;
    else if (dwDuration == TTDT_RESHOW) m_nReshowDelay = nTime;
    else if (dwDuration == TTDT_AUTOPOP) m_nAutoPopDelay = nTime;
}

void CKLVTooltipHost::Activate(BOOL bActivate) {
    // With no window this does nothing.
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->SendMessage(TTM_ACTIVATE, bActivate);
}

void CKLVTooltipHost::CancelToolTips() {
    if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->SendMessage(TTM_POP);
}

CWnd* CKLVTooltipHost::CreateToolTip(CWnd* pOwner) {
    DestroyToolTip();
    // TTS_NOPREFIX is always set: ampersands are handled by the host, which strips them in
    // ReplaceTool unless tipNoPrefix is set.
    const DWORD dwStyle = WS_POPUP | m_dwTipStyle | TTS_ALWAYSTIP | TTS_NOPREFIX;
    HWND hWndOwner = AfxGetSafeHwnd(pOwner);
    // Styles 2 and up get the toolkit's window; 0 and 1 get the system control, 1 with
    // TTS_BALLOON.
    if (m_nStyle >= 2) {
        std::unique_ptr<CKLVTooltipWnd> pWnd = CKLVTooltipWnd::CreateForStyle(m_nStyle, this);
        // On failure m_pToolTip stays empty, since DestroyToolTip already reset it.
        if (!pWnd->CreateTipWindow(dwStyle, hWndOwner)) return nullptr;
        m_pToolTip = std::move(pWnd);
    } else {
        auto pWnd = std::make_unique<CWnd>();
        // The common controls' classes must be registered before the tooltip class can be created.
        AfxInitCommonControls(ICC_WIN95_CLASSES);
        if (!pWnd->CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, dwStyle | (m_nStyle == 1 ? TTS_BALLOON : 0),
                            CRect(0, 0, 0, 0), CWnd::FromHandle(hWndOwner), 0))
            return nullptr;
        // Only the system control is given the normal font here.
        pWnd->SetFont(&m_fontNormal);
        m_pToolTip = std::move(pWnd);
    }
    return m_pToolTip.get();
}

void CKLVTooltipHost::FillInToolInfo(TOOLINFO* pToolInfo, HWND hWnd, const CRect& rcTool, INT_PTR nHit,
                                     LPCTSTR lpszText) {
    // A null record, or one too small to hold the rectangle and text, is left untouched.
    if (!pToolInfo || pToolInfo->cbSize < nToolInfoSize) return;
    pToolInfo->hwnd = hWnd;
    pToolInfo->uId = static_cast<UINT_PTR>(nHit);
    pToolInfo->rect = rcTool;
    pToolInfo->lpszText = CopyText(lpszText);
}

void CKLVTooltipHost::FillInToolInfoEx(TOOLINFO* pToolInfo, HWND hWnd, const CRect& rcTool, INT_PTR nHit,
                                       const CString& strText, const CString& strTitle,
                                       const CString& strDescription, CKLVImageManager* pImageManager) {
    FillInToolInfo(pToolInfo, hWnd, rcTool, nHit, strText);
    // The block is added only when the record has room for lParam.
    if (!pToolInfo || pToolInfo->cbSize < nToolInfoExSize) return;
    auto* pBlock = new KLVTOOLTIPBLOCK;
    // Title and body are kept only when both are non-empty. Otherwise the block's strings stay
    // empty and ReplaceTool shows the plain text with no title.
    if (!strDescription.IsEmpty() && !strTitle.IsEmpty()) {
        pBlock->strBody = strDescription;
        pBlock->strTitle = strTitle;
    }
    pBlock->pImageManager = pImageManager;
    // A block already in the record, from an earlier call for the same record, is deleted before
    // it is replaced. The filter's zeroed record makes this a null delete the first time.
    delete BlockOf(*pToolInfo);
    pToolInfo->lParam = reinterpret_cast<LPARAM>(pBlock);
}

BOOL CKLVTooltipHost::IsRelayedMessage(UINT message) const {
    // Moves and button releases, client and non-client.
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
           message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// Button presses, double clicks and keyboard messages cancel the tip.
BOOL CKLVTooltipHost::IsCancelMessage(UINT message) const {
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
        return TRUE;
    default:
        return message >= WM_KEYFIRST && message <= WM_SYSDEADCHAR;
    }
}

void CKLVTooltipHost::FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam) {
    // A bar sends every message it gets: the record (and the cursor position) only for those
    // the filter acts on.
    if (!pOwner || !pOwner->m_hWnd || !(IsCancelMessage(message) || IsRelayedMessage(message))) return;
    MSG msg = {};
    msg.hwnd = pOwner->m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(::GetMessageTime());
    msg.pt = MessagePoint(pOwner->m_hWnd, message, lParam);
    // bForce is FALSE, but the record's window is the owner itself, so the ownership check passes.
    FilterToolTipMessage(pOwner, &msg, FALSE);
}

CWnd* CKLVTooltipHost::PrepareToolTip(CWnd* pOwner) {
    CWnd* pTop = pOwner->GetTopLevelParent();
    HWND hWndTop = pTop ? pTop->m_hWnd : pOwner->m_hWnd;
    // An existing window is reused only while it is owned by the owner's top-level window; a bar
    // in another top-level window gets a new one.
    if (m_pToolTip && m_pToolTip->m_hWnd && ::GetWindow(m_pToolTip->m_hWnd, GW_OWNER) == hWndTop)
        return m_pToolTip.get();
    CWnd* pToolTip = CreateToolTip(CWnd::FromHandle(hWndTop));
    if (!pToolTip) return nullptr;
    // Settings are sent once, when the window is new.
    pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, m_nMaxTipWidth);
    pToolTip->SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&m_rcMargin));
    // A colour or delay of -1 leaves the window's own.
    if (m_clrBack != COLORREF(-1)) pToolTip->SendMessage(TTM_SETTIPBKCOLOR, m_clrBack);
    if (m_clrText != COLORREF(-1)) pToolTip->SendMessage(TTM_SETTIPTEXTCOLOR, m_clrText);
    if (m_nReshowDelay != -1) pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, m_nReshowDelay);
    if (m_nInitialDelay != -1) pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, m_nInitialDelay);
    if (m_nAutoPopDelay != -1) pToolTip->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, m_nAutoPopDelay);
    // The window starts inactive; ReplaceTool activates it for a tool.
    pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
    return pToolTip;
}

void CKLVTooltipHost::FilterToolTipMessage(CWnd* pOwner, const MSG* pMsg, BOOL bForce) {
    if (!pOwner || !pOwner->m_hWnd) return;
    // With bForce the message's window need not lie under the owner.
    if (!bForce && !IsWithinOwner(pOwner->m_hWnd, pMsg->hwnd)) return;
    // The tool stays registered and m_lastInfo unchanged, so the window stays inactive until the
    // mouse reaches another tool or none.
    if (IsCancelMessage(pMsg->message)) {
        Activate(FALSE);
        return;
    }
    // While any button is held the registered tool and the window are left alone.
    if (!IsRelayedMessage(pMsg->message) || IsAnyMouseButtonDown()) return;

    // A tip that shows while the owner's top-level window is inactive is deactivated instead of
    // updated.
    if (m_pToolTip && m_pToolTip->m_hWnd && m_pToolTip->IsWindowVisible() && !IsTopParentActive(pOwner)) {
        Activate(FALSE);
        return;
    }
    CWnd* pToolTip = PrepareToolTip(pOwner);
    if (!pToolTip) return;

    CPoint ptClient = pMsg->pt;
    // The hit test takes client co-ordinates.
    pOwner->ScreenToClient(&ptClient);
    TOOLINFOA ti = {};
    // Only the extended size lets FillInToolInfoEx add a block, so a block exists only when titles
    // or images are wanted.
    ti.cbSize = (m_bShowTitleAndDescription || m_bShowImage) ? nToolInfoExSize : nToolInfoSize;
    const INT_PTR nHit = pOwner->OnToolHitTest(ptClient, &ti);
    // Frees the text and block the hit test put in at the end of this call.
    CToolInfoOwner owner(ti);
    // Every mouse move comes here: while the mouse stays on one tool, or on none, the window
    // keeps what it has.
    const BOOL bUnchanged = nHit == -1 ? m_lastInfo.cbSize == 0
                                       : m_lastInfo.hwnd == ti.hwnd && m_lastInfo.uId == ti.uId &&
                                             ::EqualRect(&m_lastInfo.rect, &ti.rect);
    // Within one button hwnd, uId and rect match, so only the relay runs. A change of text alone
    // with the same rectangle is not noticed.
    if (!bUnchanged) ReplaceTool(pOwner, pToolTip, ti, nHit);
    // The window sees every relayed message, whether or not the tool changed.
    RelayEvent(pToolTip, pMsg);
}

void CKLVTooltipHost::ReplaceTool(CWnd* pOwner, CWnd* pToolTip, TOOLINFO& ti, INT_PTR nHit) {
    // The stored record has no text or block, which is enough for TTM_DELTOOLA to find the tool by
    // window and id.
    if (m_lastInfo.cbSize) pToolTip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&m_lastInfo));
    m_lastInfo = TOOLINFOA();
    // With no tool the cleared m_lastInfo makes the next miss count as unchanged.
    if (nHit == -1) {
        pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        return;
    }
    const BOOL bShowAtOnce = (ti.uFlags & toolShowAtOnce) != 0;
    // The flag is the host's own and is removed before the window sees the flags; m_lastInfo keeps
    // them without it.
    ti.uFlags &= ~toolShowAtOnce;
    KLVTOOLTIPBLOCK* pBlock = BlockOf(ti);
    // tipNoPrefix is on by default, so ampersands are stripped only once it is cleared. The text
    // is stripped in place in the malloc copy.
    if (!(m_dwTipStyle & tipNoPrefix)) {
        StripMnemonics(ti.lpszText);
        if (pBlock) CKLVDrawHelpers::StripMnemonicsString(pBlock->strTitle);
    }
    // The body text replaces the tool's text when the title shows.
    const BOOL bTitled = m_bShowTitleAndDescription && pBlock && !pBlock->strBody.IsEmpty();
    if (bTitled) {
        // The replaced text is freed here; the new copy is freed by the record's owner.
        if (ti.lpszText != LPSTR_TEXTCALLBACKA) std::free(ti.lpszText);
        ti.lpszText = CopyText(pBlock->strBody);
    }
    pToolTip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    // Style 3 never gets a title. The system control of style 0 gets one only with common controls
    // 0x50050 (5.80) or later in the major << 16 | minor form.
    if (m_nStyle != 3 && (::GetComCtlVersion() >= 0x50050 || m_nStyle != 0)) {
        if (bTitled)
            pToolTip->SendMessage(TTM_SETTITLEA, static_cast<WPARAM>(m_nTitleIcon),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pBlock->strTitle)));
        else
            pToolTip->SendMessage(TTM_SETTITLEA, 0, reinterpret_cast<LPARAM>(""));
    }
    if (m_bShowImage) {
        // The image index is the base plus the hit: base 100 and hit 7 ask for image 107. With no
        // block or manager a null image clears the previous one.
        CKLVImageManagerIcon* pImage = pBlock && pBlock->pImageManager
                                           ? pBlock->pImageManager->GetImage(static_cast<UINT>(m_nImageBase + nHit))
                                           : nullptr;
        pToolTip->SendMessage(msgSetImage, 0, reinterpret_cast<LPARAM>(pImage));
    }
    // The tip activates only when the tool asked for it or the top window is active; it is raised
    // without taking activation.
    if (bShowAtOnce || IsTopParentActive(pOwner)) {
        pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
        pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    m_lastInfo = ti;
    // The window made its own copies; the record keeps neither text nor block.
    m_lastInfo.lpszText = nullptr;
    // lParam is cleared only for an extended record, where it holds the block the owner deletes.
    if (m_lastInfo.cbSize >= nToolInfoExSize) m_lastInfo.lParam = 0;
}

void CKLVTooltipHost::RelayEvent(CWnd* pToolTip, const MSG* pMsg) {
    // The copy leaves the caller's record as it was.
    MSG msg = *pMsg;
    // Mouse messages reach the tool's window in its own client co-ordinates.
    if (m_lastInfo.cbSize && !(m_lastInfo.uFlags & TTF_IDISHWND) && m_lastInfo.hwnd &&
        pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
        CPoint pt = pMsg->pt;
        ::ScreenToClient(m_lastInfo.hwnd, &pt);
        // Only client mouse messages of a tool registered by rectangle are moved to the tool's
        // window; others pass unchanged.
        msg.hwnd = m_lastInfo.hwnd;
        msg.lParam = MAKELPARAM(pt.x, pt.y);
    }
    pToolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

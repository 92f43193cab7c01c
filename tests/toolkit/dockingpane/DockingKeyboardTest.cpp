// SPDX-License-Identifier: Apache-2.0
// Keyboard navigation: the hook's registration by site, its keys called directly with the Alt
// bit and the thread's key state set (no key is pressed), and the pane system menu's Move.
#include "DockingInstalledHost.h"

#include "classlib/Menu.h"
#include "classlib/WindowTestSupport.h"
#include "toolkit/dockingpane/DockingPaneKeyboardHook.h"
#include "toolkit/dockingpane/DockingPaneMiniWnd.h"
#include "toolkit/dockingpane/DockingPaneTheme.h"

namespace {

// Bit 29 of a key message's lParam is the context code, which Windows sets when Alt is held with
// the key.
const LPARAM kAltBit = 1 << 29;
// Bit 31 is the transition state, set when the key is being released; the hook must ignore such
// calls.
const LPARAM kReleased = static_cast<LPARAM>(0x80000000);

// Sets the thread's key state so the hook reads only these keys as held; an empty list leaves none
// held.
void SetKeys(std::initializer_list<int> down) { SetHeldKeys(down); }

// The WM_SYSCOMMAND waiting for the window, taken off the queue; 0 for none.
std::pair<WPARAM, LPARAM> TakeSysCommand(HWND hWnd) {
    MSG msg;
    // Only WM_SYSCOMMAND for this window is taken, and PM_REMOVE takes it off the queue so that a
    // later case cannot see a command posted by an earlier one.
    if (!::PeekMessageA(&msg, hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) return {0, 0};
    return {msg.wParam, msg.lParam};
}

// The destructor clears the held keys so that a Shift or Ctrl set by a case does not reach later
// tests.
class KeyboardHookTest : public OutputPaneTest {
protected:
    ~KeyboardHookTest() override { SetKeys({}); }
    // One hook instance serves every manager; the tests below count the managers registered with
    // it.
    CKLVDockingPaneKeyboardHook* hook = CKLVDockingPaneKeyboardHook::GetInstance();
};

}  // namespace

TEST_F(KeyboardHookTest, ManagersComeAndGoWithTheHook) {
    // The hook must start uninstalled, or the counts below would include managers from elsewhere.
    ASSERT_FALSE(hook->IsInstalled());
    manager->EnableKeyboardNavigate(15);
    EXPECT_TRUE(hook->IsInstalled());
    EXPECT_EQ(hook->GetManagerCount(), 1);
    manager->EnableKeyboardNavigate(15);   // once per site
    EXPECT_EQ(hook->GetManagerCount(), 1);

    // A second manager that goes without its window's WM_DESTROY still leaves the hook.
    {
        // This manager is deleted at the end of the block by the unique_ptr; its destructor alone
        // must unregister it.
        auto second = std::make_unique<CKLVDockingPaneManager>();
        ASSERT_TRUE(second->InstallDockingPanes(owner));
        second->EnableKeyboardNavigate(2);
        EXPECT_EQ(hook->GetManagerCount(), 2);
    }
    EXPECT_EQ(hook->GetManagerCount(), 1);
    EXPECT_TRUE(hook->IsInstalled());

    // WM_DESTROY clears the flags; the last manager takes the hook with it.
    manager->DestroyWindow();
    // The navigation mask reads 0 once the window is destroyed.
    EXPECT_EQ(manager->m_nKeyboardNavigateMask, 0);
    EXPECT_EQ(hook->GetManagerCount(), 0);
    EXPECT_FALSE(hook->IsInstalled());
}

TEST_F(KeyboardHookTest, AltF6CyclesAndAltMinusOpensThePaneMenuWhenTheFlagsAskForIt) {
    site->SetFocus();
    // The hook looks for the manager of the focused site, so without the focus every case would be
    // meaningless.
    if (::GetFocus() != site->m_hWnd) GTEST_SKIP() << "the hidden frame cannot take the focus here";
    // Alt+minus needs an active pane, whose menu it opens.
    manager->SetActivePane(TRUE, pOutput);
    struct Case {
        const char* pszCase;
        int nMask;
        std::initializer_list<int> keys;
        UINT nKey;
        LPARAM lKeyData;
        BOOL bEaten;
        HWND hTarget;
        WPARAM nCommand;
        LPARAM lParam;
    };
    const HWND hSite = site->m_hWnd, hManager = manager->m_hWnd;
    // Mask 13 lacks bit 2, which governs Alt+F6, and mask 14 lacks bit 1, which governs Alt+minus.
    // Alt+F6 posts SC_NEXTWINDOW or SC_PREVWINDOW to the site, while Alt+minus posts SC_KEYMENU
    // with '-' to the manager. Ctrl on F6 and Shift on minus stop the key.
    const Case cases[] = {
        {"Alt+F6", 15, {}, VK_F6, kAltBit, TRUE, hSite, SC_NEXTWINDOW, 0},
        {"Shift+Alt+F6", 15, {VK_SHIFT}, VK_F6, kAltBit, TRUE, hSite, SC_PREVWINDOW, 0},
        {"Alt+F6 without flag 2", 13, {}, VK_F6, kAltBit, FALSE, hSite, 0, 0},
        {"Ctrl+Alt+F6", 15, {VK_CONTROL}, VK_F6, kAltBit, FALSE, hSite, 0, 0},
        {"F6 without Alt", 15, {}, VK_F6, 0, FALSE, hSite, 0, 0},
        {"Alt+F6 released", 15, {}, VK_F6, kAltBit | kReleased, FALSE, hSite, 0, 0},
        {"Alt+minus", 15, {}, VK_OEM_MINUS, kAltBit, TRUE, hManager, SC_KEYMENU, '-'},
        {"Alt+numeric minus", 1, {}, VK_SUBTRACT, kAltBit, TRUE, hManager, SC_KEYMENU, '-'},
        {"Alt+minus without flag 1", 14, {}, VK_OEM_MINUS, kAltBit, FALSE, hManager, 0, 0},
        {"Shift+Alt+minus", 15, {VK_SHIFT}, VK_OEM_MINUS, kAltBit, FALSE, hManager, 0, 0},
    };
    for (const Case& c : cases) {
        manager->EnableKeyboardNavigate(c.nMask);
        SetKeys(c.keys);
        // KeyboardProc is called directly with a repeat count of 1 in the low bits, as a real key
        // press would carry it.
        const LRESULT lResult = CKLVDockingPaneKeyboardHook::KeyboardProc(HC_ACTION, c.nKey, c.lKeyData | 1);
        EXPECT_EQ(lResult != 0, c.bEaten) << c.pszCase;
        // A case that is not eaten expects {0, 0}, which is what TakeSysCommand returns when
        // nothing was posted.
        EXPECT_EQ(TakeSysCommand(c.hTarget), std::make_pair(c.nCommand, c.lParam)) << c.pszCase;
    }
    // A hidden active pane: the key is eaten and nothing opens.
    manager->EnableKeyboardNavigate(15);
    SetKeys({});
    // With the active pane hidden, the key is still eaten, but no menu command may be posted.
    pOutput->Hide();
    EXPECT_NE(CKLVDockingPaneKeyboardHook::KeyboardProc(HC_ACTION, VK_OEM_MINUS, kAltBit | 1), 0);
    EXPECT_EQ(TakeSysCommand(hManager).first, 0u);
    // A disabled site answers for no key.
    site->EnableWindow(FALSE);
    // FindFocusedManager yields no manager while the focused site is disabled, so the hook acts on
    // no key.
    EXPECT_EQ(hook->FindFocusedManager(), nullptr);
    site->EnableWindow(TRUE);
    // Clears the flags the cases left set on the manager.
    manager->EnableKeyboardNavigate(0);
}

// ---------------------------------------------------------------------------------------------

namespace {

// TrackSystemMenu is replaced, so no menu is really shown; the override records its items and
// point and returns m_nAnswer as the chosen command, where 0 means no choice.
class CMenuRecordingManager : public CKLVDockingPaneManager {
public:
    std::vector<std::pair<CString, UINT>> m_items;   // text and id of every item shown
    CPoint m_pt;
    UINT m_nAnswer = 0;

protected:
    UINT TrackSystemMenu(CMenu* pMenu, CPoint pt) override {
        // The list is cleared on each showing, so it holds only the items of the last menu shown.
        m_items.clear();
        for (int i = 0; i < ::GetMenuItemCount(pMenu->GetSafeHmenu()); i++) {
            // Item text longer than the 64-byte buffer is cut short; only non-emptiness is
            // checked.
            char szText[64] = "";
            ::GetMenuStringA(pMenu->GetSafeHmenu(), i, szText, sizeof(szText), MF_BYPOSITION);
            m_items.emplace_back(szText, ::GetMenuItemID(pMenu->GetSafeHmenu(), i));
        }
        m_pt = pt;
        return m_nAnswer;
    }
};

class SystemMenuTest : public ::testing::Test {
protected:
    SystemMenuTest() {
        // Answering like the application gives the created pane a window through the code-1
        // notification.
        site->m_bAnswerLikeApp = TRUE;
        EXPECT_TRUE(manager->InstallDockingPanes(site));
        // The frame's answers go through m_pManager, so the pointer is set only after
        // installation.
        site->m_pManager = manager.get();
        pPane = manager->CreatePane(703, CRect(0, 0, 150, 120), klvDockBottom);
        site->RecalcLayout();
        manager->SetActivePane(TRUE, pPane);
        // Drops the notes from pane creation, so tests see only their own.
        site->m_notes.clear();
    }
    ~SystemMenuTest() override {
        // The manager is deleted before the frame, and m_pManager is cleared so that the frame
        // keeps no pointer to the deleted manager while it is destroyed.
        manager.reset();
        site->m_pManager = nullptr;
        site->DestroyWindow();
    }
    // Sends the same SC_KEYMENU with '-' that the hook posts for Alt+minus.
    void KeyMenu() { manager->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, '-'); }

    CRecordingFrame* site = NewHiddenFrame();
    // It is declared after site, so it is built after the frame exists, and the constructor body
    // uses both.
    std::unique_ptr<CMenuRecordingManager> manager = std::make_unique<CMenuRecordingManager>();
    CKLVDockingPane* pPane = nullptr;
};

}  // namespace

TEST_F(SystemMenuTest, AltMinusShowsMoveAtTheCaptionAndMoveDragsWithTheKeyboard) {
    auto* pHolder = static_cast<CKLVDockingPaneTabbedContainer*>(pPane->GetContainer());
    // The docked holder's screen rectangle before any move; the floating frame is compared against
    // it.
    const CRect rcHolder = pHolder->GetScreenRect();
    KeyMenu();
    ASSERT_EQ(manager->m_items.size(), 1u);
    EXPECT_EQ(manager->m_items[0].second, static_cast<UINT>(SC_MOVE));
    EXPECT_FALSE(manager->m_items[0].first.IsEmpty());
    // At the caption band's corner.
    CRect rcClient;
    pHolder->GetClientRect(&rcClient);
    // The caption band is found in client coordinates and turned into screen coordinates, where
    // the menu is expected to open.
    CPoint ptCaption = manager->GetPaintManager()->GetCaptionBand(pHolder, rcClient).TopLeft();
    pHolder->ClientToScreen(&ptCaption);
    EXPECT_EQ(manager->m_pt, ptCaption);
    EXPECT_FALSE(manager->IsFloatingSite(pPane->GetDockingSite()));

    // Move: the keyboard drag takes the arrows and Enter posted before it.
    manager->m_nAnswer = SC_MOVE;
    // These keys are queued before the menu is sent, so the keyboard drag started by the SC_MOVE
    // answer reads them. Left and Up each move 10 pixels, giving the offset (-10, -10) checked
    // below.
    site->PostMessage(WM_KEYDOWN, VK_LEFT, 0);
    site->PostMessage(WM_KEYDOWN, VK_UP, 0);
    site->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    KeyMenu();
    // Handles whatever the drag left in the queue.
    classlib_test::PumpPending();
    ASSERT_TRUE(manager->IsFloatingSite(pPane->GetDockingSite()));
    auto* pFrame = static_cast<CKLVDockingPaneMiniWnd*>(pPane->GetDockingSite());
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    // A docked pane dragged by the keyboard floats into a frame placed at the holder's rectangle,
    // shifted by the arrow steps.
    EXPECT_EQ(rcFrame, rcHolder + CSize(-10, -10));

    // Floating, the menu opens at the frame's client origin and Move takes the whole frame.
    CPoint ptOrigin(0, 0);
    pFrame->ClientToScreen(&ptOrigin);
    manager->m_nAnswer = SC_MOVE;
    // Down moves the frame 10 pixels, and Enter ends the drag.
    site->PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    site->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    KeyMenu();
    classlib_test::PumpPending();
    EXPECT_EQ(manager->m_pt, ptOrigin);
    // Moving a floating pane keeps it in the same frame; it only moves that frame.
    EXPECT_EQ(pPane->GetDockingSite(), pFrame);
    CRect rcMoved;
    pFrame->GetWindowRect(&rcMoved);
    EXPECT_EQ(rcMoved, rcFrame + CSize(0, 10));
}

TEST_F(SystemMenuTest, NoMenuWithoutAnActivePaneOrForAHiddenOne) {
    // Deactivates the pane; without an active pane, KeyMenu must show no menu.
    manager->SetActivePane(FALSE, pPane);
    KeyMenu();
    EXPECT_TRUE(manager->m_items.empty());
    manager->SetActivePane(TRUE, pPane);
    pPane->Hide();
    KeyMenu();
    EXPECT_TRUE(manager->m_items.empty());
}

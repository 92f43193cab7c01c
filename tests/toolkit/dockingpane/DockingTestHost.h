// SPDX-License-Identifier: Apache-2.0
// Builders for panes and containers of a layout, and a detached layout on an uninstalled manager.
#pragma once

#include "toolkit/dockingpane/DockingClientNode.h"
#include "toolkit/dockingpane/DockingLayout.h"
#include "toolkit/dockingpane/DockingPane.h"
#include "toolkit/dockingpane/DockingPaneManager.h"
#include "toolkit/dockingpane/DockingPaneTabbedContainer.h"
#include "toolkit/dockingpane/DockingSplitterContainer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Makes nodes of one layout through the manager's CreateNode and wires them together; it keeps
// only the two pointers it was given and owns nothing it returns.
class DockingTreeBuilder {
public:
    DockingTreeBuilder(CKLVDockingPaneManager* pManager, CKLVDockingLayout* pLayout)
        : m_pManager(pManager), m_pLayout(pLayout) {}

    // The pane is registered with the layout by AddPane but sits in no container until Tabbed,
    // Splitter or Top places it.
    CKLVDockingPane* Pane(UINT nID, DWORD dwOptions = 0) {
        auto* pPane = static_cast<CKLVDockingPane*>(m_pManager->CreateNode(CKLVDockingNode::typePane, m_pLayout));
        pPane->SetID(nID);
        pPane->SetOptions(dwOptions);
        m_pLayout->AddPane(pPane);
        return pPane;
    }
    // The first pane initialises the container with the manager's site and each later one is
    // attached to it; an empty list returns a container that was never initialised.
    CKLVDockingPaneTabbedContainer* Tabbed(std::initializer_list<CKLVDockingPane*> panes) {
        auto* pTabbed = static_cast<CKLVDockingPaneTabbedContainer*>(
            m_pManager->CreateNode(CKLVDockingNode::typeTabbedContainer, m_pLayout));
        bool bFirst = true;
        for (CKLVDockingPane* pPane : panes) {
            if (bFirst) pTabbed->Init(pPane, m_pManager->GetSite());
            else pTabbed->AttachPane(pPane);
            bFirst = false;
        }
        return pTabbed;
    }
    // As in Tabbed, the first child goes to Init with the orientation and the site; each later one
    // is inserted with no neighbour and TRUE, the same call Top uses for children after the client
    // node.
    CKLVDockingSplitterContainer* Splitter(BOOL bHorizontal, std::initializer_list<CKLVDockingNode*> children) {
        auto* pSplitter = static_cast<CKLVDockingSplitterContainer*>(
            m_pManager->CreateNode(CKLVDockingNode::typeSplitterContainer, m_pLayout));
        bool bFirst = true;
        for (CKLVDockingNode* pChild : children) {
            if (bFirst) pSplitter->Init(pChild, bHorizontal, m_pManager->GetSite());
            else pSplitter->InsertChild(pChild, nullptr, TRUE);
            bFirst = false;
        }
        return pSplitter;
    }
    // The top container with these children around the client node.
    void Top(std::initializer_list<CKLVDockingNode*> before, std::initializer_list<CKLVDockingNode*> after) {
        CKLVDockingSplitterContainer* pTop = m_pLayout->GetTopContainer();
        // Before nodes are inserted against the client node with FALSE and after nodes with no
        // neighbour and TRUE, so the client node stays between the two groups.
        for (CKLVDockingNode* pNode : before) pTop->InsertChild(pNode, m_pLayout->GetClientNode(), FALSE);
        for (CKLVDockingNode* pNode : after) pTop->InsertChild(pNode, nullptr, TRUE);
    }
    // Copies the list in its own order by walking POSITION values; an empty list gives an empty
    // vector.
    static std::vector<CKLVDockingNode*> Nodes(const CKLVDockingNodeList& list) {
        std::vector<CKLVDockingNode*> nodes;
        for (POSITION pos = list.GetHeadPosition(); pos;) nodes.push_back(list.GetNext(pos));
        return nodes;
    }
    static std::vector<CKLVDockingNode*> Children(const CKLVDockingContainer* pContainer) {
        std::vector<CKLVDockingNode*> nodes;
        for (POSITION pos = pContainer->GetHeadPosition(); pos;) nodes.push_back(pContainer->GetNext(pos));
        return nodes;
    }

private:
    CKLVDockingPaneManager* m_pManager;
    CKLVDockingLayout* m_pLayout;
};

class DetachedLayoutTest : public ::testing::Test {
protected:
    // The layout comes from CreateLayout on a manager that is never installed, so the test
    // releases it itself.
    ~DetachedLayoutTest() override { layout->InternalRelease(); }

    CKLVDockingPaneManager manager;
    // Members initialise in declaration order, so the manager exists before CreateLayout and the
    // layout exists before the builder takes it.
    CKLVDockingLayout* layout = manager.CreateLayout();
    DockingTreeBuilder tree{&manager, layout};
};

// The thread's key state with exactly these of Ctrl, Shift and Alt held (no key is pressed).
inline void SetHeldKeys(std::initializer_list<int> down) {
    // The current state is read first so keys other than the three modifiers keep their values;
    // 0x80 is the high bit that marks a key as down.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    for (int nKey : {VK_CONTROL, VK_SHIFT, VK_MENU}) keys[nKey] = 0;
    for (int nKey : down) keys[nKey] = 0x80;
    ::SetKeyboardState(keys);
}

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/tabs/ThemeManager.h"

#include "toolkit/common/ColorManager.h"

#include <algorithm>

// A process-wide manager maps each factory's run-time class to one factory, made on first request
// and owned by the map. Each factory lazily builds the style for the current theme number and
// keeps its hosts in an intrusive singly linked list through m_pNextClient. SetTheme refreshes
// colours and has every registered factory rebuild its style and notify its hosts. Whichever side
// is destroyed first unlinks itself, so neither side calls into a deleted object.
IMPLEMENT_DYNCREATE(CKLThemeManagerStyleFactory, CObject)

CKLThemeManager* KLThemeManager() {
    // Built on first call and destroyed at process exit.
    static CKLThemeManager s_manager;
    return &s_manager;
}

// ---------------------------------------------------------------------------------------------

CKLThemeManagerStyleHost::~CKLThemeManagerStyleHost() {
    // Leaves the list so the factory never calls into a destroyed host.
    if (m_pFactory) m_pFactory->RemoveClient(this);
}

void CKLThemeManagerStyleHost::SetFactory(CRuntimeClass* pFactoryClass) {
    // The old factory is left before the new one is joined, so re-joining the same factory leaves
    // one link, not two.
    if (m_pFactory) m_pFactory->RemoveClient(this);
    m_pFactory = pFactoryClass ? KLThemeManager()->GetFactory(pFactoryClass) : nullptr;
    if (m_pFactory) m_pFactory->AddClient(this);
}

CKLThemeManagerStyle* CKLThemeManagerStyleHost::GetTheme() {
    if (m_pTheme) return m_pTheme.get();
    return m_pFactory ? m_pFactory->GetTheme() : nullptr;
}

void CKLThemeManagerStyleHost::SetTheme(CKLThemeManagerStyle* pTheme) {
    // The host owns pTheme; the previous own style is deleted.
    m_pTheme.reset(pTheme);
    if (m_pTheme) m_pTheme->RefreshMetrics();
}

// ---------------------------------------------------------------------------------------------

CKLThemeManagerStyleFactory::CKLThemeManagerStyleFactory() { KLThemeManager()->m_arrFactories.push_back(this); }

CKLThemeManagerStyleFactory::~CKLThemeManagerStyleFactory() {
    auto& factories = KLThemeManager()->m_arrFactories;
    factories.erase(std::remove(factories.begin(), factories.end(), this), factories.end());
    // Hosts lose their pointer here, so their destructors and SetFactory skip RemoveClient on this
    // dead factory.
    for (CKLThemeManagerStyleHost* pClient = m_pFirstClient; pClient;) {
        CKLThemeManagerStyleHost* pNext = pClient->m_pNextClient;
        pClient->m_pFactory = nullptr;
        pClient->m_pNextClient = nullptr;
        pClient = pNext;
    }
}

// The base ignores the theme number.
CKLThemeManagerStyle* CKLThemeManagerStyleFactory::CreateTheme(int) { return new CKLThemeManagerStyle; }

CKLThemeManagerStyle* CKLThemeManagerStyleFactory::GetTheme() {
    if (!m_pTheme) {
        // Built once for the manager's current theme; a null result is retried on the next call.
        m_pTheme.reset(CreateTheme(KLThemeManager()->GetTheme()));
        if (m_pTheme) m_pTheme->RefreshMetrics();
    }
    return m_pTheme.get();
}

void CKLThemeManagerStyleFactory::ChangeTheme(int nTheme) {
    std::unique_ptr<CKLThemeManagerStyle> pNew(CreateTheme(nTheme));
    // The assignment deletes the old style, so hosts must call GetTheme again in OnThemeChanged.
    m_pTheme = std::move(pNew);
    if (m_pTheme) m_pTheme->RefreshMetrics();
    // Hosts with their own style are notified as well.
    for (CKLThemeManagerStyleHost* pClient = m_pFirstClient; pClient; pClient = pClient->m_pNextClient)
        pClient->OnThemeChanged();
}

void CKLThemeManagerStyleFactory::AddClient(CKLThemeManagerStyleHost* pClient) {
    // Prepends, so the latest client is notified first.
    pClient->m_pNextClient = m_pFirstClient;
    m_pFirstClient = pClient;
}

void CKLThemeManagerStyleFactory::RemoveClient(CKLThemeManagerStyleHost* pClient) {
    // Walking the link pointers removes the head like any other node; an absent client changes
    // nothing.
    for (CKLThemeManagerStyleHost** ppLink = &m_pFirstClient; *ppLink; ppLink = &(*ppLink)->m_pNextClient) {
        if (*ppLink != pClient) continue;
        *ppLink = pClient->m_pNextClient;
        pClient->m_pNextClient = nullptr;
        return;
    }
}

// ---------------------------------------------------------------------------------------------

CKLThemeManager::CKLThemeManager() { m_mapFactories.InitHashTable(10); }

CKLThemeManager::~CKLThemeManager() {
    POSITION pos = m_mapFactories.GetStartPosition();
    std::vector<CKLThemeManagerStyleFactory*> factories;
    while (pos) {
        CRuntimeClass* pClass = nullptr;
        CKLThemeManagerStyleFactory* pFactory = nullptr;
        m_mapFactories.GetNextAssoc(pos, pClass, pFactory);
        factories.push_back(pFactory);
    }
    // The map is emptied before deletion, and each factory's destructor erases itself from
    // m_arrFactories. Factories not made by GetFactory are not deleted here.
    m_mapFactories.RemoveAll();
    for (CKLThemeManagerStyleFactory* pFactory : factories) delete pFactory;
}

CKLThemeManagerStyleFactory* CKLThemeManager::GetFactory(CRuntimeClass* pFactoryClass) {
    CKLThemeManagerStyleFactory* pFactory = nullptr;
    if (m_mapFactories.Lookup(pFactoryClass, pFactory)) return pFactory;
    CObject* pObject = pFactoryClass->CreateObject();
    pFactory = DYNAMIC_DOWNCAST(CKLThemeManagerStyleFactory, pObject);
    // Anything other than a factory is deleted and nothing is cached, so the same class is tried
    // again next time.
    if (!pFactory) {
        delete pObject;
        return nullptr;
    }
    m_mapFactories.SetAt(pFactoryClass, pFactory);
    return pFactory;
}

void CKLThemeManager::SetTheme(int nTheme) {
    if (nTheme == m_nTheme) return;
    m_nTheme = nTheme;
    // Colours are refreshed before the styles are rebuilt.
    RefreshColors();
    // A copy is walked because hosts' OnThemeChanged may join new factories, which the factory
    // constructor pushes onto m_arrFactories.
    const std::vector<CKLThemeManagerStyleFactory*> factories = m_arrFactories;
    for (CKLThemeManagerStyleFactory* pFactory : factories) pFactory->ChangeTheme(nTheme);
}

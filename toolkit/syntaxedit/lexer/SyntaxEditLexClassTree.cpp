// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexClassTree.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexFileClass.h"

#include <algorithm>

// The tree keeps a shared reference to the pools from CKLVSyntaxEditLexPools::Get() for as long as
// it lives.
CKLVSyntaxEditLexClassTree::CKLVSyntaxEditLexClassTree() : m_pPools(CKLVSyntaxEditLexPools::Get()) {}

CKLVSyntaxEditLexClassTree::~CKLVSyntaxEditLexClassTree() { RemoveAll(); }

// The search is linear and ignores case; an empty array never matches.
BOOL CKLVSyntaxEditLexClassTree::HasName(const CStringArray& arNames, LPCSTR lpszName) {
    for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
        if (arNames[i].CompareNoCase(lpszName) == 0) return TRUE;
    return FALSE;
}

// A null pointer is ignored. Names are not checked for duplicates, and FindClass returns the first
// definition added under a name.
void CKLVSyntaxEditLexClassTree::AddClass(CKLVSyntaxEditLexClass* pClass) {
    CKLVLexClassPtr pHolder;
    pHolder.AssignRaw(pClass);
    if (pHolder) m_arAll.push_back(pHolder);
}

// Clearing each class before the list drops it breaks the two-way links between instances, so they
// can be freed.
void CKLVSyntaxEditLexClassTree::UnlinkList(CKLVLexClassList& list) {
    for (const CKLVLexClassPtr& pClass : list) pClass->Clear();
    list.clear();
}

// The definitions are only dropped; only the instance lists are unlinked.
void CKLVSyntaxEditLexClassTree::RemoveAll() {
    m_arAll.clear();
    UnlinkList(m_arRoots);
    UnlinkList(m_arBackground);
}

// Only the definitions are searched, not instances. The name match ignores case, and an empty
// pointer means none.
CKLVLexClassPtr CKLVSyntaxEditLexClassTree::FindClass(LPCSTR lpszName) {
    for (const CKLVLexClassPtr& pClass : m_arAll)
        if (pClass->GetName().CompareNoCase(lpszName) == 0) return pClass;
    return CKLVLexClassPtr();
}

CKLVLexClassPtr CKLVSyntaxEditLexClassTree::CreateClass(BOOL bFile) {
    if (bFile) return KLVMakeCounted<CKLVSyntaxEditLexFileClass>();
    return KLVMakeCounted<CKLVSyntaxEditLexClass>();
}

CKLVSyntaxEditLexAttrArray* CKLVSyntaxEditLexClassTree::GetActiveTags(CKLVSyntaxEditLexClass* pClass) {
    return pClass ? &pClass->GetActiveTags() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Relations

std::unique_ptr<CKLVLexClassList> CKLVSyntaxEditLexClassTree::FindChildClasses(CKLVSyntaxEditLexClass* pClass,
                                                                               BOOL& bSelf) {
    bSelf = FALSE;
    CStringArray arChildrenNames;
    // A null class stands for the top level: only "parent:file" definitions are listed there, and
    // the children rule does not apply.
    const int nChildrenKind = pClass ? pClass->GetChildrenInfo(arChildrenNames) : klvLexChildrenAny;
    if (nChildrenKind == klvLexChildrenNone) return nullptr;
    auto pList = std::make_unique<CKLVLexClassList>();
    for (const CKLVLexClassPtr& pDef : m_arAll) {
        CStringArray arParents;
        const int nParentKind = pDef->GetParentInfo(arParents);
        if (!pClass) {
            if (nParentKind == klvLexParentFile) pList->push_back(pDef);
            continue;
        }
        if (nParentKind != klvLexParentClass) continue;
        // A definition must pass both sides of the relation. It must be named in pClass's children
        // list when that list is named, and it must list pClass among its own parents. For example
        // "parent = c, cpp" puts a class under both c and cpp.
        if (nChildrenKind == klvLexChildrenNamed && !HasName(arChildrenNames, pDef->GetName())) continue;
        if (!HasName(arParents, pClass->GetName())) continue;
        if (pDef->GetName().CompareNoCase(pClass->GetName()) == 0)
            bSelf = TRUE;
        else
            pList->push_back(pDef);
    }
    // An empty result comes back as null, and callers read null as no children.
    return pList->empty() ? nullptr : std::move(pList);
}

void CKLVSyntaxEditLexClassTree::CollectAncestorNames(CKLVSyntaxEditLexClass* pClass, CStringArray& arNames,
                                                      CStringArray& arVisited) {
    // The visited names stop loops of parents naming each other.
    if (!pClass || HasName(arVisited, pClass->GetName())) return;
    arVisited.Add(pClass->GetName());
    CStringArray arParents;
    // A file class's parent names are its extension pattern, so it adds no ancestors.
    if (pClass->GetParentInfo(arParents) == klvLexParentFile) return;
    for (INT_PTR i = 0; i < arParents.GetSize(); ++i)
        if (!HasName(arNames, arParents[i])) arNames.Add(arParents[i]);
    for (INT_PTR i = 0; i < arParents.GetSize(); ++i) {
        if (arParents[i].CompareNoCase(pClass->GetName()) == 0) continue;
        CKLVLexClassPtr pParent = FindClass(arParents[i]);
        if (pParent) CollectAncestorNames(pParent.Get(), arNames, arVisited);
    }
}

// The visited list starts empty on each outside call.
int CKLVSyntaxEditLexClassTree::IsDynChildOf(LPCSTR lpszName, CKLVSyntaxEditLexClass* pClass) {
    std::vector<CKLVSyntaxEditLexClass*> arVisited;
    return IsDynChildOf(lpszName, pClass, arVisited);
}

int CKLVSyntaxEditLexClassTree::IsDynChildOf(LPCSTR lpszName, CKLVSyntaxEditLexClass* pClass,
                                            std::vector<CKLVSyntaxEditLexClass*>& arVisited) {
    CStringArray arParents;
    if (!pClass || pClass->GetParentInfo(arParents) != klvLexParentDyn) return -1;
    // This is a direct hit. Otherwise the search goes on through its dyn parents. For example,
    // with A parent:dyn = B and B parent:dyn = C, asking for C on A recurses into B and returns 1.
    if (HasName(arParents, lpszName)) return 1;
    // Through dyn parents that are themselves attached; each class is asked once, so that
    // dyn classes naming each other end.
    arVisited.push_back(pClass);
    for (const CKLVLexClassPtr& pOther : m_arAll) {
        if (!HasName(arParents, pOther->GetName())) continue;
        if (std::find(arVisited.begin(), arVisited.end(), pOther.Get()) != arVisited.end()) continue;
        // A parent that is not a dyn class answers -1, which does not count as a hit. Several
        // definitions sharing a parent's name are all searched.
        if (IsDynChildOf(lpszName, pOther.Get(), arVisited) > 0) return 1;
    }
    return 0;
}

std::unique_ptr<CKLVLexClassList> CKLVSyntaxEditLexClassTree::FindDynChildClasses(CKLVSyntaxEditLexClass* pClass,
                                                                                  BOOL& bSelf) {
    bSelf = FALSE;
    if (!pClass) return nullptr;
    CStringArray arChildrenNames;
    const int nChildrenKind = pClass->GetChildrenInfo(arChildrenNames);
    if (nChildrenKind == klvLexChildrenNone) return nullptr;
    CStringArray arAncestors, arVisited;
    CollectAncestorNames(pClass, arAncestors, arVisited);
    auto pList = std::make_unique<CKLVLexClassList>();
    for (const CKLVLexClassPtr& pDef : m_arAll) {
        if (nChildrenKind == klvLexChildrenNamed && !HasName(arChildrenNames, pDef->GetName())) continue;
        // A dyn definition attached to pClass, directly or through its dyn parents, is listed; one
        // that names pClass itself sets bSelf instead.
        const int nDyn = IsDynChildOf(pClass->GetName(), pDef.Get());
        if (nDyn > 0) {
            if (pDef->GetName().CompareNoCase(pClass->GetName()) == 0)
                bSelf = TRUE;
            else
                pList->push_back(pDef);
        } else if (nDyn == 0) {
            // A dyn definition attached to any ancestor is also listed, so a class attached to X
            // appears in every class nested under X.
            for (INT_PTR i = 0; i < arAncestors.GetSize(); ++i)
                if (IsDynChildOf(arAncestors[i], pDef.Get()) > 0) {
                    pList->push_back(pDef);
                    break;
                }
        }
    }
    return pList->empty() ? nullptr : std::move(pList);
}

// ---------------------------------------------------------------------------------------------
// Building

CKLVLexClassPtr CKLVSyntaxEditLexClassTree::Instantiate(CKLVSyntaxEditLexClass* pDefinition, BOOL bFile) {
    // Past the instance limit the empty pointer is returned, and callers turn it into a failed
    // build.
    if (m_nClassCounter >= kMaxInstances) return CKLVLexClassPtr();
    CKLVLexClassPtr pInstance = CreateClass(bFile);
    pInstance->CopyFrom(*pDefinition);
    // The counter is reset in Build and incremented first, so the first instance of a build gets
    // ClassID 1 and each later one the next number.
    pInstance->SetAttribute("ClassID", CKLVSyntaxEditLexValueObj(++m_nClassCounter));
    return pInstance;
}

BOOL CKLVSyntaxEditLexClassTree::BuildChildren(BOOL bDyn, CKLVSyntaxEditLexClass* pDefinition, CStringArray& arPath,
                                               CKLVSyntaxEditLexClass* pInstance) {
    BOOL bSelf = FALSE;
    std::unique_ptr<CKLVLexClassList> pDefs =
        bDyn ? FindDynChildClasses(pDefinition, bSelf) : FindChildClasses(pDefinition, bSelf);
    for (const CKLVLexClassPtr& pDef : pDefs ? *pDefs : CKLVLexClassList()) {
        // This counts how often the candidate's name already appears on the path from the root.
        int nOnPath = 0;
        for (INT_PTR i = 0; i < arPath.GetSize(); ++i)
            if (arPath[i].CompareNoCase(pDef->GetName()) == 0) ++nOnPath;
        // RecurrenceDepth defaults to 1 and is capped at kMaxRecurrenceDepth. With the default, a
        // class already on the path once is skipped, so it cannot nest inside itself through other
        // classes; a depth of 2 allows one such level.
        const int nDepth = std::min(pDef->GetAttributeInt("RecurrenceDepth", FALSE, 1), kMaxRecurrenceDepth);
        if (nOnPath >= nDepth) continue;
        CKLVLexClassPtr pChild = Instantiate(pDef.Get(), FALSE);
        if (!pChild) return FALSE;
        // Dyn children go into the instance's second child list, as CopyRootSubtree reads them
        // back.
        pInstance->AddChild(pChild.Get(), bDyn);
        arPath.Add(pDef->GetName());
        const BOOL bBuilt = BuildChildren(FALSE, pDef.Get(), arPath, pChild.Get()) &&
                            BuildChildren(TRUE, pDef.Get(), arPath, pChild.Get());
        // The name is popped before the failure check, so the path stays matched with the
        // recursion.
        arPath.RemoveAt(arPath.GetUpperBound());
        if (!bBuilt) return FALSE;
    }
    // A class that names itself as parent gets no new instance; the instance is linked to itself
    // instead.
    if (bSelf) pInstance->AddChild(pInstance, FALSE);
    return TRUE;
}

BOOL CKLVSyntaxEditLexClassTree::Build() {
    // The old instances are unlinked and the counter reset, so ClassIDs start again at 1 on every
    // build.
    UnlinkList(m_arRoots);
    UnlinkList(m_arBackground);
    m_nClassCounter = 0;
    BOOL bSelf = FALSE;
    std::unique_ptr<CKLVLexClassList> pTop = FindChildClasses(nullptr, bSelf);
    for (const CKLVLexClassPtr& pDef : pTop ? *pTop : CKLVLexClassList()) {
        CKLVLexClassPtr pRoot = Instantiate(pDef.Get(), TRUE);
        if (!pRoot) return FALSE;
        m_arRoots.push_back(pRoot);
        CStringArray arPath;
        arPath.Add(pDef->GetName());
        if (!BuildChildren(FALSE, pDef.Get(), arPath, pRoot.Get()) || !BuildChildren(TRUE, pDef.Get(), arPath, pRoot.Get()))
            return FALSE;
        // Active tags are gathered from each root's uncompiled lists. CompileTags runs later and
        // also sorts and deduplicates the gathered active lists.
        pRoot->BuildActiveTags();
    }
    if (!BuildBackgroundRoots()) return FALSE;
    // A failure on any earlier step returns with the roots built so far still in place.
    return CompileClassTags(m_arBackground) && CompileClassTags(m_arRoots);
}

// Both child lists are copied depth first, each into its own list in the copy. With bLeaveOut set,
// a child whose ParseOnScreen is true is skipped together with its whole subtree.
BOOL CKLVSyntaxEditLexClassTree::CopyRootSubtree(BOOL bLeaveOut, CKLVSyntaxEditLexClass* pCopy,
                                                 CKLVSyntaxEditLexClass* pSource) {
    for (BOOL bSecond : {FALSE, TRUE}) {
        for (const CKLVLexClassPtr& pChild : bSecond ? pSource->GetChildren2() : pSource->GetChildren()) {
            if (bLeaveOut && pChild->GetAttributeBool("ParseOnScreen", FALSE, FALSE)) continue;
            CKLVLexClassPtr pChildCopy = pChild->Clone();
            if (!pChildCopy) return FALSE;
            pCopy->AddChild(pChildCopy.Get(), bSecond);
            if (!CopyRootSubtree(bLeaveOut, pChildCopy.Get(), pChild.Get())) return FALSE;
        }
    }
    // A self link in the source is rebuilt as the copy pointing at itself, not at the source.
    if (!pSource->GetSelfList().empty()) pCopy->AddChild(pCopy, FALSE);
    return TRUE;
}

BOOL CKLVSyntaxEditLexClassTree::BuildBackgroundRoots() {
    UnlinkList(m_arBackground);
    for (const CKLVLexClassPtr& pRoot : m_arRoots) {
        // A root with ParseOnScreen set gets no background copy at all; every other root is copied
        // without its ParseOnScreen descendants.
        if (pRoot->GetAttributeBool("ParseOnScreen", FALSE, FALSE)) continue;
        CKLVLexClassPtr pCopy = pRoot->Clone();
        if (!pCopy || !CopyRootSubtree(TRUE, pCopy.Get(), pRoot.Get())) return FALSE;
        pCopy->BuildActiveTags();
        m_arBackground.push_back(pCopy);
    }
    return TRUE;
}

// Every instance below each listed class is compiled, and the result is always TRUE.
BOOL CKLVSyntaxEditLexClassTree::CompileClassTags(CKLVLexClassList& list) {
    for (const CKLVLexClassPtr& pClass : list) {
        pClass->CompileTags();
        CompileClassTags(pClass->GetChildren());
        CompileClassTags(pClass->GetChildren2());
    }
    return TRUE;
}

// Definitions are cloned one by one. Roots are cloned with their full subtrees and their active
// tags are rebuilt. The background roots are then made from the target's own roots.
BOOL CKLVSyntaxEditLexClassTree::CopyTo(CKLVSyntaxEditLexClassTree& target) {
    target.RemoveAll();
    for (const CKLVLexClassPtr& pClass : m_arAll) {
        CKLVLexClassPtr pClone = pClass->Clone();
        if (!pClone) return FALSE;
        target.m_arAll.push_back(pClone);
    }
    for (const CKLVLexClassPtr& pRoot : m_arRoots) {
        CKLVLexClassPtr pClone = pRoot->Clone();
        if (!pClone || !CopyRootSubtree(FALSE, pClone.Get(), pRoot.Get())) return FALSE;
        pClone->BuildActiveTags();
        target.m_arRoots.push_back(pClone);
    }
    const BOOL bBuilt = target.BuildBackgroundRoots();
    target.CompileClassTags(target.m_arBackground);
    // Both lists are compiled even when the background build failed; that failure still makes the
    // result FALSE.
    return target.CompileClassTags(target.m_arRoots) ? bBuilt : FALSE;
}

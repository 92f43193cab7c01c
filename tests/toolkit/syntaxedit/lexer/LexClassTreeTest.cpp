// SPDX-License-Identifier: Apache-2.0
// Class trees: which classes lie in which, dyn classes, nesting limits, copies.
#include "LexTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// In this schema, a lies under file and under itself. b has a depth of 2, d is a dyn child of a,
// and d2 and d3 are dyn only of each other. Children = 0 on nokids shuts out e, only accepts only
// b so x is shut out, and p and q ask for a depth of 1000000.
const char kSchema[] =
    "lexClass:\n name = file\n parent:file = <*.t>\n"
    "lexClass:\n name = a\n parent = file, a\n"
    "lexClass:\n name = b\n parent = a, c, only\n RecurrenceDepth = 2\n"
    "lexClass:\n name = c\n parent = b\n"
    "lexClass:\n name = d\n parent:dyn = a\n"
    "lexClass:\n name = d2\n parent:dyn = d3\n"
    "lexClass:\n name = d3\n parent:dyn = d2\n"
    "lexClass:\n name = nokids\n parent = file\n children = 0\n"
    "lexClass:\n name = e\n parent = nokids\n"
    "lexClass:\n name = only\n parent = file\n children = b\n"
    "lexClass:\n name = x\n parent = only\n"
    "lexClass:\n name = screen\n parent = file\n ParseOnScreen = 1\n"
    "lexClass:\n name = p\n parent = file, q\n RecurrenceDepth = 1000000\n"
    "lexClass:\n name = q\n parent = p\n RecurrenceDepth = 1000000\n";

// Joins the class names with single spaces, in list order.
std::string Names(const CKLVLexClassList& list) {
    std::string names;
    for (const CKLVLexClassPtr& p : list) names += (names.empty() ? "" : " ") + std::string(p->GetName());
    return names;
}

// The most times a class name stands on one path below the class; every ClassID seen.
int MostOnPath(CKLVSyntaxEditLexClass* pClass, const char* name, std::set<int>& ids, int& nInstances) {
    // Every instance visited adds one to nInstances and puts its ClassID into ids, across both
    // child lists.
    ++nInstances;
    ids.insert(pClass->GetAttributeInt("ClassID", FALSE, 0));
    int nMost = 0;
    for (CKLVLexClassList* pList : {&pClass->GetChildren(), &pClass->GetChildren2()})
        for (const CKLVLexClassPtr& pChild : *pList) nMost = std::max(nMost, MostOnPath(pChild.Get(), name, ids, nInstances));
    // The class's own match is added to the deepest count found among its children.
    return nMost + (pClass->GetName() == name ? 1 : 0);
}

TEST(LexClassTree, RelationsBuildTheTree) {
    auto pTree = MakeTreeFromText(kSchema);
    CKLVLexClassList& roots = pTree->GetRoots(FALSE);
    ASSERT_EQ("file", Names(roots));
    CKLVSyntaxEditLexClass* pFile = roots[0].Get();
    EXPECT_EQ("a nokids only screen p", Names(pFile->GetChildren()));
    CKLVSyntaxEditLexClass* pA = FindInstance(roots, "a");
    EXPECT_EQ("b", Names(pA->GetChildren()));
    EXPECT_EQ("d", Names(pA->GetChildren2()));
    EXPECT_EQ("a", Names(pA->GetSelfList()));
    EXPECT_EQ("c", Names(FindInstance(pA->GetChildren(), "b")->GetChildren()));
    EXPECT_EQ("d", Names(FindInstance(pA->GetChildren(), "c")->GetChildren2()));   // below a, through b
    EXPECT_EQ("b", Names(FindInstance(roots, "only")->GetChildren()));
    for (const char* absent : {"d2", "d3", "e", "x"}) EXPECT_EQ(nullptr, FindInstance(roots, absent)) << absent;

    std::set<int> ids;
    int nInstances = 0;
    // b appears at most twice on any path, matching its depth of 2. The requested depth of 1000000
    // for p is held to kMaxRecurrenceDepth, and d appears once.
    EXPECT_EQ(2, MostOnPath(pFile, "b", ids, nInstances));
    EXPECT_EQ(CKLVSyntaxEditLexClassTree::kMaxRecurrenceDepth, MostOnPath(pFile, "p", ids, nInstances));
    EXPECT_EQ(1, MostOnPath(pFile, "d", ids, nInstances));
    // The three walks each count every instance, so nInstances / 3 is the number of instances. An
    // equal number of ids means each instance has its own ClassID.
    EXPECT_EQ(static_cast<size_t>(nInstances / 3), ids.size());   // each instance its own id

    // The GetRoots(TRUE) tree leaves out screen, the one class with ParseOnScreen = 1, but keeps
    // only.
    EXPECT_EQ(nullptr, FindInstance(pTree->GetRoots(TRUE), "screen"));
    EXPECT_NE(nullptr, FindInstance(pTree->GetRoots(TRUE), "only"));
}

TEST(LexClassTree, DynTestsAndAncestors) {
    auto pTree = MakeTreeFromText(kSchema);
    const struct {
        const char* name;
        const char* dyn;
        int expected;
    } cases[] = {{"a", "d", 1}, {"b", "d", 0}, {"a", "b", -1}, {"x", "d2", 0}, {"d3", "d2", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, pTree->IsDynChildOf(c.name, pTree->FindClass(c.dyn).Get())) << c.name << " " << c.dyn;
    CStringArray names, visited;
    // Starting from c, the names gathered are b, a, c, only and file. c is listed again because b
    // names it as a parent, and visited keeps the loop from running forever.
    pTree->CollectAncestorNames(pTree->FindClass("c").Get(), names, visited);
    EXPECT_STREQ("b a c only file", CKLVSyntaxEditLexText::JoinStrings(names, " "));
}

// For both root sets, the copy has the same number of instances and the same ClassIDs as the
// original but distinct root objects. RemoveAll then unlinks a's children, self list and parent.
TEST(LexClassTree, CopiesAreWholeAndRemovalUnlinks) {
    auto pTree = MakeTreeFromText(kSchema);
    auto pCopy = KLVMakeCounted<CKLVSyntaxEditLexClassTree>();
    ASSERT_TRUE(pTree->CopyTo(*pCopy));
    for (BOOL bBackground : {FALSE, TRUE}) {
        std::set<int> ids, copyIds;
        int n = 0, nCopy = 0;
        // The name is empty because only the instance count and the ids are compared.
        MostOnPath(pTree->GetRoots(bBackground)[0].Get(), "", ids, n);
        MostOnPath(pCopy->GetRoots(bBackground)[0].Get(), "", copyIds, nCopy);
        EXPECT_EQ(n, nCopy);
        EXPECT_EQ(ids, copyIds);
        EXPECT_NE(pTree->GetRoots(bBackground)[0].Get(), pCopy->GetRoots(bBackground)[0].Get());
    }
    EXPECT_EQ(pTree->GetAllClasses().size(), pCopy->GetAllClasses().size());

    CKLVLexClassPtr pA;
    // pA keeps a alive past RemoveAll. A count of 1 afterwards means that no link from the tree
    // still holds it.
    pA.AssignRaw(FindInstance(pTree->GetRoots(FALSE), "a"));
    pTree->RemoveAll();
    EXPECT_TRUE(pA->GetChildren().empty() && pA->GetSelfList().empty() && !pA->GetParent());
    EXPECT_EQ(1, pA->GetRefCount());
}

}  // namespace

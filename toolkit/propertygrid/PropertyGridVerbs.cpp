// SPDX-License-Identifier: Apache-2.0
#include "toolkit/propertygrid/PropertyGridVerbs.h"

CKLVPropertyGridVerb* CKLVPropertyGridVerbs::Add(LPCTSTR lpszCaption, UINT nID) {
    auto* pVerb = new CKLVPropertyGridVerb;
    pVerb->m_strCaption = lpszCaption;
    pVerb->m_nID = nID;
    // The index is the count before the push, so the first verb gets 0.
    pVerb->m_nIndex = GetCount();
    m_arrVerbs.push_back(pVerb);
    return pVerb;
}

void CKLVPropertyGridVerbs::RemoveAll() {
    // Each verb is released through its reference count rather than deleted directly.
    for (CKLVPropertyGridVerb* pVerb : m_arrVerbs) pVerb->InternalRelease();
    m_arrVerbs.clear();
}

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexAllocator.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexTagTree.h"

#include <algorithm>

void** CKLVSyntaxEditLexAllocator::TakeFree(size_t nWords) {
    // lower_bound gives the smallest free piece of at least nWords, so the closest length is used
    // first.
    auto it = m_mapFree.lower_bound(nWords);
    if (it == m_mapFree.end()) return nullptr;
    const size_t nHave = it->first;
    void** p = it->second;
    m_mapFree.erase(it);
    // A remainder under kSplitWords goes out with the array and is not tracked. For a 10-word
    // piece and a request of 8, the 2 extra words stay attached, and Free(p, 8) later gives back
    // only 8.
    if (nHave - nWords >= kSplitWords) m_mapFree.emplace(nHave - nWords, p + nWords);
    return p;
}

void** CKLVSyntaxEditLexAllocator::Alloc(size_t nWords) {
    nWords = std::max<size_t>(nWords, 1);
    CKLVCriticalSectionLock lock(&m_cs);
    void** p = TakeFree(nWords);
    if (!p) {
        // With 8-byte pointers kMaxChunkWords is 131072. A request of 16 gives 16 * 4096 = 65536
        // words; 100 gives 409600, capped to 131072; 200000 exceeds the cap, so the chunk is
        // 200000.
        const size_t nChunk = std::max(nWords, std::min(nWords * kChunkArrays, kMaxChunkWords));
        m_arChunks.emplace_back(new void*[nChunk]);
        m_mapFree.emplace(nChunk, m_arChunks.back().get());
        p = TakeFree(nWords);
    }
    // Reused pieces still hold old pointers, so every array is zeroed before it is handed out.
    std::fill(p, p + nWords, nullptr);
    return p;
}

void CKLVSyntaxEditLexAllocator::Free(void** pArray, size_t nWords) {
    if (!pArray) return;
    CKLVCriticalSectionLock lock(&m_cs);
    // A freed array goes back as its own entry and is not merged with its neighbours. Chunks stay
    // in m_arChunks until the allocator itself is destroyed.
    m_mapFree.emplace(std::max<size_t>(nWords, 1), pArray);
}

size_t CKLVSyntaxEditLexAllocator::GetChunkCount() {
    CKLVCriticalSectionLock lock(&m_cs);
    return m_arChunks.size();
}

size_t CKLVSyntaxEditLexAllocator::GetFreeWords() {
    CKLVCriticalSectionLock lock(&m_cs);
    size_t n = 0;
    for (const auto& entry : m_mapFree) n += entry.first;
    return n;
}

std::shared_ptr<CKLVSyntaxEditLexPools> CKLVSyntaxEditLexPools::Get() {
    // The function-local static is built once, even when several threads call first; every caller
    // shares ownership of the same pools.
    static const std::shared_ptr<CKLVSyntaxEditLexPools> s_pPools = std::make_shared<CKLVSyntaxEditLexPools>();
    return s_pPools;
}

// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/SyntaxEditScreenSchemaCache.h"

#include <algorithm>

// Keeps the chains that on-screen parses produced, each tagged with its row range and the time it
// was last used. Find returns the first entry, in insertion order, whose range holds the row and
// refreshes its use time. Add asks CalcRange for a range that stops before the next entry ahead
// and at collapsed-block starts, then stores whatever the parse callback returns. DropFrom cuts
// entries back at an edited row, and Purge drops idle entries.
IKLVSyntaxEditSchemaHandle* CKLVSyntaxEditScreenSchemaCache::Find(int nRow, DWORD dwNow) {
    for (Entry& entry : m_arEntries) {
        if (entry.nFirstRow <= nRow && nRow <= entry.nLastRow) {
            entry.dwLastUse = dwNow;
            return entry.pHead.get();
        }
    }
    return nullptr;
}

void CKLVSyntaxEditScreenSchemaCache::CalcRange(int nRow, int nWindow, const std::vector<int>& arCollapsed,
                                                int& nFirst, int& nLast) const {
    // Growing backwards never goes below row 1.
    int nLower = 1;
    nLast = nRow + nWindow;
    for (const Entry& entry : m_arEntries) {
        // An entry that starts after nRow but inside the window ends the range just before it, so
        // the new range never runs into an entry ahead.
        if (entry.nFirstRow > nRow && entry.nFirstRow <= nLast) nLast = entry.nFirstRow - 1;
        // nLower becomes the row after the latest entry that ends more than one row before nRow;
        // for example, an entry ending at 79 with nRow 100 gives 80.
        if (entry.nLastRow + 1 > nLower && entry.nLastRow + 1 < nRow) nLower = entry.nLastRow + 1;
    }
    // A collapsed block starting at or after nRow makes its start row the last row of the range.
    for (int nCollapsed : arCollapsed)
        if (nCollapsed >= nRow && nCollapsed < nLast) nLast = nCollapsed;
    nFirst = nRow;
    // Too little room ahead: the range grows backwards instead, up to the entry before.
    if (nLast - nRow < nWindow / 2) nFirst = std::max(nRow - nWindow, nLower);
}

IKLVSyntaxEditSchemaHandle* CKLVSyntaxEditScreenSchemaCache::Add(int nRow, int nWindow,
                                                                 const std::vector<int>& arCollapsed, DWORD dwNow,
                                                                 const ParseFn& fnParse) {
    int nFirst = 0, nLast = 0;
    CalcRange(nRow, nWindow, arCollapsed, nFirst, nLast);
    CKLVSchemaHandlePtr pHead = fnParse(nFirst, nLast);
    // When the parse fails nothing is stored, so a later Add for the same row tries again.
    if (!pHead) return nullptr;
    m_arEntries.push_back(Entry{nFirst, nLast, dwNow, std::move(pHead)});
    // The entry keeps ownership; the pointer dies with the entry in DropFrom, Purge or RemoveAll.
    return m_arEntries.back().pHead.get();
}

void CKLVSyntaxEditScreenSchemaCache::RemoveAt(size_t nIndex) {
    // The chain is closed after the entry is gone.
    CKLVSchemaHandlePtr pHead = std::move(m_arEntries[nIndex].pHead);
    m_arEntries.erase(m_arEntries.begin() + static_cast<std::ptrdiff_t>(nIndex));
}

void CKLVSyntaxEditScreenSchemaCache::DropFrom(int nRow) {
    if (nRow == -1) {
        RemoveAll();
        return;
    }
    // Walking backwards keeps the indices still to visit valid after RemoveAt erases an entry.
    for (size_t i = m_arEntries.size(); i-- > 0;) {
        Entry& entry = m_arEntries[i];
        if (entry.nFirstRow >= nRow) {
            RemoveAt(i);
        } else if (entry.nLastRow >= nRow) {
            // An entry holding nRow keeps only its rows before it: 50..80 with nRow 60 becomes
            // 50..59.
            entry.nLastRow = nRow - 1;
            if (entry.nLastRow < entry.nFirstRow) RemoveAt(i);
        }
    }
}

void CKLVSyntaxEditScreenSchemaCache::Purge(int nLifeTimeSec, DWORD dwNow) {
    if (nLifeTimeSec <= 0) return;   // kept for good
    // The lifetime is converted to milliseconds to match the DWORD tick values.
    const DWORD dwLife = static_cast<DWORD>(nLifeTimeSec) * 1000;
    // Unsigned subtraction gives the elapsed ticks even across a counter wrap. With L = 5 the scan
    // runs at most every 5 s, and with L = 60 at most every 10 s.
    if (dwNow - m_dwLastPurge < std::min<DWORD>(dwLife, 10000)) return;
    m_dwLastPurge = dwNow;
    for (size_t i = m_arEntries.size(); i-- > 0;)
        if (dwNow - m_arEntries[i].dwLastUse >= dwLife) RemoveAt(i);
}

void CKLVSyntaxEditScreenSchemaCache::RemoveAll() {
    while (!m_arEntries.empty()) RemoveAt(m_arEntries.size() - 1);
}

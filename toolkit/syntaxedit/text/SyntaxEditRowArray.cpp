// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/text/SyntaxEditRowArray.h"

#include <algorithm>
#include <iterator>

void CKLVSyntaxEditRowArray::InsertRows(int nRow, std::vector<CString>& arRows) {
    if (arRows.empty()) return;
    if (m_arRows.empty()) m_arRows.emplace_back();
    // Clamped to 1..count, so nRow == count appends. An array that was empty has count 1 after the
    // placeholder, so any nRow then inserts at row 1.
    nRow = std::clamp(nRow, 1, GetSize());
    m_arRows.insert(m_arRows.begin() + nRow, std::make_move_iterator(arRows.begin()),
                    std::make_move_iterator(arRows.end()));
    arRows.clear();
}

void CKLVSyntaxEditRowArray::RemoveRows(int nRow, int nCount) {
    if (!IsRow(nRow) || nCount <= 0) return;
    nCount = std::min(nCount, GetSize() - nRow);
    m_arRows.erase(m_arRows.begin() + nRow, m_arRows.begin() + nRow + nCount);
    // Only the placeholder entry is left, so it is cleared and an empty buffer keeps count 0.
    if (m_arRows.size() == 1) m_arRows.clear();
}

void CKLVSyntaxEditRowArray::EnsureRow(int nRow) {
    if (nRow < 1) return;
    if (m_arRows.empty()) m_arRows.emplace_back();
    while (GetSize() <= nRow) m_arRows.emplace_back();
}

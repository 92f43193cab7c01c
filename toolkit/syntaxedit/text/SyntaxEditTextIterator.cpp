// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"
#include "toolkit/syntaxedit/text/SyntaxEditLeadBytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Follows the last row in the stream and also seeds the look-back area in Rewind. Copying 3 bytes
// takes its terminator too.
const char kClosingLineEnd[] = "\r\n";
// The look-back never goes below this many bytes, whatever the parser's options ask.
const int kMinBackOffset = 20;

// A null handle counts as not signalled. The zero timeout polls without waiting.
bool IsSignalled(HANDLE hEvent) { return hEvent && ::WaitForSingleObject(hEvent, 0) == WAIT_OBJECT_0; }

bool IsLeadByte(char ch) { return KLVIsLeadByte(ch); }

// A lead byte with a byte after it counts as one character; a lead byte at the end of the string
// counts alone.
int CountChars(const CString& strText) {
    if (!KLVHasLeadBytes()) return strText.GetLength();
    int nChars = 0;
    for (int i = 0; i < strText.GetLength(); ++nChars)
        i += IsLeadByte(strText[i]) && i + 1 < strText.GetLength() ? 2 : 1;
    return nChars;
}

}  // namespace

// Holds a reference on the buffer until the destructor. m_nMaxBackOffset must be final before
// Rewind, which sizes the buffer from it.
CKLVSyntaxEditTextIterator::CKLVSyntaxEditTextIterator(CKLVSyntaxEditBufferManager* pBuffer) : m_pBuffer(pBuffer) {
    if (m_pBuffer) {
        m_pBuffer->InternalAddRef();
        if (IKLVSyntaxEditLexParser* pParser = m_pBuffer->GetLexParser())
            m_nMaxBackOffset = pParser->GetOptions(m_pBuffer->GetFileName()).nMaxBackParseOffset;
    }
    m_nMaxBackOffset = std::max(m_nMaxBackOffset, kMinBackOffset);
    Rewind();
}

CKLVSyntaxEditTextIterator::~CKLVSyntaxEditTextIterator() {
    if (m_pBuffer) m_pBuffer->InternalRelease();
}

CString CKLVSyntaxEditTextIterator::GetLineEnd() { return m_pBuffer ? m_pBuffer->GetLineEndText() : kClosingLineEnd; }

CString CKLVSyntaxEditTextIterator::GetFileName() { return m_pBuffer ? m_pBuffer->GetFileName() : CString(); }

int CKLVSyntaxEditTextIterator::LastRow() const { return m_pBuffer ? m_pBuffer->GetRowCount() - 1 : 0; }

void CKLVSyntaxEditTextIterator::Rewind() {
    m_posCurrent = CKLVSyntaxEditPosition(1, 0);
    m_arLineLengths.clear();
    m_nFirstLengthRow = m_nNextRow = 1;
    m_nBytesAhead = 0;
    m_nPeekOffset = m_nPeekByteOffset = 0;
    // The buffer is at least max(500, look-back) bytes and zeroed, so bytes before kFirstOffset
    // read as 0.
    const size_t nMinSize = static_cast<size_t>(std::max(kMinBufferSize, m_nMaxBackOffset));
    if (m_arBuffer.size() < nMinSize) m_arBuffer.resize(nMinSize);
    std::fill(m_arBuffer.begin(), m_arBuffer.end(), 0);
    // A look-back from the first character finds a line end before it.
    memcpy(&m_arBuffer[kFirstOffset], kClosingLineEnd, 3);
    // The stream starts just after the seeded "\r\n", at offset 12. m_bEOF is set when there is no
    // row 1 to read.
    m_nCurOffset = kFirstOffset + 2;
    m_bEOF = GetLineLength(1, TRUE) == 0;
}

int CKLVSyntaxEditTextIterator::LookupLineLength(int nRow) const {
    // The unsigned cast makes an index below the first cached row huge, so the size check also
    // rejects it.
    const size_t nIndex = static_cast<size_t>(nRow - m_nFirstLengthRow);
    return nRow >= m_nFirstLengthRow && nIndex < m_arLineLengths.size() ? m_arLineLengths[nIndex] : -1;
}

LPCSTR CKLVSyntaxEditTextIterator::PeekText(int nCount) {
    if (!m_pBuffer) return nullptr;
    if (m_nBytesAhead != 0 && m_nBytesAhead >= nCount) return &m_arBuffer[m_nCurOffset + m_nPeekByteOffset];
    const int nLastRow = LastRow();
    CString strRow;
    // Whole rows are appended until nCount bytes are ahead or the rows run out, so the text
    // returned can be shorter than asked. Lengths are cached in characters, including the row's
    // line end but not the closing one.
    while (m_nNextRow <= nLastRow && m_nBytesAhead < nCount) {
        m_pBuffer->GetLineText(m_nNextRow, strRow, TRUE);
        m_arLineLengths.push_back(CountChars(strRow));
        // The closing line end belongs to no row.
        if (m_nNextRow == nLastRow) strRow += kClosingLineEnd;
        const int nBytes = strRow.GetLength();
        const size_t nNeeded = static_cast<size_t>(m_nCurOffset + m_nBytesAhead + std::max(2 * nCount, 256) + nBytes);
        // Keeps room for at least max(2 * nCount, 256) bytes more, plus 1224 spare. A resize moves
        // the buffer, so pointers returned earlier do not survive it.
        if (m_arBuffer.size() < nNeeded) m_arBuffer.resize(nNeeded + 1224, 0);
        // The extra byte copies the terminator, so the bytes read are always followed by a 0.
        memcpy(&m_arBuffer[m_nCurOffset + m_nBytesAhead], strRow.GetString(), nBytes + 1);
        m_nBytesAhead += nBytes;
        ++m_nNextRow;
    }
    return &m_arBuffer[m_nCurOffset + m_nPeekByteOffset];
}

int CKLVSyntaxEditTextIterator::CharBytesForward(int nFrom, int nCount) const {
    const int nEnd = m_nCurOffset + m_nBytesAhead;
    // Without lead bytes each character is one byte, clamped to the bytes read and never negative.
    if (!KLVHasLeadBytes()) return std::max(std::min(nCount, nEnd - nFrom), 0);
    int i = nFrom;
    for (; nCount > 0 && i < nEnd; --nCount) i += IsLeadByte(m_arBuffer[i]) && i + 1 < nEnd ? 2 : 1;
    return i - nFrom;
}

void CKLVSyntaxEditTextIterator::Compact() {
    // Compacting starts once the offset passes 512. It keeps the m_nMaxBackOffset bytes before the
    // current one: offset 600 with a look-back of 100 drops 500, and the offset becomes 100.
    if (m_nCurOffset <= kCompactThreshold) return;
    // A look-back larger than what was read keeps everything.
    const int nDrop = m_nCurOffset - m_nMaxBackOffset;
    if (nDrop <= 0) return;
    m_arBuffer.erase(m_arBuffer.begin(), m_arBuffer.begin() + nDrop);
    m_nCurOffset -= nDrop;
}

LPCSTR CKLVSyntaxEditTextIterator::Advance(int nCount, int nReadAhead) {
    if (m_nBytesAhead < nCount + nReadAhead) PeekText(nCount + nReadAhead);
    const int nChars = std::min(nCount, m_nBytesAhead);
    if (m_nBytesAhead == 0) return nullptr;
    // The byte count is taken before Compact, which only shifts the offset and leaves the byte
    // count unchanged.
    const int nConsumed = CharBytesForward(m_nCurOffset, nChars);
    Compact();
    m_nCurOffset += nConsumed;
    m_nBytesAhead -= nConsumed;
    m_bEOF = m_nBytesAhead < 1;
    // The position advances only while bytes remain, so at the end of the text it stays on the
    // last character. The peek offset is then derived again from the new current offset.
    if (nChars > 0 && m_nBytesAhead > 0) StepForward(m_posCurrent, nChars);
    MoveOffset(m_nPeekOffset);
    return &m_arBuffer[m_nCurOffset + m_nPeekByteOffset];
}

// Uses the cached lengths, which include line ends. From (1,3) with row 1 of 5 characters and row
// 2 of 10, a step of 4 spends 2 to reach (2,0), then moves to (2,2). An unknown or empty row stops
// the walk.
void CKLVSyntaxEditTextIterator::StepForward(CKLVSyntaxEditPosition& pos, int nCount) {
    for (;;) {
        const int nLength = LookupLineLength(pos.nLine);
        if (nLength <= 0) return;
        const int nLeft = nLength - pos.nCol;
        if (nLeft > nCount) {
            pos.nCol += nCount;
            return;
        }
        nCount -= nLeft;
        ++pos.nLine;
        pos.nCol = 0;
        if (nCount == 0) return;
    }
}

void CKLVSyntaxEditTextIterator::StepBack(CKLVSyntaxEditPosition& pos) {
    if (pos.nCol > 0) {
        --pos.nCol;
        return;
    }
    if (pos.nLine < 2) {
        pos.nCol = 0;
        return;
    }
    const int nLength = LookupLineLength(pos.nLine - 1);
    if (nLength < 0) return;
    --pos.nLine;
    // Lands on the previous row's last character, its line end; a row of length 0 gives column 0.
    // An uncached previous row leaves the position unchanged.
    pos.nCol = std::max(nLength, 1) - 1;
}

void CKLVSyntaxEditTextIterator::MoveOffset(int nCharOffset) {
    m_nPeekOffset = nCharOffset;
    if (nCharOffset == 0) {
        m_nPeekByteOffset = 0;
        return;
    }
    if (nCharOffset > 0) {
        m_nPeekByteOffset = CharBytesForward(m_nCurOffset, nCharOffset);
        return;
    }
    int i = m_nCurOffset;
    if (!KLVHasLeadBytes())
        i = std::max(i + nCharOffset, 0);
    else
        for (int n = -nCharOffset; n > 0 && i > 0; --n) i -= i >= 2 && IsLeadByte(m_arBuffer[i - 2]) ? 2 : 1;
    m_nPeekByteOffset = i - m_nCurOffset;
}

int CKLVSyntaxEditTextIterator::GetLineLength(int nRow, BOOL bWithLineEnd) {
    // Reads the row from the buffer each time rather than from the cache; rows out of range give
    // 0.
    if (!m_pBuffer || nRow < 1 || nRow > LastRow()) return 0;
    CString strRow;
    m_pBuffer->GetLineText(nRow, strRow, bWithLineEnd);
    return CountChars(strRow);
}

int CKLVSyntaxEditTextIterator::GetLineByteCount(int nRow, BOOL bWithLineEnd) {
    if (!m_pBuffer || nRow < 1 || nRow > LastRow()) return 0;
    CString strRow;
    m_pBuffer->GetLineText(nRow, strRow, bWithLineEnd);
    return strRow.GetLength();
}

BOOL CKLVSyntaxEditTextIterator::SeekToLine(const CKLVSyntaxEditPosition& posTarget, HANDLE hBreakEvent) {
    Rewind();
    if (m_bEOF) return FALSE;
    // Start far enough above the target that the look-back holds real text.
    int nStartRow = posTarget.nLine, nBytes = 0;
    // Sums rows upward from the target until the look-back is covered. For target 10, a look-back
    // of 100 and rows of 40 bytes: 40, 80, 120, so reading starts at row 7.
    while (nBytes < m_nMaxBackOffset && nStartRow >= 2) {
        if (IsSignalled(hBreakEvent)) return FALSE;
        nBytes += GetLineByteCount(nStartRow, TRUE);
        --nStartRow;
    }
    m_nFirstLengthRow = m_nNextRow = nStartRow;
    // Fills the first 512 bytes so that the lengths of the rows at the start are cached before
    // walking.
    PeekText(kCompactThreshold);
    m_posCurrent = CKLVSyntaxEditPosition(nStartRow, 0);
    while (m_posCurrent < posTarget && !m_bEOF) {
        int nStep = 1;
        // Lines before the target are crossed a whole row at a time; an uncached row advances one
        // character. On the target line the walk moves by the column difference.
        if (m_posCurrent.nLine < posTarget.nLine) {
            const int nLength = LookupLineLength(m_posCurrent.nLine);
            if (nLength == 0) break;
            if (nLength > 0) nStep = nLength - m_posCurrent.nCol;
        } else {
            nStep = posTarget.nCol - m_posCurrent.nCol;
            if (nStep < 1) break;
        }
        Advance(nStep, kCompactThreshold);
        if (IsSignalled(hBreakEvent)) return FALSE;
    }
    // A target column beyond its row's end stops the walk early, and the result is FALSE.
    return m_posCurrent == posTarget;
}

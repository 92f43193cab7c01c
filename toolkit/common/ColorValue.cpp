// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/ColorValue.h"

#include "classlib/Archive.h"

// Writes the standard value, then the custom value, as two DWORDs; loading reads them back in the
// same order, so both branches must keep that order.
void CKLVColorValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_clrStandardValue) << static_cast<DWORD>(m_clrCustomValue);
    } else {
        DWORD dwStandard = 0, dwCustom = 0;
        ar >> dwStandard >> dwCustom;
        m_clrStandardValue = dwStandard;
        m_clrCustomValue = dwCustom;
    }
}

// Only the standard colours change, so a custom colour already set on either end still wins when
// that end is read.
void CKLVGradientColorValue::SetStandardValue(COLORREF clrFrom, COLORREF clrTo, float fGradientFactor) {
    m_clrFrom.SetStandardValue(clrFrom);
    m_clrTo.SetStandardValue(clrTo);
    m_fGradientFactor = fGradientFactor;
}

// Each member passes through its COLORREF conversion, so a custom colour on the other value
// arrives here as a standard colour.
void CKLVGradientColorValue::SetStandardValueFrom(const CKLVGradientColorValue& other) {
    SetStandardValue(other.m_clrFrom, other.m_clrTo, other.m_fGradientFactor);
}

void CKLVGradientColorValue::Serialize(CArchive& ar) {
    m_clrFrom.Serialize(ar);
    m_clrTo.Serialize(ar);
    if (ar.IsStoring())
        ar << m_fGradientFactor;
    else
        ar >> m_fGradientFactor;
}

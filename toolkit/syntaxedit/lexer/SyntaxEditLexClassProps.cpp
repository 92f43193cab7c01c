// SPDX-License-Identifier: Apache-2.0
// Applying the property lines of a "lexClass:" block to a class.
#include "toolkit/syntaxedit/lexer/SyntaxEditLexClass.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexText.h"

#include <cstdlib>

// strtoll with base 0 reads "0x" as hex, a leading "0" as octal and anything else as decimal, so
// "0xFF0000" gives 16711680. Text after the digits is ignored, a null pointer reads as empty and
// gives 0, and the 64-bit result is cut to int.
int CKLVSyntaxEditLexClass::ParseInteger(LPCSTR lpszText) {
    return static_cast<int>(std::strtoll(lpszText ? lpszText : "", nullptr, 0));
}

// The input is 0xRRGGBB, and the RGB macro puts red in the low byte, so the byte order is swapped:
// 0xFF0000 becomes RGB(255,0,0), which is 0x0000FF.
COLORREF CKLVSyntaxEditLexClass::RgbToColorRef(int nRgb) {
    return RGB((nRgb >> 16) & 0xFF, (nRgb >> 8) & 0xFF, nRgb & 0xFF);
}

// The setters are tried in order: relations, then tags, then attributes. The first one that sets
// bHandled wins, and a setter returning FALSE fails the whole property. SetAttributeProperty sets
// bHandled on every key that reaches it, so it catches any key the first two leave. A key with no
// parts fails here, before any setter indexes part 0.
BOOL CKLVSyntaxEditLexClass::ApplyProperty(const CKLVSyntaxEditLexClassProperty& prop) {
    if (prop.m_arKeyParts.IsEmpty()) return FALSE;
    typedef BOOL (CKLVSyntaxEditLexClass::*Setter)(const CKLVSyntaxEditLexClassProperty&, BOOL&);
    static const Setter kSetters[] = {&CKLVSyntaxEditLexClass::SetRelationProperty,
                                      &CKLVSyntaxEditLexClass::SetTagProperty,
                                      &CKLVSyntaxEditLexClass::SetAttributeProperty};
    for (Setter pfnSetter : kSetters) {
        BOOL bHandled = FALSE;
        if (!(this->*pfnSetter)(prop, bHandled)) return FALSE;
        if (bHandled) return TRUE;
    }
    return FALSE;
}

// Reading part 0 relies on ApplyProperty having rejected an empty key. Plain "parent" means a
// class parent, and "parent:file" or "parent:dyn" pick the other kinds. Any other second part
// fails the property, and a third part is never looked at.
BOOL CKLVSyntaxEditLexClass::SetRelationProperty(const CKLVSyntaxEditLexClassProperty& prop, BOOL& bHandled) {
    const CString& strFirst = prop.m_arKeyParts[0];
    if (strFirst.CompareNoCase("parent") == 0) {
        int nKind = klvLexParentClass;
        if (prop.m_arKeyParts.GetSize() > 1) {
            const CString& strSecond = prop.m_arKeyParts[1];
            if (strSecond.CompareNoCase("file") == 0)
                nKind = klvLexParentFile;
            else if (strSecond.CompareNoCase("dyn") == 0)
                nKind = klvLexParentDyn;
            else
                return FALSE;
        }
        m_nParentKind = nKind;
        m_arParentNames.Copy(prop.m_arValues);
        bHandled = TRUE;
        return TRUE;
    }
    // Keys other than "parent" and "children" return TRUE with bHandled still FALSE, which sends
    // them on to the tag setter.
    if (strFirst.CompareNoCase("children") == 0) {
        // No values count as "0". A first value that trims to "0" means no children, and anything
        // else stores every value as an allowed child name.
        CString strFirstValue = prop.m_arValues.IsEmpty() ? CString("0") : prop.m_arValues[0];
        if (strFirstValue.Trim() == "0") {
            m_nChildrenKind = klvLexChildrenNone;
        } else {
            m_nChildrenKind = klvLexChildrenNamed;
            m_arChildrenNames.Copy(prop.m_arValues);
        }
        bHandled = TRUE;
    }
    return TRUE;
}

// The key parts are joined with ':' (for example "start" and "tag" give "start:tag") and looked
// up. An unknown key returns TRUE without handling, so it falls through to the attribute setter. A
// known key replaces that tag list as a whole.
BOOL CKLVSyntaxEditLexClass::SetTagProperty(const CKLVSyntaxEditLexClassProperty& prop, BOOL& bHandled) {
    const CString strKey = CKLVSyntaxEditLexText::JoinStrings(prop.m_arKeyParts, ":");
    const int nKey = CKLVSyntaxEditLexAttrArray::FindKey(strKey);
    if (nKey < 0) return TRUE;
    CKLVSyntaxEditLexAttrArray values(nKey);
    if (!ParseTagValues(prop, values)) return FALSE;
    m_arTags[nKey].SetValues(strKey, values);
    bHandled = TRUE;
    return TRUE;
}

// The key is lower-cased before storing. A property with no values is marked handled but stores
// nothing, so an earlier value stays. The stored value is chosen as follows: several values make a
// string list, one quoted value gives its text without quotes, "end:class:parent" keeps its raw
// text, and anything else is an integer.
BOOL CKLVSyntaxEditLexClass::SetAttributeProperty(const CKLVSyntaxEditLexClassProperty& prop, BOOL& bHandled) {
    bHandled = TRUE;
    if (prop.m_arValues.IsEmpty()) return TRUE;
    const CString strKey = CKLVSyntaxEditLexText::Lower(CKLVSyntaxEditLexText::JoinStrings(prop.m_arKeyParts, ":"));
    CKLVLexValuePtr pValue;
    CString strQuoted;
    const CString& strValue = prop.m_arValues[0];
    if (prop.m_arValues.GetSize() > 1)
        pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>(prop.m_arValues);
    else if (IsQuotedValue(strValue, strQuoted))
        pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>(strQuoted, klvLexValueStrings);
    else if (strKey == "end:class:parent")
        pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>(strValue, klvLexValueStrings);
    else {
        int nValue = ParseInteger(strValue);
        // Only keys that start with "txt:color" are turned from 0xRRGGBB into a COLORREF. For
        // example "txt:colorFG = 0xff0000" is lower-cased to "txt:colorfg" and stored as 0x0000FF.
        if (strKey.Left(9) == "txt:color") nValue = static_cast<int>(RgbToColorRef(nValue));
        pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>(nValue);
    }
    ResetCachedFlags();
    m_mapAttributes.SetAt(strKey, pValue);
    return TRUE;
}

// The text is trimmed first and needs a quote at both ends: "  'abc' " gives "abc", "''" gives an
// empty string, and a lone "'" is rejected.
BOOL CKLVSyntaxEditLexClass::IsQuotedValue(LPCSTR lpszText, CString& strValue) {
    CString str(lpszText);
    str.Trim();
    if (str.GetLength() < 2 || str[0] != '\'' || str[str.GetLength() - 1] != '\'') return FALSE;
    strValue = str.Mid(1, str.GetLength() - 2);
    return TRUE;
}

// After trimming, the text must start with '@' and have at least one more character. The stored
// value keeps the '@', and a lone "@" is rejected.
BOOL CKLVSyntaxEditLexClass::IsKeywordValue(LPCSTR lpszText, CString& strValue) {
    CString str(lpszText);
    str.Trim();
    if (str.GetLength() < 2 || str[0] != '@') return FALSE;
    strValue = str;
    return TRUE;
}

BOOL CKLVSyntaxEditLexClass::ParseTagValues(const CKLVSyntaxEditLexClassProperty& prop,
                                            CKLVSyntaxEditLexAttrArray& list) {
    list.RemoveAll();
    if (prop.m_arKeyParts.IsEmpty()) return TRUE;
    // The last key part decides what is accepted. "tag" and "separators" take quoted strings and
    // '@' character classes, "class" takes unquoted names, and any other key accepts nothing,
    // which leaves the list empty.
    const CString strLast = CKLVSyntaxEditLexText::Lower(prop.m_arKeyParts[prop.m_arKeyParts.GetUpperBound()]);
    const BOOL bTags = strLast == "tag" || strLast == "separators";
    const BOOL bClasses = strLast == "class";
    // Consecutive strings of one kind share a value; anything else starts a new one.
    CKLVSyntaxEditLexValueObj* pGathering = nullptr;
    // pGathering points into the value that was last added to the list. While the kind stays the
    // same, strings are appended to that value instead of starting a new one.
    auto addString = [&](const CString& str, int nKind) {
        if (pGathering && pGathering->m_nKind == nKind) {
            pGathering->m_arStrings.Add(str);
            return;
        }
        CKLVLexValuePtr pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>(str, nKind);
        pGathering = pValue.Get();
        list.Add(pValue);
    };
    for (INT_PTR i = 0; i < prop.m_arValues.GetSize(); ++i) {
        const CString& strRaw = prop.m_arValues[i];
        CString strValue;
        if (IsQuotedValue(strRaw, strValue)) {
            if (bTags) {
                addString(strValue, klvLexValueStrings);
                continue;
            }
        } else if (IsKeywordValue(strRaw, strValue)) {
            if (bTags) {
                CKLVLexValuePtr pValue = KLVMakeCounted<CKLVSyntaxEditLexValueObj>();
                // A character class that cannot be parsed fails the whole property.
                if (!pValue->SetCharClass(strValue)) return FALSE;
                list.Add(pValue);
                // A character class ends gathering, so strings after it start a new value and the
                // source order is kept.
                pGathering = nullptr;
                continue;
            }
        } else if (bClasses) {
            strValue = strRaw;
            addString(strValue.Trim(), klvLexValueClassNames);
            continue;
        }
        // A value that no branch accepts is dropped but still breaks gathering. For example 'a'
        // 'b' x 'c' on a tag key gives two values, [a,b] and [c].
        pGathering = nullptr;
    }
    return TRUE;
}

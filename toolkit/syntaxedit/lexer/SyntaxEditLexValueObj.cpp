// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditLexValueObj.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditLexAttrArray.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditLexClass.h"

// The list pointer is stored as given; nothing here deletes it, since the member is a raw pointer
// and the destructor is defaulted.
CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(CKLVSyntaxEditLexAttrArray* pList)
    : m_nKind(klvLexValueListRef), m_pList(pList) {}

// The caller picks the kind, so one string can be stored as klvLexValueStrings or as
// klvLexValueClassNames; IsString and IsEqual treat both the same way.
CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(LPCSTR lpszString, int nKind) : m_nKind(nKind) {
    m_arStrings.Add(CString(lpszString));
}

CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(const CStringArray& arStrings) : m_nKind(klvLexValueStrings) {
    m_arStrings.Copy(arStrings);
}

CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(int nValue) : m_nKind(klvLexValueInt), m_nValue(nValue) {}

CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(CKLVSyntaxEditLexClass* pClass) : m_nKind(klvLexValueClassRef) {
    m_pClass.AssignRaw(pClass);
}

// The base CCmdTarget is built fresh, not copied. m_pList is copied as a pointer, so the copy and
// the original refer to the same list. The strings go through Copy because a CStringArray cannot
// be copy-constructed.
CKLVSyntaxEditLexValueObj::CKLVSyntaxEditLexValueObj(const CKLVSyntaxEditLexValueObj& other)
    : CCmdTarget(),
      m_nKind(other.m_nKind),
      m_pClass(other.m_pClass),
      m_pList(other.m_pList),
      m_nValue(other.m_nValue),
      m_CharClass(other.m_CharClass) {
    m_arStrings.Copy(other.m_arStrings);
}

CKLVSyntaxEditLexValueObj::~CKLVSyntaxEditLexValueObj() = default;

// The kind becomes character class before parsing, so it stays one even when Parse returns FALSE;
// m_nValue is zeroed, and m_arStrings is left as it was.
BOOL CKLVSyntaxEditLexValueObj::SetCharClass(LPCSTR lpszText) {
    m_nKind = klvLexValueCharClass;
    m_nValue = 0;
    return m_CharClass.Parse(lpszText);
}

BOOL CKLVSyntaxEditLexValueObj::IsString() const {
    return m_nKind == klvLexValueStrings || m_nKind == klvLexValueClassNames;
}

CString CKLVSyntaxEditLexValueObj::GetFirstString() const {
    // Gives an empty string for every kind other than strings and class names, and also when the
    // array is empty.
    return IsString() && !m_arStrings.IsEmpty() ? m_arStrings[0] : CString();
}

CKLVSmartPtr<CKLVSyntaxEditLexValueObj> CKLVSyntaxEditLexValueObj::Clone() const {
    // A new counted object built by the copy constructor, so a cloned list value still points at
    // the same list as this one.
    return KLVMakeCounted<CKLVSyntaxEditLexValueObj>(*this);
}

BOOL CKLVSyntaxEditLexValueObj::IsEqual(const CKLVSyntaxEditLexValueObj& other) const {
    // Values of different kinds are never equal, even when both are empty of content.
    if (m_nKind != other.m_nKind) return FALSE;
    switch (m_nKind) {
    case klvLexValueClassNames:
    case klvLexValueStrings:
        if (m_arStrings.GetSize() != other.m_arStrings.GetSize()) return FALSE;
        for (INT_PTR i = 0; i < m_arStrings.GetSize(); ++i)
            if (m_arStrings[i].Compare(other.m_arStrings[i]) != 0) return FALSE;
        return TRUE;
    case klvLexValueClassRef:
        // Class references compare by name, so two distinct class objects with the same name are
        // equal. Two null references are equal; a null reference and a non-null one are not.
        if (!m_pClass || !other.m_pClass) return m_pClass.Get() == other.m_pClass.Get();
        return m_pClass->GetName().Compare(other.m_pClass->GetName()) == 0;
    case klvLexValueListRef:
        if (!m_pList || !other.m_pList) return m_pList == other.m_pList;
        return m_pList->IsEqual(*other.m_pList);
    case klvLexValueInt: return m_nValue == other.m_nValue;
    // Only the class id and the inversion flag are compared, not the text: "@DIGIT" and "@digit"
    // are equal.
    case klvLexValueCharClass: return m_CharClass == other.m_CharClass;
    // klvLexValueEmpty and any unknown kind compare equal once the kinds match.
    default: return TRUE;
    }
}

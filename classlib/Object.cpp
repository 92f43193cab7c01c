// SPDX-License-Identifier: Apache-2.0
#include "classlib/Object.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The module's class list. Plain pointers are zero before any constructor runs, so
// registrations from any translation unit, in any order, find the list ready.
CRuntimeClass* g_pFirstClass = nullptr;
// Keeping the tail lets each registration append without walking the list.
CRuntimeClass* g_pLastClass = nullptr;

}  // namespace

// Schema 0xFFFF is the value IsSerializable treats as not serializable; CObject has no base class
// and no creation function.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                       nullptr, nullptr, nullptr};
// Registers CObject during static initialisation, like every other registration object.
static const CRuntimeClassRegistration _classlib_init_CObject(RUNTIME_CLASS(CObject));

CRuntimeClassRegistration::CRuntimeClassRegistration(CRuntimeClass* pNewClass) {
    // Appending keeps the list in registration order, so look-up by name is predictable.
    pNewClass->m_pNextClass = nullptr;
    // The first registration becomes the head; later ones link after the current tail.
    if (g_pLastClass)
        g_pLastClass->m_pNextClass = pNewClass;
    else
        g_pFirstClass = pNewClass;
    g_pLastClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject() {
    // A class without a creation function yields null instead of a call through a null pointer.
    if (!m_pfnCreateObject) return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // Compares addresses along the base chain starting at the class itself, so a class counts as
    // derived from itself.
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass) return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::GetFirstClass() { return g_pFirstClass; }

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName) return nullptr;
    // Linear scan in registration order; with duplicate names the first one registered wins.
    for (CRuntimeClass* pClass = g_pFirstClass; pClass; pClass = pClass->m_pNextClass) {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0) return pClass;
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

// An object whose class does not override this reports CObject.
CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    // A null object or one of another class yields null.
    return pObject && pObject->IsKindOf(pClass) ? pObject : nullptr;
}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
    // The class is checked only by the assertion; otherwise the pointer passes through unchanged.
    ASSERT(!pObject || pObject->IsKindOf(pClass));
    (void)pClass;
    return pObject;
}

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    char szMessage[512];
    // A long file name is cut to fit the buffer.
    std::snprintf(szMessage, sizeof szMessage, "Assertion failed: %s(%d)\n", lpszFileName, nLine);
    OutputDebugStringA(szMessage);
    std::fputs(szMessage, stderr);
    if (IsDebuggerPresent()) DebugBreak();
    // Ends the process even without a debugger, or after a debugger continues past the break.
    std::abort();
}

void AfxTrace(LPCSTR lpszFormat, ...) {
    // A trace line longer than the buffer is cut, never overrun.
    char szMessage[1024];
    va_list args;
    va_start(args, lpszFormat);
    std::vsnprintf(szMessage, sizeof szMessage, lpszFormat, args);
    va_end(args);
    OutputDebugStringA(szMessage);
}

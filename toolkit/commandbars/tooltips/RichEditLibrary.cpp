// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/tooltips/RichEditLibrary.h"

CKLVRichEditLibrary& CKLVRichEditLibrary::Get() {
    // A function-local static: the library is loaded once on first use and freed only when statics
    // are destroyed.
    static CKLVRichEditLibrary library;
    return library;
}

CKLVRichEditLibrary::CKLVRichEditLibrary() {
    if (m_module.LoadLibrary("RICHED20.DLL")) {
        m_strClass = "RichEdit20A";
        m_bVersion2 = TRUE;
    } else if (m_module.LoadLibrary("RICHED32.DLL")) {
        m_strClass = "RICHEDIT";
    }
}

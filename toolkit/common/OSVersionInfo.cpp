// SPDX-License-Identifier: Apache-2.0
#include "toolkit/common/OSVersionInfo.h"

CKLVOSVersionInfo::CKLVOSVersionInfo() noexcept : OSVERSIONINFOA{} {
    dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
}

CKLVOSVersionInfo* GetOSVersionInfo() {
    // The lambda runs on the first call only. If GetVersionExA fails, the fields stay zero apart
    // from the size.
    static CKLVOSVersionInfo s_info = [] {
        CKLVOSVersionInfo info;
        ::GetVersionExA(&info);
        return info;
    }();
    return &s_info;
}

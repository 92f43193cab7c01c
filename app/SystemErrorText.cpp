// SPDX-License-Identifier: Apache-2.0
#include "app/SystemErrorText.h"

std::string SystemErrorText(DWORD nError) {
    // The buffer starts empty, so if FormatMessageA fails, strText stays empty and the result is
    // just "error N".
    char szText[512] = "";
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, nError, 0, szText,
                     sizeof(szText), nullptr);
    std::string strText = szText;
    // The system's text ends in a line end; trailing spaces go with it.
    while (!strText.empty() && (strText.back() == '\r' || strText.back() == '\n' || strText.back() == ' '))
        strText.pop_back();
    return "error " + std::to_string(nError) + (strText.empty() ? "" : ": " + strText);
}

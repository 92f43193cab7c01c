// SPDX-License-Identifier: Apache-2.0
#include "app/ServiceCallText.h"

#include "project/call/SoapAnswer.h"

#include <cstdio>

// A "\r" is inserted before each "\n" that lacks one. Existing "\r\n" pairs and lone "\r"
// characters are left as they are. For example, "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string WindowsLines(const std::string& strText) {
    std::string strLines;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\n' && (i == 0 || strText[i - 1] != '\r')) strLines += '\r';
        strLines += strText[i];
    }
    return strLines;
}

namespace {

std::string Seconds(double dSeconds) {
    char szText[32];
    // The time is shown with three decimals, so 1.23456 becomes "1.235 s".
    std::snprintf(szText, sizeof szText, "%.3f s", dSeconds);
    return szText;
}

}  // namespace

const char* CallOutcomeWord(SoapCallResult::Outcome outcome) {
    switch (outcome) {
    case SoapCallResult::Answered: return "answered";
    case SoapCallResult::Refused: return "refused";
    case SoapCallResult::HostNotFound: return "host not found";
    case SoapCallResult::Tls: return "certificate or TLS failure";
    case SoapCallResult::Proxy: return "proxy failure";
    case SoapCallResult::Authentication: return "authentication failed";
    case SoapCallResult::TimedOut: return "timed out";
    case SoapCallResult::Cancelled: return "cancelled";
    // Failed, like any value outside the listed cases, reaches the "failed" after the switch.
    case SoapCallResult::Failed: break;
    }
    return "failed";
}

std::string CallOutcomeText(const SoapCallResult& result) {
    if (result.outcome != SoapCallResult::Answered) {
        // A failure names its outcome word and the reason. An HTTP status line follows only when a
        // status was received (non-zero), and the elapsed time comes last.
        std::string text = std::string("The call failed (") + CallOutcomeWord(result.outcome) + "): " + WindowsLines(result.why);
        if (result.status != 0) text += "\r\nHTTP " + std::to_string(result.status) + " " + result.reason;
        return text + "\r\nAfter " + Seconds(result.seconds);
    }
    std::string text = "HTTP " + std::to_string(result.status) + " " + result.reason + " in " + Seconds(result.seconds);
    const SoapFaultWords fault = readFault(result.body);
    if (fault.isFault) {
        // The fault's words open with a sentence of their own; the status says it once, in its own.
        std::string strWords = WindowsLines(fault.plain());
        // The fault's first line is dropped, because the line added below already says the service
        // answered with a fault.
        strWords.erase(0, strWords.find("\r\n") + 2);
        text += "\r\nThe service answered with a fault:\r\n" + strWords;
    }
    // Each answer header goes on a line of its own after the status and any fault.
    for (const auto& header : result.headers) text += "\r\n" + header.first + ": " + header.second;
    return text;
}

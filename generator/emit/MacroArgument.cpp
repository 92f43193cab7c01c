// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/MacroArgument.h"

std::string macroStatements(std::string text)
{
    // Dropping the trailing line ends first lets "\tf();\n" count as one line, returned as "
    // f();".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Several lines start on a new line with their tabs kept.
    if (text.find('\n') != std::string::npos)
        return "\r\n" + text;
    text.erase(0, text.find_first_not_of('\t'));
    return " " + text;
}

// SPDX-License-Identifier: Apache-2.0
// The place in a source file that a compiler's or the generator's message names: gcc's
// "file:line:col: ..." (and "file:line: ..."), Visual C++'s "file(line,col): ..." and
// "file(line): ...". What the Output pane's error keys and double-click go to.
#pragma once

#include <string>

struct CSourceLocation {
    std::string strFile;   // as the message writes it
    int nLine = 0;         // 1 and up
    int nColumn = 0;       // 1 and up; 0 when the message gives none
    int nTabWidth = 1;     // the columns a tab moves the count to the next multiple of: gcc's 8, Visual C++'s 1
};

// FALSE for a line that names no place (a summary, a command line, "In function ...").
bool ParseSourceLocation(const std::string& strLine, CSourceLocation& location);

// The character (1 and up) of the line's text that the location's column falls on, counted as the
// compiler counts; the end of the line for a column past it.
int SourceCharPosition(const std::string& strLineText, const CSourceLocation& location);

// The file as a Windows path: a relative one under strFolder (which ends in a backslash), a
// Unix one (Wine's compiler) on Wine's drive of the root, slashes made backslashes.
std::string ResolveSourcePath(const std::string& strFile, const std::string& strFolder);

// SPDX-License-Identifier: Apache-2.0
// What the program needs to know when Wine runs it: whether it does, and where a Windows path
// lies in the Unix file system.
#pragma once

#include <string>

bool IsRunningUnderWine();
// The Unix path of a Windows path; empty outside Wine or for a path Wine cannot place.
std::string UnixPathOf(const std::string& strWindowsPath);
// The Windows path of a Unix path ("/home/me/a.wsdl" is "Z:\\home\\me\\a.wsdl"); empty outside
// Wine or for a path Wine cannot place.
std::string WindowsPathOf(const std::string& strUnixPath);
// Whether the file is a Windows program (it starts with "MZ").
bool IsWindowsProgram(const std::string& strPath);

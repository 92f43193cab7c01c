// SPDX-License-Identifier: Apache-2.0
// The example the program brings lies in its own folder, which a standard user cannot write and
// which uninstalling removes. A project made from it works on a copy in the user's documents
// ("Kelvane\example"); a copy already there is kept, since it may hold the user's changes.
#pragma once

#include <string>

// The document to make a project from: for a file of the program's example folder, the same file
// in the user's copy (made when missing); any other path as it is. Empty, with the cause in
// strFailure, when the copy could not be made.
std::string UserCopyOfExample(const std::string& strProgramFolder, const std::string& strWsdlPath, std::string& strFailure);

// The same with the copy in strCopyFolder.
std::string CopyOfExampleIn(const std::string& strCopyFolder, const std::string& strProgramFolder, const std::string& strWsdlPath,
                            std::string& strFailure);

// The folder the user's copy of the example goes to; empty when the system names no documents folder.
std::string UserExampleFolder();

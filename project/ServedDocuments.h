// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_PROJECT_SERVEDDOCUMENTS_H
#define KELVANE_PROJECT_SERVEDDOCUMENTS_H

#include "generator/emit/GeneratorRun.h"
#include "project/ProjectFiles.h"

#include <string>
#include <vector>

// The copies of the service's documents that the generated server serves,
// in a folder of the project of their own: laid out as they lay beside each
// other (their nearest common folder becomes the folder), so that every
// relative location among them still names the same document, and listed in
// the folder's documents.list, the WSDL first.
struct CServedCopy {
    std::string name; // its path in the folder, '/' between its names
    const CGeneratorRun::CReadDocument* document;
};

// The layout of documents (the WSDL first, named after the project, "NAME.wsdl",
// however it came). False, with why in failure, when a document would take the
// list's place.
bool layOutServedDocuments(const std::vector<CGeneratorRun::CReadDocument>& documents, const std::string& project,
                           std::vector<CServedCopy>& copies, std::string& failure);

// Writes the copies and their list into the folder of the project's folder
// root, each file through write, which makes the file's folder when missing.
// False, with why in failure, when one cannot be read or written.
bool stageServedDocuments(const std::string& root, const DocumentWriter& write, const std::string& folder,
                          const std::vector<CServedCopy>& copies, std::string& failure);

#endif

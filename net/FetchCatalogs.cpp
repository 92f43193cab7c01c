// SPDX-License-Identifier: Apache-2.0
#include "net/FetchCatalogs.h"

#include "net/FetchUri.h"
#include "net/XmlCatalog.h"

std::vector<std::string> useStandardFetchCatalogs(const std::vector<std::string>& userFiles,
                                                  const std::string& schemaFolder)
{
    std::vector<std::string> warnings;
    // standard runs before setFetchCatalog, so a throw from it leaves the catalogs in use
    // unchanged.
    setFetchCatalog(XmlCatalog::standard(userFiles, schemaFolder, warnings));
    return warnings;
}

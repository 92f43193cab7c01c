// SPDX-License-Identifier: Apache-2.0
#include "project/ServedDocuments.h"

#include "net/FetchUri.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const ListName = "documents.list";

// The names of the folders and the file a document's location leads through: an address's path (its
// query left out), or a local path made absolute; the standard input stands in the current folder.
std::vector<std::string> segmentsOf(const std::string& location)
{
    std::string path;
    const std::size_t scheme = location.find("://");
    if (scheme != std::string::npos && location.find_first_of("/\\") > scheme) {
        const std::size_t start = location.find('/', scheme + 3);
        path = start == std::string::npos ? std::string() : location.substr(start, location.find_first_of("?#", start) - start);
    } else {
        std::error_code error;
        const fs::path local = location == StandardInputLocation ? fs::path("service.wsdl") : fs::path(location);
        const fs::path absolute = fs::absolute(local, error);
        path = (error ? local : absolute).lexically_normal().generic_string();
    }
    std::vector<std::string> segments;
    for (const fs::path& part : fs::path(path).lexically_normal()) {
        const std::string name = part.generic_string();
        if (!name.empty() && name != "/" && name != "..")
            segments.push_back(name);
    }
    return segments;
}

} // namespace

bool layOutServedDocuments(const std::vector<CGeneratorRun::CReadDocument>& documents, const std::string& project,
                           std::vector<CServedCopy>& copies, std::string& failure)
{
    std::vector<std::vector<std::string>> paths;
    for (const CGeneratorRun::CReadDocument& document : documents)
        paths.push_back(segmentsOf(document.location));
    // the folders every document lies in
    std::size_t shared = paths.empty() || paths.front().empty() ? 0 : paths.front().size() - 1;
    for (const std::vector<std::string>& path : paths) {
        std::size_t same = 0;
        while (same < shared && same + 1 < path.size() && path[same] == paths.front()[same])
            ++same;
        shared = same;
    }
    // the WSDL is asked for as ...?wsdl: its name is the project's, whatever it came as
    if (!paths.empty() && !paths.front().empty())
        paths.front().back() = project + ".wsdl";
    copies.clear();
    for (std::size_t i = 0; i < documents.size(); ++i) {
        std::string name;
        for (std::size_t at = shared; at < paths[i].size(); ++at)
            name += (name.empty() ? "" : "/") + paths[i][at];
        if (name.empty() || name == ListName) {
            failure = documents[i].location + ": cannot be served: its copy would be named \"" + name + "\"";
            return false;
        }
        copies.push_back({name, &documents[i]});
    }
    return true;
}

bool stageServedDocuments(const std::string& projectFolder, const DocumentWriter& write, const std::string& folder,
                          const std::vector<CServedCopy>& copies, std::string& failure)
{
    const fs::path root = fs::path(projectFolder) / folder;
    std::string list;
    for (const CServedCopy& copy : copies) {
        const CGeneratorRun::CReadDocument& document = *copy.document;
        const fs::path target = root / fs::path(copy.name);
        // a downloaded document's bytes were kept, its file is gone
        std::ifstream in;
        if (document.bytes.empty())
            in.open(document.file, std::ios::binary);
        if (document.bytes.empty() && !in) {
            failure = document.location + ": cannot be copied into " + folder;
            return false;
        }
        // A writer may ask for the text twice (the project's copy changed
        // while it was compared): each time the document is read from its start.
        const auto copyBytes = [&](std::ostream& out) {
            if (!document.bytes.empty()) {
                out.write(document.bytes.data(), static_cast<std::streamsize>(document.bytes.size()));
                return;
            }
            in.clear();
            in.seekg(0);
            copyDocumentStream(in, out);
        };
        if (!write(target.string(), copyBytes)) {
            failure = "cannot write " + folder + "/" + copy.name;
            return false;
        }
        list += copy.name + "\n";
    }
    if (!write((root / ListName).string(), [&](std::ostream& out) { out << list; })) {
        failure = "cannot write " + folder + "/" + ListName;
        return false;
    }
    return true;
}

// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/GeneratorRun.h"

#include "generator/emit/DemoFile.h"
#include "generator/emit/EmitContext.h"
#include "generator/emit/HeaderFile.h"
#include "generator/emit/ServerSkeleton.h"
#include "generator/emit/SourceFile.h"
#include "generator/emit/TextBuffer.h"
#include "generator/model/ServiceViewReader.h"
#include "net/FetchUri.h"
#include "wsdl/WsdlParser.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace {

// "scheme://authority" of an address; empty for a local path (and for the standard input).
std::string originOf(const std::string& location)
{
    const std::size_t scheme = location.find("://");
    if (scheme == std::string::npos || location.find_first_of("/\\") < scheme)
        return std::string();
    return location.substr(0, location.find('/', scheme + 3));
}

// A local path, absolute and with its "." and ".." folded, to compare paths by.
std::string comparablePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When absolute fails, the path is normalized as it was given, so documents can still be
    // compared by their text.
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().generic_string();
}

} // namespace

CGeneratorRun::FetchRecording::FetchRecording(std::vector<CReadDocument>& into)
{
    // The recorder holds the vector by reference, so it must be cleared before the vector goes;
    // fetched_ is declared before recording_, so it is built first and destroyed after the
    // recording stops.
    setFetchRecorder([&into](const std::string& location, const std::string& file) {
        CReadDocument document{location, file, std::string()};
        // A file equal to its location was read in place, and its bytes stay empty; any other file
        // is a download or the standard input's copy, and it is read now because that file goes
        // with the reader.
        if (file != location) {
            std::ifstream in(file, std::ios::binary);
            document.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        into.push_back(std::move(document));
    });
}

CGeneratorRun::FetchRecording::~FetchRecording()
{
    // Stopping here also clears the recorder when the run ends without a read, or when building
    // parser_ throws after recording_ was built.
    stop();
}

void CGeneratorRun::FetchRecording::stop()
{
    setFetchRecorder(nullptr);
}

// The initializers run in declaration order, so recording_ hears the documents the parser fetches
// while it is being constructed.
CGeneratorRun::CGeneratorRun(const CProjectRecord& project, const std::string& schemaFolder, std::ostream& messages)
    : project_(project), schemaFolder_(schemaFolder), recording_(fetched_),
      parser_(std::make_unique<Wsdl::WsdlParser>(project.wsdlPath, messages, schemaFolder))
{
}

CGeneratorRun::~CGeneratorRun() = default;

std::vector<CGeneratorRun::CReadDocument> CGeneratorRun::serviceDocuments() const
{
    std::vector<CReadDocument> documents;
    if (fetched_.empty())
        return documents;
    // The first document recorded is taken as the project's own, and its origin decides which
    // other documents belong to the service.
    const std::string origin = originOf(fetched_.front().location);
    const bool local = origin.empty();
    // the built-in schemas lie in the schema folder
    std::string schemas = schemaFolder_.empty() ? std::string() : comparablePath(schemaFolder_);
    // With the trailing slash, the prefix test for "/opt/schemas/" cannot also match
    // "/opt/schemas-old/x.xsd".
    if (!schemas.empty() && schemas.back() != '/')
        schemas += '/';
    std::set<std::string> seen;
    for (const CReadDocument& document : fetched_) {
        // Built-in schemas are only told apart for a local project document; the standard input
        // has no path to compare.
        const bool builtIn = local && !schemas.empty() && document.location != StandardInputLocation &&
                             comparablePath(document.location).rfind(schemas, 0) == 0;
        // The first document is always kept. Another is dropped when its origin differs from the
        // first's, or when it lies in the schema folder; for a local project both origins are
        // empty, so only local paths pass.
        if (&document != &fetched_.front() && (originOf(document.location) != origin || builtIn))
            continue;
        // Duplicates are found by normalized path for local documents and by exact address
        // otherwise; the first one read keeps its place.
        if (seen.insert(local ? comparablePath(document.location) : document.location).second)
            documents.push_back(document);
    }
    return documents;
}

bool CGeneratorRun::read()
{
    // parse runs until the parser reaches END; errors are only checked once it gets there.
    while (parser_->getState() != Wsdl::WsdlParser::END)
        parser_->parse();
    // The recording stops before the parser is handed to the view, so nothing fetched later joins
    // fetched_.
    recording_.stop();
    if (parser_->hasError())
        return false;
    // parser_ is moved into the view here and is null afterwards, which is why read is called only
    // once.
    view_ = std::make_unique<CServiceView>(readServiceView(std::move(parser_)));
    context_ = std::make_unique<CEmitContext>(project_, *view_);
    return true;
}

void CGeneratorRun::writeHeader(CTextBuffer& header) const
{
    writeHeaderFile(*context_, header);
}

void CGeneratorRun::writeSource(CTextBuffer& source) const
{
    writeSourceFile(*context_, source);
}

void CGeneratorRun::writeDemo(CTextBuffer& demo) const
{
    writeDemoFile(*context_, demo);
}

void CGeneratorRun::writeServer(CTextBuffer& skeleton) const
{
    writeServerSkeleton(*context_, skeleton);
}

bool generateSources(const CProjectRecord& project, const std::string& schemaFolder, std::ostream& messages,
                     CGeneratedFiles& files)
{
    CGeneratorRun run(project, schemaFolder, messages);
    if (!run.read())
        return false;
    // Filling a fresh set and moving it in only at the end leaves files as they were if an emitter
    // throws; the server skeleton is not part of it.
    CGeneratedFiles next;
    run.writeHeader(next.header);
    run.writeSource(next.source);
    run.writeDemo(next.demo);
    files.header = std::move(next.header);
    files.source = std::move(next.source);
    files.demo = std::move(next.demo);
    return true;
}

// SPDX-License-Identifier: Apache-2.0
// One case of the scaling guards at one size: "scaling_work CASE N FOLDER"
// writes the case's document of size N into FOLDER and does the case's work
// on it, and only that work is counted: the instruction count is switched on
// around it (callgrind, started with instrumentation off). Exit status 0
// when the work succeeded.
#include "CountedWork.h"
#include "ScaleProject.h"
#include "bench/EmitterScalingDocuments.h"
#include "bench/ReaderScalingDocuments.h"
#include "generator/emit/DemoFile.h"
#include "generator/emit/EmitContext.h"
#include "generator/emit/HeaderFile.h"
#include "generator/emit/SourceFile.h"
#include "generator/emit/TextBuffer.h"
#include "generator/emit/UriPrefixes.h"
#include "generator/model/DefaultActions.h"
#include "generator/model/OperationWalk.h"
#include "generator/model/ServiceViewReader.h"
#include "wsdl/WsdlParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Document = std::function<std::string(int, const std::filesystem::path&)>;

// The work counted: the reading of the document, or (of the document read)
// the view, the emitters' context and the three files; the view alone; the
// beginnings the service's URIs share, of the view and context made.
enum class Counted { Reading, Emitting, View, UriPrefixes };

struct WorkCase {
    const char* name;
    Document document;
    Counted counted;
};

std::unique_ptr<Wsdl::WsdlParser> read(const std::filesystem::path& path, std::ostream& messages)
{
    auto parser = std::make_unique<Wsdl::WsdlParser>(path.string(), messages, KELVANE_SOURCE_DIR "/runtime/soap-schemas/");
    while (parser->getState() != Wsdl::WsdlParser::END)
        parser->parse();
    return parser;
}

// The view, the emitters' context and the three files of the service, the
// files passed on to a stream that drops them, as kvgen's pass on to disk.
std::size_t emit(const Wsdl::WsdlParser& parser)
{
    const CProjectRecord project = scaleProject();
    const CServiceView view = readServiceView(parser);
    const CEmitContext context(project, view);
    std::ostream discard(nullptr);
    CTextBuffer header(discard), source(discard), demo(discard);
    writeHeaderFile(context, header);
    writeSourceFile(context, source);
    writeDemoFile(context, demo);
    return header.size() + source.size() + demo.size();
}

// The beginnings shared by the service's URIs, and the C text of each
// operation's Actions: the counted part of CUriPrefixes' work. Each Action
// asks the context for them, as each emitter does: one run makes them once.
std::size_t uriPrefixes(const Wsdl::WsdlParser& parser, const std::function<void(const std::function<void()>&)>& count)
{
    CProjectRecord project;
    project.name = "scale";
    const CServiceView view = readServiceView(parser);
    const CEmitContext context(project, view);
    std::size_t written = 0;
    CViewActions actions;
    count([&] {
        forEachBoundOperation(view, [&](const CViewPortType& portType, const CViewOperation& operation) {
            written += context.uriPrefixes().literal(actions.input(portType, operation)).size() +
                context.uriPrefixes().literal(actions.output(portType, operation)).size();
        });
    });
    return written;
}

Document withoutFolder(std::string (*make)(int))
{
    return [make](int n, const std::filesystem::path&) { return make(n); };
}

// The operations' names are n letters longer than their numbers, for 100 operations.
std::string longNamesOf(int n)
{
    return scaling::longOperationNames(100, n);
}

// The types of manyTypes, each with the annotation given before its content.
std::string annotatedTypes(int count, const std::string& annotation)
{
    std::string document = scaling::manyTypes(count);
    for (std::size_t at = document.find("<xsd:sequence>"); at != std::string::npos;
         at = document.find("<xsd:sequence>", at + annotation.size() + 1))
        document.insert(at, annotation);
    return document;
}

// The types of manyTypes, each documented at length as a large service's
// are: twenty lines of prose in its annotation, which the reader passes over.
std::string documentedTypes(int count)
{
    std::string prose;
    for (int line = 0; line < 20; ++line)
        prose += "The worker's position as of the effective date, with its job profile and time type.\n";
    return annotatedTypes(count, "<xsd:annotation><xsd:documentation>" + prose + "</xsd:documentation></xsd:annotation>");
}

// The types of manyTypes, each annotated with twenty empty elements of one
// attribute: of the same name and attribute throughout, or of two that take
// turns, as the particles of a schema mostly do.
std::string namedInfoTypes(int count, bool alternating)
{
    std::string info;
    for (int i = 0; i < 20; ++i)
        info += alternating && i % 2 != 0 ? "<sizeLimit maximum='99'/>" : "<rowLimit minimum='11'/>";
    return annotatedTypes(count, "<xsd:annotation><xsd:appinfo>" + info + "</xsd:appinfo></xsd:annotation>");
}

const WorkCase cases[] = {
    {"emit_chained_types", withoutFolder(scaling::chainedTypes), Counted::Emitting},
    {"emit_wide_type", withoutFolder(scaling::wideType), Counted::Emitting},
    {"emit_two_versions", withoutFolder(scaling::twoVersionOperations), Counted::Emitting},
    {"read_types", withoutFolder(scaling::manyTypes), Counted::Reading},
    {"read_documented_types", withoutFolder(documentedTypes), Counted::Reading},
    {"read_operations", withoutFolder(scaling::manyOperations), Counted::Reading},
    {"read_imported_schemas", scaling::manyImports, Counted::Reading},
    {"read_imported_documents", scaling::manyImportedDocuments, Counted::Reading},
    {"read_attributes", withoutFolder(scaling::manyAttributes), Counted::Reading},
    {"read_repeated_names", [](int n, const std::filesystem::path&) { return namedInfoTypes(n, false); },
     Counted::Reading},
    {"read_alternating_names", [](int n, const std::filesystem::path&) { return namedInfoTypes(n, true); },
     Counted::Reading},
    {"view_chained_types", withoutFolder(scaling::chainedTypes), Counted::View},
    {"uri_prefixes_long_names", withoutFolder(longNamesOf), Counted::UriPrefixes},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: scaling_work CASE N FOLDER\n");
        return 2;
    }
    const WorkCase* chosen = nullptr;
    for (const WorkCase& one : cases) {
        if (std::strcmp(one.name, argv[1]) == 0)
            chosen = &one;
    }
    const int n = std::atoi(argv[2]);
    if (chosen == nullptr || n <= 0) {
        std::fprintf(stderr, "scaling_work: no case %s of size %s\n", argv[1], argv[2]);
        return 2;
    }
    const std::filesystem::path folder = argv[3];
    const std::filesystem::path path = folder / (std::string(chosen->name) + ".wsdl");
    std::ofstream(path, std::ios::binary) << chosen->document(n, folder);
    std::ostringstream messages;
    std::unique_ptr<Wsdl::WsdlParser> parser;
    std::size_t written = 0;
    if (chosen->counted == Counted::Reading) {
        countWork([&] { parser = read(path, messages); });
        written = 1;
    } else {
        parser = read(path, messages);
    }
    if (!parser->hasError() && chosen->counted == Counted::Emitting)
        countWork([&] { written = emit(*parser); });
    if (!parser->hasError() && chosen->counted == Counted::View)
        countWork([&] { written = readServiceView(*parser).messages().size(); });
    if (!parser->hasError() && chosen->counted == Counted::UriPrefixes)
        written = uriPrefixes(*parser, [](const std::function<void()>& work) { countWork(work); });
    if (parser->hasError() || written == 0) {
        std::fprintf(stderr, "scaling_work: %s at %d failed:\n%s", chosen->name, n, messages.str().c_str());
        return 1;
    }
    return 0;
}

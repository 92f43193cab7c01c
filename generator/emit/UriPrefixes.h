// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_URIPREFIXES_H
#define KELVANE_GENERATOR_EMIT_URIPREFIXES_H

#include "generator/model/TextArena.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CEmitContext;
class CTextBuffer;

// The beginnings the service's URIs share: its namespaces, and its Actions up to their last '/', '#'
// or ':'. Each one that enough of them start with is a macro of the generated source,
// "<PROJ>_URI<n>", so that the thousands of rows and lines that name an Action or a namespace
// name it in a few bytes. Made from the service alone, once a run: the emitters share the
// context's (CEmitContext::uriPrefixes).
class CUriPrefixes {
public:
    explicit CUriPrefixes(const CEmitContext& context);

    // The macros, before any row that names one.
    void writeDefinitions(CTextBuffer& out) const;
    // The C expression of uri: "<PROJ>_URI<n> \"<rest>\"", or its literal where no macro begins it.
    std::string literal(std::string_view uri) const;

private:
    // The shorter beginning of uri the prefixes are cut at; empty where there is none.
    static std::string_view cut(std::string_view uri);
    void count(std::string_view uri, bool whole);

    std::string project_;
    // The beginnings' own copies: an Action may be put together for its count alone.
    CTextArena copies_;
    std::unordered_map<std::string_view, std::size_t> uses_; // by beginning, of copies_
    std::vector<std::string_view> kept_;                     // by number
    std::unordered_map<std::string_view, std::size_t> numberOf_;
    std::vector<std::string> names_; // the macros' names, by number
    // The beginning count saw last and its uses, while the prefixes are counted.
    std::string_view lastCounted_;
    std::size_t* lastUses_ = nullptr;
};

#endif

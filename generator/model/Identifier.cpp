// SPDX-License-Identifier: Apache-2.0
#include "generator/model/Identifier.h"

#include "generator/model/PlatformMacros.h"
#include "generator/model/WordSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// C99 and C11 keywords, and the words gcc takes as keywords in gnu99.
const char* const Keywords[] = {
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local", "asm", "auto", "break", "case", "char", "const", "continue",
    "default", "do", "double", "else", "enum", "extern", "float", "for", "goto", "if", "inline", "int",
    "long", "register", "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch",
    "typedef", "typeof", "union", "unsigned", "void", "volatile", "while",
    // Macros of the C library and of the Windows headers the generated
    // code includes: a member of that name would be replaced.
    "errno", "EOF", "NULL", "BUFSIZ", "stdin", "stdout", "stderr", "assert", "small", "near", "far",
    "interface", "ERROR", "DELETE", "IN", "OUT", "OPTIONAL", "CONST", "VOID", "TRUE", "FALSE", "WINAPI",
    "CALLBACK", "PASCAL", "min", "max", "_declspec", "h_addr", "s_addr", "INVALID_SOCKET"};

// Every name of the service is mapped byte by byte, some of them several times.
struct CIdentifierBytes {
    bool table[256] = {};
    constexpr CIdentifierBytes()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            table[c] = table[c - 'a' + 'A'] = true;
        for (int c = '0'; c <= '9'; ++c)
            table[c] = true;
        table[static_cast<unsigned char>('_')] = true;
    }
    bool operator[](char c) const { return table[static_cast<unsigned char>(c)]; }
};
constexpr CIdentifierBytes IdentifierByte;

// Whether the eight bytes at p are all ASCII letters, digits or '_', worked
// out on the word at once: most names are identifiers as they stand. The
// high bit of each byte is cleared before any sum, so that no sum carries
// into the next byte; a byte that had it is no identifier byte.
bool eightIdentifierBytes(const char* p)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t low = word & ~High;
    const auto atLeast = [](std::uint64_t bytes, unsigned c) { return bytes + (0x80 - c) * Ones; }; // high bit: >= c
    const auto above = [](std::uint64_t bytes, unsigned c) { return bytes + (0x7F - c) * Ones; };   // high bit: > c
    const std::uint64_t folded = low | (0x20 * Ones); // letters in lower case
    const std::uint64_t letter = atLeast(folded, 'a') & ~above(folded, 'z');
    const std::uint64_t digit = atLeast(low, '0') & ~above(low, '9');
    const std::uint64_t other = low ^ ('_' * Ones); // zero where the byte is '_'
    const std::uint64_t underscore = ~(((other & ~High) + ~High) | other);
    return ((letter | digit | underscore) & ~word & High) == High;
}

bool startsWithDigit(std::string_view text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

} // namespace

bool isCKeyword(std::string_view word)
{
    // Every name of the service passes here, often several times.
    static const CWordSet keywords(std::begin(Keywords), std::end(Keywords));
    return keywords.contains(word) || isPlatformMacro(word);
}

bool isCIdentifier(std::string_view text)
{
    if (text.empty() || startsWithDigit(text) || isCKeyword(text))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return IdentifierByte[c]; });
}

bool sanitisesTo(std::string_view name, std::string_view identifier)
{
    return isCIdentifier(name) ? name == identifier : sanitiseIdentifier(name) == identifier;
}

std::string sanitiseIdentifier(std::string_view name)
{
    std::string result;
    sanitiseIdentifier(name, result);
    return result;
}

void sanitiseIdentifier(std::string_view name, std::string& into)
{
    if (name == "return") {
        into.assign("return_msg");
        return;
    }
    into.assign(name.data(), name.size());
    std::size_t i = 0;
    while (i + 8 <= into.size() && eightIdentifierBytes(into.data() + i))
        i += 8;
    for (; i < into.size(); ++i) {
        if (!IdentifierByte[into[i]])
            into[i] = '_';
    }
    if (into.empty() || startsWithDigit(into)) {
        into.insert(into.begin(), '_');
    } else if (isCKeyword(into)) {
        // "inline" must not become mingw's macro "_inline".
        if (isCKeyword("_" + into) || into[0] == '_')
            into.push_back('_');
        else
            into.insert(into.begin(), '_');
    }
}

std::string CNameScope::claimVariant(const std::string& base)
{
    return firstFreeVariant(base, nextSuffix_, [this](const std::string& candidate) { return taken_.add(candidate); });
}

std::vector<std::string> CNameScope::assign(const std::vector<std::string>& names)
{
    return assign(std::vector<std::string_view>(names.begin(), names.end()));
}

std::vector<std::string> CNameScope::assign(const std::vector<std::string_view>& names)
{
    const std::vector<std::string_view> views = assignViews(names);
    return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string_view> CNameScope::assignViews(const std::vector<std::string_view>& names)
{
    // Names that are identifiers already keep their spelling first (pass 1);
    // then mapped names whose form is still free (pass 2); the rest get
    // suffixes. Placed names leave their pass (0).
    std::vector<std::string_view> result(names.size());
    std::vector<std::size_t> hashes(names.size());
    std::vector<unsigned char> pass(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        sanitiseIdentifier(names[i], form_);
        result[i] = forms_.keep(form_);
        hashes[i] = CTextPool::hashOf(result[i]);
        pass[i] = result[i] == names[i] ? 1 : 2;
    }
    for (unsigned char current = 1; current <= 2; ++current) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::size_t next = i + LookAhead;
            if (next < names.size() && pass[next] == current)
                taken_.prefetch(hashes[next]);
            if (pass[i] != current)
                continue;
            const auto [copy, added] = taken_.addCopy(result[i], hashes[i]);
            if (added) {
                result[i] = copy;
                pass[i] = 0;
            }
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (pass[i] != 0)
            result[i] = taken_.intern(claimVariant(std::string(result[i])));
    }
    return result;
}

// assign() of a single name: its form when that is free, else the first
// free variant.
std::string CNameScope::claim(std::string_view name)
{
    return std::string(claimView(name));
}

std::string_view CNameScope::claimView(std::string_view name)
{
    sanitiseIdentifier(name, form_);
    const auto [copy, added] = taken_.addCopy(form_);
    return added ? copy : taken_.intern(claimVariant(form_));
}

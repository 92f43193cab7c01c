// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_MODEL_NAMEFORMS_H
#define KELVANE_GENERATOR_MODEL_NAMEFORMS_H

#include <cstddef>
#include <string>
#include <string_view>

// <NAME>: the name with ASCII letters upper-cased, every other byte as it is.
std::string upperName(std::string_view name);
// The same, made in the name's own storage (a name just put together).
std::string upperName(std::string&& name);

// text as the inside of a C string literal: backslash, double quote and
// control bytes escaped (octal), every other byte as it is.
std::string cStringBody(std::string_view text);
// The same appended to out, for text built in room that stays.
void appendStringBody(std::string_view text, std::string& out);

// text as a C string literal: cStringBody in double quotes.
std::string cStringLiteral(std::string_view text);
// The same appended to out.
void appendStringLiteral(std::string_view text, std::string& out);
// The same made in literal, whose room stays for the next: for a writer of
// thousands of them.
const std::string& cStringLiteral(std::string_view text, std::string& literal);

// Where the last '/', '#' or ':' of a URI stands, the end of the beginning
// its neighbours share; npos without one. A URI is read from its end until
// one is met: a search for any of a set costs a search of the set per byte.
inline std::size_t lastUriSeparator(std::string_view uri)
{
    for (std::size_t at = uri.size(); at > 0; --at) {
        const char c = uri[at - 1];
        if (c == '/' || c == '#' || c == ':')
            return at - 1;
    }
    return std::string_view::npos;
}

// text as XML character data or attribute value: & < > " ' as references.
std::string xmlEscaped(std::string_view text);

#endif

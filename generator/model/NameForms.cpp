// SPDX-License-Identifier: Apache-2.0
#include "generator/model/NameForms.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

std::string upperName(std::string_view name)
{
    // Copies the view into a string of its own, which the rvalue overload then upper-cases in
    // place.
    return upperName(std::string(name));
}

std::string upperName(std::string&& name)
{
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // The move hands the caller the buffer that was changed in place rather than a copy of it.
    return std::move(name);
}

namespace {

// Bytes a C string literal cannot hold as they are.
struct CEscapedBytes {
    bool table[256] = {};
    constexpr CEscapedBytes()
    {
        for (int byte = 0; byte < 0x20; ++byte)
            table[byte] = true;
        table[0x7f] = table[static_cast<unsigned char>('\\')] = table[static_cast<unsigned char>('"')] = true;
    }
    // The cast keeps bytes 0x80 and above, which are negative where char is signed, from indexing
    // below the table.
    bool operator[](char c) const { return table[static_cast<unsigned char>(c)]; }
};
constexpr CEscapedBytes Escaped;

// Whether none of the eight bytes at p is one Escaped marks: a control byte,
// DEL, a backslash or a double quote (bytes of 0x80 and above are plain).
bool eightPlainBytes(const char* p)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::uint64_t word;
    // memcpy reads eight bytes from any alignment without breaking aliasing rules.
    std::memcpy(&word, p, sizeof word);
    const auto anyZero = [](std::uint64_t bytes) { return (bytes - Ones) & ~bytes & High; };
    // Subtracting 0x20 from each byte borrows into its top bit only when the byte is below 0x20,
    // and ~word drops bytes whose top bit was already set.
    const std::uint64_t control = (word - 0x20 * Ones) & ~word & High; // some byte below 0x20
    // XOR with a repeated byte turns every matching byte into zero, and anyZero then finds any
    // zero byte.
    return (control | anyZero(word ^ ('"' * Ones)) | anyZero(word ^ ('\\' * Ones)) | anyZero(word ^ (0x7f * Ones))) == 0;
}

} // namespace

// Runs of plain bytes go in whole, found eight bytes at a time.
void appendStringBody(std::string_view text, std::string& out)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char* run = at;
        // Whole words are tested only while eight bytes remain; the byte loop finishes the tail
        // and finds the escaped byte within a word that failed.
        while (end - at >= 8 && eightPlainBytes(at))
            at += 8;
        while (at != end && !Escaped[*at])
            ++at;
        out.append(run, static_cast<std::size_t>(at - run));
        if (at == end)
            break;
        if (*at == '\\' || *at == '"') {
            out += '\\';
            out += *at;
        } else {
            char octal[5];
            // Byte 0x01 becomes "\001": three digits always, so a following digit cannot join the
            // escape, and five chars hold the backslash, the digits and the NUL.
            std::snprintf(octal, sizeof(octal), "\\%03o", static_cast<unsigned char>(*at));
            out += octal;
        }
        ++at;
    }
}

std::string cStringBody(std::string_view text)
{
    std::string body;
    body.reserve(text.size());
    appendStringBody(text, body);
    return body;
}

std::string cStringLiteral(std::string_view text)
{
    std::string literal;
    literal.reserve(text.size() + 2);
    appendStringLiteral(text, literal);
    return literal;
}

void appendStringLiteral(std::string_view text, std::string& out)
{
    out += '"';
    appendStringBody(text, out);
    out += '"';
}

const std::string& cStringLiteral(std::string_view text, std::string& literal)
{
    // clear() keeps the capacity, so a later literal that fits allocates nothing.
    literal.clear();
    appendStringLiteral(text, literal);
    return literal;
}

std::string xmlEscaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

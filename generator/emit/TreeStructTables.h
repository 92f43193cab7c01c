// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_TREESTRUCTTABLES_H
#define KELVANE_GENERATOR_EMIT_TREESTRUCTTABLES_H

#include "generator/model/ViewIndexed.h"

#include <string>
#include <string_view>
#include <vector>

class CEmitContext;
class CTextBuffer;
struct CStructDef;
struct CStructMember;
class CViewType;

// The structs whose tree decoder is a row of the support library's table
// (tessaro_tree_struct.h) rather than code: those whose members are all
// single elements read by one call (numbers, texts of a lexical form,
// structs), optional, nillable or required. Any other shape (attributes,
// arrays, xsd:any, binary parts, enumerations, twins, SOAP arrays) keeps its
// written-out decoder, which a tabled member of its type calls.
class CTreeStructTables {
public:
    explicit CTreeStructTables(const CEmitContext& context);

    // The type's index in the table; -1 for a type decoded by code, which
    // decode_<T>_at(doc, cur, void *value) reads as a row's decode.
    int indexOf(const CViewType& type) const;
    // The decode of a row holding a struct of the type: NULL for a tabled
    // one, decode_<T>_at for one with a decoder, empty for neither.
    std::string decodeOf(const CViewType& type) const;
    // A single number or text element read by one call, with nothing beside it.
    static bool valueTabled(const CStructMember& member);
    // The row's read and form, as the macros take them ("TEXTDUP, ANY_TEXT").
    static std::string readingOf(const CStructMember& member);
    // The tables, and mydecode_struct(doc, cur, value, index) that reads by them.
    void write(CTextBuffer& out) const;
    // The decoder of a type in the table: one call of the reading.
    void writeDecoder(const CViewType& type, CTextBuffer& out) const;
    // The SOAP array's index in the table of arrays; -1 for one decoded by code.
    int arrayIndexOf(const CViewType& type) const;
    // The decoder of an array in that table and the item and end functions a
    // reader of a message calls: each one call of the library's reading.
    void writeArrayDecoder(const CViewType& type, CTextBuffer& out) const;

private:
    bool memberTabled(const CStructMember& member) const;
    bool arrayTabled(const CViewType& type, const CStructDef& def) const;
    void writeArrays(CTextBuffer& out) const;
    void writeMember(std::string_view type, const CStructMember& member, CTextBuffer& out) const;

    // What the tables know of a type with a decoder, found by its position
    // in the view: two of them are built at once on a large service, and
    // hashed they took several times the room. The tabled structs and arrays
    // are those of the layout's codec types with an index, in that order: no
    // list of their own.
    struct CRow {
        unsigned codec : 1;  // the type has a decoder
        unsigned table : 31; // its index in the table of structs + 1; 0 for none
        int array;           // its index in the table of arrays + 1; 0 for none
    };
    bool hasCodec(const CViewType* type) const { return rows_.find(type).codec; }

    const CEmitContext& context_;
    std::size_t tabledCount_ = 0;
    std::size_t arrayCount_ = 0;
    CViewIndexed<CViewType, CRow> rows_;
};

#endif

// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/ValueDecoding.h"

#include "generator/model/NameForms.h"
#include "generator/model/StructLayout.h"
#include "generator/emit/TextBuffer.h"
#include "schema/SchemaConstants.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Writes each text as its own line of out, in the order given, so a fixed block of generated C can
// be listed as one initializer list.
void lines(CTextBuffer& out, std::initializer_list<const char*> text)
{
    for (const char* line : text)
        out.line(line);
}

// The helper a number conversion calls and the wide type it fills.
struct CConversionCall {
    // helper is the mydecode_ name the generated code calls, which writeDecodeHelpers maps onto
    // the support library's reader. wideType is the type of the local `number` that reader fills
    // before narrowing, and is empty for the text copy.
    const char* helper;
    const char* wideType;
};

// The conversion's value is the index into the table, so the rows must keep the order of
// CDecodeConversion's values, with one row for each. The boolean reader fills an unsigned long
// long, like the unsigned one.
const CConversionCall& conversionCall(CDecodeConversion conversion)
{
    static const CConversionCall calls[] = {{"mydecode_text", ""},
                                            {"mydecode_long", "long long"},
                                            {"mydecode_ulong", "unsigned long long"},
                                            {"mydecode_double", "double"},
                                            {"mydecode_bool", "unsigned long long"}};
    return calls[static_cast<int>(conversion)];
}

// The check of the lexical form a text member's built-in type has, as a C
// expression that is 0 when key holds one; empty for a type whose texts are
// all values of it.
std::string lexicalCheck(int builtin)
{
    // Integers and positive integers share mycheck_integer and are told apart by its second
    // argument. Dates, times and date-times share mycheck_moment. Fixed-width number types fall to
    // the empty default, and writeTextConversion converts those instead.
    switch (builtin) {
    case Schema::XSD_INTEGER: return "mycheck_integer((const char *)key, MYCHECK_INTEGER)";
    case Schema::XSD_POSINT: return "mycheck_integer((const char *)key, MYCHECK_POSITIVE)";
    case Schema::XSD_DECIMAL: return "mycheck_decimal((const char *)key)";
    case Schema::XSD_DATE: return "mycheck_moment((const char *)key, MYCHECK_DATE)";
    case Schema::XSD_TIME: return "mycheck_moment((const char *)key, MYCHECK_TIME)";
    case Schema::XSD_DATETIME: return "mycheck_moment((const char *)key, MYCHECK_DATETIME)";
    default: return std::string();
    }
}

// Lines that convert key into the number at access (declared of the C type
// of builtin), result 0 or -1: the whole text one value of the type, in the
// range of the member.
void writeNumberConversion(int builtin, const std::string& access, const std::string& indent, CTextBuffer& o)
{
    // For a short member read by the signed reader this writes `long long number = 0; result =
    // mydecode_long(key, &number);` and then, on 0, the narrowed store and any range test. result
    // and key must already be in scope.
    const CBuiltinType& type = numberType(builtin);
    const CConversionCall& call = conversionCall(type.decode);
    o.line(indent, call.wideType, "\tnumber = 0;");
    o.line(indent, "result = ", call.helper, "(key, &number);");
    o.line(indent, "if(result == 0){");
    // The member is written before the range test, so a value refused as out of range still leaves
    // its narrowed form at access.
    o.line(indent, "\t", access, " = (", type.cType, ")number;");
    // number - number is 0 only for a finite number, and access - access is not 0 once the
    // narrowed value is infinite or NaN. So 1e300 read into a float gives -1, while a text that
    // already reads as infinite is kept.
    if (type.rangeChecked && type.decode == CDecodeConversion::Floating) { // finite, but not once narrowed
        o.line(indent, "\tif(number - number == 0 && ", access, " - ", access, " != 0)");
        o.line(indent, "\t\tresult = -1;");
    } else if (type.rangeChecked) { // out of the member's range
        o.line(indent, "\tif((", call.wideType, ")", access, " != number)");
        o.line(indent, "\t\tresult = -1;");
    }
    o.line(indent, "}");
}

// "is no xsd:<type>": why a text that is no value of the type fails.
std::string notOfType(int builtin)
{
    return std::string("is no xsd:") + xsdTypeName(builtin);
}

// name and cause go into C string literals as they are, without escaping. The refusal's value is
// not assigned, so result keeps the nonzero value that led here.
void writeRefusal(const std::string& name, const std::string& cause, const std::string& indent, CTextBuffer& o)
{
    o.line(indent, "mydecode_refuse(doc, \"", name, "\", key, \"", cause, "\");");
}

void writeTextConversion(const CStructMember& member, const std::string& access, const std::string& name,
                         const std::string& indent, CTextBuffer& o)
{
    // A pointer member gets a copy made by mydecode_textdup at &access. An array member is copied
    // into itself, bounded by its sizeof, so there access must name an array.
    const std::string copy = member.pointer ? "mydecode_textdup(doc, &" + access + ", key)"
                                            : "mydecode_text(" + access + ", sizeof(" + access + "), key)";
    std::string check = lexicalCheck(member.valueBuiltin);
    // A numeric type without a lexical check is a number held as text: key is converted into a
    // local of the number's C type, only result is kept, and check becomes "result". The copy
    // below then runs only when the number converted and fit.
    if (check.empty() && isNumericTypeId(member.valueBuiltin)) {
        // A number held as text (an attribute's): converted aside to be checked.
        o.line(indent, "{");
        o.line(indent, "\t", numberType(member.valueBuiltin).cType, "\tchecked;");
        writeNumberConversion(member.valueBuiltin, "checked", indent + "\t", o);
        o.line(indent, "\t(void)checked;");
        o.line(indent, "}");
        check = "result";
    }
    // With a check, the lines read "if the check fails, refuse; else if the copy fails". The
    // refusal written after this branch is the body of the last if either way.
    if (!check.empty()) {
        o.line(indent, "if((result = ", check, ") != 0)");
        writeRefusal(name, notOfType(member.valueBuiltin), indent + "\t", o);
        o.line(indent, "else if((result = ", copy, ") != 0)");
    } else {
        o.line(indent, "if((result = ", copy, ") != 0)");
    }
    // The cause tells a duplicate that could not be made apart from a text longer than the
    // member's array.
    writeRefusal(name, member.pointer ? "cannot be held" : "does not fit", indent + "\t", o);
}

} // namespace

// The support library's name of the number type a member holds (tessaro_tree_members.h).
const char* numberReading(int builtin)
{
    // Used by readCall. xsd:int, and every built-in type not listed here, reads as
    // TESSARO_TREE_INT.
    switch (builtin) {
    case Schema::XSD_BYTE: return "TESSARO_TREE_BYTE";
    case Schema::XSD_UINT: return "TESSARO_TREE_UNSIGNED_INT";
    case Schema::XSD_LONG: return "TESSARO_TREE_LONG";
    case Schema::XSD_ULONG: return "TESSARO_TREE_UNSIGNED_LONG";
    case Schema::XSD_SHORT: return "TESSARO_TREE_SHORT";
    case Schema::XSD_USHORT: return "TESSARO_TREE_UNSIGNED_SHORT";
    case Schema::XSD_FLOAT: return "TESSARO_TREE_FLOAT";
    case Schema::XSD_DOUBLE: return "TESSARO_TREE_DOUBLE";
    case Schema::XSD_BOOLEAN: return "TESSARO_TREE_BOOLEAN";
    default: return "TESSARO_TREE_INT";
    }
}

// The library's name of the lexical form a text member's type asks (as lexicalCheck has it).
const char* textForm(int builtin)
{
    // Lists the same six types as lexicalCheck, so a text read in one library call and one
    // converted inline by writeKeyConversion are held to the same lexical form.
    switch (builtin) {
    case Schema::XSD_INTEGER: return "TESSARO_TREE_INTEGER_TEXT";
    case Schema::XSD_POSINT: return "TESSARO_TREE_POSITIVE_TEXT";
    case Schema::XSD_DECIMAL: return "TESSARO_TREE_DECIMAL_TEXT";
    case Schema::XSD_DATE: return "TESSARO_TREE_DATE_TEXT";
    case Schema::XSD_TIME: return "TESSARO_TREE_TIME_TEXT";
    case Schema::XSD_DATETIME: return "TESSARO_TREE_DATETIME_TEXT";
    default: return "TESSARO_TREE_ANY_TEXT";
    }
}

// The order of the lines matters: mydecode_namespaces precedes mydecode_reading, which points to
// it, and the <PROJ>_MAX_DECODE_ERROR_LEN macro must exist wherever these macros expand.
void writeDecodeHelpers(const std::set<CDecodeConversion>& used, const std::string& projUpper,
                        const std::vector<std::string_view>& namespaces, CTextBuffer& out)
{
    lines(out, {"//the values taken from a parsed tree are the support library's (tessaro_tree_values.h), called by",
                "//the short names the code here has always used, with the project's decode error and namespaces",
                "#include \"tessaro_tree_values.h\"", "#define MYDECODE_KEPT\tTESSARO_TREE_KEPT"});
    out.line("#define mydecode_refuse(doc, member, key, cause) tessaro_tree_refuse(doc, member, key, cause, ", projUpper,
             "_MAX_DECODE_ERROR_LEN + 1)");
    lines(out, {"", "//the namespaces of the service's own documents: senders qualify elements with the wrong one of",
                "//them, or leave them unqualified, but never use another"});
    // The namespaces are written in the order given. appendOwnNamedTest writes a namespace's place
    // in this same list, so both must get the same vector.
    out.line("static const char *const mydecode_namespaces[] ", projUpper, "_MAYBE_UNUSED = {");
    for (std::string_view ns : namespaces)
        out.line("\t\"", cStringBody(ns), "\",");
    // The list's only end is its NULL entry. mydecode_own names an entry by its index k, so a
    // decoder's k must come from this list.
    lines(out, {"\tNULL", "};", "#define mydecode_same tessaro_tree_same", "#define mydecode_named_exactly tessaro_tree_named_exactly",
                "#define mydecode_named(cur, ns, name) tessaro_tree_named(cur, ns, name, mydecode_namespaces)",
                "#define mydecode_own(cur, k, name) tessaro_tree_named(cur, mydecode_namespaces[k], name, mydecode_namespaces)",
                "#define mydecode_repeated(cur) tessaro_tree_repeated(cur, mydecode_namespaces)",
                "#define mydecode_key tessaro_tree_key", "#define mydecode_key_free tessaro_tree_key_free",
                "#define mydecode_text tessaro_tree_text", "#define mydecode_textdup tessaro_tree_textdup"});
    lines(out, {"", "//a member's value read from its element in one call (tessaro_tree_members.h)",
                "#include \"tessaro_tree_members.h\""});
    // Holds the namespace list and the error size together, so each one-call reader below gets
    // both through a single pointer.
    out.line("static const tessaro_tree_reading_t mydecode_reading ", projUpper, "_MAYBE_UNUSED = {mydecode_namespaces, ",
             projUpper, "_MAX_DECODE_ERROR_LEN + 1};");
    // mydecode_once_struct gives -1 for a repeated name and otherwise calls the decoder.
    // mydecode_string passes sizeof(dest), so dest must be an array; pointer members go through
    // mydecode_stringdup.
    lines(out, {"#define MYDECODE_ONCE\tTESSARO_TREE_ONCE",
                "#define mydecode_once(doc, cur, member) tessaro_tree_once(&mydecode_reading, doc, cur, member)",
                "//a struct member that stands once: its element refused when its name stood before, else decoded",
                "#define mydecode_once_struct(doc, cur, member, decoder, to) \\",
                "\t(mydecode_once(doc, cur, member) != 0 ? -1 : decoder(doc, cur, to))",
                "//the loop of a decoder over the child elements of cur",
                "#define mydecode_children(cur) \\",
                "\tfor(cur = mydecode_element(cur->xmlChildrenNode); cur != NULL; cur = mydecode_element(cur->next))",
                "#define mydecode_number(doc, cur, member, type, to) tessaro_tree_number(&mydecode_reading, doc, cur, member, type, to)",
                "#define mydecode_string(doc, cur, member, form, dest) \\",
                "\ttessaro_tree_string(&mydecode_reading, doc, cur, member, form, dest, sizeof(dest))",
                "#define mydecode_stringdup(doc, cur, member, form, dest) \\",
                "\ttessaro_tree_stringdup(&mydecode_reading, doc, cur, member, form, dest)"});
    // The readers a project's members call, each by the name its conversions write.
    if (used.count(CDecodeConversion::Signed))
        out.line("#define mydecode_long tessaro_tree_long");
    // The text copies are always defined above. The number readers are defined only for
    // conversions that addUsedConversions recorded, so a Text entry in used adds nothing here.
    if (used.count(CDecodeConversion::Unsigned))
        out.line("#define mydecode_ulong tessaro_tree_ulong");
    if (used.count(CDecodeConversion::Floating))
        out.line("#define mydecode_double tessaro_tree_double");
    if (used.count(CDecodeConversion::Boolean))
        out.line("#define mydecode_bool tessaro_tree_bool");
    out.emptyLine();
}

void writeNoteHelper(const std::string& projUpper, CTextBuffer& out)
{
    // The note is written only when doc->_private points to an empty text, so a failure or an
    // earlier note already there stays. key must not be NULL, since strlen is taken of it.
    lines(out, {"//a value taken as it came though its type does not list it: said in the text doc->_private",
                "//points to unless something is said there already; the call does not fail for it",
                "static void mydecode_note(xmlDocPtr doc, const char *member, const xmlChar *key, const char *cause)", "{",
                "\tchar\t*error = (char *)doc->_private;", "\tsize_t\tlength = strlen((const char *)key);", "",
                "\tif(error == NULL || error[0] != '\\0')", "\t\treturn;"});
    // MYDECODE_KEPT is joined to the format by string-literal concatenation, so it must expand to
    // a literal. A 50-byte key prints its first 40 bytes followed by "...".
    out.line("\tsnprintf(error, " + projUpper +
             "_MAX_DECODE_ERROR_LEN + 1, \"%s: \\\"%.40s%s\\\" %s\" MYDECODE_KEPT, member, (const char *)key,");
    lines(out, {"\t\tlength > 40 ? \"...\" : \"\", cause);", "}", ""});
}

void writeKeyConversion(const CStructMember& member, const std::string& access, const std::string& name,
                        const std::string& indent, CTextBuffer& o)
{
    // Every pointer member takes the text path, whatever its kind, as do text and text-array
    // members. Only non-pointer numbers are converted in place.
    if (member.pointer || member.kind == CStructMember::Text || member.kind == CStructMember::TextArray) {
        writeTextConversion(member, access, name, indent, o);
        return;
    }
    // Numbers are named by member.builtin and texts by member.valueBuiltin. A number that does not
    // parse and one out of range get the same "is no xsd:" cause.
    writeNumberConversion(member.builtin, access, indent, o);
    o.line(indent, "if(result != 0)");
    writeRefusal(name, notOfType(member.builtin), indent + "\t", o);
}

void addUsedConversions(const CStructMember& member, std::set<CDecodeConversion>& used)
{
    // Records what the generated code will call for this member, in step with writeKeyConversion:
    // a number's reader, Text for a pointer text, and the reader of a numeric text type that has
    // no lexical check. The set keeps each once.
    const bool text = member.kind == CStructMember::Text || member.kind == CStructMember::TextArray;
    if (member.kind == CStructMember::Number || member.kind == CStructMember::NumberArray)
        used.insert(numberType(member.builtin).decode);
    else if (text && member.pointer)
        used.insert(CDecodeConversion::Text);
    if (text && lexicalCheck(member.valueBuiltin).empty() && isNumericTypeId(member.valueBuiltin))
        used.insert(numberType(member.valueBuiltin).decode);
}

// Made for every element every decoder reads: at its size, without a copy
// of either text on the way.
void appendNamedTest(std::string_view ns, std::string_view name, std::string& test)
{
    // Example: ns "urn:a" and name "B" append mydecode_named(cur, "urn:a", "B"). The reserve
    // counts the texts unescaped, so only escaped characters can make test grow again.
    static constexpr std::string_view Open = "mydecode_named(cur, \"", Between = "\", \"", Close = "\")";
    test.reserve(test.size() + Open.size() + ns.size() + Between.size() + name.size() + Close.size());
    test.append(Open);
    appendStringBody(ns, test);
    test.append(Between);
    appendStringBody(name, test);
    test.append(Close);
}

void appendOwnNamedTest(std::string_view ns, std::string_view name, const std::vector<std::string_view>& own,
                        std::string& test)
{
    // The place found is ns's index in own, which writeDecodeHelpers wrote as mydecode_namespaces:
    // with own {"urn:x", "urn:y"}, ns "urn:y" and name "Item" give mydecode_own(cur, 1, "Item").
    const auto place = std::find(own.begin(), own.end(), ns);
    // An empty namespace, meaning an element of none, and a namespace outside own are both written
    // as the full named test.
    if (ns.empty() || place == own.end()) {
        appendNamedTest(ns, name, test);
        return;
    }
    test.append("mydecode_own(cur, ").append(std::to_string(place - own.begin())).append(", \"");
    appendStringBody(name, test);
    test.append("\")");
}

std::string namedTest(std::string_view ns, std::string_view name)
{
    std::string test;
    appendNamedTest(ns, name, test);
    return test;
}

bool emptyTextFails(const CStructMember& member)
{
    // A number member always fails on empty text. A text fails exactly where writeTextConversion
    // would check it: where its type has a lexical check or is numeric.
    if (member.kind == CStructMember::Number || member.kind == CStructMember::NumberArray)
        return true;
    // A text of a number or date type: no value of those is empty.
    return !lexicalCheck(member.valueBuiltin).empty() || isNumericTypeId(member.valueBuiltin);
}

bool readByCall(const CStructMember& member)
{
    // The items of a number array are read in a loop over thousands: the
    // conversion stays written out, inline, where it runs.
    if (member.kind == CStructMember::Number)
        return !member.pointer && isNumericTypeId(member.builtin);
    if (member.kind != CStructMember::Text && member.kind != CStructMember::TextArray)
        return false;
    // A number held as text is converted aside to be checked: written out.
    return !lexicalCheck(member.valueBuiltin).empty() || !isNumericTypeId(member.valueBuiltin);
}

std::string readCall(const CStructMember& member, const std::string& access, std::string_view name, bool once)
{
    const bool number = member.kind == CStructMember::Number;
    // Example: a non-pointer Number of xsd:short at to->count, named count and read once, gives
    // mydecode_number(doc, cur, "count", TESSARO_TREE_SHORT | MYDECODE_ONCE, &to->count).
    std::string call = number ? "mydecode_number(doc, cur, \"" : member.pointer ? "mydecode_stringdup(doc, cur, \""
                                                                                 : "mydecode_string(doc, cur, \"";
    call.append(name).append("\", ");
    call.append(number ? numberReading(member.builtin) : textForm(member.valueBuiltin));
    call.append(once ? " | MYDECODE_ONCE, " : ", ");
    // An array text is passed without &, since mydecode_string takes its sizeof. Numbers and
    // pointer texts pass the member's address. name is written between quotes without escaping.
    call.append(number || member.pointer ? "&" : "").append(access).append(")");
    return call;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. An element written by a type's
 * encoder in one call: its start tag with the xsi:type of the encoded use, and a number or a
 * text member as an element of its own. Tag and type are literals: the calls are macros that
 * pass a member's whole start tag (its xsi:type within) and end tag, or a type's attribute, with
 * their lengths as the compiler knows them, so that the writer measures nothing and copies each
 * piece at once, with one test for room. typed says whether the attribute goes (an expression
 * without side effects: it is read twice); "" is the type where none is stated. */
#ifndef TESSARO_PUT_H
#define TESSARO_PUT_H

#include <stddef.h>
#include <string.h>

#include "tessaro_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The attribute of a literal type when typed, then close (a literal too); and its length. */
#define TESSARO_PUT_ATTRIBUTE(typed, type, close) ((typed) ? " xsi:type=\"" type "\"" close : "" close)
#define TESSARO_PUT_ATTRIBUTE_LENGTH(typed, type, close) \
    ((typed) ? sizeof(" xsi:type=\"" type "\"" close) - 1 : sizeof("" close) - 1)
/* A member's whole start tag and end tag, each a literal and its length. */
#define TESSARO_PUT_TAGS(tag, typed, type)                                                                            \
    (typed) ? "<" tag " xsi:type=\"" type "\">" : "<" tag ">",                                                        \
        (typed) ? sizeof("<" tag " xsi:type=\"" type "\">") - 1 : sizeof("<" tag ">") - 1, "</" tag ">",              \
        sizeof("</" tag ">") - 1

/* "<name", then attribute (attribute_length bytes), or -1 once the cursor is spent. */
int tessaro_put_head(tessaro_cursor_t *out, const char *name, const char *attribute, size_t attribute_length);
/* "</name>", then result, or -1 once the cursor is spent: the end of an encoder whose members' encoders
 * said result. */
int tessaro_put_end(tessaro_cursor_t *out, const char *name, int result);
/* The element between start (start_length bytes) and end (end_length) holding an integer's
 * digits, a float or double as format prints it (tessaro_float_text), or at most size bytes of
 * text (NULL: empty) as character data. */
int tessaro_put_signed_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                          size_t end_length, long long value);
int tessaro_put_unsigned_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                            size_t end_length, unsigned long long value);
int tessaro_put_float_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                         size_t end_length, const char *format, double value);
int tessaro_put_text_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                        size_t end_length, const char *text, size_t size);

/* The decimal digits of value written to end at end (twenty bytes before it are room enough, no
 * '\0' is written); where they start. */
char *tessaro_put_decimal(char *end, unsigned long long value);

/* The start tag left open for attributes, and closed. */
#define tessaro_put_start(out, name, typed, type) \
    tessaro_put_head(out, name, TESSARO_PUT_ATTRIBUTE(typed, type, ""), TESSARO_PUT_ATTRIBUTE_LENGTH(typed, type, ""))
#define tessaro_put_open(out, name, typed, type) \
    tessaro_put_head(out, name, TESSARO_PUT_ATTRIBUTE(typed, type, ">"), TESSARO_PUT_ATTRIBUTE_LENGTH(typed, type, ">"))
/* A member's element, its type stated when typed. */
#define tessaro_put_signed(out, tag, typed, type, value) \
    tessaro_put_signed_at(out, TESSARO_PUT_TAGS(tag, typed, type), value)
#define tessaro_put_unsigned(out, tag, typed, type, value) \
    tessaro_put_unsigned_at(out, TESSARO_PUT_TAGS(tag, typed, type), value)
#define tessaro_put_float(out, tag, typed, type, format, value) \
    tessaro_put_float_at(out, TESSARO_PUT_TAGS(tag, typed, type), format, value)
#define tessaro_put_text(out, tag, typed, type, text, size) \
    tessaro_put_text_at(out, TESSARO_PUT_TAGS(tag, typed, type), text, size)

#ifdef __cplusplus
}
#endif

#endif

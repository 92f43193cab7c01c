// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. An element written by a type's
 * encoder in one call: its start tag with the xsi:type of the encoded use, and a number or a
 * text member as an element of its own. The calls are inline only to measure the literal tag and
 * type where the compiler sees them; each writes with one test for room. */
#ifndef TESSARO_PUT_H
#define TESSARO_PUT_H

#include <stddef.h>
#include <string.h>

#include "tessaro_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A tag or type and its length: NULL has none. */
typedef struct tessaro_put_name_t {
    const char *text;
    size_t length;
} tessaro_put_name_t;

TESSARO_INLINE tessaro_put_name_t tessaro_put_name(const char *text)
{
    tessaro_put_name_t name;

    name.text = text;
    name.length = text != NULL ? strlen(text) : 0;
    return name;
}

/* "<name", then ` xsi:type="type"` unless type is NULL, then ">" when closed; -1 once the cursor is spent. */
int tessaro_put_tag(tessaro_cursor_t *out, tessaro_put_name_t name, tessaro_put_name_t type, int closed);
/* "</name>", then result, or -1 once the cursor is spent: the end of an encoder whose members' encoders
 * said result. */
int tessaro_put_end(tessaro_cursor_t *out, const char *name, int result);
/* The element tag (with the xsi:type unless type is NULL) holding an integer's digits, a float or
 * double as format prints it (tessaro_float_text), or at most size bytes of text (NULL: empty)
 * as character data. */
int tessaro_put_signed_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, long long value);
int tessaro_put_unsigned_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type,
                               unsigned long long value);
int tessaro_put_float_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, const char *format,
                            double value);
int tessaro_put_text_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, const char *text,
                           size_t size);

/* The start tag left open for attributes, and closed. */
TESSARO_INLINE int tessaro_put_start(tessaro_cursor_t *out, const char *name, const char *type)
{
    return tessaro_put_tag(out, tessaro_put_name(name), tessaro_put_name(type), 0);
}

TESSARO_INLINE int tessaro_put_open(tessaro_cursor_t *out, const char *name, const char *type)
{
    return tessaro_put_tag(out, tessaro_put_name(name), tessaro_put_name(type), 1);
}

TESSARO_INLINE int tessaro_put_signed(tessaro_cursor_t *out, const char *tag, const char *type, long long value)
{
    return tessaro_put_signed_named(out, tessaro_put_name(tag), tessaro_put_name(type), value);
}

TESSARO_INLINE int tessaro_put_unsigned(tessaro_cursor_t *out, const char *tag, const char *type, unsigned long long value)
{
    return tessaro_put_unsigned_named(out, tessaro_put_name(tag), tessaro_put_name(type), value);
}

TESSARO_INLINE int tessaro_put_float(tessaro_cursor_t *out, const char *tag, const char *type, const char *format,
                                     double value)
{
    return tessaro_put_float_named(out, tessaro_put_name(tag), tessaro_put_name(type), format, value);
}

TESSARO_INLINE int tessaro_put_text(tessaro_cursor_t *out, const char *tag, const char *type, const char *text, size_t size)
{
    return tessaro_put_text_named(out, tessaro_put_name(tag), tessaro_put_name(type), text, size);
}

#ifdef __cplusplus
}
#endif

#endif

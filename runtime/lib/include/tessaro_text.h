// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The text cursor every message is
 * written with: bounded appends, XML escaping, and numbers as XML Schema spells them. The appends
 * a message makes once per field are inline, so that a call costs what the generated code's own
 * helpers cost; what is rarer or larger is the library's. */
#ifndef TESSARO_TEXT_H
#define TESSARO_TEXT_H

#include <stddef.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_MSC_VER) && !defined(__cplusplus)
#define TESSARO_INLINE static __inline
#else
#define TESSARO_INLINE static inline
#endif

/* The binary parts of a message that goes as a XOP package: the sending code defines it. */
struct tessaro_mtom_sending_t;

/* Write position and last byte of a text being built; tail is NULL once it overflowed. block is
 * NULL for a buffer of fixed size, else the allocated block the text lies in, which grows as the
 * text needs. why (NULL: nowhere) of why_size bytes takes the reason a value was refused, when it
 * is still empty; mtom (NULL: none) gathers the binary parts of a message sent as a XOP package. */
typedef struct tessaro_cursor_t {
    char *tail;
    char *end;
    char *block;
    char *why;
    size_t why_size;
    struct tessaro_mtom_sending_t *mtom;
} tessaro_cursor_t;

/* Room for length more bytes behind the tail once the fixed part is spent: a block at least
 * doubles, a fixed buffer is spent (tail NULL, -1). */
int tessaro_cursor_grow(tessaro_cursor_t *out, size_t length);

TESSARO_INLINE void tessaro_cursor_init(tessaro_cursor_t *out, char *buffer, size_t size)
{
    out->tail = buffer;
    out->end = buffer + size - 1;
    out->block = NULL;
    out->why = NULL;
    out->why_size = 0;
    out->mtom = NULL;
    *buffer = '\0';
}

/* Room for length more bytes behind the tail: 0, or -1 with the cursor spent. */
TESSARO_INLINE int tessaro_cursor_fit(tessaro_cursor_t *out, size_t length)
{
    if (out->tail == NULL)
        return -1;
    if (length <= (size_t)(out->end - out->tail))
        return 0;
    return tessaro_cursor_grow(out, length);
}

TESSARO_INLINE int tessaro_memcat(tessaro_cursor_t *out, const char *text, size_t length)
{
    if (tessaro_cursor_fit(out, length) != 0)
        return -1;
    memcpy(out->tail, text, length);
    out->tail += length;
    *out->tail = '\0';
    return 0;
}

TESSARO_INLINE int tessaro_strcat(tessaro_cursor_t *out, const char *text)
{
    return tessaro_memcat(out, text, strlen(text));
}

/* The cursor is spent: nothing of the text being built is sent. */
TESSARO_INLINE int tessaro_refuse(tessaro_cursor_t *out)
{
    out->tail = NULL;
    return -1;
}

/* The length of the UTF-8 sequence at s (at most size bytes) when it is a character XML can
 * carry; 0 when not. */
size_t tessaro_xml_char(const unsigned char *s, size_t size);

/* How tessaro_xmlcat writes: as character data, as an attribute value, as markup. */
#define TESSARO_XML_TEXT 0
#define TESSARO_XML_ATTRIBUTE 1
#define TESSARO_XML_MARKUP 2
/* Appends at most size bytes of text (ended earlier by a NUL) as the mode says: & < > " ' as
 * references, and the line ends and tabs a reader would change as character references; markup
 * goes as it is. Text XML cannot carry (control characters, bytes that are no UTF-8) is refused
 * with -1 and spends the cursor. */
int tessaro_xmlcat(tessaro_cursor_t *out, const char *text, size_t size, int mode);

/* An integer's decimal digits, as printf writes them without its cost: a message of numbers is
 * mostly their writing. */
TESSARO_INLINE int tessaro_unsignedcat(tessaro_cursor_t *out, unsigned long long value)
{
    char digits[24];
    char *at = digits + sizeof(digits);

    do {
        *--at = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return tessaro_memcat(out, at, (size_t)(digits + sizeof(digits) - at));
}

/* The sign, then the magnitude, which the smallest value has too. */
TESSARO_INLINE int tessaro_signedcat(tessaro_cursor_t *out, long long value)
{
    if (value >= 0)
        return tessaro_unsignedcat(out, (unsigned long long)value);
    if (tessaro_memcat(out, "-", 1) != 0)
        return -1;
    return tessaro_unsignedcat(out, 0ULL - (unsigned long long)value);
}

/* A float or double as format prints it into text (size bytes, 40 at least), or the name of a
 * value that has no digits: NaN, INF and -INF. The point is '.' whatever the program's locale;
 * a double ("%.17g") goes in the fewest decimals that read back as it, where it has them. */
const char *tessaro_float_text(char *text, size_t size, const char *format, double value);
int tessaro_floatcat(tessaro_cursor_t *out, const char *format, double value);

/* How many of text's first most bytes (all of it when it is shorter) end on a whole UTF-8
 * character: a value quoted up to a bound in a message stays text a reader can take. Inline, so
 * that the compiler sees the bound of a quote's %.*s. */
TESSARO_INLINE int tessaro_text_whole(const char *text, size_t most)
{
    size_t length = 0;

    while (length <= most && text[length] != '\0')
        length++;
    if (length <= most)
        return (int)length;
    for (length = most; length > 0 && ((unsigned char)text[length] & 0xC0) == 0x80; length--)
        ;
    return (int)length;
}

#ifdef __cplusplus
}
#endif

#endif

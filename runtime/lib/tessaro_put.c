// SPDX-License-Identifier: Apache-2.0
/* tessaro: an element written by a type's encoder (see tessaro_put.h). */
#include "tessaro_put.h"

#if defined(_MSC_VER)
#define TESSARO_PUT_INLINE __inline
#else
#define TESSARO_PUT_INLINE inline
#endif

/* length bytes from from to to, a tag's or a type's: most are a few bytes to a few dozen, which
 * words that may overlap copy in a handful of moves where a call of memcpy with a length unknown
 * here costs more than the copy. */
static TESSARO_PUT_INLINE void tessaro_put_copy(char *to, const char *from, size_t length)
{
    if (length >= 16) {
        size_t at;

        for (at = 0; at + 16 < length; at += 16)
            memcpy(to + at, from + at, 16);
        memcpy(to + length - 16, from + length - 16, 16);
    } else if (length >= 8) {
        memcpy(to, from, 8);
        memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4) {
        memcpy(to, from, 4);
        memcpy(to + length - 4, from + length - 4, 4);
    } else if (length > 0) {
        to[0] = from[0];
        to[length / 2] = from[length / 2];
        to[length - 1] = from[length - 1];
    }
}

/* "<tag" and its attribute at at, in room made for them; the end of what it wrote. */
static TESSARO_PUT_INLINE char *tessaro_put_head_at(char *at, const char *tag, size_t tag_length, const char *attribute,
                                                   size_t attribute_length)
{
    *at++ = '<';
    tessaro_put_copy(at, tag, tag_length);
    at += tag_length;
    tessaro_put_copy(at, attribute, attribute_length);
    return at + attribute_length;
}

/* "</tag>" at at, in room made for it (tag_length + 3 bytes), the text ended behind it. */
static TESSARO_PUT_INLINE char *tessaro_put_end_at(char *at, const char *tag, size_t tag_length)
{
    *at++ = '<';
    *at++ = '/';
    tessaro_put_copy(at, tag, tag_length);
    at += tag_length;
    *at++ = '>';
    *at = '\0';
    return at;
}

int tessaro_put_head(tessaro_cursor_t *out, const char *name, const char *attribute, size_t attribute_length)
{
    const size_t length = strlen(name);

    if (tessaro_cursor_fit(out, 1 + length + attribute_length) != 0)
        return -1;
    out->tail = tessaro_put_head_at(out->tail, name, length, attribute, attribute_length);
    *out->tail = '\0';
    return 0;
}

int tessaro_put_end(tessaro_cursor_t *out, const char *name, int result)
{
    const size_t length = strlen(name);

    if (tessaro_cursor_fit(out, length + 3) != 0)
        return -1;
    out->tail = tessaro_put_end_at(out->tail, name, length);
    return result;
}

/* The element between start and end holding length bytes of text as they are. */
static TESSARO_PUT_INLINE int tessaro_put_element(tessaro_cursor_t *out, const char *start, size_t start_length,
                                                  const char *end, size_t end_length, const char *text, size_t length)
{
    char *at;

    if (tessaro_cursor_fit(out, start_length + length + end_length) != 0)
        return -1;
    at = out->tail;
    tessaro_put_copy(at, start, start_length);
    at += start_length;
    tessaro_put_copy(at, text, length);
    at += length;
    tessaro_put_copy(at, end, end_length);
    at += end_length;
    *at = '\0';
    out->tail = at;
    return 0;
}

/* The digits of magnitude, a '-' before them when negative, ending at end; where they start. Two
 * at a time: a message of numbers is mostly their writing. */
static TESSARO_PUT_INLINE char *tessaro_put_digits(char *end, unsigned long long magnitude, int negative)
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";

    while (magnitude >= 100) {
        const unsigned int pair = (unsigned int)(magnitude % 100) * 2;

        magnitude /= 100;
        *--end = pairs[pair + 1];
        *--end = pairs[pair];
    }
    if (magnitude >= 10) {
        *--end = pairs[magnitude * 2 + 1];
        *--end = pairs[magnitude * 2];
    } else {
        *--end = (char)('0' + magnitude);
    }
    if (negative)
        *--end = '-';
    return end;
}

char *tessaro_put_decimal(char *end, unsigned long long value)
{
    return tessaro_put_digits(end, value, 0);
}

int tessaro_put_signed_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                          size_t end_length, long long value)
{
    char digits[24];
    const int negative = value < 0;
    /* the smallest value's magnitude too */
    char *first = tessaro_put_digits(digits + sizeof(digits), negative ? 0ULL - (unsigned long long)value
                                                                       : (unsigned long long)value, negative);

    return tessaro_put_element(out, start, start_length, end, end_length, first,
                               (size_t)(digits + sizeof(digits) - first));
}

int tessaro_put_unsigned_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                            size_t end_length, unsigned long long value)
{
    char digits[24];
    char *first = tessaro_put_digits(digits + sizeof(digits), value, 0);

    return tessaro_put_element(out, start, start_length, end, end_length, first,
                               (size_t)(digits + sizeof(digits) - first));
}

int tessaro_put_float_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                         size_t end_length, const char *format, double value)
{
    char text[64];
    const char *written = tessaro_float_text(text, sizeof(text), format, value);

    return tessaro_put_element(out, start, start_length, end, end_length, written, strlen(written));
}

int tessaro_put_text_at(tessaro_cursor_t *out, const char *start, size_t start_length, const char *end,
                        size_t end_length, const char *text, size_t size)
{
    if (tessaro_cursor_fit(out, start_length) != 0)
        return -1;
    tessaro_put_copy(out->tail, start, start_length);
    out->tail += start_length;
    *out->tail = '\0';
    tessaro_xmlcat(out, text != NULL ? text : "", size, TESSARO_XML_TEXT);
    if (tessaro_cursor_fit(out, end_length) != 0)
        return -1;
    tessaro_put_copy(out->tail, end, end_length);
    out->tail += end_length;
    *out->tail = '\0';
    return 0;
}

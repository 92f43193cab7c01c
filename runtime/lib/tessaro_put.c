// SPDX-License-Identifier: Apache-2.0
/* tessaro: an element written by a type's encoder (see tessaro_put.h). */
#include "tessaro_put.h"

#define TESSARO_PUT_TYPE " xsi:type=\""
#define TESSARO_PUT_TYPE_LENGTH (sizeof(TESSARO_PUT_TYPE) - 1)
#if defined(_MSC_VER)
#define TESSARO_PUT_INLINE __inline
#else
#define TESSARO_PUT_INLINE inline
#endif

/* The bytes "<name", the type's attribute and ">" (closed) take. */
static size_t tessaro_put_tag_length(tessaro_put_name_t name, tessaro_put_name_t type, int closed)
{
    return 1 + name.length + (type.text != NULL ? TESSARO_PUT_TYPE_LENGTH + type.length + 1 : 0) + (closed ? 1 : 0);
}

/* Writes them at at, in room made for them; the end of what it wrote. */
static TESSARO_PUT_INLINE char *tessaro_put_tag_at(char *at, tessaro_put_name_t name, tessaro_put_name_t type, int closed)
{
    *at++ = '<';
    memcpy(at, name.text, name.length);
    at += name.length;
    if (type.text != NULL) {
        memcpy(at, TESSARO_PUT_TYPE, TESSARO_PUT_TYPE_LENGTH);
        at += TESSARO_PUT_TYPE_LENGTH;
        memcpy(at, type.text, type.length);
        at += type.length;
        *at++ = '"';
    }
    if (closed)
        *at++ = '>';
    return at;
}

/* "</name>" at at, in room made for it (name.length + 3 bytes), the text ended behind it. */
static TESSARO_PUT_INLINE char *tessaro_put_end_at(char *at, tessaro_put_name_t name)
{
    *at++ = '<';
    *at++ = '/';
    memcpy(at, name.text, name.length);
    at += name.length;
    *at++ = '>';
    *at = '\0';
    return at;
}

int tessaro_put_tag(tessaro_cursor_t *out, tessaro_put_name_t name, tessaro_put_name_t type, int closed)
{
    if (tessaro_cursor_fit(out, tessaro_put_tag_length(name, type, closed)) != 0)
        return -1;
    out->tail = tessaro_put_tag_at(out->tail, name, type, closed);
    *out->tail = '\0';
    return 0;
}

int tessaro_put_end(tessaro_cursor_t *out, const char *name, int result)
{
    const tessaro_put_name_t end = tessaro_put_name(name);

    if (tessaro_cursor_fit(out, end.length + 3) != 0)
        return -1;
    out->tail = tessaro_put_end_at(out->tail, end);
    return result;
}

/* The element tag holding length bytes of text as they are. */
static int tessaro_put_element(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, const char *text,
                               size_t length)
{
    char *at;

    if (tessaro_cursor_fit(out, tessaro_put_tag_length(tag, type, 1) + length + tag.length + 3) != 0)
        return -1;
    at = tessaro_put_tag_at(out->tail, tag, type, 1);
    memcpy(at, text, length);
    out->tail = tessaro_put_end_at(at + length, tag);
    return 0;
}

/* The digits of magnitude, a '-' before them when negative, ending at end; where they start. Two
 * at a time: a message of numbers is mostly their writing. */
static char *tessaro_put_digits(char *end, unsigned long long magnitude, int negative)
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

int tessaro_put_signed_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, long long value)
{
    char digits[24];
    const int negative = value < 0;
    /* the smallest value's magnitude too */
    char *start = tessaro_put_digits(digits + sizeof(digits), negative ? 0ULL - (unsigned long long)value
                                                                       : (unsigned long long)value, negative);

    return tessaro_put_element(out, tag, type, start, (size_t)(digits + sizeof(digits) - start));
}

int tessaro_put_unsigned_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type,
                               unsigned long long value)
{
    char digits[24];
    char *start = tessaro_put_digits(digits + sizeof(digits), value, 0);

    return tessaro_put_element(out, tag, type, start, (size_t)(digits + sizeof(digits) - start));
}

int tessaro_put_float_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, const char *format,
                            double value)
{
    char text[64];
    const char *written = tessaro_float_text(text, sizeof(text), format, value);

    return tessaro_put_element(out, tag, type, written, strlen(written));
}

int tessaro_put_text_named(tessaro_cursor_t *out, tessaro_put_name_t tag, tessaro_put_name_t type, const char *text,
                           size_t size)
{
    tessaro_put_tag(out, tag, type, 1);
    tessaro_xmlcat(out, text != NULL ? text : "", size, TESSARO_XML_TEXT);
    if (tessaro_cursor_fit(out, tag.length + 3) != 0)
        return -1;
    out->tail = tessaro_put_end_at(out->tail, tag);
    return 0;
}

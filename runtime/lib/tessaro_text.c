// SPDX-License-Identifier: Apache-2.0
/* tessaro: the text cursor's growth and XML escaping. */
#include "tessaro_text.h"

#include <stdlib.h>

int tessaro_cursor_grow(tessaro_cursor_t *out, size_t length)
{
    size_t used, size;
    char *grown;

    if (out->block == NULL) {
        out->tail = NULL;
        return -1;
    }
    // used counts the bytes already written, and size is the whole block, since end points at its
    // last byte: for example, end = block + 15 gives size 16.
    used = (size_t)(out->tail - out->block);
    size = (size_t)(out->end - out->block) + 1;
    // Doubles until strictly more than length bytes are free, so one byte is always spare: used
    // 10, size 16, length 6 gives 6 <= 6, so size becomes 32.
    while (size - used <= length) {
        // Stops before doubling could wrap size_t.
        if (size > ((size_t)-1) / 4) {
            out->tail = NULL;
            return -1;
        }
        size *= 2;
    }
    if ((grown = (char *)realloc(out->block, size)) == NULL) {
        out->tail = NULL;
        return -1;
    }
    out->block = grown;
    out->tail = grown + used;
    // end again marks the last byte, keeping the +1 above correct.
    out->end = grown + size - 1;
    return 0;
}

size_t tessaro_xml_char(const unsigned char *s, size_t size)
{
    unsigned long c = s[0];
    size_t n, k;

    // Below 0x80, control bytes are refused except tab, LF and CR.
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    // Lead bytes C0, C1 and F5 to FF give 0, which refuses the byte; for example 0xE2 opens a
    // 3-byte sequence.
    n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || n > size)
        return 0;
    // Keeps the lead byte's payload bits: 0x1F for n = 2, 0x0F for 3, 0x07 for 4.
    c &= 0x3F >> (n - 1);
    for (k = 1; k < n; k++) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s[k] & 0x3F);
    }
    // Refuses overlong forms, surrogates, values past U+10FFFF, and U+FFFE and U+FFFF.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
        c == 0xFFFF)
        return 0;
    return n;
}

/* Whether an XML text or attribute value writes the byte otherwise than as it is. */
static int xml_special(unsigned char c)
{
    return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '\r' || c == '\t' || c == '\n';
}

int tessaro_xmlcat(tessaro_cursor_t *out, const char *text, size_t size, int mode)
{
    const unsigned char *s = (const unsigned char *)text;
    const int markup = mode == TESSARO_XML_MARKUP, attribute = mode == TESSARO_XML_ATTRIBUTE;
    size_t i, n, k;
    int result = 0;

    for (i = 0; i < size && s[i] != '\0' && result == 0; i += n) {
        n = tessaro_xml_char(s + i, size - i);
        if (n == 0)
            return tessaro_refuse(out);
        // In markup mode every character takes the default branch and is copied as it is.
        switch (markup ? 0 : s[i]) {
        case '&': result = tessaro_strcat(out, "&amp;"); break;
        case '<': result = tessaro_strcat(out, "&lt;"); break;
        case '>': result = tessaro_strcat(out, "&gt;"); break;
        case '"': result = tessaro_strcat(out, "&quot;"); break;
        case '\'': result = tessaro_strcat(out, "&apos;"); break;
        case '\r': result = tessaro_strcat(out, "&#13;"); break;
        // Tab and newline stay literal in text but become references in attributes; CR is always
        // escaped.
        case '\t': result = tessaro_strcat(out, attribute ? "&#9;" : "\t"); break;
        case '\n': result = tessaro_strcat(out, attribute ? "&#10;" : "\n"); break;
        default:
            /* the run of characters that go as they are, copied at once */
            while (i + n < size && s[i + n] != '\0' && (markup || !xml_special(s[i + n])) &&
                   (k = tessaro_xml_char(s + i + n, size - i - n)) != 0)
                n += k;
            result = tessaro_memcat(out, text + i, n);
        }
    }
    return result;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the parts of a XOP package read, as the values' readers take them. */
#include "tessaro_mtom.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const tessaro_mtom_part_t *tessaro_mtom_part_of(xmlNodePtr cur)
{
    const tessaro_mtom_package_t *package = cur->doc != NULL ? (const tessaro_mtom_package_t *)cur->doc->psvi : NULL;
    const tessaro_mtom_part_t *part = (const tessaro_mtom_part_t *)cur->_private;

    /* _private may also hold what encoded references left there: only a pointer into the parts counts */
    if (package == NULL || part == NULL || cur->xmlChildrenNode != NULL || cur->type != XML_ELEMENT_NODE)
        return NULL;
    return part >= package->parts && part < package->parts + package->count ? part : NULL;
}

/* The four Base64 digits of the first n (1 to 3) of three bytes into text, padded with '='. */
static void quad(const unsigned char *bytes, size_t n, char *text)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned long triple = (unsigned long)bytes[0] << 16 | (n > 1 ? (unsigned long)bytes[1] << 8 : 0) | (n > 2 ? bytes[2] : 0);

    text[0] = digits[triple >> 18];
    text[1] = digits[(triple >> 12) & 63];
    text[2] = n > 1 ? digits[(triple >> 6) & 63] : '=';
    text[3] = n > 2 ? digits[triple & 63] : '=';
}

void tessaro_mtom_base64(const unsigned char *bytes, size_t length, char *text)
{
    size_t i;

    for (i = 0; i < length; i += 3, text += 4)
        quad(bytes + i, length - i < 3 ? length - i : 3, text);
    *text = '\0';
}

/* From the back: each group's text lies at or behind its bytes, and the bytes in front are not
 * reached. */
void tessaro_mtom_base64_in_place(char *text, size_t length)
{
    unsigned char group[3];
    size_t at = length / 3 * 3;

    text[4 * ((length + 2) / 3)] = '\0';
    if (at < length) {
        memcpy(group, text + at, length - at);
        quad(group, length - at, text + at / 3 * 4);
    }
    while (at > 0) {
        at -= 3;
        memcpy(group, text + at, 3);
        quad(group, 3, text + at / 3 * 4);
    }
}

char *tessaro_mtom_text_of(const tessaro_mtom_part_t *part, int xml)
{
    size_t size = 4 * ((part->length + 2) / 3) + 1;
    char *text;

    if (part->length > ((size_t)-1) / 2 || (part->text == NULL && part->bytes == NULL))
        return NULL;
    text = xml ? (char *)xmlMalloc(size) : (char *)malloc(size);
    if (text != NULL && part->text != NULL)
        memcpy(text, part->text, size);
    else if (text != NULL)
        tessaro_mtom_base64((const unsigned char *)part->bytes, part->length, text);
    return text;
}

xmlChar *tessaro_mtom_text(xmlDocPtr doc, xmlNodePtr cur)
{
    const tessaro_mtom_part_t *part = tessaro_mtom_part_of(cur);

    return part != NULL ? (xmlChar *)tessaro_mtom_text_of(part, 1) : xmlNodeListGetString(doc, cur->xmlChildrenNode, 1);
}

int tessaro_mtom_take(xmlDocPtr doc, xmlNodePtr cur, const char *member, char **dest, size_t error_size)
{
    tessaro_mtom_part_t *part = (tessaro_mtom_part_t *)tessaro_mtom_part_of(cur);
    char *text = part->text != NULL ? part->text : tessaro_mtom_text_of(part, 0);
    char *error = (char *)doc->_private;

    if (text == NULL) {
        if (error != NULL && error[0] == '\0')
            snprintf(error, error_size, "%s: %s", member,
                     part->bytes == NULL ? "the binary part it includes was taken already" : "no memory for the binary part it includes");
        return -1;
    }
    part->text = NULL;
    free(*dest);
    *dest = text;
    return 0;
}

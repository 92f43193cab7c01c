// SPDX-License-Identifier: Apache-2.0
/* tessaro: writing the head of an HTTP message that carries a SOAP message. */
#include "tessaro_http.h"

#include <stdlib.h>
#include <string.h>

#include "tessaro_put.h"
#include "tessaro_util.h"

/* text up to its end or size bytes, whichever comes first, as it is */
static int http_rawcat(tessaro_cursor_t *out, const char *text, size_t size)
{
    return tessaro_memcat(out, text, strnlen(text, size));
}

int tessaro_http_fields_write(tessaro_cursor_t *out, const tessaro_http_fields_t *fields, int skip_type)
{
    const char *name, *value;
    int i, typed = 0;

    for (i = fields->first > 0 ? fields->first : 0; i < fields->count; i++) {
        name = fields->names + (size_t)i * fields->stride;
        value = fields->values + (size_t)i * fields->stride;
        if (strncasecmp(name, "Content-Length", fields->name_size) == 0)
            continue;
        /* a header filled in by hand is held to what a header added is: nothing is sent */
        if (!tessaro_http_field_ok(name, fields->name_size, 1) || !tessaro_http_field_ok(value, fields->value_size, 0)) {
            tessaro_refuse(out);
            break;
        }
        if (strncasecmp(name, "Content-Type", fields->name_size) == 0) {
            /* a package's type names its boundary */
            if (skip_type)
                continue;
            typed = 1;
        }
        http_rawcat(out, name, fields->name_size);
        tessaro_strcat(out, ": ");
        http_rawcat(out, value, fields->value_size);
        tessaro_strcat(out, "\r\n");
    }
    return typed;
}

void tessaro_http_field_write(tessaro_cursor_t *out, const char *name, const char *value)
{
    if (value == NULL || value[0] == '\0')
        return;
    if (!tessaro_http_field_ok(value, strlen(value), 0))
        tessaro_refuse(out);
    tessaro_strcat(out, name);
    tessaro_strcat(out, ": ");
    tessaro_strcat(out, value);
    tessaro_strcat(out, "\r\n");
}

void tessaro_http_soap_type(tessaro_cursor_t *out, int soap12, const char *soap_action, int request)
{
    if (!soap12) {
        tessaro_strcat(out, "Content-Type: text/xml; charset=utf-8\r\n");
        return;
    }
    tessaro_strcat(out, "Content-Type: application/soap+xml; charset=utf-8");
    if (soap_action != NULL && soap_action[0] != '\0' && request) {
        tessaro_strcat(out, "; action=\"");
        tessaro_strcat(out, soap_action);
        tessaro_strcat(out, "\"");
    }
    tessaro_strcat(out, "\r\n");
}

void tessaro_http_head_end(tessaro_cursor_t *out, size_t length, const char *soap_action)
{
    char digits[24];
    const char *first = tessaro_put_decimal(digits + sizeof(digits), length);

    /* every message's head has one: formatting it cost more than the rest of the head */
    tessaro_strcat(out, "Content-Length:");
    tessaro_memcat(out, first, (size_t)(digits + sizeof(digits) - first));
    if (soap_action != NULL) {
        tessaro_strcat(out, "\r\nSOAPAction:\"");
        tessaro_strcat(out, soap_action);
        tessaro_strcat(out, "\"");
    }
    tessaro_strcat(out, "\r\n\r\n");
}

int tessaro_http_reheader(char **message, tessaro_size_t *length, const char *name, const char *value, int had)
{
    const char *sent = *message;
    size_t head = tessaro_http_blank_line(sent, 0, *length) + 2, name_length = strlen(name);
    size_t value_length = strlen(value), cut = head, cut_length = 0, at, grown_length;
    char *grown;

    if (head + 2 > *length)
        return -1;
    //the sender writes the credentials behind the caller's own headers: the last such line is its
    for (at = 0; had && at + name_length + 2 < head; at++) {
        if (memcmp(sent + at, "\r\n", 2) == 0 && memcmp(sent + at + 2, name, name_length) == 0
            && memcmp(sent + at + 2 + name_length, ": ", 2) == 0) {
            cut = at + 2;
            cut_length = (size_t)((const char *)memchr(sent + cut, '\n', head - cut) - (sent + cut)) + 1;
        }
    }
    grown_length = *length - cut_length + name_length + value_length + 4;
    if ((grown = (char *)malloc(grown_length)) == NULL)
        return -1;
    memcpy(grown, sent, cut);
    memcpy(grown + cut, sent + cut + cut_length, head - cut - cut_length);
    at = head - cut_length;
    memcpy(grown + at, name, name_length);
    memcpy(grown + at + name_length, ": ", 2);
    memcpy(grown + at + name_length + 2, value, value_length);
    memcpy(grown + at + name_length + 2 + value_length, "\r\n", 2);
    memcpy(grown + at + name_length + value_length + 4, sent + head, *length - head);
    free(*message);
    *message = grown;
    *length = grown_length;
    return 0;
}

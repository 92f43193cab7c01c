// SPDX-License-Identifier: Apache-2.0
/* tessaro: writing a SOAP fault. */
#include "tessaro_fault.h"

#include <stdlib.h>
#include <string.h>

#include <libxml/parser.h>

#define FAULT_TEXT(out, text, size) tessaro_xmlcat(out, text, size, TESSARO_XML_TEXT)
#define FAULT_ATTRIBUTE(out, text, size) tessaro_xmlcat(out, text, size, TESSARO_XML_ATTRIBUTE)

const char *tessaro_fault_code12(const char *faultcode, size_t size)
{
    static const char *codes[] = {"VersionMismatch", "MustUnderstand", "DataEncodingUnknown", "Sender", "Receiver"};
    const char *colon = (const char *)memchr(faultcode, ':', strnlen(faultcode, size));
    const char *local = colon != NULL ? colon + 1 : faultcode;
    size_t length = strnlen(local, size - (size_t)(local - faultcode)), i;

    for (i = 0; i < length && local[i] != '.'; i++)
        ;
    length = i;
    if (length == 6 && strncmp(local, "Client", 6) == 0)
        return "Sender";
    for (i = 0; i < sizeof(codes) / sizeof(codes[0]); i++) {
        if (strlen(codes[i]) == length && strncmp(local, codes[i], length) == 0)
            return codes[i];
    }
    return "Receiver";
}

int tessaro_fault_version_mismatch(const char *faultcode, size_t size)
{
    return strcmp(tessaro_fault_code12(faultcode, size), "VersionMismatch") == 0;
}

/* whether text[0..length) can be a namespace prefix: letters, digits and . - _ (or any byte of a
 * character beyond ASCII), not starting with a digit, a dot or a hyphen */
static int fault_is_prefix(const char *text, size_t length)
{
    size_t i;
    unsigned char c;

    for (i = 0; i < length; i++) {
        c = (unsigned char)text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-' || c >= 0x80))
            return 0;
    }
    return length > 0 && !(text[0] >= '0' && text[0] <= '9') && text[0] != '.' && text[0] != '-';
}

/* the length of the prefix of a QName of size bytes when it is a prefix other than the envelope's and
 * xml, which the fault must declare itself; else 0 */
static size_t fault_foreign_prefix(const char *name, size_t size)
{
    const char *colon = (const char *)memchr(name, ':', strnlen(name, size));
    size_t prefix = colon != NULL ? (size_t)(colon - name) : 0;

    if (colon == NULL || !fault_is_prefix(name, prefix) || (prefix == 8 && strncmp(name, "SOAP-ENV", 8) == 0) ||
        (prefix == 3 && strncmp(name, "xml", 3) == 0))
        return 0;
    return prefix;
}

/* declares the prefix of name (prefix bytes) with the fault's subcode_ns when it gives one: 1 when it
 * did. xmlns cannot be declared: readers refuse the message */
static int fault_prefix_declared(tessaro_cursor_t *body, const tessaro_fault_text_t *fault, const char *name,
                                 size_t prefix)
{
    if (fault->subcode_ns[0] == '\0' || (prefix == 5 && strncmp(name, "xmlns", 5) == 0))
        return 0;
    tessaro_strcat(body, " xmlns:");
    tessaro_memcat(body, name, prefix);
    tessaro_strcat(body, "=\"");
    FAULT_ATTRIBUTE(body, fault->subcode_ns, fault->subcode_ns_size);
    tessaro_strcat(body, "\"");
    return 1;
}

/* a subcode's Value: a prefix other than the envelope's (and xml) is declared on it with the namespace
 * the fault gives; without one the name goes without its prefix (in no namespace), since a prefix
 * declared nowhere names nothing a reader can resolve */
static void fault_subcode_value(tessaro_cursor_t *body, const tessaro_fault_text_t *fault)
{
    const char *name = fault->subcode;
    size_t prefix = fault_foreign_prefix(name, fault->subcode_size);

    tessaro_strcat(body, "<SOAP-ENV:Value");
    if (prefix > 0 && !fault_prefix_declared(body, fault, name, prefix))
        name += prefix + 1;
    tessaro_strcat(body, ">");
    FAULT_TEXT(body, name, fault->subcode_size - (size_t)(name - fault->subcode));
    tessaro_strcat(body, "</SOAP-ENV:Value>");
}

/* a SOAP 1.1 faultcode: a prefix other than the envelope's is declared on it with subcode_ns when the
 * fault gives one (a WS-Security fault's wsse:), else it goes as it is */
static void fault_code11(tessaro_cursor_t *body, const tessaro_fault_text_t *fault)
{
    size_t prefix = fault_foreign_prefix(fault->faultcode, fault->faultcode_size);

    tessaro_strcat(body, "<faultcode");
    if (prefix > 0)
        fault_prefix_declared(body, fault, fault->faultcode, prefix);
    tessaro_strcat(body, ">");
    FAULT_TEXT(body, fault->faultcode, fault->faultcode_size);
    tessaro_strcat(body, "</faultcode>");
}

/* a MustUnderstand fault's header block naming the entry not understood ({namespace}name), when the
 * fault names one */
static void fault_not_understood_header(tessaro_cursor_t *body, const char *named, const char *code)
{
    const char *end = named != NULL ? strrchr(named, '}') : NULL;

    if (strcmp(code, "MustUnderstand") != 0 || end == NULL || named[0] != '{')
        return;
    tessaro_strcat(body, "<SOAP-ENV:Header><SOAP-ENV:NotUnderstood qname=\"");
    if (end > named + 1)
        tessaro_strcat(body, "nu:");
    FAULT_ATTRIBUTE(body, end + 1, strlen(end + 1));
    tessaro_strcat(body, "\"");
    if (end > named + 1) {
        tessaro_strcat(body, " xmlns:nu=\"");
        FAULT_ATTRIBUTE(body, named + 1, (size_t)(end - named - 1));
        tessaro_strcat(body, "\"");
    }
    tessaro_strcat(body, "/></SOAP-ENV:Header>");
}

/* the SOAP 1.2 Fault's Code and Reason */
static void fault_open12(tessaro_cursor_t *body, const tessaro_fault_text_t *fault)
{
    const char *code = tessaro_fault_code12(fault->faultcode, fault->faultcode_size);

    tessaro_strcat(body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
                         "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">");
    fault_not_understood_header(body, fault->not_understood, code);
    tessaro_strcat(body, "<SOAP-ENV:Body><SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:");
    tessaro_strcat(body, code);
    tessaro_strcat(body, "</SOAP-ENV:Value>");
    if (fault->subcode[0] != '\0') {
        tessaro_strcat(body, "<SOAP-ENV:Subcode>");
        fault_subcode_value(body, fault);
        tessaro_strcat(body, "</SOAP-ENV:Subcode>");
    }
    tessaro_strcat(body, "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"");
    if (fault->lang[0] != '\0')
        FAULT_TEXT(body, fault->lang, fault->lang_size);
    else
        tessaro_strcat(body, "en");
    tessaro_strcat(body, "\">");
    FAULT_TEXT(body, fault->faultstring, fault->faultstring_size);
    tessaro_strcat(body, "</SOAP-ENV:Text></SOAP-ENV:Reason>");
}

/* SOAP 1.1's faultcode and faultstring: faultcode is a QName, detail holds elements: neither takes an
 * xsi:type */
static void fault_open11(tessaro_cursor_t *body, const tessaro_fault_text_t *fault, const char *upgrade)
{
    tessaro_strcat(body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
                         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">");
    if (upgrade != NULL && upgrade[0] != '\0' && tessaro_fault_version_mismatch(fault->faultcode, fault->faultcode_size)) {
        tessaro_strcat(body, "<SOAP-ENV:Header>");
        tessaro_strcat(body, upgrade);
        tessaro_strcat(body, "</SOAP-ENV:Header>");
    }
    tessaro_strcat(body, "<SOAP-ENV:Body><SOAP-ENV:Fault>");
    fault_code11(body, fault);
    tessaro_strcat(body, "<faultstring>");
    FAULT_TEXT(body, fault->faultstring, fault->faultstring_size);
    tessaro_strcat(body, "</faultstring>");
}

void tessaro_fault_open(tessaro_cursor_t *body, const tessaro_fault_text_t *fault, int soap12, const char *upgrade)
{
    if (soap12)
        fault_open12(body, fault);
    else
        fault_open11(body, fault, upgrade);
}

/* whether text[0..length) is XML content: parsed inside an element of its own */
static int fault_is_content(const char *text, size_t length)
{
    char *wrapped = (char *)malloc(length + 8);
    xmlDocPtr doc = NULL;

    if (wrapped == NULL)
        return 0;
    memcpy(wrapped, "<d>", 3);
    memcpy(wrapped + 3, text, length);
    memcpy(wrapped + 3 + length, "</d>", 5);
    doc = xmlReadMemory(wrapped, (int)(length + 7), NULL, NULL, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    free(wrapped);
    if (doc == NULL)
        return 0;
    xmlFreeDoc(doc);
    return 1;
}

void tessaro_fault_detail(tessaro_cursor_t *body, const char *detail, const char *tag)
{
    size_t length;

    if (detail == NULL || detail[0] == '\0')
        return;
    length = strlen(detail);
    tessaro_strcat(body, "<");
    tessaro_strcat(body, tag);
    tessaro_strcat(body, ">");
    tessaro_xmlcat(body, detail, length + 1, fault_is_content(detail, length) ? TESSARO_XML_MARKUP : TESSARO_XML_TEXT);
    tessaro_strcat(body, "</");
    tessaro_strcat(body, tag);
    tessaro_strcat(body, ">");
}

void tessaro_fault_close(tessaro_cursor_t *body)
{
    tessaro_strcat(body, "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

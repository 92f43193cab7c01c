// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. A SOAP fault as every project writes it,
 * in SOAP 1.1's envelope or SOAP 1.2's: its code (a prefix of another namespace declared), its
 * subcode, reason and, with a detail of markup, its detail element. What a service's own fault
 * messages add to the detail is the generated code's, written between tessaro_fault_open and
 * tessaro_fault_close. */
#ifndef TESSARO_FAULT_H
#define TESSARO_FAULT_H

#include <stddef.h>

#include "tessaro_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The texts of a fault, each in its member of the project's fault (size bytes, ended by a NUL within
 * them or by their end). not_understood: NULL, or the header entry a MustUnderstand fault names,
 * {namespace}name, ended by a NUL. */
typedef struct tessaro_fault_text_t {
    const char *faultcode;
    size_t faultcode_size;
    const char *faultstring;
    size_t faultstring_size;
    const char *subcode;
    size_t subcode_size;
    const char *subcode_ns;
    size_t subcode_ns_size;
    const char *lang;
    size_t lang_size;
    const char *not_understood;
} tessaro_fault_text_t;

/* The texts of a project's fault message (fault: a struct with the members named so) and the header
 * entry not understood, as a tessaro_fault_text_t's initializer */
#define TESSARO_FAULT_TEXT(fault, not_understood) {(fault)->faultcode, sizeof((fault)->faultcode), (fault)->faultstring, \
    sizeof((fault)->faultstring), (fault)->subcode, sizeof((fault)->subcode), (fault)->subcode_ns, sizeof((fault)->subcode_ns), \
    (fault)->lang, sizeof((fault)->lang), not_understood}

/* The SOAP 1.2 Code/Value of a fault code, as a name of the envelope's namespace: SOAP 1.1's Client and
 * Server (also dotted, "Server.Database") become Sender and Receiver; the five codes of SOAP 1.2 stay;
 * any other code is the Receiver's. */
const char *tessaro_fault_code12(const char *faultcode, size_t size);
/* Whether a fault code is the version mismatch of either version. */
int tessaro_fault_version_mismatch(const char *faultcode, size_t size);

/* The fault's envelope up to where its detail goes: SOAP 1.2's with soap12 (a MustUnderstand fault's
 * NotUnderstood header block, Code with its Subcode, Reason), else SOAP 1.1's (upgrade, the header block
 * of a version mismatch fault, when it is one and upgrade is not empty; faultcode and faultstring). */
void tessaro_fault_open(tessaro_cursor_t *body, const tessaro_fault_text_t *fault, int soap12, const char *upgrade);
/* The detail element named tag holding detail (markup, ended by a NUL), left out when it is empty: as it
 * is when it is XML content (elements, text, references), so that a detail of elements goes as elements;
 * anything else as text, escaped. */
void tessaro_fault_detail(tessaro_cursor_t *body, const char *detail, const char *tag);
/* The end of the fault's envelope. */
void tessaro_fault_close(tessaro_cursor_t *body);

#ifdef __cplusplus
}
#endif

#endif

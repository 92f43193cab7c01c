// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. MTOM: a message read as a XOP
 * package (multipart/related, its root part application/xop+xml) holds each binary value as a
 * part of its own, which an xop:Include in the envelope names by its Content-ID. The parts stay
 * bytes where they lie in the message: only the root part is parsed, and an element whose Include
 * was taken holds its part (in its _private) in place of text; the package is the document's
 * psvi while its tree is read. */
#ifndef TESSARO_MTOM_H
#define TESSARO_MTOM_H

#include <stddef.h>

#include <libxml/tree.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One part of a package: its bytes in the message (or, once the message has handed its room on,
 * its Base64 text made already), its Content-ID (angle brackets aside) and type. */
typedef struct tessaro_mtom_part_t {
    const char *bytes;
    size_t length;
    char *text;
    const char *id;
    size_t id_len;
    const char *type;
    size_t type_len;
    int included; /* an xop:Include has taken it */
} tessaro_mtom_part_t;

/* The parts of a message read (no part but the root: none); xop is set for a XOP package. */
typedef struct tessaro_mtom_package_t {
    tessaro_mtom_part_t *parts;
    long count;
    long room;
    int xop;
} tessaro_mtom_package_t;

/* The part that the element at cur holds in place of text; NULL for none. */
const tessaro_mtom_part_t *tessaro_mtom_part_of(xmlNodePtr cur);
/* The Base64 text of length bytes into text (room for 4 * ((length + 2) / 3) + 1 bytes), ended. */
void tessaro_mtom_base64(const unsigned char *bytes, size_t length, char *text);
/* The same of the length bytes at the start of text (room as above), written over them. */
void tessaro_mtom_base64_in_place(char *text, size_t length);
/* The part's Base64 text, allocated with malloc (xmlMalloc when xml is set); NULL without memory
 * or when its text was taken already. */
char *tessaro_mtom_text_of(const tessaro_mtom_part_t *part, int xml);
/* The text of the element at cur as a value's reader takes it, to be freed with xmlFree: its
 * part's Base64 text where it holds one, else its children's text (NULL for none). */
xmlChar *tessaro_mtom_text(xmlDocPtr doc, xmlNodePtr cur);
/* The part the element at cur holds into the allocated text at *dest: the text made already is
 * taken over, else the Base64 text is written straight from the part's bytes. -1 without memory,
 * said as the member's failure in the decode error the document's _private points to (error_size
 * bytes), when it is still empty. */
int tessaro_mtom_take(xmlDocPtr doc, xmlNodePtr cur, const char *member, char **dest, size_t error_size);

/* A project's bounds on reading packages: its name (the prefix of its macros, which a refusal names),
 * the parts a package may have beyond its root, and the bytes of the decode error. */
typedef struct tessaro_mtom_limits_t {
    const char *project;
    long parts;
    size_t error_size;
} tessaro_mtom_limits_t;

/* The buffer of a message that the reader hands on to its values: text[0..length) is the message, in
 * room of size bytes. */
typedef struct tessaro_mtom_room_t {
    char *text;
    size_t length;
    size_t size;
} tessaro_mtom_room_t;

/* The parts of the message buffer[0..end) (head up to header_end) into package when it is a XOP
 * package, the root (whose content holds xml_beg) left out: 0, or -1 and why (size bytes) when its
 * boundary never ends (a part with no delimiter behind it), it has more parts than the limits allow,
 * or no memory is left. Any other message leaves the package empty. */
int tessaro_mtom_read(const char *buffer, size_t header_end, size_t end, size_t xml_beg, tessaro_mtom_package_t *package,
                      const tessaro_mtom_limits_t *limits, char *why, size_t size);
/* Frees the parts (and the texts made of them) and empties the package. */
void tessaro_mtom_free(tessaro_mtom_package_t *package);
/* The part a cid: address names (its %XX escapes decoded); NULL for none. */
tessaro_mtom_part_t *tessaro_mtom_named(tessaro_mtom_package_t *package, const char *href);
/* Takes each xop:Include of the tree: the part it names goes to its parent element in place of the
 * Include; -1 and why in the decode error for an Include that names no part of the package, a part an
 * Include took already, or one that does not stand alone. The package stays the document's (its psvi)
 * while the tree is read. */
int tessaro_mtom_include(xmlDocPtr doc, tessaro_mtom_package_t *package, const tessaro_mtom_limits_t *limits);
/* A package's largest part behind its root (whose part ends at root_end), when it holds more than what
 * lies in front of it: it becomes its Base64 text where it lies in room, which then holds a copy of
 * what lies in front of the part alone, so that the message and the value's text are not held at once.
 * The other parts' texts are made first, the message's bytes being gone after; a step without memory
 * leaves the message as it was. */
void tessaro_mtom_in_place(tessaro_mtom_package_t *package, tessaro_mtom_room_t *room, size_t root_end);

#ifdef __cplusplus
}
#endif

#endif

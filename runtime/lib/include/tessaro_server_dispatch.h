// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. What a generated server's dispatch of a
 * request takes apart from the project's packets: the request line told to the connection, the
 * seconds left of the request's time, a fault's text made fit for XML, a media type's word. */
#ifndef TESSARO_SERVER_DISPATCH_H
#define TESSARO_SERVER_DISPATCH_H

#include "tessaro_server.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The request line the reader kept (or NULL) tells the connection the request's method and target: the
 * line is cut in place, and the connection points into it. */
void tessaro_server_note_line(char *line, tessaro_server_connection_t *connection);
/* The seconds left of the request's time, at least 1. */
int tessaro_server_seconds(const tessaro_server_connection_t *connection);
/* A fault's text as XML can carry it: each byte of a character cut short (a value quoted up to a bound)
 * or of one XML has not becomes '?', so that the fault still goes out. */
void tessaro_server_fault_text(char *text);
/* Whether text begins with the lower-case word, in any case. */
int tessaro_server_begins(const char *text, const char *word);

#ifdef __cplusplus
}
#endif

#endif

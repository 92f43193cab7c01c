// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The lexical forms of XML Schema's
 * built-in types that generated types hold as text, the enumerations' checks, and the reading of
 * a double whatever the program's locale. */
#ifndef TESSARO_CHECK_H
#define TESSARO_CHECK_H

#include "tessaro_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each check returns 0 when the whole text (blanks around it aside) is one, else -1. */
#define TESSARO_CHECK_INTEGER 0  /* integer: any sign */
#define TESSARO_CHECK_UNSIGNED 1 /* nonNegativeInteger and the unsigned types: "-" only before zero */
#define TESSARO_CHECK_POSITIVE 2 /* positiveInteger: above zero */
int tessaro_check_integer(const char *text, int rule);
/* A sign, digits with one point at most among or around them, at least one digit; no exponent. */
int tessaro_check_decimal(const char *text);
/* A date, a time or both (a T between them), then Z or a zone of +-hh:mm up to 14:00. */
#define TESSARO_CHECK_DATE 1
#define TESSARO_CHECK_TIME 2
#define TESSARO_CHECK_DATETIME 3
int tessaro_check_moment(const char *text, int parts);

/* How an enumeration's values are compared with a text: as written, or as the numbers they write
 * ("01" is "1", "2.50" is "2.5"). */
#define TESSARO_CHECK_AS_TEXT 0
#define TESSARO_CHECK_AS_INTEGER 1
#define TESSARO_CHECK_AS_DECIMAL 2
#define TESSARO_CHECK_AS_DOUBLE 3
/* 0 when values (ended by NULL) list the text (NULL: empty) by the rule, else -1. */
int tessaro_check_listed(const char *text, const char *const *values, int rule);
/* A value its enumeration does not list is not sent: -1, the cursor spent and the reason said in
 * its why; 0 for a listed one. */
int tessaro_check_enumerated(tessaro_cursor_t *out, const char *name, const char *text, const char *const *values, int rule);
int tessaro_check_unlisted(tessaro_cursor_t *out, const char *name, const char *text);
/* A required value the caller left NULL is not sent: -1, the cursor spent and the member named. */
int tessaro_check_null(tessaro_cursor_t *out, const char *member);

/* strtod of a text whose decimal point is '.' (as XML Schema writes it) even where the program has
 * set a locale whose decimal point strtod reads otherwise. Nothing is read (*end is text) when no
 * memory is left. */
double tessaro_strtod(const char *text, char **end);

#ifdef __cplusplus
}
#endif

#endif

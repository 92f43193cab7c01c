// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. Where a message's SOAP envelope lies
 * when its body is multipart (the root part, as its start parameter names it), and the parameters
 * of a header value such as a Content-Type. */
#ifndef TESSARO_MULTIPART_H
#define TESSARO_MULTIPART_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

//the value of the parameter name (any case) of a header value[0..len) such as a Content-Type, without
//its quotes, *param_len bytes long; NULL when it has none
const char *tessaro_multipart_param(const char *value, size_t len, const char *name, size_t *param_len);

//whether the Content-Type value[0..value_len) (NULL: none) is a multipart one
int tessaro_multipart_typed(const char *value, size_t value_len);

//CR LF and the delimiter of a multipart body ("--" and its boundary) into delimiter (size bytes): the
//boundary of a multipart Content-Type (value[0..value_len)), or else a first body line of
//buffer[body..end) that starts with "--"; its length, 0 when the body is no multipart body
size_t tessaro_multipart_delimiter(const char *value, size_t value_len, const char *buffer, size_t body, size_t end, char *delimiter,
	size_t size);

//where the SOAP envelope lies in the body of the message buffer[0..end), whose header ends at
//header_end: in a multipart body the root part (the one the start parameter names by its
//Content-ID, else the first), behind its delimiter line and part headers, up to the next
//delimiter; else the whole body. Leading blanks are passed over. A start naming no part, or a
//root of a type that holds no envelope, is refused with -1 and why
int tessaro_multipart_locate(const char *buffer, size_t header_end, size_t end, size_t *xml_beg, size_t *part_end, const char **why);

//tessaro_multipart_locate with the message's Content-Type (type[0..type_len), NULL: none) found already
int tessaro_multipart_locate_typed(const char *buffer, size_t header_end, size_t end, const char *type, size_t type_len, size_t *xml_beg,
	size_t *part_end, const char **why);

#ifdef __cplusplus
}
#endif

#endif

//the reading of messages is the support library's (tessaro_decode.h, tessaro_array.h,
//tessaro_references.h): the code here calls it by the short names it has always used, with the
//project's limits
#include "tessaro_array.h"
#include "tessaro_references.h"

typedef tessaro_decode_time_t mydecode_time_t;
typedef tessaro_array_items_t mydecode_items_t;
#define mydecode_element tessaro_decode_element
#define mydecode_copy tessaro_decode_copy
#define mydecode_version tessaro_decode_version
#define mydecode_is_soap tessaro_decode_is_soap
#define mydecode_soap12_child tessaro_decode_soap12_child
#define mydecode_find tessaro_decode_find
#define mydecode_stopped tessaro_decode_stopped
#define mydecode_spending (*tessaro_decode_spending_slot())
#define mydecode_parse tessaro_decode_parse
#define mydecode_parse_failure tessaro_decode_parse_failure

//bounds on the markup of one message, refused before a parse pays for it (the nesting depth at most
//libxml2's own, 256); the time one message's parse may take, in microseconds (the call's deadline
//bounds it as well); the memory its reading may build: this many times its bytes and the extra bytes
//besides. A build may set its own (-D): they reach the library as the limits below
#ifndef KVPROJ_MAX_ELEMENT_ATTRIBUTES
#define KVPROJ_MAX_ELEMENT_ATTRIBUTES 128
#endif
#ifndef KVPROJ_MAX_ELEMENT_NAMESPACES
#define KVPROJ_MAX_ELEMENT_NAMESPACES 64
#endif
#ifndef KVPROJ_MAX_MESSAGE_NAMESPACES
#define KVPROJ_MAX_MESSAGE_NAMESPACES 256
#endif
#ifndef KVPROJ_MAX_DEPTH
#define KVPROJ_MAX_DEPTH 256
#endif
#ifndef KVPROJ_MAX_DECODE_USEC
#define KVPROJ_MAX_DECODE_USEC 10000000
#endif
#ifndef KVPROJ_MAX_DECODE_FACTOR
#define KVPROJ_MAX_DECODE_FACTOR 4
#endif
#ifndef KVPROJ_MAX_DECODE_EXTRA
#define KVPROJ_MAX_DECODE_EXTRA (64 * 1024 * 1024)
#endif

static const tessaro_decode_limits_t	mydecode_limits KVPROJ_MAYBE_UNUSED = {"KVPROJ", KVPROJ_MAX_DEPTH, KVPROJ_MAX_ELEMENT_ATTRIBUTES,
	KVPROJ_MAX_ELEMENT_NAMESPACES, KVPROJ_MAX_MESSAGE_NAMESPACES, KVPROJ_MAX_DECODE_USEC, (size_t)KVPROJ_MAX_DECODE_FACTOR,
	(size_t)KVPROJ_MAX_DECODE_EXTRA, KVPROJ_MAX_DECODE_ERROR_LEN + 1, KVPROJ_MAX_READ_MESSAGE_LEN, KVPROJ_MAX_MESSAGE_LEN};

#define mydecode_time_start(time, call_deadline) tessaro_decode_time_start(time, call_deadline, &mydecode_limits)
#define mydecode_within_bounds(xml, length, error, size) tessaro_decode_within_bounds(xml, length, &mydecode_limits, error, size)
#define myarray_shape(doc, cur, member, size, next) tessaro_array_shape(doc, cur, &mydecode_limits, member, size, next)
#define myarray_place(doc, cur, member, size, count, index) tessaro_array_place(doc, cur, &mydecode_limits, member, size, count, index)
#define mydecode_resolve(doc, body, length) tessaro_reference_resolve(doc, body, length, &mydecode_limits)
#define mydecode_following tessaro_reference_following

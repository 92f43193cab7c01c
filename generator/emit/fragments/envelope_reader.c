//what reading any envelope needs is the support library's (tessaro_envelope.h, tessaro_multipart.h),
//called by the short names the code here has always used, with the project's decode error; it reads a
//message into the packet from the table the code here gives it (tessaro_envelope_read.h)
#include "tessaro_envelope.h"
#include "tessaro_envelope_read.h"
#include "tessaro_multipart.h"

#define mydecode_must_understand(doc, cur, named, size) tessaro_envelope_must_understand(doc, cur, named, size, KVPROJ_MAX_DECODE_ERROR_LEN + 1)
#define mydecode_fail_at(doc, why, cur) tessaro_envelope_fail_at(doc, why, cur, KVPROJ_MAX_DECODE_ERROR_LEN + 1)
#define mydecode_param tessaro_multipart_param
#define mydecode_delimiter tessaro_multipart_delimiter
#define mydecode_locate tessaro_multipart_locate


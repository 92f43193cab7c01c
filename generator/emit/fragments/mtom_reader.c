//the parts of a XOP package beyond its root, each kept where it lies in the message. A build may set
//its own bound on their number (-D). Finding them and taking the xop:Include elements is the support
//library's (tessaro_mtom.h), called by the short names the code here has always used
#ifndef KVPROJ_MAX_MESSAGE_PARTS
#define KVPROJ_MAX_MESSAGE_PARTS 1024
#endif

static const tessaro_mtom_limits_t	mymtom_limits KVPROJ_MAYBE_UNUSED = {"KVPROJ", KVPROJ_MAX_MESSAGE_PARTS, KVPROJ_MAX_DECODE_ERROR_LEN + 1};

#define mymtom_read(buffer, header_end, end, xml_beg, package, why, size) \
	tessaro_mtom_read(buffer, header_end, end, xml_beg, package, &mymtom_limits, why, size)
#define mymtom_include(doc, package) tessaro_mtom_include(doc, package, &mymtom_limits)
#define mymtom_free tessaro_mtom_free
#define mymtom_named tessaro_mtom_named
#define mymtom_in_place tessaro_mtom_in_place

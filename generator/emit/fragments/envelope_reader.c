//what reading any envelope needs is the support library's (tessaro_envelope.h, tessaro_multipart.h),
//called by the short names the code here has always used, with the project's decode error
#include "tessaro_envelope.h"
#include "tessaro_multipart.h"

#define mydecode_must_understand(doc, cur, named, size) tessaro_envelope_must_understand(doc, cur, named, size, KVPROJ_MAX_DECODE_ERROR_LEN + 1)
#define mydecode_fail_at(doc, why, cur) tessaro_envelope_fail_at(doc, why, cur, KVPROJ_MAX_DECODE_ERROR_LEN + 1)
#define mydecode_param tessaro_multipart_param
#define mydecode_delimiter tessaro_multipart_delimiter
#define mydecode_locate tessaro_multipart_locate

//a SOAP 1.2 Fault into value, its Detail read through read_detail, which reads SOAP 1.1's detail; -1
//without the Code or the Reason the Fault must have, or with a Detail that does not decode
static int mydecode_fault12(xmlNodePtr fault, kvproj_soap_fault_msg_t *value, int (*read_detail)(xmlDocPtr, xmlNodePtr, kvproj_soap_fault_msg_t *))
{
	const tessaro_fault12_t	into = {value->faultcode, sizeof(value->faultcode), value->subcode, sizeof(value->subcode), value->subcode_ns,
		sizeof(value->subcode_ns), value->faultstring, sizeof(value->faultstring), value->lang, sizeof(value->lang)};
	xmlNodePtr	detail;

	memset(value, 0, sizeof(*value));
	if(tessaro_envelope_fault12(fault, &into, &detail) != 0)
		return -1;
	return detail != NULL ? read_detail(fault->doc, detail, value) : 0;
}

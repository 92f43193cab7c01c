//MTOM on sending: a message from a packet whose mtom is set goes as a XOP package, each base64Binary
//value of at least mtom bytes as a binary part of its own. The package is the support library's
//(tessaro_mtom_send.h), called by the short names the code here has always used
#include "tessaro_mtom_send.h"

typedef tessaro_mtom_value_t mymtom_value_t;
typedef tessaro_mtom_decoding_t mymtom_decoding_t;
#define MYMTOM_HREF_ROOM TESSARO_MTOM_HREF_ROOM
#define mymtom_decoded_length tessaro_mtom_decoded_length
#define mymtom_decode_some tessaro_mtom_decode_some
#define mymtom_href tessaro_mtom_href
#define mymtomcat tessaro_mtomcat
#define mymtom_parts tessaro_mtom_parts
#define mymtom_send tessaro_mtom_send
#define mymtom_end tessaro_mtom_end
//a message that also carries an attachment of its own is refused
#define mymtom_begin(pk, body) tessaro_mtom_begin(body, (pk)->mtom, (pk)->soap_version == KVPROJ_SOAP_1_2, \
	(pk)->attachment != NULL || (!(pk)->boundary_received && (pk)->boundary_part[0] != '\0'))
#define mymtom_content_type(out, pk, mtom, soap_action, request) \
	tessaro_mtom_content_type(out, (pk)->soap_version == KVPROJ_SOAP_1_2, mtom, soap_action, request)

_declspec(dllexport) int WINAPI kvproj_client_set_mtom(kvproj_client_t *client, long least_bytes)
{
	if(client == NULL || least_bytes < 0)
		return KVPROJ_ERR_ARGUMENT;
	client->mtom = least_bytes;
	return 0;
}

//MTOM on sending: a message from a packet whose mtom is set goes as a XOP package, each base64Binary
//value of at least mtom bytes as a binary part of its own. The package is the support library's
//(tessaro_mtom_send.h); a value's encoder calls it by the short name the code here has always used
#include "tessaro_mtom_send.h"

#define mymtomcat tessaro_mtomcat

_declspec(dllexport) int WINAPI kvproj_client_set_mtom(kvproj_client_t *client, long least_bytes)
{
	if(client == NULL || least_bytes < 0)
		return KVPROJ_ERR_ARGUMENT;
	client->mtom = least_bytes;
	return 0;
}

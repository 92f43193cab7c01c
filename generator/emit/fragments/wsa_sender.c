//WS-Addressing of a message going out: the envelope of a packet whose wsa.version is set goes with the
//addressing headers its wsa holds (those left empty stay out). Reading and writing them is the support
//library's (tessaro_wsa.h), which sees the packet's wsa through a view
#include "tessaro_wsa.h"

#define kvproj_wsa_namespace tessaro_wsa_namespace

//the view of wsa the library reads and writes
static void kvproj_wsa_view(const kvproj_wsa_t *wsa, tessaro_wsa_view_t *view) KVPROJ_MAYBE_UNUSED;
static void kvproj_wsa_view(const kvproj_wsa_t *wsa, tessaro_wsa_view_t *view)
{
	kvproj_wsa_t	*held = (kvproj_wsa_t *)wsa;

	view->version = &held->version;
	view->values[TESSARO_WSA_ACTION] = held->action;
	view->values[TESSARO_WSA_MESSAGE_ID] = held->message_id;
	view->values[TESSARO_WSA_TO] = held->to;
	view->values[TESSARO_WSA_REPLY_TO] = held->reply_to;
	view->values[TESSARO_WSA_FAULT_TO] = held->fault_to;
	view->values[TESSARO_WSA_RELATES_TO] = held->relates_to;
	view->size = sizeof(held->action);
}

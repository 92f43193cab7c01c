//sending a message and the packet's own functions are the support library's (tessaro_send.h): this table
//tells it where the packet holds what they read and set
#include "tessaro_send.h"

static const tessaro_packet_layout_t kvproj_packet_layout = TESSARO_PACKET_LAYOUT(kvproj_proto_packet_t, KVPROJ_MAX_HTTP_HEADER_NUM);

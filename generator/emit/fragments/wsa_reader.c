//WS-Addressing of a message read: its addressing headers, of either namespace, are kept in the packet's
//wsa, and so understood; a value is kept without the blanks around it

//1 when the header entry is an addressing header (kept in pk->wsa when it is one the packet holds), with
//*result -1 and why in the packet when it cannot be taken; 0 for any other entry
static int kvproj_wsa_read(void *packet, xmlNodePtr entry, int *result)
{
	kvproj_proto_packet_t	*pk = (kvproj_proto_packet_t *)packet;
	tessaro_wsa_view_t	view;

	kvproj_wsa_view(&pk->wsa, &view);
	return tessaro_wsa_read(&view, entry, pk->decode_error, sizeof(pk->decode_error), &pk->decode_fault, result);
}

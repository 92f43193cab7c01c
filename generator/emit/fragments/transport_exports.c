//copies the attachment's bytes into the packet (the caller's stay the caller's); KVPROJ_ERR_ARGUMENT
//without a packet or for more than 2 GB, KVPROJ_ERR_MEMORY without memory
_declspec(dllexport) int WINAPI kvproj_set_attachment(kvproj_proto_packet_t *pk, const char *attachment, unsigned int attachment_length)
{
	return tessaro_packet_attach(&kvproj_packet_layout, pk, attachment, attachment_length);
}

//copies name and value into the packet's next header; KVPROJ_ERR_ARGUMENT and nothing stored for a
//missing, empty or over-long name, an over-long value, a control character in either, or no room left
_declspec(dllexport) int WINAPI kvproj_add_http_header(kvproj_proto_packet_t *pk, const char *name, const char *value)
{
	return tessaro_packet_add_header(&kvproj_packet_layout, pk, name, value);
}

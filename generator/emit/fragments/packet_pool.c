//the memory kvproj_alloc gives a packet: the support library's pool (tessaro_pool.h), chained from
//pk->pool and released all at once with the packet
#define kvproj_pool_t tessaro_pool_t
_declspec(dllexport) void *WINAPI kvproj_alloc(kvproj_proto_packet_t *pk, size_t size)
{
	return tessaro_packet_alloc(&kvproj_packet_layout, pk, size);
}

_declspec(dllexport) char *WINAPI kvproj_strdup(kvproj_proto_packet_t *pk, const char *text)
{
	return tessaro_packet_strdup(&kvproj_packet_layout, pk, text);
}

_declspec(dllexport) void WINAPI kvproj_release_packet(kvproj_proto_packet_t *pk)
{
	tessaro_packet_release(&kvproj_packet_layout, pk);
}

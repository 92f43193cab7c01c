//the memory kvproj_alloc gives a packet: the support library's pool (tessaro_pool.h), chained from
//pk->pool and released all at once with the packet
#define kvproj_pool_t tessaro_pool_t
_declspec(dllexport) void *WINAPI kvproj_alloc(kvproj_proto_packet_t *pk, size_t size)
{
	return pk != NULL ? tessaro_pool_alloc(&pk->pool, size) : NULL;
}

_declspec(dllexport) char *WINAPI kvproj_strdup(kvproj_proto_packet_t *pk, const char *text)
{
	size_t	length;
	char	*copy;

	if(text == NULL)
		return NULL;
	length = strlen(text);
	if((copy = (char *)kvproj_alloc(pk, length + 1)) != NULL)
		memcpy(copy, text, length + 1);
	return copy;
}

_declspec(dllexport) void WINAPI kvproj_release_packet(kvproj_proto_packet_t *pk)
{
	if(pk == NULL)
		return;
	tessaro_pool_free(&pk->pool);
	free(pk->attachment);
	pk->attachment = NULL;
	pk->attachment_length = 0;
	free(pk->http_head);
	pk->http_head = NULL;
}

//copies the attachment's bytes into the packet (the caller's stay the caller's); KVPROJ_ERR_ARGUMENT
//without a packet or for more than 2 GB, KVPROJ_ERR_MEMORY without memory
_declspec(dllexport) int WINAPI kvproj_set_attachment(kvproj_proto_packet_t *pk, const char *attachment, unsigned int attachment_length){

	char *copy = NULL;

	if(pk == NULL)
		return KVPROJ_ERR_ARGUMENT;
	if(attachment != NULL && attachment_length > 0){
		if(attachment_length > 0x7fffffffu)
			return KVPROJ_ERR_ARGUMENT;
		copy = (char *)malloc(attachment_length);
		if(copy == NULL)
			return KVPROJ_ERR_MEMORY;
		memcpy(copy, attachment, attachment_length);
		free(pk->attachment);
		pk->attachment = copy;
		pk->attachment_length = (int)attachment_length;
	}

	return 0;
}

//a header field's name or value a caller gives is checked as the support library checks it (tessaro_http.h)
#define kvproj_http_field_ok tessaro_http_field_ok

//copies name and value into the packet's next header; KVPROJ_ERR_ARGUMENT and nothing stored for a
//missing, empty or over-long name, an over-long value, a control character in either, or no room left
_declspec(dllexport) int WINAPI kvproj_add_http_header(kvproj_proto_packet_t *pk, const char *name, const char *value)
{
	kvproj_http_header_t *header;

	if(pk == NULL || name == NULL || value == NULL)
		return KVPROJ_ERR_ARGUMENT;
	if(pk->http_headers_count < 0 || pk->http_headers_count >= KVPROJ_MAX_HTTP_HEADER_NUM)
		return KVPROJ_ERR_ARGUMENT;
	if(strlen(name) > KVPROJ_MAX_HTTP_HEADER_NAME_LEN || strlen(value) > KVPROJ_MAX_HTTP_HEADER_VALUE_LEN)
		return KVPROJ_ERR_ARGUMENT;
	if(!kvproj_http_field_ok(name, KVPROJ_MAX_HTTP_HEADER_NAME_LEN, 1) || !kvproj_http_field_ok(value, KVPROJ_MAX_HTTP_HEADER_VALUE_LEN, 0))
		return KVPROJ_ERR_ARGUMENT;
	header = &pk->http_headers[pk->http_headers_count];
	strcpy(header->name, name);
	strcpy(header->value, value);
	pk->http_headers_count++;
	return 0;
}

//appends text up to its end or size bytes, whichever comes first, as it is
#define myrawcat(out, text, size) tessaro_memcat(out, text, strnlen(text, size))

//the buffer of one message, the thread's kept one where it has one; the body starts behind the room
//for the head and grows as it needs
static char *kvproj_send_begin(kvproj_proto_packet_t *pk, mycursor_t *body)
{
	size_t	size = 1024 + 16384;
	char	*buffer = mykept_block_take(&size);

	if(buffer == NULL && (buffer = (char *)malloc(size)) == NULL)
		return NULL;
	mycursor_init(body, buffer + 1024, size - 1024);
	body->block = buffer;
	//a value the encoders refuse says why there
	pk->decode_error[0] = '\0';
	body->why = pk->decode_error;
	body->why_size = sizeof(pk->decode_error);
	//boundary_part between http header and soap message if there is, unless a read message brought it
	if(pk->mtom > 0)
		mymtom_begin(pk, body);
	else if(!pk->boundary_received)
		myrawcat(body, pk->boundary_part, sizeof(pk->boundary_part));
	return buffer;
}

//a large message goes to the server's plain connection it answers on as it is, the server freeing its block
//once it went: it is not copied again for a client that reads it slowly. 1 when it went so, else 0 (it is
//sent, and the block stays the caller's)
static int kvproj_send_given(kvproj_proto_trans_t *trans, const char *message, size_t length, char *block)
{
	return trans->tls == NULL && !trans->keep_sent && tessaro_server_give_block(trans->socket, message, (tessaro_size_t)length, block);
}

//adds the attachment and the head and sends the message; -1 and nothing sent when a part did not fit;
//soap_action is written quoted, also when empty, and left out when NULL: in SOAP 1.1 as the SOAPAction
//header, in SOAP 1.2 as the action parameter of a request's Content-Type (left out also when empty).
//The body's block is where kvproj_send_begin's buffer went as the body grew
static int kvproj_send_end(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *pk, char *buffer, const char *start, mycursor_t *body, const char *soap_action, int timeout)
{
	char		head[1024];
	char		*message;
	mycursor_t	out;
	tessaro_http_fields_t	fields;
	size_t		length = 0;
	size_t		head_length;
	size_t		block_size;
	tessaro_size_t	size;
	int		result = -1;
	int		typed;
	int		request = strncmp(start, "HTTP/", 5) != 0;

	//the addressing headers go in first: the Security header is made around the envelope they are in
	kvproj_wsa_address_body(pk, body, body->block + 1024 + (body->mtom != NULL ? body->mtom->head : 0));
	kvproj_wsse_secure_body(pk->wsse, body, body->block + 1024 + (body->mtom != NULL ? body->mtom->head : 0));
	if(body->mtom != NULL)
		mymtom_parts(body);
	//the attachment follows the envelope; it is released once it is in the message
	if(pk->attachment != NULL && mystrcat(body, "\r\n") == 0){
		if(pk->attachment_length >= 0 && mycursor_fit(body, (size_t)pk->attachment_length) == 0){
			memcpy(body->tail, pk->attachment, (size_t)pk->attachment_length);
			body->tail += pk->attachment_length;
			*body->tail = '\0';
			free(pk->attachment);
			pk->attachment = NULL;
			pk->attachment_length = 0;
		}else{
			body->tail = NULL;
		}
	}
	buffer = body->block;
	block_size = (size_t)(body->end - buffer) + 1;
	mycursor_init(&out, head, sizeof(head));
	mystrcat(&out, start);
	if(body->tail != NULL){
		length = (size_t)(body->tail - (buffer + 1024));
		//the header lines a read message brought stay behind; those added since go out, as the support
		//library writes them (tessaro_http.h)
		fields.names = pk->http_headers[0].name;
		fields.values = pk->http_headers[0].value;
		fields.stride = sizeof(pk->http_headers[0]);
		fields.name_size = sizeof(pk->http_headers[0].name);
		fields.value_size = sizeof(pk->http_headers[0].value);
		fields.first = pk->http_headers_received;
		fields.count = pk->http_headers_count < KVPROJ_MAX_HTTP_HEADER_NUM ? pk->http_headers_count : KVPROJ_MAX_HTTP_HEADER_NUM;
		typed = tessaro_http_fields_write(&out, &fields, body->mtom != NULL);
		tessaro_http_field_write(&out, "Authorization", pk->authorization);
		//a request through a proxy answers the proxy's challenge
		if(request)
			tessaro_http_field_write(&out, "Proxy-Authorization", trans->proxy_authorization);
		//a SOAP 1.1 message is XML text, a SOAP 1.2 one has a type of its own; a caller's own type is kept
		if(body->mtom != NULL)
			mymtom_content_type(&out, pk, body->mtom, soap_action, request);
		else if(!typed)
			tessaro_http_soap_type(&out, pk->soap_version == KVPROJ_SOAP_1_2, soap_action, request);
		//a package's binary parts are decoded as they are sent: their bytes are not in the buffer
		tessaro_http_head_end(&out, length + (body->mtom != NULL ? body->mtom->bytes : 0), pk->soap_version != KVPROJ_SOAP_1_2 ? soap_action : NULL);
	}
	if(body->tail != NULL && out.tail != NULL){
		head_length = (size_t)(out.tail - head);
		message = buffer + 1024 - head_length;
		memcpy(message, head, head_length);
		if(body->mtom != NULL)
			result = mymtom_send(trans, message, head_length + length + body->mtom->bytes, buffer, body->mtom, (tessaro_usec_t)timeout*TESSARO_USEC_PER_SEC);
		else if(kvproj_send_given(trans, message, head_length + length, buffer)){
			buffer = NULL;
			result = 0;
		}else
			result = kvproj_trans_send(trans, (const void*)message, head_length + length, &size, (tessaro_usec_t)timeout*TESSARO_USEC_PER_SEC);
	}
	mymtom_end(body);
	if(buffer != NULL)
		mykept_block_give(buffer, block_size);
	return result;
}


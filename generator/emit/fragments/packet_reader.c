//reading one HTTP message, and a server's check that a request came whole, are the support library's
//(tessaro_http.h), called by the short names the code here has always used
typedef tessaro_http_buffer_t http_buffer_t;
#define HTTP_EXPECT_EITHER TESSARO_HTTP_EXPECT_EITHER
#define HTTP_EXPECT_REQUEST TESSARO_HTTP_EXPECT_REQUEST
#define HTTP_EXPECT_ANSWER TESSARO_HTTP_EXPECT_ANSWER
#define HTTP_REFUSED_NONE TESSARO_HTTP_REFUSED_NONE
#define http_line_end tessaro_http_line_end
#define http_lower tessaro_http_lower
#define http_field_in tessaro_http_field_in
#define http_header_value tessaro_http_header_value
#define http_is_word tessaro_http_is_word
#define http_chunks_take tessaro_http_chunks_take
#define http_adopt tessaro_http_adopt
#define http_request_line tessaro_http_request_line
#define read_packet tessaro_http_read
//the rooms of a packet's header fields, as the support library reads and sets them
#define http_field_rooms(pk) {(pk)->http_headers[0].name, (pk)->http_headers[0].value, sizeof((pk)->http_headers[0]), \
	sizeof((pk)->http_headers[0].name), sizeof((pk)->http_headers[0].value), KVPROJ_MAX_HTTP_HEADER_NUM}

//the header lines of a request whose text is whole, into pk->http_head: -1 when no memory is left
static int http_keep_head(kvproj_proto_packet_t *pk, const char *text)
{
	return (pk->http_head = tessaro_http_head_lines(text)) != NULL ? 0 : -1;
}

//the value of the header field name (any case) among the header lines of a request the server read into
//pk, whole and without the blanks around it: *length bytes, not ended by a NUL; NULL when it has none
_declspec(dllexport) const char *WINAPI kvproj_http_header(const kvproj_proto_packet_t *pk, const char *name, size_t *length)
{
	size_t	ignored;

	if(pk == NULL || pk->http_head == NULL || name == NULL)
		return NULL;
	return http_field_in(pk->http_head, 0, strlen(pk->http_head), name, length != NULL ? length : &ignored);
}

//a message refused for its HTTP form says why in pk's decode error; a request so refused (a message
//read where a request is expected, or one that is no answer) gets in pk the answer it deserves (the
//status, why, and the connection's close) and 1 comes back
static int http_refusal_answer(kvproj_proto_packet_t *pk, const http_buffer_t *message, int refusal)
{
	const tessaro_http_refusal_t	*answer = tessaro_http_refusal(refusal);
	tessaro_http_field_rooms_t	rooms = http_field_rooms(pk);

	//a message too long names the bound it passed
	if(refusal == TESSARO_HTTP_REFUSED_HEAD_SIZE || refusal == TESSARO_HTTP_REFUSED_SIZE)
		snprintf(pk->decode_error, sizeof(pk->decode_error), "HTTP: %s (KVPROJ_MAX_READ_MESSAGE_LEN: %lu bytes)",
			answer->why, (unsigned long)KVPROJ_MAX_READ_MESSAGE_LEN);
	else
		snprintf(pk->decode_error, sizeof(pk->decode_error), "HTTP: %s", answer->why);
	if(message->expect == HTTP_EXPECT_ANSWER ||
		(message->expect == HTTP_EXPECT_EITHER && message->text != NULL && strncmp(message->text, "HTTP/", 5) == 0))
		return 0;
	memset(&pk->msg.http_msg, 0, sizeof(pk->msg.http_msg));
	pk->msg_direction = KVPROJ_DIRECTION_RESPONSE;
	pk->msg.http_msg.err_code = answer->status;
	snprintf(pk->msg.http_msg.err_code_string, sizeof(pk->msg.http_msg.err_code_string), "%s", answer->reason);
	snprintf(pk->msg.http_msg.buffer, sizeof(pk->msg.http_msg.buffer), "%s\n", answer->why);
	pk->http_headers_count = tessaro_http_refusal_fields(&rooms, refusal);
	pk->http_headers_received = 0;
	pk->boundary_part[0] = '\0';
	pk->boundary_received = 0;
	return 1;
}

//a server's framing check (tessaro_server_frame_fn): the library's, held to the project's bound on a message
static int http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, tessaro_server_frame_t *state) KVPROJ_MAYBE_UNUSED;
static int http_frame_request(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, tessaro_server_frame_t *state)
{
	return tessaro_http_frame_request(bytes, have, max_request_bytes > 0 && max_request_bytes < KVPROJ_MAX_READ_MESSAGE_LEN ?
		max_request_bytes : KVPROJ_MAX_READ_MESSAGE_LEN, state);
}

//the same for a server of one's own: tessaro_server_start_reading with this, and a handler that reads each
//request from connection->carry as a transport's carry, is handed each request once it came whole
_declspec(dllexport) int kvproj_server_frame(const char *bytes, tessaro_size_t have, tessaro_size_t max_request_bytes, tessaro_server_frame_t *state)
{
	return http_frame_request(bytes, have, max_request_bytes, state);
}

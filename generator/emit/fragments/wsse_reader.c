//WS-Security of a message read: on a transport with settings (trans->wsse) an encrypted message is
//decrypted before it is decoded, and the Security header is processed before the message is taken, and
//so understood. The checks are the support library's (tessaro_wsse_read.h): the code here gives them
//the packet's members and the header blocks the WSDL's policy encrypts
#include "tessaro_wsse_read.h"

//the header blocks the WSDL's WS-SecurityPolicy encrypts, of any operation, each "{namespace}name" ("{namespace}*":
//each of the namespace), NULL-ended; and whether no block the policy of the operation whose request is of the
//message kind encrypts came in the clear, as sealed (one for each of them) says of each
static const char *const *kvproj_wsse_sealed_headers(void);
static int kvproj_wsse_headers_sealed(int msg_type, const unsigned char *sealed);

//where the check of a message read into the packet pk goes
#define kvproj_wsse_reading(pk) {&mydecode_limits, &mymtom_limits, kvproj_wsse_sealed_headers(), &(pk)->wsse_identity, &(pk)->wsse_checked, \
	&(pk)->wsse_sealed, (pk)->wsse_sealed_headers, (pk)->decode_error, sizeof((pk)->decode_error), &(pk)->decode_fault}

//the envelope of buffer[0..buffer_len) checked against the transport's settings: 0, the identity of a
//message that passed saying whether its Body came encrypted, and whether the header blocks its
//operation's policy encrypts did (none of them in the clear); or -1 with why in the packet's
//decode_error, the fault that answers it in decode_fault and the check's result in trans->wsse_result
static int kvproj_wsse_check(kvproj_proto_trans_t *trans, const char *buffer, size_t buffer_len, kvproj_proto_packet_t *pk)
{
	const tessaro_wsse_read_t	read = kvproj_wsse_reading(pk);

	if(tessaro_wsse_check(trans, buffer, buffer_len, pk->msg_type == KVPROJ_PROTO_HTTP, &read) != 0)
		return -1;
	if(pk->wsse_sealed)
		pk->wsse_identity.carried |= TESSARO_WSSE_REQUIRE_ENCRYPTED;
	if(kvproj_wsse_headers_sealed(pk->msg_type, pk->wsse_sealed_headers))
		pk->wsse_identity.carried |= TESSARO_WSSE_REQUIRE_ENCRYPTED_HEADERS;
	return 0;
}

//the message with its envelope decrypted in place when it is encrypted, before it is decoded and its
//Security header checked: 0, or -1 with why in the packet's decode_error, the fault in decode_fault
static int kvproj_xenc_open(kvproj_proto_trans_t *trans, http_buffer_t *message, tessaro_size_t *buffer_len, kvproj_proto_packet_t *pk)
{
	const tessaro_wsse_read_t	read = kvproj_wsse_reading(pk);

	return tessaro_wsse_open(trans, message, buffer_len, &read);
}

//the challenges of HTTP authentication, a service's (WWW-Authenticate) or a proxy's
//(Proxy-Authenticate), and the values that answer them: Basic's, and Digest's hash of the
//credentials, whose nonce goes on serving later requests, counted, until another comes. The support
//library reads and answers them (tessaro_digest_state.h), called by the short names the code here has
//always used
#include "tessaro_digest_state.h"

//the challenge to answer among the values of the lines named name (with its colon) of the head
//text[0..end), its status line first: 2 Digest (in *challenge), 1 Basic, 0 none the client takes
#define kvproj_head_challenge tessaro_digest_state_from_head
//the same among challenge values one a line, as tessaro_proxy_tunnel_as keeps them
#define kvproj_list_challenge tessaro_digest_state_from_list
#define myauth_ask tessaro_digest_state_ask

//the length of the head a packet read holds
static size_t kvproj_head_end(const kvproj_proto_packet_t *answer)
{
	size_t	end = 0;

	while(end < sizeof(answer->msg.http_msg.buffer) && answer->msg.http_msg.buffer[end] != '\0')
		end++;
	return end;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the words a client's call fails with (see tessaro_call_failure.h). */
#include "tessaro_call_failure.h"

#include <stdio.h>

#include "tessaro_socket.h"

// Writes into why (at most size bytes, cut short by snprintf) the sentence for a connect that
// failed. A missing host or a time-out has a sentence of its own; any other result ends with the
// system's error text. The host is cut at 255 characters.
void tessaro_connect_why(char *why, size_t size, int result, const char *host, tessaro_port_t port, int proxy, int timeout)
{
	//the system's cause first, before anything here may change it
	const char	*cause = result == TESSARO_HOST_NOT_FOUND || result == TESSARO_TIMEOUT ? "" :
		tessaro_system_error_text(tessaro_last_system_error());
	// The trailing blank lets the prefix join the host. For example, proxy 1, host px, port 3128
	// and timeout 30 give "connecting to the proxy px:3128: no connection within the time-out (30
	// s)".
	const char	*whose = proxy ? "the proxy " : "";

	// The cause read above is empty in these two branches, so neither of them prints it.
	if(result == TESSARO_HOST_NOT_FOUND)
		snprintf(why, size, "%sthe host name %.255s was not found", whose, host);
	else if(result == TESSARO_TIMEOUT)
		snprintf(why, size, "connecting to %s%.255s:%u: no connection within the time-out (%d s)", whose, host, (unsigned)port, timeout);
	else
		snprintf(why, size, "connecting to %s%.255s:%u: %s", whose, host, (unsigned)port, cause);
}

// A handshake time-out names the seconds waited. Every other TLS result is worded by
// tessaro_result_text, so this sentence adds only the peer's host and port.
void tessaro_tls_why(char *why, size_t size, int result, const char *host, tessaro_port_t port, int timeout)
{
	if(result == TESSARO_TIMEOUT)
		snprintf(why, size, "TLS with %.255s:%u: the handshake did not end within the time-out (%d s)", host, (unsigned)port, timeout);
	else
		snprintf(why, size, "TLS with %.255s:%u: %s", host, (unsigned)port, tessaro_result_text(result));
}

void tessaro_tunnel_why(char *why, size_t size, int result, int status, const char *proxy, tessaro_port_t proxy_port,
	const char *host, tessaro_port_t port)
{
	// A refusal that carries the proxy's HTTP status names that status. A refusal with status 0,
	// and any other result, falls to the result's own text.
	if(result == TESSARO_PROXY_REFUSED && status != 0)
		snprintf(why, size, "the proxy %.255s:%u, asked for a tunnel to %.255s:%u, answered HTTP %d", proxy, (unsigned)proxy_port, host,
			(unsigned)port, status);
	else
		snprintf(why, size, "the proxy %.255s:%u, asked for a tunnel to %.255s:%u: %s", proxy, (unsigned)proxy_port, host, (unsigned)port,
			tessaro_result_text(result));
}

void tessaro_proxy_refused_why(char *why, size_t size, const char *proxy, tessaro_port_t port, int credentials, int answered)
{
	// credentials is tested before answered, so answered decides only between the last two texts.
	// With credentials 0 the text says the address gives none, whatever answered holds.
	snprintf(why, size, "the proxy %.255s:%u answered HTTP 407 Proxy Authentication Required: %s", proxy, (unsigned)port,
		!credentials ? "it asks for credentials, and its address gives none" :
		answered ? "it refused the credentials of its address" : "it asks for credentials in no way the client takes");
}

//why the answer that came was not taken; NULL when the transport's failure says it
static const char *answer_refused(const tessaro_exchange_failure_t *failed, char *why, size_t size)
{
	// decode_error is read as a text, so an empty one must start with '\0'. The branches below
	// compare its first byte.
	const char	*said = failed->decode_error;

	// A security or decode step always names the answer's failure. A decode without text uses a
	// fixed phrase. A receive step is claimed here only when the decoder left text, and any other
	// case returns NULL so the caller words the transport's failure.
	if(failed->step == TESSARO_STEP_SECURITY)
		snprintf(why, size, "the answer from %.255s:%u failed its security check: %s", failed->host, (unsigned)failed->port, said);
	else if(failed->step == TESSARO_STEP_DECODE)
		snprintf(why, size, "the answer from %.255s:%u does not decode: %s", failed->host, (unsigned)failed->port,
			said[0] != '\0' ? said : "it is no message of the service");
	else if(failed->step == TESSARO_STEP_RECEIVE && said[0] != '\0')
		snprintf(why, size, "the answer from %.255s:%u was refused: %s", failed->host, (unsigned)failed->port, said);
	else
		return NULL;
	// Returning why rather than a flag lets the caller test for NULL alone.
	return why;
}

void tessaro_exchange_why(char *why, size_t size, const tessaro_exchange_failure_t *failed)
{
	// Only the send step reads as "sending the request to". Every other step, the decode and
	// security ones included, reads as "reading the answer from".
	const char	*doing = failed->step == TESSARO_STEP_SEND ? "sending the request to" : "reading the answer from";
	const char	*host = failed->host;
	unsigned	port = (unsigned)failed->port;

	// A refusal of the answer that came outranks the transport's failure, so that sentence is the
	// one kept.
	if(answer_refused(failed, why, size) != NULL)
		return;
	// A time-out and a closed connection both tell how many bytes of the answer had come. For
	// example, 1200 bytes and a 30 s time-out give "…: the time-out (30 s) passed, 1200 bytes of
	// the answer had come".
	if(failed->failure == TESSARO_TIMEOUT)
		snprintf(why, size, "%s %.255s:%u: the time-out (%d s) passed, %lu bytes of the answer had come", doing, host, port, failed->timeout,
			failed->received);
	else if(failed->failure == TESSARO_END_OF_STREAM)
		snprintf(why, size, "%s %.255s:%u: the server closed the connection, %lu bytes of the answer had come", doing, host, port,
			failed->received);
	else if(failed->failure == TESSARO_ERROR)
		snprintf(why, size, "%s %.255s:%u: %s", doing, host, port, tessaro_system_error_text(tessaro_last_system_error()));
	else if(failed->failure != 0)
		snprintf(why, size, "%s %.255s:%u: %s", doing, host, port, tessaro_result_text(failed->failure));
	else
		snprintf(why, size, "%s %.255s:%u failed", doing, host, port);
}

// Maps a call's result code to a fixed sentence that needs no buffer; 0 is the only success.
const char *tessaro_call_result_text(int result)
{
	switch(result){
	case 0:
		return "the operation's response arrived";
	case TESSARO_CALL_FAULT:
		return "the service answered with a SOAP fault";
	case TESSARO_CALL_ERR_ADDRESS:
		return "the endpoint is no http://host[:port][/path] or https://host[:port][/path] address (without blanks or control characters)";
	case TESSARO_CALL_ERR_CONNECT:
		return "no connection to the endpoint (connection refused, or the host cannot be reached)";
	case TESSARO_CALL_ERR_HOST:
		return "the host name was not found (the endpoint's, the proxy's, or the address the server was to listen on)";
	case TESSARO_CALL_ERR_SEND:
		return "the request could not be encoded or sent";
	case TESSARO_CALL_ERR_RECEIVE:
		return "no answer could be read (time-out, broken connection, or an HTTP message of the wrong form)";
	case TESSARO_CALL_ERR_HTTP:
		return "the service answered with an HTTP error status and no fault (see the client's http_status)";
	case TESSARO_CALL_ERR_UNEXPECTED:
		return "the service answered with another message than the operation's response";
	case TESSARO_CALL_ERR_ARGUMENT:
		return "a required argument is NULL, or does not fit";
	case TESSARO_CALL_ERR_MEMORY:
		return "out of memory";
	case TESSARO_CALL_ERR_TLS:
		return "the TLS handshake with the endpoint failed (no common protocol of TLS 1.2 or later, or no TLS server there), or the system's TLS takes no server sessions";
	case TESSARO_CALL_ERR_CERT_HOST:
		return "the endpoint's certificate was refused: it was issued for another host name";
	case TESSARO_CALL_ERR_CERT_EXPIRED:
		return "the endpoint's certificate was refused: it has expired";
	case TESSARO_CALL_ERR_CERTIFICATE:
		return "the endpoint's certificate was refused (not yet valid, revoked or badly signed), or the server's certificate or key could not be read or do not belong together";
	case TESSARO_CALL_ERR_CA_FILE:
		return "the CA file could not be read (no PEM certificate in it, or its name is too long)";
	case TESSARO_CALL_ERR_PROXY:
		return "the proxy failed: it could not be reached, refused the connection to the endpoint, or asked for credentials its address does not give or refused those it gives (407, in the client's http_status), or its address is no http://[user[:password]@]host[:port]";
	case TESSARO_CALL_ERR_AUTH:
		return "the service refused the call's credentials (HTTP 401): none were set, or they are wrong";
	case TESSARO_CALL_ERR_UNSUPPORTED:
		return "a call in flight cannot go as the client is set (https, a proxy, MTOM or WS-Security): a blocking call can";
	case TESSARO_CALL_ERR_SERVER:
		return "the server could not start: its address and port could not be taken (in use, or no address of this host), or its workers could not start";
	}
	// Any code not listed above, negative ones included, gets this text and never NULL.
	return "unknown result";
}

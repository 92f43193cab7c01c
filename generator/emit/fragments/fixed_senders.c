//a plain HTTP message: its status and reason, its text the body
#define kvproj_http_resp_send(trans, pk, timeout) tessaro_send_http_answer(&kvproj_packet_layout, trans, pk, timeout)

//a fault is written by the support library (tessaro_fault.h) from its texts, the fault message of the
//service its detail holds written here between its parts
static tessaro_fault_text_t kvproj_fault_text(const kvproj_proto_packet_t *pk)
{
	const tessaro_fault_text_t	text = TESSARO_FAULT_TEXT(&pk->msg.soap_fault, pk->not_understood);

	return text;
}

//the fault message a fault's detail holds, written as the detail element named tag: 1 when the fault
//holds one; a service that declares no fault message has none to write
#ifndef KVPROJ_DETAIL_MSG_CAT
#define KVPROJ_DETAIL_MSG_CAT(body, fault, tag)	0
#endif

//the header block of a version mismatch fault of a service of SOAP 1.1 alone: none
#ifndef KVPROJ_SOAP_UPGRADE
#define KVPROJ_SOAP_UPGRADE	""
#endif

//whether the fault pk holds goes in SOAP 1.2 (a version mismatch goes in SOAP 1.1's envelope: all a
//node that does not speak the message's version can be sure its sender reads)
static int kvproj_fault_in_soap12(const kvproj_proto_packet_t *pk)
{
	return pk->soap_version == KVPROJ_SOAP_1_2 && !tessaro_fault_version_mismatch(pk->msg.soap_fault.faultcode, sizeof(pk->msg.soap_fault.faultcode));
}

//the HTTP status of the fault pk holds: SOAP 1.1 answers a fault with 500; SOAP 1.2 a Sender fault
//with 400 and any other with 500
static int kvproj_fault_status(const kvproj_proto_packet_t *pk) KVPROJ_MAYBE_UNUSED;
static int kvproj_fault_status(const kvproj_proto_packet_t *pk)
{
	return kvproj_fault_in_soap12(pk) && strcmp(tessaro_fault_code12(pk->msg.soap_fault.faultcode, sizeof(pk->msg.soap_fault.faultcode)), "Sender") == 0 ? 400 : 500;
}

//a fault goes in the packet's SOAP version, but a version mismatch, naming the envelopes this service
//understands; its detail element holds the fault message it holds, else its markup
static int kvproj_soap_fault_send(kvproj_proto_trans_t *trans, kvproj_proto_packet_t *pk, int timeout)
{
	const char	*start = kvproj_fault_status(pk) == 400 ? "HTTP/1.1 400 Bad Request\r\n" : "HTTP/1.1 500 Internal Server Error\r\n";
	mycursor_t	body;
	tessaro_fault_text_t	text = kvproj_fault_text(pk);
	int		soap12 = kvproj_fault_in_soap12(pk);
	const char	*tag = soap12 ? "SOAP-ENV:Detail" : "detail";

	if(tessaro_send_begin(&kvproj_packet_layout, pk, &body) == NULL)
		return -1;

	if(!soap12)
		pk->soap_version = KVPROJ_SOAP_1_1;
	tessaro_fault_open(&body, &text, soap12, KVPROJ_SOAP_UPGRADE);
	if(!KVPROJ_DETAIL_MSG_CAT(&body, &pk->msg.soap_fault, tag))
		tessaro_fault_detail(&body, pk->msg.soap_fault.detail, tag);
	tessaro_fault_close(&body);

	return tessaro_send_end(&kvproj_packet_layout, trans, pk, start, &body, NULL, timeout);
}

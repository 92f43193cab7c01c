//WS-Addressing of a request served: one that carries addressing headers is answered with them (the
//response's Action, or the fault Action, and RelatesTo its MessageID); where the service is set to
//addressing, or left as the WSDL says and the operation's binding asks for it, a request without an
//Action, or without a MessageID where a response is due, is refused with MessageAddressingHeaderRequired.
//An Action other than the operation's (its soapAction, or the default pattern's) is refused with
//ActionNotSupported, one other than the HTTP action (SOAPAction, or SOAP 1.2's action parameter) with
//ActionMismatch, an answer asked to go elsewhere than back on the connection with
//OnlyAnonymousAddressSupported

//the Actions of a request kind's operation (output NULL without a response, default_input "" unless
//the default pattern's is another): 1 when its binding asks for addressing, 0 when not, -1 for a kind no
//operation takes (generated after this fragment)
static int kvproj_wsa_actions(unsigned int msg_type, const char **input, const char **soap_action, const char **output,
	const char **default_input);

//the answer becomes the addressing fault named (its SOAP 1.1 code, a SOAP 1.2 Sender fault's subcode)
static void kvproj_wsa_fault(kvproj_proto_packet_t *answer, int version, const char *name, const char *why)
{
	kvproj_soap_fault_msg_t	*fault = kvproj_server_fault_answer(answer);
	const char	*ns = kvproj_wsa_namespace(version);

	if(answer->soap_version == KVPROJ_SOAP_1_2){
		snprintf(fault->faultcode, sizeof(fault->faultcode), "SOAP-ENV:Sender");
		snprintf(fault->subcode, sizeof(fault->subcode), "wsa:%s", name);
		snprintf(fault->subcode_ns, sizeof(fault->subcode_ns), "%s", ns);
	}else{
		//the prefix is the one the answer's Envelope declares with its addressing headers
		snprintf(fault->faultcode, sizeof(fault->faultcode), "wsa:%s", name);
	}
	snprintf(fault->faultstring, sizeof(fault->faultstring), "%s", why);
}

//the action the request's HTTP head names, unquoted, into action (size bytes): its SOAPAction, or the
//action parameter of a SOAP 1.2 Content-Type; "" for none
static void kvproj_wsa_http_action(const kvproj_proto_packet_t *request, char *action, size_t size)
{
	const char	*value = NULL, *at;
	int	i;

	action[0] = '\0';
	for(i = 0; i < request->http_headers_count && i < KVPROJ_MAX_HTTP_HEADER_NUM && value == NULL; i++){
		if(tessaro_server_begins(request->http_headers[i].name, "soapaction") && request->http_headers[i].name[10] == '\0')
			value = request->http_headers[i].value;
		else if(tessaro_server_begins(request->http_headers[i].name, "content-type") && request->http_headers[i].name[12] == '\0' &&
				(at = strstr(request->http_headers[i].value, "action=")) != NULL)
			value = at + 7;
	}
	//one cut short by the packet's room is not known
	if(value != NULL && strlen(value) + 1 < sizeof(request->http_headers[0].value))
		tessaro_wsa_http_action(value, action, size);
}

//the version the service requires, 0 when the request's operation needs none
static int kvproj_wsa_required(const kvproj_service_t *service, int asked)
{
	if(service->addressing == KVPROJ_WSA_1_0 || service->addressing == KVPROJ_WSA_2004)
		return service->addressing;
	return service->addressing == 0 && asked == 1 ? KVPROJ_WSA_1_0 : 0;
}

//the addressing fault the request is refused with (the support library's check), made the answer: 1; 0
//for a request taken
static int kvproj_wsa_refusal(const kvproj_service_t *service, const kvproj_proto_packet_t *request, kvproj_proto_packet_t *answer)
{
	const char	*output = NULL, *fault;
	char	why[1024];
	char	http_action[KVPROJ_MAX_HTTP_HEADER_VALUE_LEN + 1];
	tessaro_wsa_served_t	served;
	int	version;

	served.input = served.soap_action = served.default_input = NULL;
	served.required = kvproj_wsa_required(service, kvproj_wsa_actions(request->msg_type, &served.input, &served.soap_action, &output,
		&served.default_input));
	served.response_due = output != NULL;
	served.version = request->wsa.version;
	served.action = request->wsa.action;
	served.message_id = request->wsa.message_id;
	served.reply_to = request->wsa.reply_to;
	served.fault_to = request->wsa.fault_to;
	if(served.version == 0 && served.required == 0)
		return 0;
	kvproj_wsa_http_action(request, http_action, sizeof(http_action));
	served.http_action = http_action;
	if((fault = tessaro_wsa_refusal(&served, &version, why, sizeof(why))) == NULL)
		return 0;
	kvproj_wsa_fault(answer, version, fault, why);
	return 1;
}

//the answer's addressing headers, for a request that had them or was refused for want of them
static void kvproj_wsa_reply(const kvproj_service_t *service, const kvproj_proto_packet_t *request, kvproj_proto_packet_t *answer)
{
	const char	*input = NULL, *soap_action = NULL, *output = NULL, *default_input = NULL;
	int	required = kvproj_wsa_required(service, kvproj_wsa_actions(request->msg_type, &input, &soap_action, &output, &default_input));
	int	version = request->wsa.version != 0 ? request->wsa.version : required;

	if(version == 0 || answer->msg_type == KVPROJ_PROTO_HTTP)
		return;
	memset(&answer->wsa, 0, sizeof(answer->wsa));
	answer->wsa.version = version;
	if(answer->msg_type == KVPROJ_PROTO_SOAP_FAULT)
		snprintf(answer->wsa.action, sizeof(answer->wsa.action), "%s/fault", kvproj_wsa_namespace(version));
	else if(output != NULL)
		snprintf(answer->wsa.action, sizeof(answer->wsa.action), "%s", output);
	snprintf(answer->wsa.relates_to, sizeof(answer->wsa.relates_to), "%s", request->wsa.message_id);
}

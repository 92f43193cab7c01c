//WS-Security of a message read: on a transport with settings (trans->wsse) an encrypted message is
//decrypted before it is decoded, and the Security header is processed (its Timestamp checked, its signature and UsernameToken when they ask for them) before the
//message is taken, and so understood. A package's signature is over its parts' octets, each found
//by its Content-ID as the message's reader finds it

//the header blocks the WSDL's WS-SecurityPolicy encrypts, of any operation, each "{namespace}name" ("{namespace}*":
//each of the namespace), NULL-ended; and whether no block the policy of the operation whose request is of the
//message kind encrypts came in the clear, as sealed (one for each of them) says of each
static const char *const *kvproj_wsse_sealed_headers(void);
static int kvproj_wsse_headers_sealed(int msg_type, const unsigned char *sealed);

//whether the entry is named by one of the NULL-ended "{namespace}name" texts
static int kvproj_header_listed(const char *const *names, xmlNodePtr entry)
{
	const char	*ns = entry->ns != NULL && entry->ns->href != NULL ? (const char *)entry->ns->href : "";
	size_t	length = strlen(ns);

	for(; names != NULL && *names != NULL; names++)
		if((*names)[0] == '{' && strncmp(*names + 1, ns, length) == 0 && (*names)[length + 1] == '}' &&
				strcmp(*names + length + 2, (const char *)entry->name) == 0)
			return 1;
	return 0;
}

//whether a header entry is one this node processes although no header part of the service names it:
//the Security header when the reader has WS-Security settings, and those the caller declared understood
static int kvproj_header_understood(const kvproj_proto_packet_t *pk, xmlNodePtr entry)
{
	if(kvproj_header_listed(pk->understood, entry))
		return 1;
	return pk->wsse != NULL && entry->ns != NULL && xmlStrEqual(entry->name, (const xmlChar *)"Security") &&
		xmlStrEqual(entry->ns->href, (const xmlChar *)"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
}

//the octets of the part of the package (context) the href of an Include names: 0, or -1 for none
static int kvproj_wsse_read_part(void *context, const char *href, const unsigned char **bytes, size_t *length)
{
	const mymtom_part_t	*part = mymtom_named((mymtom_package_t *)context, href);

	if(part == NULL || part->bytes == NULL)
		return -1;
	*bytes = (const unsigned char *)part->bytes;
	*length = part->length;
	return 0;
}

//the check of the parsed envelope of buffer[0..buffer_len) (whose head ends at header_end, its root
//part's XML at xml_beg), with the parts of a package
static int kvproj_wsse_check_doc(kvproj_proto_trans_t *trans, const char *buffer, size_t buffer_len, size_t header_end, size_t xml_beg,
	xmlDocPtr doc, kvproj_proto_packet_t *pk)
{
	mymtom_package_t	package;
	tessaro_wsse_parts_t	parts;
	int	result;

	if(mymtom_read(buffer, header_end, buffer_len, xml_beg, &package, pk->decode_error, sizeof(pk->decode_error)) != 0){
		mymtom_free(&package);
		return TESSARO_WSSE_INVALID;
	}
	parts.part_of = kvproj_wsse_read_part;
	parts.context = &package;
	result = tessaro_wsse_verify_parts(trans->wsse, doc, 1, package.xop ? &parts : NULL, &pk->wsse_identity, pk->decode_error,
		sizeof(pk->decode_error));
	mymtom_free(&package);
	return result;
}

//0, the identity of a message that passed its check saying whether its Body came encrypted, and whether
//the header blocks its operation's policy encrypts did (none of them in the clear)
static int kvproj_wsse_carried_sealed(kvproj_proto_packet_t *pk)
{
	if(pk->wsse_sealed)
		pk->wsse_identity.carried |= TESSARO_WSSE_REQUIRE_ENCRYPTED;
	if(kvproj_wsse_headers_sealed(pk->msg_type, pk->wsse_sealed_headers))
		pk->wsse_identity.carried |= TESSARO_WSSE_REQUIRE_ENCRYPTED_HEADERS;
	return 0;
}

//the envelope of buffer[0..buffer_len) checked against the transport's settings: 0, or -1 with why
//in the packet's decode_error, the fault that answers it in decode_fault and the check's result in
//trans->wsse_result. A fault, or an HTTP answer without an envelope, may come unsigned; a message
//whose signature was checked before it was decrypted is not checked again
static int kvproj_wsse_check(kvproj_proto_trans_t *trans, const char *buffer, size_t buffer_len, kvproj_proto_packet_t *pk)
{
	size_t		header_end, xml_beg, part_end, root_end;
	const char	*why = NULL;
	const char	*ns;
	int		references = 0;
	xmlDocPtr	doc;
	mydecode_time_t	time;

	trans->wsse_result = 0;
	if(trans->wsse == NULL || pk->msg_type == KVPROJ_PROTO_HTTP || pk->wsse_checked)
		return kvproj_wsse_carried_sealed(pk);
	header_end = mydecode_find(buffer, 0, buffer_len, "\r\n\r\n", 4);
	//the message was decoded within its time already: this parse of it has as much again
	mydecode_time_start(&time, -1);
	if(header_end == buffer_len || mydecode_locate(buffer, header_end, buffer_len, &xml_beg, &part_end, &why) != 0 ||
			(doc = mydecode_parse(buffer + xml_beg, part_end - xml_beg, &time, &root_end, &references)) == NULL){
		trans->wsse_result = TESSARO_WSSE_INVALID;
		snprintf(pk->decode_error, sizeof(pk->decode_error), "the message's envelope cannot be read for its security check");
	}else{
		pk->decode_error[0] = '\0';
		trans->wsse_result = kvproj_wsse_check_doc(trans, buffer, buffer_len, header_end, xml_beg, doc, pk);
		xmlFreeDoc(doc);
	}
	if(trans->wsse_result == 0)
		return kvproj_wsse_carried_sealed(pk);
	pk->decode_fault = tessaro_wsse_fault_code(trans->wsse_result, &ns);
	return -1;
}

//the message a decryption reads, for the check of its signature where its Security header lists it
typedef struct kvproj_xenc_reading_t{
	kvproj_proto_trans_t	*trans;
	const char	*buffer;
	size_t	buffer_len, header_end, xml_beg;
	kvproj_proto_packet_t	*pk;
}kvproj_xenc_reading_t;

//the Security header's check over the document as the decryption has it then (why: the packet's decode_error)
static int kvproj_xenc_check_signature(void *context, xmlDocPtr doc, char *why, size_t why_size)
{
	kvproj_xenc_reading_t	*reading = (kvproj_xenc_reading_t *)context;

	(void)why;
	(void)why_size;
	return kvproj_wsse_check_doc(reading->trans, reading->buffer, reading->buffer_len, reading->header_end, reading->xml_beg, doc, reading->pk);
}

//the parsed envelope of buffer[0..buffer_len) (whose head ends at header_end, its XML at xml_beg)
//decrypted in place with the key of the settings' encryption (none: refused as encrypted without a
//key), the Security header's blocks taken in the order listed: its signature is checked where it
//stands, over the form the encryptions before it left (and pk->wsse_checked set); pk->wsse_sealed
//says whether the Body came encrypted, pk->wsse_sealed_headers which header blocks the policy encrypts
//came in the clear. 0, or the check's result with why in the packet's decode_error
static int kvproj_xenc_open_doc(kvproj_proto_trans_t *trans, const char *buffer, size_t buffer_len, size_t header_end, size_t xml_beg,
	xmlDocPtr doc, kvproj_proto_packet_t *pk)
{
	kvproj_xenc_reading_t	reading = {trans, buffer, buffer_len, header_end, xml_beg, pk};
	tessaro_xenc_steps_t	steps;
	tessaro_xenc_t	keyless;
	int	result;

	memset(&steps, 0, sizeof(steps));
	steps.check = kvproj_xenc_check_signature;
	steps.context = &reading;
	steps.headers = kvproj_wsse_sealed_headers();
	steps.headers_sealed = pk->wsse_sealed_headers;
	//without a key nothing is decrypted: the want of it is the cause named, whatever wraps the key
	memset(&keyless, 0, sizeof(keyless));
	keyless.accept_rsa_1_5 = 1;
	result = tessaro_xenc_open_doc(trans->wsse->encryption != NULL ? trans->wsse->encryption : &keyless, doc, &steps, NULL,
		pk->decode_error, sizeof(pk->decode_error));
	pk->wsse_checked = steps.checked;
	pk->wsse_sealed = steps.sealed;
	return result;
}

//the message of buffer[0..*buffer_len) with its envelope decrypted in place when it is encrypted,
//before it is decoded and its Security header checked: 0, or -1 with why in the packet's
//decode_error, the fault that answers it in decode_fault and the result in trans->wsse_result. Any
//failure to decrypt is one and the same wsse:FailedCheck; an envelope that cannot be read is left
//to its decoder to refuse. One in the clear is read too when the settings require encryption, or the
//policy some header blocks, and stays as it came
static int kvproj_xenc_open(kvproj_proto_trans_t *trans, http_buffer_t *message, tessaro_size_t *buffer_len, kvproj_proto_packet_t *pk)
{
	static const char	xenc[] = "http://www.w3.org/2001/04/xmlenc#";
	size_t	header_end, xml_beg, part_end, root_end, total;
	const char	*why = NULL;
	const char	*ns;
	xmlChar	*plain = NULL;
	int	plain_length = 0, references = 0, encrypted;
	char	*text = NULL;
	xmlDocPtr	doc;
	mydecode_time_t	time;

	if(trans->wsse == NULL || (header_end = mydecode_find(message->text, 0, *buffer_len, "\r\n\r\n", 4)) == *buffer_len ||
			mydecode_locate(message->text, header_end, *buffer_len, &xml_beg, &part_end, &why) != 0)
		return 0;
	encrypted = mydecode_find(message->text, xml_beg, part_end, xenc, sizeof(xenc) - 1) != part_end;
	if(!encrypted && (trans->wsse->encryption == NULL || !trans->wsse->encryption->require) && kvproj_wsse_sealed_headers()[0] == NULL)
		return 0;
	//the message was decoded within its time already: this parse of it has as much again
	mydecode_time_start(&time, -1);
	if((doc = mydecode_parse(message->text + xml_beg, part_end - xml_beg, &time, &root_end, &references)) == NULL)
		return 0;
	trans->wsse_result = kvproj_xenc_open_doc(trans, message->text, *buffer_len, header_end, xml_beg, doc, pk);
	if(trans->wsse_result == 0 && encrypted)
		xmlDocDumpMemory(doc, &plain, &plain_length);
	xmlFreeDoc(doc);
	if(trans->wsse_result == 0 && encrypted && plain == NULL)
		trans->wsse_result = TESSARO_WSSE_INVALID;
	if(trans->wsse_result != 0){
		pk->decode_fault = tessaro_wsse_fault_code(trans->wsse_result, &ns);
		return -1;
	}
	if(!encrypted)
		return 0;
	total = xml_beg + (size_t)plain_length + (*buffer_len - part_end);
	if((text = (char *)malloc(total + 1)) != NULL){
		memcpy(text, message->text, xml_beg);
		memcpy(text + xml_beg, plain, (size_t)plain_length);
		memcpy(text + xml_beg + plain_length, message->text + part_end, *buffer_len - part_end);
		text[total] = '\0';
		free(message->text);
		message->text = text;
		message->size = total + 1;
		*buffer_len = total;
	}
	xmlFree(plain);
	return text != NULL ? 0 : -1;
}

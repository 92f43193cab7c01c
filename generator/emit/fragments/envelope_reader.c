//a Header entry addressed to this node (SOAP 1.1: no actor, or the next one; SOAP 1.2: no role, the
//next one or the ultimate receiver) that says mustUnderstand="1" (or "true"): 1, and the entry named
//in the decode error and, whole, as {namespace}name in named (size bytes), since the caller asks only
//when no header part of the service names it
static int mydecode_must_understand(xmlDocPtr doc, xmlNodePtr cur, char *named, size_t size)
{
	int	soap12 = mydecode_version(xmlDocGetRootElement(doc)) == 12;
	const xmlChar	*env = (const xmlChar *)(soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/");
	xmlChar	*must = xmlGetNsProp(cur, (const xmlChar *)"mustUnderstand", env);
	xmlChar	*actor = xmlGetNsProp(cur, (const xmlChar *)(soap12 ? "role" : "actor"), env);
	char	*error = (char *)doc->_private;
	int	result = must != NULL && (!xmlStrcmp(must, (const xmlChar *)"1") || !xmlStrcmp(must, (const xmlChar *)"true")) &&
		(actor == NULL || (!soap12 && !xmlStrcmp(actor, (const xmlChar *)"http://schemas.xmlsoap.org/soap/actor/next")) ||
		(soap12 && (!xmlStrcmp(actor, (const xmlChar *)"http://www.w3.org/2003/05/soap-envelope/role/next") ||
		!xmlStrcmp(actor, (const xmlChar *)"http://www.w3.org/2003/05/soap-envelope/role/ultimateReceiver"))));

	if(result && named[0] == '\0')
		snprintf(named, size, "{%s}%s", cur->ns != NULL && cur->ns->href != NULL ? (const char *)cur->ns->href : "", (const char *)cur->name);
	if(result && error != NULL && error[0] == '\0'){
		//a name too long for the message is cut, and marked so, rather than the words saying what is wrong
		int	room = KVPROJ_MAX_DECODE_ERROR_LEN + 1 - (int)sizeof("header ... must be understood, and is not");

		snprintf(error, KVPROJ_MAX_DECODE_ERROR_LEN + 1, "header %.*s%s must be understood, and is not", room, named,
			strlen(named) > (size_t)room ? "..." : "");
	}
	if(must != NULL)
		xmlFree(must);
	if(actor != NULL)
		xmlFree(actor);
	return result;
}


//written with the prefix SOAP-ENV, whatever prefix the message gave it
static void mydecode_fault_text(xmlNodePtr node, char *dest, size_t size, int code)
{
	xmlChar	*text = node != NULL ? xmlNodeListGetString(node->doc, node->xmlChildrenNode, 1) : NULL;
	const char	*value = text != NULL ? (const char *)text : "";
	const char	*colon = strchr(value, ':');
	xmlChar	*prefix = NULL;
	xmlNsPtr	ns;

	dest[0] = '\0';
	if(code && colon != NULL){
		prefix = xmlStrndup((const xmlChar *)value, (int)(colon - value));
		ns = xmlSearchNs(node->doc, node, prefix);
		if(ns != NULL && !xmlStrcmp(ns->href, (const xmlChar *)"http://www.w3.org/2003/05/soap-envelope")){
			snprintf(dest, size, "SOAP-ENV:%s", colon + 1);
			value = NULL;
		}
		xmlFree(prefix);
	}
	if(value != NULL)
		mydecode_copy(dest, size, value, strlen(value));
	if(text != NULL)
		xmlFree(text);
}

//the namespace the prefix of the code text (written as mydecode_fault_text writes it) stands for at
//node into dest (at most size-1 bytes); empty without a prefix, for the envelope's own, or for one
//declared nowhere
static void mydecode_code_namespace(xmlNodePtr node, const char *text, char *dest, size_t size)
{
	const char	*colon = strchr(text, ':');
	xmlChar	*prefix;
	xmlNsPtr	ns = NULL;

	dest[0] = '\0';
	if(node == NULL || colon == NULL || strncmp(text, "SOAP-ENV:", 9) == 0)
		return;
	if((prefix = xmlStrndup((const xmlChar *)text, (int)(colon - text))) != NULL){
		ns = xmlSearchNs(node->doc, node, prefix);
		xmlFree(prefix);
	}
	if(ns != NULL && ns->href != NULL)
		mydecode_copy(dest, size, (const char *)ns->href, strlen((const char *)ns->href));
}

//a SOAP 1.2 Fault: Code/Value into faultcode, Code/Subcode/Value into subcode (the namespace of its
//prefix into subcode_ns), the first
//Reason/Text into faultstring with its xml:lang into lang, and the Detail through read_detail, which
//reads SOAP 1.1's detail; -1 without the Code or the Reason the Fault must have, or with a Detail
//that does not decode
static int mydecode_fault12(xmlNodePtr fault, kvproj_soap_fault_msg_t *value, int (*read_detail)(xmlDocPtr, xmlNodePtr, kvproj_soap_fault_msg_t *))
{
	xmlNodePtr	code = mydecode_soap12_child(fault, "Code");
	xmlNodePtr	reason = mydecode_soap12_child(fault, "Reason");
	xmlNodePtr	text = mydecode_soap12_child(reason, "Text");
	xmlNodePtr	detail = mydecode_soap12_child(fault, "Detail");
	xmlNodePtr	subcode;
	xmlChar	*lang;

	memset(value, 0, sizeof(*value));
	if(code == NULL || reason == NULL || mydecode_soap12_child(code, "Value") == NULL)
		return -1;
	mydecode_fault_text(mydecode_soap12_child(code, "Value"), value->faultcode, sizeof(value->faultcode), 1);
	subcode = mydecode_soap12_child(mydecode_soap12_child(code, "Subcode"), "Value");
	mydecode_fault_text(subcode, value->subcode, sizeof(value->subcode), 1);
	mydecode_code_namespace(subcode, value->subcode, value->subcode_ns, sizeof(value->subcode_ns));
	mydecode_fault_text(text, value->faultstring, sizeof(value->faultstring), 0);
	if(text != NULL && (lang = xmlNodeGetLang(text)) != NULL){
		mydecode_copy(value->lang, sizeof(value->lang), (const char *)lang, strlen((const char *)lang));
		xmlFree(lang);
	}
	return detail != NULL ? read_detail(fault->doc, detail, value) : 0;
}

//the value of the parameter name (any case) of a header value such as a Content-Type, without
//its quotes; NULL when it has none
static const char *mydecode_param(const char *value, size_t len, const char *name, size_t *param_len)
{
	size_t	i = 0, b, e, vb, ve;

	while(i < len && value[i] != ';')
		i++;
	while(i < len){
		for(i++; i < len && (value[i] == ' ' || value[i] == '\t'); i++)
			;
		for(b = i; i < len && value[i] != '=' && value[i] != ';'; i++)
			;
		for(e = i; e > b && (value[e - 1] == ' ' || value[e - 1] == '\t'); e--)
			;
		if(i == len || value[i] != '=')
			continue;
		if(++i < len && value[i] == '"'){
			for(vb = ++i; i < len && value[i] != '"'; i++)
				i += value[i] == '\\' && i + 1 < len;
			ve = i;
		}else{
			for(vb = i; i < len && value[i] != ';' && value[i] != ' ' && value[i] != '\t'; i++)
				;
			ve = i;
		}
		if(http_is_word(value + b, e - b, name)){
			*param_len = ve - vb;
			return value + vb;
		}
		while(i < len && value[i] != ';')
			i++;
	}
	return NULL;
}

//CR LF and the delimiter of a multipart body ("--" and its boundary) into delimiter: the
//boundary of a multipart Content-Type (value[0..value_len)), or else a first body line that
//starts with "--"; its length, 0 when the body is no multipart body
static size_t mydecode_delimiter(const char *value, size_t value_len, const char *buffer, size_t body, size_t end, char *delimiter, size_t size)
{
	const char	*boundary = NULL;
	size_t	n = 0;

	if(value != NULL && value_len >= 10 && http_is_word(value, 10, "multipart/"))
		boundary = mydecode_param(value, value_len, "boundary", &n);
	else if(end - body > 2 && buffer[body] == '-' && buffer[body + 1] == '-'){
		boundary = buffer + body + 2;
		n = http_line_end(buffer, body, end) - body - 2;
	}
	if(boundary == NULL || n == 0 || n + 5 > size)
		return 0;
	memcpy(delimiter, "\r\n--", 4);
	memcpy(delimiter + 4, boundary, n);
	return n + 4;
}

//where the content of the part whose header lines start at at begins: behind the empty line
//that ends them; a part without them starts with its XML
static size_t mydecode_part_content(const char *buffer, size_t at, size_t end)
{
	size_t	eol;

	while(at < end && buffer[at] != '<'){
		eol = http_line_end(buffer, at, end);
		if(eol == at)
			return at + 2 > end ? end : at + 2;
		at = eol + 2;
	}
	return at > end ? end : at;
}

//whether text[0..len) and id[0..id_len) are one Content-ID, angle brackets aside
static int mydecode_same_id(const char *text, size_t len, const char *id, size_t id_len)
{
	if(len >= 2 && text[0] == '<' && text[len - 1] == '>'){
		text++;
		len -= 2;
	}
	if(id_len >= 2 && id[0] == '<' && id[id_len - 1] == '>'){
		id++;
		id_len -= 2;
	}
	return len == id_len && memcmp(text, id, len) == 0;
}

//whether the part headers buffer[from..to) give the part a type a SOAP envelope comes in (or none)
static int mydecode_root_type(const char *buffer, size_t from, size_t to)
{
	const char	*type;
	size_t	len, n = 0;

	if((type = http_field_in(buffer, from, to, "Content-Type", &len)) == NULL)
		return 1;
	while(n < len && type[n] != ';' && type[n] != ' ' && type[n] != '\t')
		n++;
	return http_is_word(type, n, "text/xml") || http_is_word(type, n, "application/xop+xml") ||
		http_is_word(type, n, "application/soap+xml");
}

//where the SOAP envelope lies in the body of the message buffer[0..end), whose header ends at
//header_end: in a multipart body the root part (the one the start parameter names by its
//Content-ID, else the first), behind its delimiter line and part headers, up to the next
//delimiter; else the whole body. Leading blanks are passed over. A start naming no part, or a
//root of a type that holds no envelope, is refused with -1 and why
static int mydecode_locate(const char *buffer, size_t header_end, size_t end, size_t *xml_beg, size_t *part_end, const char **why)
{
	char	delimiter[128];
	const char	*type, *start = NULL, *id;
	size_t	n, at = header_end + 4, type_len = 0, start_len = 0, id_len, headers = 0, content = 0;

	*part_end = end;
	type = http_header_value(buffer, header_end + 2, "Content-Type", &type_len);
	n = mydecode_delimiter(type, type_len, buffer, at, end, delimiter, sizeof(delimiter));
	if(n > 0 && type != NULL)
		start = mydecode_param(type, type_len, "start", &start_len);
	//the first delimiter opens the body or follows a preamble
	if(n > 0 && !(end - at >= n - 2 && memcmp(buffer + at, delimiter + 2, n - 2) == 0)){
		at = mydecode_find(buffer, at, end, delimiter, n);
		if(at == end)
			n = 0;
		else
			at += 2;
	}
	if(n == 0){
		at = header_end + 4;
	}else{
		for(;;){
			headers = http_line_end(buffer, at, end) + 2;
			content = mydecode_part_content(buffer, headers, end);
			*part_end = mydecode_find(buffer, content, end, delimiter, n);
			if(start == NULL || ((id = http_field_in(buffer, headers, content, "Content-ID", &id_len)) != NULL &&
					mydecode_same_id(id, id_len, start, start_len)))
				break;
			//the close delimiter ends the parts
			at = *part_end + 2;
			if(*part_end == end || (end - at >= n && memcmp(buffer + at + n - 2, "--", 2) == 0)){
				*why = "multipart: no part has the Content-ID that the start parameter names";
				return -1;
			}
		}
		if(!mydecode_root_type(buffer, headers, content)){
			*why = "multipart: the root part's Content-Type is no XML type a SOAP envelope comes in";
			return -1;
		}
		at = content;
	}
	while(at < *part_end && (buffer[at] == ' ' || buffer[at] == '\t' || buffer[at] == '\r' || buffer[at] == '\n'))
		at++;
	*xml_beg = at;
	return 0;
}

//bounds on the markup of one message, each refused before a parse pays for it: libxml2's time for
//the attributes and the namespace declarations of one element grows with the square of their
//number, and each namespace in scope lengthens every look-up of a prefix. A build may set its own

//-1, and in the decode error, unless a failure has said why already, why with the element at cur
//as {namespace}name (none when cur is NULL)
static int mydecode_fail_at(xmlDocPtr doc, const char *why, xmlNodePtr cur)
{
	char	*error = (char *)doc->_private;

	if(error == NULL || error[0] != '\0')
		return -1;
	if(cur == NULL)
		snprintf(error, KVPROJ_MAX_DECODE_ERROR_LEN + 1, "%s", why);
	else
		snprintf(error, KVPROJ_MAX_DECODE_ERROR_LEN + 1, "%s {%.80s}%.80s", why,
			cur->ns != NULL && cur->ns->href != NULL ? (const char *)cur->ns->href : "", (const char *)cur->name);
	return -1;
}


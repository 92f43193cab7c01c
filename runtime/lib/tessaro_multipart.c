// SPDX-License-Identifier: Apache-2.0
/* tessaro: the root part of a multipart message (see tessaro_multipart.h). */
#include "tessaro_multipart.h"

#include <string.h>

#include "tessaro_decode.h"
#include "tessaro_http.h"

const char *tessaro_multipart_param(const char *value, size_t len, const char *name, size_t *param_len)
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
		if(tessaro_http_is_word(value + b, e - b, name)){
			*param_len = ve - vb;
			return value + vb;
		}
		while(i < len && value[i] != ';')
			i++;
	}
	return NULL;
}

int tessaro_multipart_typed(const char *value, size_t value_len)
{
	return value != NULL && value_len >= 10 && tessaro_http_is_word(value, 10, "multipart/");
}

size_t tessaro_multipart_delimiter(const char *value, size_t value_len, const char *buffer, size_t body, size_t end, char *delimiter,
	size_t size)
{
	const char	*boundary = NULL;
	size_t	n = 0;

	if(tessaro_multipart_typed(value, value_len))
		boundary = tessaro_multipart_param(value, value_len, "boundary", &n);
	else if(end - body > 2 && buffer[body] == '-' && buffer[body + 1] == '-'){
		boundary = buffer + body + 2;
		n = tessaro_http_line_end(buffer, body, end) - body - 2;
	}
	if(boundary == NULL || n == 0 || n + 5 > size)
		return 0;
	memcpy(delimiter, "\r\n--", 4);
	memcpy(delimiter + 4, boundary, n);
	return n + 4;
}

//where the content of the part whose header lines start at at begins: behind the empty line
//that ends them; a part without them starts with its XML
static size_t tessaro_multipart_content(const char *buffer, size_t at, size_t end)
{
	size_t	eol;

	while(at < end && buffer[at] != '<'){
		eol = tessaro_http_line_end(buffer, at, end);
		if(eol == at)
			return at + 2 > end ? end : at + 2;
		at = eol + 2;
	}
	return at > end ? end : at;
}

//whether text[0..len) and id[0..id_len) are one Content-ID, angle brackets aside
static int tessaro_multipart_same_id(const char *text, size_t len, const char *id, size_t id_len)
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
static int tessaro_multipart_root_type(const char *buffer, size_t from, size_t to)
{
	const char	*type;
	size_t	len, n = 0;

	if((type = tessaro_http_field_in(buffer, from, to, "Content-Type", &len)) == NULL)
		return 1;
	while(n < len && type[n] != ';' && type[n] != ' ' && type[n] != '\t')
		n++;
	return tessaro_http_is_word(type, n, "text/xml") || tessaro_http_is_word(type, n, "application/xop+xml") ||
		tessaro_http_is_word(type, n, "application/soap+xml");
}

//the root part of a multipart body whose first delimiter (n bytes) opens at: its headers and content
//found behind *at, *part_end its end; -1 and why when no part has the Content-ID start names
static int tessaro_multipart_root(const char *buffer, size_t end, const char *delimiter, size_t n, const char *start, size_t start_len,
	size_t *at, size_t *part_end, const char **why)
{
	const char	*id;
	size_t	headers, content, id_len;

	for(;;){
		headers = tessaro_http_line_end(buffer, *at, end) + 2;
		content = tessaro_multipart_content(buffer, headers, end);
		*part_end = tessaro_decode_find(buffer, content, end, delimiter, n);
		if(start == NULL || ((id = tessaro_http_field_in(buffer, headers, content, "Content-ID", &id_len)) != NULL &&
				tessaro_multipart_same_id(id, id_len, start, start_len)))
			break;
		//the close delimiter ends the parts
		*at = *part_end + 2;
		if(*part_end == end || (end - *at >= n && memcmp(buffer + *at + n - 2, "--", 2) == 0)){
			*why = "multipart: no part has the Content-ID that the start parameter names";
			return -1;
		}
	}
	if(!tessaro_multipart_root_type(buffer, headers, content)){
		*why = "multipart: the root part's Content-Type is no XML type a SOAP envelope comes in";
		return -1;
	}
	*at = content;
	return 0;
}

int tessaro_multipart_locate(const char *buffer, size_t header_end, size_t end, size_t *xml_beg, size_t *part_end, const char **why)
{
	size_t	type_len = 0;
	const char	*type = tessaro_http_header_value(buffer, header_end + 2, "Content-Type", &type_len);

	return tessaro_multipart_locate_typed(buffer, header_end, end, type, type_len, xml_beg, part_end, why);
}

int tessaro_multipart_locate_typed(const char *buffer, size_t header_end, size_t end, const char *type, size_t type_len, size_t *xml_beg,
	size_t *part_end, const char **why)
{
	char	delimiter[128];
	const char	*start = NULL;
	size_t	n, at = header_end + 4, start_len = 0;

	*part_end = end;
	n = tessaro_multipart_delimiter(type, type_len, buffer, at, end, delimiter, sizeof(delimiter));
	if(n > 0 && type != NULL)
		start = tessaro_multipart_param(type, type_len, "start", &start_len);
	//the first delimiter opens the body or follows a preamble
	if(n > 0 && !(end - at >= n - 2 && memcmp(buffer + at, delimiter + 2, n - 2) == 0)){
		at = tessaro_decode_find(buffer, at, end, delimiter, n);
		if(at == end)
			n = 0;
		else
			at += 2;
	}
	if(n == 0)
		at = header_end + 4;
	else if(tessaro_multipart_root(buffer, end, delimiter, n, start, start_len, &at, part_end, why) != 0)
		return -1;
	while(at < *part_end && (buffer[at] == ' ' || buffer[at] == '\t' || buffer[at] == '\r' || buffer[at] == '\n'))
		at++;
	*xml_beg = at;
	return 0;
}

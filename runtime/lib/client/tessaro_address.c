// SPDX-License-Identifier: Apache-2.0
/* tessaro: the addresses a client is given (see tessaro_address.h). */
#include "tessaro_address.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int tessaro_address_parse(const char *address, unsigned long default_port, int *tls, char *host, size_t host_size,
	tessaro_port_t *port, char *path, size_t path_size)
{
	const char *name;
	const char *end;
	const char *port_end;
	const char *c;
	unsigned long number;

	for(c = address; *c != '\0'; c++){
		if((unsigned char)*c <= ' ' || *c == 0x7f)
			return TESSARO_ADDRESS_BLANK;
	}
	if(strncmp(address, "http://", 7) == 0)
		*tls = 0;
	else if(strncmp(address, "https://", 8) == 0)
		*tls = 1;
	else
		return TESSARO_ADDRESS_SCHEME;
	name = address + (*tls ? 8 : 7);
	number = default_port != 0 ? default_port : *tls ? 443 : 80;
	if(*name == '['){
		//an IPv6 address, in brackets so that its colons are not the port's
		name++;
		end = name + strspn(name, "0123456789abcdefABCDEF:.");
		if(*end != ']' || memchr(name, ':', (size_t)(end - name)) == NULL || (end[1] != '\0' && strchr(":/?#", end[1]) == NULL))
			return TESSARO_ADDRESS_HOST;
		port_end = end + 1;
	}else
		port_end = end = name + strcspn(name, ":/?#@");
	if(end == name || memchr(name, '@', strcspn(name, "/?#")) != NULL || (size_t)(end - name) >= host_size)
		return TESSARO_ADDRESS_HOST;
	if(*port_end == ':'){
		char *digits_end = NULL;
		if(port_end[1] < '0' || port_end[1] > '9')
			return TESSARO_ADDRESS_PORT;
		number = strtoul(port_end + 1, &digits_end, 10);
		if(number == 0 || number > 65535 || (*digits_end != '\0' && *digits_end != '/' && *digits_end != '?'))
			return TESSARO_ADDRESS_PORT;
		port_end = digits_end;
	}
	if(strlen(*port_end != '\0' ? port_end : "/") >= path_size)
		return TESSARO_ADDRESS_PATH;
	memcpy(host, name, (size_t)(end - name));
	host[end - name] = '\0';
	strcpy(path, *port_end != '\0' ? port_end : "/");
	*port = (tessaro_port_t)number;
	return 0;
}

const char *tessaro_address_refusal(int refusal)
{
	static const char *const refusals[] = {"is no http:// or https:// address", "holds a blank or a control character",
		"names no host, or credentials before it, or a host name of more than 255 bytes",
		"has a port that is no number from 1 to 65535", "has a path of more than 255 bytes"};

	return refusal <= TESSARO_ADDRESS_SCHEME && refusal >= TESSARO_ADDRESS_PATH ? refusals[-refusal - 1] : "is refused";
}

//a hex digit's value, or -1
static int hex_digit(int c)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

//text[0..length) percent-decoded into out (size bytes); -1 when it does not fit, a % has no two hex
//digits after it, or a control character comes out (it could break the header line it goes in)
static int percent_decode(const char *text, size_t length, char *out, size_t size)
{
	size_t	i, n = 0;
	int	c;

	for(i = 0; i < length; i++){
		c = (unsigned char)text[i];
		if(c == '%'){
			if(i + 2 >= length || hex_digit(text[i + 1]) < 0 || hex_digit(text[i + 2]) < 0)
				return -1;
			c = hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]);
			i += 2;
		}
		if(c < ' ' || c == 0x7f || n + 1 >= size)
			return -1;
		out[n++] = (char)c;
	}
	out[n] = '\0';
	return 0;
}

//a proxy address without its credentials into bare (size bytes), the user and password decoded
//into theirs ("" when it gives none); -1 when they do not decode or fit
static int proxy_credentials(const char *address, char *bare, size_t size, char *user, char *password, size_t credential_size)
{
	const char	*authority = strstr(address, "://");
	const char	*at = NULL;
	const char	*colon;
	size_t	length, i;

	user[0] = '\0';
	password[0] = '\0';
	authority = authority != NULL ? authority + 3 : address;
	length = strcspn(authority, "/?#");
	for(i = 0; i < length; i++){
		if(authority[i] == '@')
			at = authority + i;
	}
	if(at == NULL)
		return snprintf(bare, size, "%s", address) < (int)size ? 0 : -1;
	colon = (const char *)memchr(authority, ':', (size_t)(at - authority));
	if(percent_decode(authority, (size_t)((colon != NULL ? colon : at) - authority), user, credential_size) != 0 ||
			(colon != NULL && percent_decode(colon + 1, (size_t)(at - colon - 1), password, credential_size) != 0))
		return -1;
	//the scheme and what follows the credentials, told apart by their lengths: a cut is refused
	length = (size_t)(authority - address);
	if(length + strlen(at + 1) >= size)
		return -1;
	memcpy(bare, address, length);
	strcpy(bare + length, at + 1);
	return 0;
}

int tessaro_proxy_address(const char *proxy, int scheme_optional, char *host, size_t host_size, tessaro_port_t *port,
	char *user, char *password, size_t credential_size)
{
	char	address[512], bare[512], path[256];
	int	tls = 0, result = 0;

	if(snprintf(address, sizeof(address), "%s%s", scheme_optional && strstr(proxy, "://") == NULL ? "http://" : "", proxy) >= (int)sizeof(address) ||
			proxy_credentials(address, bare, sizeof(bare), user, password, credential_size) != 0 ||
			tessaro_address_parse(bare, 1080, &tls, host, host_size, port, path, sizeof(path)) != 0 || tls || strcmp(path, "/") != 0){
		memset(user, 0, credential_size);
		memset(password, 0, credential_size);
		result = -1;
	}
	//the credentials stay nowhere but where the caller keeps them
	memset(address, 0, sizeof(address));
	memset(bare, 0, sizeof(bare));
	return result;
}

int tessaro_request_target(const char *host, tessaro_port_t port, const char *path, int absolute, char *url, size_t url_size,
	char *host_line, size_t host_line_size)
{
	char	line[600];
	int	length, bracketed = strchr(host, ':') != NULL;

	//written whole first (host and path hold 255 bytes each), so that a line too long is refused, not cut
	if(absolute)
		length = snprintf(line, sizeof(line), "http://%s%s%s:%u%s", bracketed ? "[" : "", host, bracketed ? "]" : "", (unsigned)port, path);
	else
		length = snprintf(line, sizeof(line), "%s", path);
	if(length < 0 || (size_t)length >= sizeof(line) || (size_t)length >= url_size)
		return -1;
	memcpy(url, line, (size_t)length + 1);
	return snprintf(host_line, host_line_size, bracketed ? "[%s]" : "%s", host) < (int)host_line_size ? 0 : -1;
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the WS-Security of a message going out (see tessaro_wsse_send.h). */
#include "tessaro_wsse_send.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_mtom_send.h"
#include "tessaro_xenc.h"

//the octets of the values that go as parts, decoded from their texts as the signature asks for them
typedef struct tessaro_wsse_sent_parts_t{
	const struct tessaro_mtom_sending_t	*mtom;
	unsigned char	**bytes;	//each value's, NULL until asked for
}tessaro_wsse_sent_parts_t;

//the octets of the value the href of an Include names: 0, or -1 for none (or no memory)
static int tessaro_wsse_sent_part(void *context, const char *href, const unsigned char **bytes, size_t *length)
{
	tessaro_wsse_sent_parts_t	*sent = (tessaro_wsse_sent_parts_t *)context;
	const tessaro_mtom_value_t	*value;
	tessaro_mtom_decoding_t	decoding;
	char	name[TESSARO_MTOM_HREF_ROOM];
	size_t	n = 0, got;
	long	i;

	for(i = 0; i < sent->mtom->count; i++){
		tessaro_mtom_href(sent->mtom, i, name, sizeof(name));
		if(strcmp(name, href) != 0)
			continue;
		value = &sent->mtom->values[i];
		//the decoding's room has three bytes to spare at every step
		if(sent->bytes[i] == NULL && (sent->bytes[i] = (unsigned char *)malloc(value->length + 3)) != NULL){
			memset(&decoding, 0, sizeof(decoding));
			decoding.text = value->text;
			decoding.left = value->size;
			while((got = tessaro_mtom_decode_some(&decoding, sent->bytes[i] + n, value->length + 3 - n)) > 0)
				n += got;
		}
		*bytes = sent->bytes[i];
		*length = value->length;
		return sent->bytes[i] != NULL ? 0 : -1;
	}
	return -1;
}

//secures xml[0..length) into *secured, the package's parts (mtom, NULL: none) given to the signature
static int tessaro_wsse_secure_package(const tessaro_wsse_t *settings, const struct tessaro_mtom_sending_t *mtom, const char *xml,
	size_t length, char **secured, size_t *secured_length, char *why, size_t why_size)
{
	tessaro_wsse_sent_parts_t	sent;
	tessaro_wsse_parts_t	parts;
	long	i;
	int	result;

	if(mtom == NULL || mtom->count == 0)
		return tessaro_wsse_secure(settings, xml, length, secured, secured_length, why, why_size);
	sent.mtom = mtom;
	if((sent.bytes = (unsigned char **)calloc((size_t)mtom->count, sizeof(*sent.bytes))) == NULL)
		return -1;
	parts.part_of = tessaro_wsse_sent_part;
	parts.context = &sent;
	result = tessaro_wsse_secure_parts(settings, xml, length, &parts, secured, secured_length, why, why_size);
	for(i = 0; i < mtom->count; i++)
		free(sent.bytes[i]);
	free(sent.bytes);
	return result;
}

//whether a message going out with the settings is encrypted: they name its recipient
static int tessaro_wsse_encrypts(const tessaro_wsse_t *settings)
{
	return settings->encryption != NULL && settings->encryption->recipient != NULL;
}

//the secured envelope (*text, malloc'ed) encrypted in its place for the recipient of the settings'
//encryption, when they have one: 0, or -1 with why
static int tessaro_wsse_encrypt_text(const tessaro_wsse_t *settings, char **text, size_t *length, char *why, size_t why_size)
{
	char	*sealed;
	size_t	sealed_length;

	if(!tessaro_wsse_encrypts(settings))
		return 0;
	if(tessaro_xenc_encrypt(settings->encryption, *text, *length, &sealed, &sealed_length, why, why_size) != 0)
		return -1;
	free(*text);
	*text = sealed;
	*length = sealed_length;
	return 0;
}

//the envelope (*text, malloc'ed) with the Security header the settings ask for, in its place: 0, or -1 with why
static int tessaro_wsse_sign_text(const tessaro_wsse_t *settings, const struct tessaro_mtom_sending_t *mtom, char **text, size_t *length,
	char *why, size_t why_size)
{
	char	*signed_text;
	size_t	signed_length;

	if((settings->use & TESSARO_WSSE_SENT) == 0)
		return 0;
	if(tessaro_wsse_secure_package(settings, mtom, *text, *length, &signed_text, &signed_length, why, why_size) != 0)
		return -1;
	free(*text);
	*text = signed_text;
	*length = signed_length;
	return 0;
}

//the envelope xml[0..length) with its Security header, signed and encrypted in the order the
//settings ask, into *secured (malloc'ed): 0, or -1 with why. A package's parts would go in the
//clear beside an encrypted Body, so such a message is refused
static int tessaro_wsse_protect(const tessaro_wsse_t *settings, const struct tessaro_mtom_sending_t *mtom, const char *xml, size_t length,
	char **secured, size_t *secured_length, char *why, size_t why_size)
{
	int	encrypt_first = tessaro_wsse_encrypts(settings) && settings->encryption->order == TESSARO_XENC_ENCRYPT_THEN_SIGN;

	if(tessaro_wsse_encrypts(settings) && mtom != NULL && mtom->count > 0){
		snprintf(why, why_size, "a message with MTOM parts is not encrypted: its parts would go in the clear");
		return -1;
	}
	if((*secured = (char *)malloc(length + 1)) == NULL)
		return -1;
	memcpy(*secured, xml, length);
	(*secured)[length] = '\0';
	*secured_length = length;
	if((!encrypt_first || tessaro_wsse_encrypt_text(settings, secured, secured_length, why, why_size) == 0) &&
			tessaro_wsse_sign_text(settings, mtom, secured, secured_length, why, why_size) == 0 &&
			(encrypt_first || tessaro_wsse_encrypt_text(settings, secured, secured_length, why, why_size) == 0))
		return 0;
	free(*secured);
	*secured = NULL;
	return -1;
}

int tessaro_wsse_secure_body(const tessaro_wsse_t *settings, tessaro_cursor_t *body, char *from)
{
	char	*secured = NULL;
	char	*xml;
	size_t	secured_length;
	int	result;

	if(settings == NULL || body->tail == NULL || ((settings->use & TESSARO_WSSE_SENT) == 0 && !tessaro_wsse_encrypts(settings)))
		return 0;
	if((xml = strchr(from, '<')) == NULL)
		return tessaro_refuse(body);
	if(tessaro_wsse_protect(settings, body->mtom, xml, (size_t)(body->tail - xml), &secured, &secured_length, body->why, body->why_size) != 0)
		return tessaro_refuse(body);
	body->tail = xml;
	*xml = '\0';
	result = tessaro_memcat(body, secured, secured_length);
	free(secured);
	return result;
}

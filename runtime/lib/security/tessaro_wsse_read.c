// SPDX-License-Identifier: Apache-2.0
/* tessaro: the WS-Security of a message read (see tessaro_wsse_read.h). */
#include "tessaro_wsse_read.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_multipart.h"
#include "tessaro_xenc.h"

//the octets of the part of the package (context) the href of an Include names: 0, or -1 for none
static int tessaro_wsse_read_part(void *context, const char *href, const unsigned char **bytes, size_t *length)
{
	const tessaro_mtom_part_t	*part = tessaro_mtom_named((tessaro_mtom_package_t *)context, href);

	if(part == NULL || part->bytes == NULL)
		return -1;
	*bytes = (const unsigned char *)part->bytes;
	*length = part->length;
	return 0;
}

//where a message read lies: buffer[0..buffer_len), its head ending at header_end, its root part's XML
//at xml_beg
typedef struct tessaro_wsse_message_t{
	tessaro_trans_t	*trans;
	const char	*buffer;
	size_t	buffer_len, header_end, xml_beg;
	const tessaro_wsse_read_t	*read;
}tessaro_wsse_message_t;

//the check of the message's parsed envelope, with the parts of a package
static int tessaro_wsse_check_doc(const tessaro_wsse_message_t *message, xmlDocPtr doc)
{
	const tessaro_wsse_read_t	*read = message->read;
	tessaro_mtom_package_t	package;
	tessaro_wsse_parts_t	parts;
	int	result;

	if(tessaro_mtom_read(message->buffer, message->header_end, message->buffer_len, message->xml_beg, &package, read->mtom, read->why,
			read->why_size) != 0){
		tessaro_mtom_free(&package);
		return TESSARO_WSSE_INVALID;
	}
	parts.part_of = tessaro_wsse_read_part;
	parts.context = &package;
	result = tessaro_wsse_verify_parts(message->trans->wsse, doc, 1, package.xop ? &parts : NULL, read->identity, read->why, read->why_size);
	tessaro_mtom_free(&package);
	return result;
}

//the message's root part xml_beg..part_end parsed, its time as much again as its decoding had: the
//document, or NULL when it cannot be read
static xmlDocPtr tessaro_wsse_parse_at(const tessaro_wsse_message_t *message, size_t part_end)
{
	size_t	root_end;
	int	references = 0;
	tessaro_decode_time_t	time;

	tessaro_decode_time_start(&time, -1, message->read->decode);
	return tessaro_decode_parse(message->buffer + message->xml_beg, part_end - message->xml_beg, &time, &root_end, &references);
}

//the envelope of the message found and parsed: the document, or NULL when it cannot be read
static xmlDocPtr tessaro_wsse_parse(tessaro_wsse_message_t *message)
{
	const char	*why = NULL;
	size_t	part_end;

	message->header_end = tessaro_decode_find(message->buffer, 0, message->buffer_len, "\r\n\r\n", 4);
	if(message->header_end == message->buffer_len ||
			tessaro_multipart_locate(message->buffer, message->header_end, message->buffer_len, &message->xml_beg, &part_end, &why) != 0)
		return NULL;
	return tessaro_wsse_parse_at(message, part_end);
}

//a failed check's fault; -1
static int tessaro_wsse_failed(const tessaro_trans_t *trans, const tessaro_wsse_read_t *read)
{
	const char	*ns;

	*read->fault = tessaro_wsse_fault_code(trans->wsse_result, &ns);
	return -1;
}

int tessaro_wsse_check(tessaro_trans_t *trans, const char *buffer, size_t buffer_len, int plain, const tessaro_wsse_read_t *read)
{
	tessaro_wsse_message_t	message = {trans, buffer, buffer_len, 0, 0, read};
	xmlDocPtr	doc;

	trans->wsse_result = 0;
	if(trans->wsse == NULL || plain || *read->checked)
		return 0;
	if((doc = tessaro_wsse_parse(&message)) == NULL){
		trans->wsse_result = TESSARO_WSSE_INVALID;
		snprintf(read->why, read->why_size, "the message's envelope cannot be read for its security check");
	}else{
		read->why[0] = '\0';
		trans->wsse_result = tessaro_wsse_check_doc(&message, doc);
		xmlFreeDoc(doc);
	}
	return trans->wsse_result == 0 ? 0 : tessaro_wsse_failed(trans, read);
}

//the Security header's check over the document as the decryption has it then (why: the read's)
static int tessaro_wsse_check_signature(void *context, xmlDocPtr doc, char *why, size_t why_size)
{
	(void)why;
	(void)why_size;
	return tessaro_wsse_check_doc((const tessaro_wsse_message_t *)context, doc);
}

//the parsed envelope decrypted in place with the key of the settings' encryption (none: refused as
//encrypted without a key), the Security header's blocks taken in the order listed: its signature is
//checked where it stands, over the form the encryptions before it left. 0, or the check's result
//with why
static int tessaro_wsse_open_doc(tessaro_wsse_message_t *message, xmlDocPtr doc)
{
	const tessaro_wsse_read_t	*read = message->read;
	const tessaro_wsse_t	*settings = message->trans->wsse;
	tessaro_xenc_steps_t	steps;
	tessaro_xenc_t	keyless;
	int	result;

	memset(&steps, 0, sizeof(steps));
	steps.check = tessaro_wsse_check_signature;
	steps.context = message;
	steps.headers = read->sealed_names;
	steps.headers_sealed = read->sealed_headers;
	//without a key nothing is decrypted: the want of it is the cause named, whatever wraps the key
	memset(&keyless, 0, sizeof(keyless));
	keyless.accept_rsa_1_5 = 1;
	result = tessaro_xenc_open_doc(settings->encryption != NULL ? settings->encryption : &keyless, doc, &steps, NULL, read->why, read->why_size);
	*read->checked = steps.checked;
	*read->sealed = steps.sealed;
	return result;
}

//the message's text with its root part's XML plain[0..plain_length) in place of what lay up to
//part_end: 0, or -1 without memory
static int tessaro_wsse_replace(tessaro_http_buffer_t *message, tessaro_size_t *buffer_len, size_t xml_beg, size_t part_end,
	const xmlChar *plain, size_t plain_length)
{
	size_t	total = xml_beg + plain_length + (*buffer_len - part_end);
	char	*text = (char *)malloc(total + 1);

	if(text == NULL)
		return -1;
	memcpy(text, message->text, xml_beg);
	memcpy(text + xml_beg, plain, plain_length);
	memcpy(text + xml_beg + plain_length, message->text + part_end, *buffer_len - part_end);
	text[total] = '\0';
	free(message->text);
	message->text = text;
	message->size = total + 1;
	*buffer_len = total;
	return 0;
}

int tessaro_wsse_open(tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *buffer_len, const tessaro_wsse_read_t *read)
{
	static const char	xenc[] = "http://www.w3.org/2001/04/xmlenc#";
	tessaro_wsse_message_t	found = {trans, message->text, *buffer_len, 0, 0, read};
	const char	*why = NULL;
	size_t	part_end;
	xmlChar	*plain = NULL;
	int	plain_length = 0, encrypted, result;
	xmlDocPtr	doc;

	if(trans->wsse == NULL || (found.header_end = tessaro_decode_find(message->text, 0, *buffer_len, "\r\n\r\n", 4)) == *buffer_len ||
			tessaro_multipart_locate(message->text, found.header_end, *buffer_len, &found.xml_beg, &part_end, &why) != 0)
		return 0;
	encrypted = tessaro_decode_find(message->text, found.xml_beg, part_end, xenc, sizeof(xenc) - 1) != part_end;
	if(!encrypted && (trans->wsse->encryption == NULL || !trans->wsse->encryption->require) && read->sealed_names[0] == NULL)
		return 0;
	//the message was decoded within its time already: this parse of it has as much again
	if((doc = tessaro_wsse_parse_at(&found, part_end)) == NULL)
		return 0;
	trans->wsse_result = tessaro_wsse_open_doc(&found, doc);
	if(trans->wsse_result == 0 && encrypted)
		xmlDocDumpMemory(doc, &plain, &plain_length);
	xmlFreeDoc(doc);
	if(trans->wsse_result == 0 && encrypted && plain == NULL)
		trans->wsse_result = TESSARO_WSSE_INVALID;
	if(trans->wsse_result != 0)
		return tessaro_wsse_failed(trans, read);
	if(!encrypted)
		return 0;
	result = tessaro_wsse_replace(message, buffer_len, found.xml_beg, part_end, plain, (size_t)plain_length);
	xmlFree(plain);
	return result;
}

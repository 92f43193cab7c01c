// SPDX-License-Identifier: Apache-2.0
/* tessaro: a message sent as a XOP package (see tessaro_mtom_send.h). */
#include "tessaro_mtom_send.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessaro_util.h"

//the value of a Base64 digit; -1 for a pad or anything else
static int tessaro_mtom_digit(char c)
{
	// The standard Base64 alphabet: A to Z give 0 to 25, a to z give 26 to 51 and the digits give
	// 52 to 61. The pad '=' falls to -1 with every other character.
	if(c >= 'A' && c <= 'Z')
		return c - 'A';
	if(c >= 'a' && c <= 'z')
		return c - 'a' + 26;
	if(c >= '0' && c <= '9')
		return c - '0' + 52;
	return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// Returns how many bytes the Base64 text[0..size) decodes to, reading up to a NUL. It gives
// (size_t)-1 when the text is not whole Base64. Blanks are skipped wherever they stand.
size_t tessaro_mtom_decoded_length(const char *text, size_t size)
{
	size_t	i, digits = 0, pads = 0;

	for(i = 0; i < size && text[i] != '\0'; i++){
		if(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
			continue;
		// At most two pads are counted, and no digit may follow a pad. A third '=' or a digit
		// after a pad fails.
		if(text[i] == '=' && pads < 2)
			pads++;
		else if(pads == 0 && tessaro_mtom_digit(text[i]) >= 0)
			digits++;
		else
			return (size_t)-1;
	}
	// Without pads the digits fill whole quartets. With pads the last quartet holds 2 digits and 2
	// pads, or 3 digits and 1 pad. So "QQ=" or five bare digits fail.
	if((digits + pads) % 4 != 0 || (pads > 0 && digits % 4 + pads != 4))
		return (size_t)-1;
	// Each full quartet gives 3 bytes, and a last quartet of 3 or 2 digits gives 2 or 1. For
	// example, "QUI=" has 3 digits and gives 0*3+2 = 2 bytes, and "QUJDRA==" has 6 digits and
	// gives 3+1 = 4 bytes.
	return digits / 4 * 3 + (digits % 4 == 0 ? 0 : digits % 4 - 1);
}

// Decodes the next bytes of decoding's text into out, at most room. It keeps the unfinished
// quartet in decoding->bits and decoding->held between calls, and gives 0 once the text is spent.
// Characters that are not digits, blanks and pads among them, are passed over.
size_t tessaro_mtom_decode_some(tessaro_mtom_decoding_t *decoding, unsigned char *out, size_t room)
{
	size_t	n = 0;
	int	digit;

	// The loop stops while 3 bytes still fit, so a quartet is never split across calls. A room
	// smaller than 3 decodes nothing.
	for(; n + 3 <= room && decoding->left > 0 && *decoding->text != '\0'; decoding->text++, decoding->left--){
		if((digit = tessaro_mtom_digit(*decoding->text)) < 0)
			continue;
		decoding->bits = (decoding->bits << 6) | (unsigned long)digit;
		if(++decoding->held == 4){
			out[n++] = (unsigned char)(decoding->bits >> 16);
			out[n++] = (unsigned char)(decoding->bits >> 8);
			out[n++] = (unsigned char)decoding->bits;
			decoding->held = 0;
			decoding->bits = 0;
		}
	}
	//the text's end: the digits held stand for a byte or two
	if((decoding->left == 0 || *decoding->text == '\0') && n + 2 <= room){
		// The tail waits for a later call when 2 bytes do not fit. With 3 digits held, bits holds
		// 18 bits: bits>>10 is the first byte and bits>>2 the second, and the low 2 bits are
		// padding. With 2 digits held, 12 bits give one byte through bits>>4.
		if(decoding->held == 3){
			out[n++] = (unsigned char)(decoding->bits >> 10);
			out[n++] = (unsigned char)(decoding->bits >> 2);
		}else if(decoding->held == 2){
			out[n++] = (unsigned char)(decoding->bits >> 4);
		}
		decoding->held = 0;
	}
	return n;
}

// This href must agree with the Content-ID that tessaro_mtom_parts writes for the same number,
// "<number.token@mtom>".
void tessaro_mtom_href(const struct tessaro_mtom_sending_t *mtom, long number, char *href, size_t size)
{
	snprintf(href, size, "cid:%ld.%s@mtom", number, mtom->token);
}

int tessaro_mtomcat(tessaro_cursor_t *out, const char *text, size_t size)
{
	struct tessaro_mtom_sending_t	*mtom = out->mtom;
	tessaro_mtom_value_t	*grown;
	char	include[160], href[TESSARO_MTOM_HREF_ROOM];
	size_t	length;

	// The value goes out as escaped XML text when MTOM is off, when it is not whole Base64, when
	// it is empty or when it decodes to fewer than least bytes.
	if(mtom == NULL || (length = tessaro_mtom_decoded_length(text, size)) == (size_t)-1 || length == 0 || length < (size_t)mtom->least)
		return tessaro_xmlcat(out, text, size, TESSARO_XML_TEXT);
	// The values array grows by doubling from 8.
	if(mtom->count == mtom->room){
		mtom->room = mtom->room == 0 ? 8 : mtom->room * 2;
		if((grown = (tessaro_mtom_value_t *)realloc(mtom->values, (size_t)mtom->room * sizeof(*grown))) == NULL)
			return tessaro_refuse(out);
		mtom->values = grown;
	}
	// Only the pointer to text is kept. It must stay readable until tessaro_mtom_send or
	// tessaro_mtom_keep decodes it.
	mtom->values[mtom->count].text = text;
	mtom->values[mtom->count].size = size;
	mtom->values[mtom->count].length = length;
	// bytes sums what the decoded values add to the message. The send and keep functions subtract
	// it from the full length to find the part that lies in memory.
	mtom->bytes += length;
	tessaro_mtom_href(mtom, mtom->count++, href, sizeof(href));
	snprintf(include, sizeof(include), "<xop:Include xmlns:xop=\"http://www.w3.org/2004/08/xop/include\" href=\"%s\"/>", href);
	return tessaro_strcat(out, include);
}

// Nothing happens when least is 0 or below. Otherwise this opens the root part of the package (its
// delimiter and headers) in body, and records in head how many bytes these took.
void tessaro_mtom_begin(tessaro_cursor_t *body, long least, int soap12, int attached)
{
	struct tessaro_mtom_sending_t	*mtom;
	char	*start = body->tail;

	if(least <= 0)
		return;
	if(attached){
		snprintf(body->why, body->why_size, "a message with an attachment of its own does not go as MTOM");
		tessaro_refuse(body);
		return;
	}
	if((mtom = (struct tessaro_mtom_sending_t *)calloc(1, sizeof(*mtom))) == NULL){
		tessaro_refuse(body);
		return;
	}
	mtom->least = least;
	//the clock and the place of the state tell this message from every other of the process
	snprintf(mtom->token, sizeof(mtom->token), "%08lx%08lx%08lx", (unsigned long)((tessaro_clock_usec() >> 16) >> 16),
		(unsigned long)(tessaro_clock_usec() & 0xffffffffu), (unsigned long)((size_t)mtom & 0xffffffffu));
	body->mtom = mtom;
	tessaro_strcat(body, "--MIMEBoundary_");
	tessaro_strcat(body, mtom->token);
	tessaro_strcat(body, "\r\nContent-Type: application/xop+xml; charset=UTF-8; type=\"");
	tessaro_strcat(body, soap12 ? "application/soap+xml" : "text/xml");
	tessaro_strcat(body, "\"\r\nContent-Transfer-Encoding: binary\r\nContent-ID: <root.");
	tessaro_strcat(body, mtom->token);
	tessaro_strcat(body, "@mtom>\r\n\r\n");
	// head stays 0 when the cursor refused its bytes (tail NULL).
	mtom->head = body->tail != NULL ? (size_t)(body->tail - start) : 0;
}

// Writes a part's delimiter and headers for each value, but not its bytes. Instead it records in
// at the offset from body->block where tessaro_mtom_pieces later puts the decoded bytes. The
// closing delimiter follows.
void tessaro_mtom_parts(tessaro_cursor_t *body)
{
	struct tessaro_mtom_sending_t	*mtom = body->mtom;
	char	head[256];
	size_t	n;
	long	i;

	for(i = 0; i < mtom->count && body->tail != NULL; i++){
		n = (size_t)snprintf(head, sizeof(head), "\r\n--MIMEBoundary_%s\r\nContent-Type: application/octet-stream\r\n"
			"Content-Transfer-Encoding: binary\r\nContent-ID: <%ld.%s@mtom>\r\n\r\n", mtom->token, i, mtom->token);
		tessaro_memcat(body, head, n);
		// No offset is recorded once the cursor has refused.
		if(body->tail != NULL)
			mtom->values[i].at = (size_t)(body->tail - body->block);
	}
	tessaro_strcat(body, "\r\n--MIMEBoundary_");
	tessaro_strcat(body, mtom->token);
	tessaro_strcat(body, "--\r\n");
}

//hands the message on in pieces to take (which sends or keeps them; non-zero stops): message[0..length)
//as it lies, but for each value's bytes, decoded from its text at its place (block + at). Scratch
//holds room bytes
static int tessaro_mtom_pieces(const struct tessaro_mtom_sending_t *mtom, const char *message, size_t length, const char *block,
	unsigned char *scratch, size_t room, int (*take)(void *context, const void *piece, size_t n), void *context)
{
	const char	*from = message, *place;
	tessaro_mtom_decoding_t	decoding;
	size_t	n;
	long	i;
	int	result = 0;

	for(i = 0; i < mtom->count && result == 0; i++){
		place = block + mtom->values[i].at;
		// When two values lie back to back, place equals from and nothing of the message is taken
		// between them.
		if(place > from)
			result = take(context, from, (size_t)(place - from));
		from = place;
		memset(&decoding, 0, sizeof(decoding));
		decoding.text = mtom->values[i].text;
		decoding.left = mtom->values[i].size;
		// Decoding goes on until tessaro_mtom_decode_some gives 0, which it does only once the
		// value's text is spent and its tail written.
		while(result == 0 && (n = tessaro_mtom_decode_some(&decoding, scratch, room)) > 0)
			result = take(context, scratch, n);
	}
	// What follows the last value's place, the closing delimiter among it, is taken last.
	if(result == 0 && message + length > from)
		result = take(context, from, (size_t)(message + length - from));
	return result;
}

//a piece sent on the transport by its deadline (negative: none)
typedef struct tessaro_mtom_sent_t{
	tessaro_trans_t	*trans;
	tessaro_usec_t	deadline;
}tessaro_mtom_sent_t;

static int tessaro_mtom_send_piece(void *context, const void *piece, size_t n)
{
	tessaro_mtom_sent_t	*sending = (tessaro_mtom_sent_t *)context;
	// left is -1 when there is no deadline. Otherwise it is the time that remains, which may
	// already be negative.
	tessaro_usec_t	left = sending->deadline < 0 ? -1 : sending->deadline - tessaro_clock_usec();
	tessaro_size_t	sent;

	// A deadline that has passed goes to the transport as 0, because a negative value here means
	// no deadline.
	return tessaro_trans_send(sending->trans, piece, (tessaro_size_t)n, &sent, left < 0 && sending->deadline >= 0 ? 0 : left);
}

//a piece copied behind those before it into the cursor
static int tessaro_mtom_keep_piece(void *context, const void *piece, size_t n)
{
	return tessaro_memcat((tessaro_cursor_t *)context, (const char *)piece, n);
}

//the whole message kept in trans->sent, as a transport that keeps what it sends keeps it: 0, or -1
//without memory
static int tessaro_mtom_keep(tessaro_trans_t *trans, const char *message, size_t length, const char *block,
	const struct tessaro_mtom_sending_t *mtom, unsigned char *scratch, size_t room)
{
	tessaro_cursor_t	kept;
	char	*copy;

	// Anything kept from an earlier send is freed first, so a failure leaves trans->sent NULL.
	free(trans->sent);
	trans->sent = NULL;
	trans->sent_length = 0;
	// The copy takes the full length on the wire, decoded bytes included, and one more byte.
	if((copy = (char *)malloc(length + 1)) == NULL)
		return -1;
	tessaro_cursor_init(&kept, copy, length + 1);
	// The pieces cover message[0..length - bytes) with the decoded values put in their places,
	// which fill the copy to length.
	if(tessaro_mtom_pieces(mtom, message, length - mtom->bytes, block, scratch, room, tessaro_mtom_keep_piece, &kept) != 0){
		free(copy);
		return -1;
	}
	trans->sent = copy;
	trans->sent_length = length;
	return 0;
}

int tessaro_mtom_send(tessaro_trans_t *trans, const char *message, size_t length, const char *block,
	const struct tessaro_mtom_sending_t *mtom, tessaro_usec_t timeout)
{
	// 48 KiB is a multiple of 3, so tessaro_mtom_decode_some fills the scratch whole on every call
	// but the last.
	size_t	room = 48 * 1024;
	unsigned char	*scratch = (unsigned char *)malloc(room);
	tessaro_mtom_sent_t	sending;
	int	result = -1, keep = trans->keep_sent;

	if(scratch == NULL)
		return -1;
	//a call in flight sends what was kept itself
	if(keep && (tessaro_mtom_keep(trans, message, length, block, mtom, scratch, room) != 0 || keep == TESSARO_SEND_KEPT_ONLY)){
		free(scratch);
		return trans->sent != NULL ? 0 : -1;
	}
	sending.trans = trans;
	sending.deadline = timeout < 0 ? -1 : tessaro_clock_usec() + timeout;
	//each piece goes as it is: the whole was kept already
	trans->keep_sent = 0;
	result = tessaro_mtom_pieces(mtom, message, length - mtom->bytes, block, scratch, room, tessaro_mtom_send_piece, &sending);
	trans->keep_sent = keep;
	free(scratch);
	return result;
}

void tessaro_mtom_content_type(tessaro_cursor_t *out, int soap12, const struct tessaro_mtom_sending_t *mtom, const char *soap_action,
	int request)
{
	// The boundary and the start id must match the ones tessaro_mtom_begin and tessaro_mtom_parts
	// wrote into the body.
	tessaro_strcat(out, "Content-Type: multipart/related; type=\"application/xop+xml\"; boundary=\"MIMEBoundary_");
	tessaro_strcat(out, mtom->token);
	tessaro_strcat(out, "\"; start=\"<root.");
	tessaro_strcat(out, mtom->token);
	tessaro_strcat(out, soap12 ? "@mtom>\"; start-info=\"application/soap+xml\"" : "@mtom>\"; start-info=\"text/xml\"");
	// The action parameter is added only for SOAP 1.2 requests with a non-empty SOAPAction.
	if(soap12 && request && soap_action != NULL && soap_action[0] != '\0'){
		tessaro_strcat(out, "; action=\"");
		tessaro_strcat(out, soap_action);
		tessaro_strcat(out, "\"");
	}
	tessaro_strcat(out, "\r\n");
}

void tessaro_mtom_end(tessaro_cursor_t *body)
{
	// Without MTOM state this only sets body->mtom to NULL. The value texts are not freed, since
	// they were never copied.
	if(body->mtom != NULL)
		free(body->mtom->values);
	free(body->mtom);
	body->mtom = NULL;
}

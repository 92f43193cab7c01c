// SPDX-License-Identifier: Apache-2.0
/* tessaro: reading one HTTP message on a transport, and a server's check that a request came whole. */
#include "tessaro_http.h"

#include <stdlib.h>
#include <string.h>

#include "tessaro_socket.h"
#include "tessaro_util.h"

//a field's name as a literal and its length
#define HTTP_NAME(name) name, sizeof(name) - 1

//the value of the field line text[line..eol) when its name is name (name_len bytes, any case), blanks cut
//off; NULL for a line of another name. A name of another length is told by one byte
static const char *http_field_value(const char *text, size_t line, size_t eol, const char *name, size_t name_len, size_t *value_len)
{
    size_t i, v;

    if (eol - line <= name_len || text[line + name_len] != ':')
        return NULL;
    //nearly every sender writes a name as it is given: compared whole first, then in any case
    if (memcmp(text + line, name, name_len) != 0) {
        for (i = 0; i < name_len && tessaro_http_lower(text[line + i]) == tessaro_http_lower(name[i]); i++)
            ;
        if (i < name_len)
            return NULL;
    }
    v = line + name_len + 1;
    while (v < eol && (text[v] == ' ' || text[v] == '\t'))
        v++;
    while (eol > v && (text[eol - 1] == ' ' || text[eol - 1] == '\t'))
        eol--;
    *value_len = eol - v;
    return text + v;
}

//the value of the first field line named name among the lines text[from..end); NULL when none is
const char *tessaro_http_field_in(const char *text, size_t from, size_t end, const char *name, size_t *value_len)
{
    size_t line, eol;
    const char *value;
    size_t name_len = strlen(name);

    for (line = from; line < end; line = eol + 2) {
        eol = tessaro_http_line_end(text, line, end);
        if ((value = http_field_value(text, line, eol, name, name_len, value_len)) != NULL)
            return value;
    }
    return NULL;
}

//the value of the header field name in the header block text[0..end), blanks cut off;
//NULL when the field is missing
const char *tessaro_http_header_value(const char *text, size_t end, const char *name, size_t *value_len)
{
    return tessaro_http_field_in(text, tessaro_http_line_end(text, 0, end) + 2, end, name, value_len);
}

size_t tessaro_http_head_field(const char *text, size_t end, const char *name, const char **value, size_t *value_len)
{
    size_t line, eol, name_len = strlen(name);

    *value = NULL;
    //the lines' ends are every CR LF in turn: the first that follows another at once ends the head
    for (line = 0; (eol = tessaro_http_line_end(text, line, end)) < end; line = eol + 2) {
        if (eol == line && line >= 2)
            return line - 2;
        if (line > 0 && *value == NULL)
            *value = http_field_value(text, line, eol, name, name_len, value_len);
    }
    return end;
}

//whether text[0..len) is word, in any case
int tessaro_http_is_word(const char *text, size_t len, const char *word)
{
    size_t i;

    if (len != strlen(word))
        return 0;
    for (i = 0; i < len && tessaro_http_lower(text[i]) == tessaro_http_lower(word[i]); i++)
        ;
    return i == len;
}

int tessaro_http_field_ok(const char *text, size_t size, int name)
{
    size_t i;
    unsigned char c;

    for (i = 0; i < size && text[i] != '\0'; i++) {
        c = (unsigned char)text[i];
        if (name ? (c <= ' ' || c >= 127 || strchr("\"(),/:;<=>?@[\\]{}", c) != NULL)
                 : ((c < ' ' && c != '\t') || c == 127))
            return 0;
    }
    return !name || i > 0;
}

char *tessaro_http_head_lines(const char *text)
{
    const char *lines = strstr(text, "\r\n") + 2, *end = strstr(lines - 2, "\r\n\r\n") + 2;
    char *copy;

    if ((copy = (char *)malloc((size_t)(end - lines) + 1)) == NULL)
        return NULL;
    memcpy(copy, lines, (size_t)(end - lines));
    copy[end - lines] = '\0';
    return copy;
}

//the next element of the comma-separated list value[*at..len), blanks around it cut off (it may
//be empty); 0 when the list has no more
static int http_list_next(const char *value, size_t len, size_t *at, const char **item, size_t *item_len)
{
    size_t b = *at, e;

    if (b > len)
        return 0;
    for (e = b; e < len && value[e] != ','; e++)
        ;
    *at = e + 1;
    while (b < e && (value[b] == ' ' || value[b] == '\t'))
        b++;
    while (e > b && (value[e - 1] == ' ' || value[e - 1] == '\t'))
        e--;
    *item = value + b;
    *item_len = e - b;
    return 1;
}

//the value of c as a digit in base 10 or 16; -1 when it is none
static int http_digit(int c, int base)
{
    c = tessaro_http_lower(c);
    if (c >= '0' && c <= '9')
        return c - '0';
    return base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

//a number of digits in base 10 or 16; -1 for none, an overflow or other text before stop characters
static int http_parse_size(const char *text, size_t len, int base, const char *stops, size_t *value)
{
    size_t i;
    int digit;

    *value = 0;
    for (i = 0; i < len && (digit = http_digit(text[i], base)) >= 0; i++) {
        if (*value > ((size_t)-1 - digit) / base)
            return -1;
        *value = *value * base + digit;
    }
    if (i == 0 || (i < len && (text[i] == '\0' || strchr(stops, text[i]) == NULL)))
        return -1;
    return 0;
}

//the fewest bytes that can complete the terminator, buff[0..have) perhaps ending in a part of it
static size_t http_room_before(const char *buff, size_t have, const char *terminator)
{
    size_t n = strlen(terminator), m = n - 1;

    while (m > 0 && (have < m || memcmp(buff + have - m, terminator, m) != 0))
        m--;
    return n - m;
}

static const tessaro_http_refusal_t http_refusals[] = {
    { 0, "", "" },
    { 400, "Bad Request", "the first line is no HTTP/1.x request line or status line" },
    { 400, "Bad Request", "a status line where a request line must come" },
    { 400, "Bad Request", "a request line where the status line of an answer must come" },
    { 400, "Bad Request", "a header line is no field name, colon and value" },
    { 400, "Bad Request", "a Content-Length is no number, or two Content-Length values differ" },
    { 400, "Bad Request", "Content-Length and Transfer-Encoding together" },
    { 400, "Bad Request", "the last transfer coding is not chunked" },
    { 501, "Not Implemented", "a transfer coding other than chunked" },
    { 400, "Bad Request", "Transfer-Encoding in an HTTP/1.0 message" },
    { 411, "Length Required", "neither Content-Length nor Transfer-Encoding chunked" },
    { 400, "Bad Request", "the body breaks the chunked coding" },
    { 431, "Request Header Fields Too Large", "the header is longer than a message may be" },
    { 413, "Content Too Large", "the message is longer than a message may be" },
    { 503, "Service Unavailable", "no memory is left for a message of this length" },
    { 405, "Method Not Allowed", "POST runs an operation, GET and HEAD fetch a document of the service" },
    { 400, "Bad Request", "a GET or HEAD request carries a body" },
    { 505, "HTTP Version Not Supported", "the request is neither HTTP/1.1 nor HTTP/1.0" },
    { 400, "Bad Request", "a line of the header ends in LF without CR" },
};

const tessaro_http_refusal_t *tessaro_http_refusal(int refusal)
{
    return &http_refusals[refusal >= 0 && refusal < (int)(sizeof(http_refusals) / sizeof(http_refusals[0])) ? refusal
                                                                                                            : 0];
}

//the room a message of unknown length starts with when it grows by doubling
#define HTTP_FIRST_ROOM 4096

//room in buf for need bytes, its NUL among them: twice the room it had (the first time
//HTTP_FIRST_ROOM) or need when that is more, never beyond most nor its limit, so that it grows with
//what comes and not with what a message announces. -1, and why in buf, when need passes the limit
//or no memory is left
static int http_grow(tessaro_http_buffer_t *buf, size_t need, size_t most)
{
    size_t size;
    char *text;

    if (need <= buf->size)
        return 0;
    if (need > buf->limit) {
        buf->refusal = TESSARO_HTTP_REFUSED_SIZE;
        return -1;
    }
    size = buf->size < HTTP_FIRST_ROOM / 2 ? HTTP_FIRST_ROOM : buf->size > buf->limit / 2 ? buf->limit : buf->size * 2;
    size = size > most ? most : size > buf->limit ? buf->limit : size;
    size = size < need ? need : size;
    if ((text = (char *)realloc(buf->text, size)) == NULL) {
        buf->refusal = TESSARO_HTTP_REFUSED_MEMORY;
        return -1;
    }
    buf->text = text;
    buf->size = size;
    return 0;
}

//takes up to *len of the bytes a server read for the transport before it was handed over into to;
//take 0: they stay (a look). 0 when it holds none
static int http_carried(tessaro_trans_t *trans, char *to, tessaro_size_t *len, int take)
{
    if (trans->carry_length == 0)
        return 0;
    *len = *len < trans->carry_length ? *len : trans->carry_length;
    memcpy(to, trans->carry, *len);
    if (take) {
        trans->carry += *len;
        trans->carry_length -= *len;
        trans->received += *len;
    }
    return 1;
}

//a whole request a server read for the transport in a heap block of its own becomes the message's
//room as it is, rather than being copied into another
void tessaro_http_adopt(tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *length)
{
    if (trans->owned == NULL || trans->carry != trans->owned || message->text != NULL
        || trans->carry_length >= message->limit || trans->owned_room <= trans->carry_length)
        return;
    message->text = trans->owned;
    message->size = trans->owned_room;
    *length = trans->carry_length;
    trans->received += trans->carry_length;
    trans->carry += trans->carry_length;
    trans->carry_length = 0;
    trans->owned = NULL;
}

void tessaro_http_hand_back(tessaro_trans_t *trans, tessaro_http_buffer_t *message)
{
    //a room the reader grew, or one decryption replaced, is no longer the size the transport's owner keeps
    if (trans->owned_back && trans->owned == NULL && message->text != NULL && message->size == trans->owned_room)
        trans->owned = message->text;
    else
        free(message->text);
    message->text = NULL;
}

//receives up to *len bytes into to: the receives of one message share its deadline, so that a peer
//that trickles bytes cannot hold the reader past its time-out; a negative deadline never comes
static int http_receive(tessaro_trans_t *trans, char *to, tessaro_size_t *len, tessaro_usec_t deadline)
{
    tessaro_usec_t left = -1;

    if (http_carried(trans, to, len, 1))
        return 0;
    if (deadline >= 0) {
        left = deadline - tessaro_clock_usec();
        if (left <= 0)
            return TESSARO_TIMEOUT;
    }
    return tessaro_trans_recv(trans, to, len, left);
}

//receives at most want bytes behind the *have that buf holds, growing it by doubling (up to room
//for the bytes wanted) when it is full
static int http_receive_more(
    tessaro_trans_t *trans, tessaro_http_buffer_t *buf, size_t *have, size_t want, tessaro_usec_t deadline)
{
    tessaro_size_t len;
    int result;

    if (*have + 1 >= buf->size && http_grow(buf, *have + 2, want >= buf->limit ? buf->limit : *have + want + 1) != 0)
        return -1;
    len = buf->size - 1 - *have;
    if (len > want)
        len = want;
    result = http_receive(trans, buf->text + *have, &len, deadline);
    if (result != 0)
        return result;
    *have += len;
    buf->text[*have] = '\0';
    return 0;
}

//how many bytes have arrived on a plain connection behind the have that buf holds, looked at in
//buf without being taken, once some have come by the deadline: what a message's framing finds its
//own among them is then taken in one receive. buf grows by doubling when less than half its first
//room is left, so that a body that shrinks as it is read (chunks) is not looked at in ever smaller
//pieces; half: no more than half the room is looked at. 0 when none can be seen (TLS, nothing there
//by the deadline, no room, or a failure the receive that follows reports)
static size_t http_look(
    tessaro_trans_t *trans, tessaro_http_buffer_t *buf, size_t have, int half, tessaro_usec_t deadline)
{
    tessaro_size_t len;
    tessaro_usec_t left = deadline < 0 ? -1 : deadline - tessaro_clock_usec();
    size_t need = have + HTTP_FIRST_ROOM / 2 <= buf->limit ? have + HTTP_FIRST_ROOM / 2 : have + 2;

    if (trans->carry_length == 0 && (trans->tls != NULL || (deadline >= 0 && left <= 0)))
        return 0;
    if (http_grow(buf, need, buf->limit) != 0)
        return 0;
    len = (buf->size - 1 - have) >> (half ? 1 : 0);
    if (http_carried(trans, buf->text + have, &len, 0))
        return len;
    if (tessaro_socket_peek(trans->socket, buf->text + have, &len, tessaro_trans_timeout(trans, left)) != 0)
        return 0;
    return len;
}

//-1, and why when the caller asks
static int http_refused(int *refused, int refusal)
{
    if (refused != NULL)
        *refused = refusal;
    return -1;
}

//result, and when it is a failure for want of room in buf (past its limit, or no memory left) why,
//unless another reason was given first
static int http_room_refused(const tessaro_http_buffer_t *buf, int result, int *refused)
{
    if (result == -1 && buf->refusal != TESSARO_HTTP_REFUSED_NONE
        && (refused == NULL || *refused == TESSARO_HTTP_REFUSED_NONE))
        http_refused(refused, buf->refusal);
    return result;
}

//the bytes of an HTTP token (a method, a field name), '1' at their value: letters, digits and
//!#$%&'*+-.^_`|~, none at 128 or above. A head's names are walked a byte at a time, and a test of
//ranges and a switch for each byte was most of that walk
static const char http_tchars[256] = "00000000000000000000000000000000"  /*   0-31 */
                                     "01011111001101101111111111000000"  /*  32-63: ! #$%&' *+ -. 0-9 */
                                     "01111111111111111111111111100011"  /*  64-95: A-Z ^_ */
                                     "11111111111111111111111111101010"; /* 96-127: ` a-z | ~ */

//whether text[0..len) is HTTP/x.y, x and y digits: 10 x + y goes to *version
static int http_is_version(const char *text, size_t len, int *version)
{
    if (len != 8 || memcmp(text, "HTTP/", 5) != 0 || text[5] < '0' || text[5] > '9' || text[6] != '.' || text[7] < '0'
        || text[7] > '9')
        return 0;
    *version = (text[5] - '0') * 10 + text[7] - '0';
    return 1;
}

//whether line[0..len) is a status line (HTTP/1.x, SP, a three-digit status, SP, a reason of
//visible characters and blanks) or a request line (a method, SP, a target of visible ASCII,
//SP, HTTP/x.y); *request tells which, *version the version as 10 x + y
static int http_is_start_line(const char *line, size_t len, int *request, int *version)
{
    size_t i, target;
    unsigned char c;

    *request = len < 5 || memcmp(line, "HTTP/", 5) != 0;
    if (!*request) {
        if (len < 13 || !http_is_version(line, 8, version) || *version / 10 != 1 || line[8] != ' ' || line[12] != ' ')
            return 0;
        for (i = 9; i < 12 && line[i] >= '0' && line[i] <= '9'; i++)
            ;
        if (i < 12)
            return 0;
        for (i = 13; i < len; i++) {
            c = (unsigned char)line[i];
            if ((c < ' ' && c != '\t') || c == 0x7f)
                return 0;
        }
        return 1;
    }
    for (i = 0; i < len && http_tchars[(unsigned char)line[i]] == '1'; i++)
        ;
    if (i == 0 || i == len || line[i] != ' ')
        return 0;
    for (target = ++i; i < len && (unsigned char)line[i] > ' ' && (unsigned char)line[i] < 0x7f; i++)
        ;
    if (i == target || i == len || line[i] != ' ')
        return 0;
    return http_is_version(line + i + 1, len - i - 1, version);
}

//the methods a server tells apart: POST runs an operation, GET and HEAD fetch a document
enum { HTTP_METHOD_OTHER, HTTP_METHOD_POST, HTTP_METHOD_GET, HTTP_METHOD_HEAD };

//the method of the request line that text begins with
static int http_method(const char *text)
{
    //the first byte is looked at before a call compares the rest: an answer's tells it from two methods
    if (text[0] == 'P' && strncmp(text, "POST ", 5) == 0)
        return HTTP_METHOD_POST;
    if (text[0] == 'G' && strncmp(text, "GET ", 4) == 0)
        return HTTP_METHOD_GET;
    return text[0] == 'H' && strncmp(text, "HEAD ", 5) == 0 ? HTTP_METHOD_HEAD : HTTP_METHOD_OTHER;
}

//a request's head as far as it has come, text[0..have) without its blank line yet, the bytes before from
//looked at already: a refusal as soon as what came is refused whatever follows (a server's, which need not
//wait for the rest): an LF without the CR before it, or a first line whole that is no request line of
//HTTP/1.1 or 1.0 (HTTP/0.9's has no version)
static int http_head_early(const char *text, size_t from, size_t have)
{
    const char *lf;
    int request, version;

    for (; from < have && (lf = (const char *)memchr(text + from, '\n', have - from)) != NULL;
         from = (size_t)(lf - text) + 1) {
        if (lf == text || lf[-1] != '\r')
            return TESSARO_HTTP_REFUSED_BARE_LF;
        if (memchr(text, '\n', (size_t)(lf - text)) != NULL)
            continue;
        //the first line has come whole
        if (!http_is_start_line(text, (size_t)(lf - 1 - text), &request, &version) || !request)
            return TESSARO_HTTP_REFUSED_START_LINE;
        if (version != 10 && version != 11)
            return TESSARO_HTTP_REFUSED_VERSION;
    }
    return TESSARO_HTTP_REFUSED_NONE;
}

//what frames a message whose header block is text[0..end), as its field lines said it: every
//Content-Length and every Transfer-Encoding line counts, as a list
typedef struct http_framing_t {
    int lengths, codings, last_chunked;
} http_framing_t;

//what the walk of a head's field lines for its framing keeps of the fields asked again: the first value
//of each (NULL: none), so that they need no walk of their own (a SOAPAction for a server's dispatch)
typedef struct http_head_t {
    const char *connection, *type, *expect, *action;
    size_t connection_len, type_len, expect_len, action_len;
} http_head_t;

//where the Content-Type the head's walk kept lies in text, as tessaro_http_head_found_t has it
static size_t http_type_at(const char *text, const http_head_t *head)
{
    return head->type != NULL ? (size_t)(head->type - text) : 0;
}

//the value of the field line text[line..eol) kept in *value when it is the first named name
static void http_head_keep(
    const char *text, size_t line, size_t eol, const char *name, size_t name_len, const char **value, size_t *len)
{
    if (*value == NULL)
        *value = http_field_value(text, line, eol, name, name_len, len);
}

//whether the line text[line..eol) is a field line, its name (a token, ending at *name_end) right before
//its colon and, in a request, a value without CR, LF or NUL: 1 when it is, -1 when it is refused, 0 for
//an answer's line without a colon, which is passed over. A line folded onto the one before, or blanks
//before the colon, would let a server or a client in front of this one read other fields than it reads
static int http_field_line(const char *text, size_t line, size_t eol, int request, size_t *name_end)
{
    size_t i;

    for (i = line; i < eol && http_tchars[(unsigned char)text[i]] == '1'; i++)
        ;
    if (i == line || i == eol || text[i] != ':')
        return request || memchr(text + line, ':', eol - line) != NULL ? -1 : 0;
    *name_end = i;
    for (; request && i < eol; i++) {
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '\0')
            return -1;
    }
    return 1;
}

//the field line text[line..eol), whose name is name_len bytes, counted into *found when it frames the
//message (the lengths must agree), else kept in *head when it is asked again
static int http_field_framing(
    const char *text, size_t line, size_t eol, size_t name_len, http_framing_t *found, size_t *length, http_head_t *head)
{
    size_t value_len, item_len, at, item_value;
    const char *value, *item;

    if (name_len == sizeof("Content-Length") - 1
        && (value = http_field_value(text, line, eol, HTTP_NAME("Content-Length"), &value_len)) != NULL) {
        for (at = 0; http_list_next(value, value_len, &at, &item, &item_len); found->lengths++) {
            if (http_parse_size(item, item_len, 10, "", &item_value) != 0 || (found->lengths > 0 && item_value != *length))
                return TESSARO_HTTP_REFUSED_LENGTH;
            *length = item_value;
        }
    } else if (name_len == sizeof("Transfer-Encoding") - 1
               && (value = http_field_value(text, line, eol, HTTP_NAME("Transfer-Encoding"), &value_len)) != NULL) {
        for (at = 0; http_list_next(value, value_len, &at, &item, &item_len);) {
            if (item_len > 0) {
                found->codings++;
                found->last_chunked = tessaro_http_is_word(item, item_len, "chunked");
            }
        }
    } else if (name_len == sizeof("Connection") - 1) {
        http_head_keep(text, line, eol, HTTP_NAME("Connection"), &head->connection, &head->connection_len);
        http_head_keep(text, line, eol, HTTP_NAME("SOAPAction"), &head->action, &head->action_len);
    } else if (name_len == sizeof("Content-Type") - 1) {
        http_head_keep(text, line, eol, HTTP_NAME("Content-Type"), &head->type, &head->type_len);
    } else if (name_len == sizeof("Expect") - 1) {
        http_head_keep(text, line, eol, HTTP_NAME("Expect"), &head->expect, &head->expect_len);
    }
    return TESSARO_HTTP_REFUSED_NONE;
}

//the field lines text[from..end) checked and their framing counted in one walk: a line refused refuses
//the head whatever the lines before it said, and a refused length stops the counting, not the check
static int http_field_lines(
    const char *text, size_t from, size_t end, int request, http_framing_t *found, size_t *length, http_head_t *head)
{
    size_t line, eol, name_end = 0;
    int refusal = TESSARO_HTTP_REFUSED_NONE, kind;

    for (line = from; line < end; line = eol + 2) {
        eol = tessaro_http_line_end(text, line, end);
        if ((kind = http_field_line(text, line, eol, request, &name_end)) < 0)
            return TESSARO_HTTP_REFUSED_FIELD_LINE;
        if (kind > 0 && refusal == TESSARO_HTTP_REFUSED_NONE)
            refusal = http_field_framing(text, line, eol, name_end - line, found, length, head);
    }
    return refusal;
}

//what frames the message the field lines counted into found (*length bytes), the start line's version
//being HTTP/1.minor: *framing. The codings must end in chunked (and, since no other coding is undone
//here, be chunked alone). A request that has both, or neither, is refused; in a response chunked wins
static int http_framing(const http_framing_t *found, int request, int minor, size_t length, int *framing)
{
    //a GET or HEAD a server reads has no body: it frames none, and any it announces is refused
    int bodiless = request > 1;

    if (bodiless && (found->codings > 0 || (found->lengths > 0 && length > 0)))
        return TESSARO_HTTP_REFUSED_BODY;
    if (found->codings == 0) {
        *framing = found->lengths > 0 || request ? TESSARO_HTTP_BY_LENGTH : TESSARO_HTTP_TO_CLOSE;
        return found->lengths > 0 || !request || bodiless ? TESSARO_HTTP_REFUSED_NONE : TESSARO_HTTP_REFUSED_NO_LENGTH;
    }
    *framing = found->lengths > 0 ? TESSARO_HTTP_BY_CHUNKS_BESIDE_LENGTH : TESSARO_HTTP_BY_CHUNKS;
    if (minor == 0)
        return TESSARO_HTTP_REFUSED_CODING_IN_1_0;
    if (!found->last_chunked)
        return TESSARO_HTTP_REFUSED_LAST_CODING;
    if (found->codings > 1)
        return TESSARO_HTTP_REFUSED_OTHER_CODING;
    if (found->lengths > 0 && request)
        return TESSARO_HTTP_REFUSED_BOTH_FRAMINGS;
    return TESSARO_HTTP_REFUSED_NONE;
}

//tessaro_http_check_head, the fields asked again kept in *head (in part when the head is refused)
static int http_head_checked(const char *text, size_t end, int expect, size_t *length, int *framing, http_head_t *head)
{
    size_t first_end = tessaro_http_line_end(text, 0, end);
    int request, version, refusal, method = http_method(text);
    http_framing_t found = {0, 0, 0};

    memset(head, 0, sizeof(*head));
    *length = 0;
    if (!http_is_start_line(text, first_end, &request, &version))
        return TESSARO_HTTP_REFUSED_START_LINE;
    if (expect == TESSARO_HTTP_EXPECT_REQUEST && !request)
        return TESSARO_HTTP_REFUSED_NOT_REQUEST;
    if (expect == TESSARO_HTTP_EXPECT_ANSWER && request)
        return TESSARO_HTTP_REFUSED_NOT_ANSWER;
    //a server answers HTTP/1.1 and 1.0, and three methods
    if (expect == TESSARO_HTTP_EXPECT_REQUEST && version != 10 && version != 11)
        return TESSARO_HTTP_REFUSED_VERSION;
    if (request && version / 10 != 1)
        return TESSARO_HTTP_REFUSED_START_LINE;
    if (expect == TESSARO_HTTP_EXPECT_REQUEST && method == HTTP_METHOD_OTHER)
        return TESSARO_HTTP_REFUSED_METHOD;
    refusal = http_field_lines(text, first_end + 2, end, request, &found, length, head);
    if (refusal == TESSARO_HTTP_REFUSED_FIELD_LINE) {
        //a head of a line refused is judged by that alone: what the lines before it framed is not kept
        memset(head, 0, sizeof(*head));
        *length = 0;
    }
    if (refusal != TESSARO_HTTP_REFUSED_NONE)
        return refusal;
    //a server's GET or HEAD is framed as bodiless (request 2)
    if (expect == TESSARO_HTTP_EXPECT_REQUEST && method != HTTP_METHOD_POST)
        request = 2;
    refusal = http_framing(&found, request, version % 10, *length, framing);
    if (refusal == TESSARO_HTTP_REFUSED_NONE && !request
        && (text[9] == '1' || memcmp(text + 9, "204", 3) == 0 || memcmp(text + 9, "304", 3) == 0)) {
        *framing = TESSARO_HTTP_BY_LENGTH;
        *length = 0;
    }
    return refusal;
}

//the framing of the message whose header block, start line first, is text[0..end); a refusal
//when its form is wrong, or its first line not of the kind expected (TESSARO_HTTP_EXPECT_...). A response
//of a status that never has a body (1xx, 204, 304) ends with its header whatever the header says
int tessaro_http_check_head(const char *text, size_t end, int expect, size_t *length, int *framing)
{
    http_head_t head;

    return http_head_checked(text, end, expect, length, framing, &head);
}

//the fewest bytes that can end the body from where chunks has got to, so that a receive of them
//takes nothing of a message behind it
static size_t http_chunks_least(const tessaro_http_chunks_t *chunks)
{
    switch (chunks->phase) {
    case TESSARO_HTTP_CHUNK_SIZE_FIRST:
        return 5; //0 CR LF CR LF
    case TESSARO_HTTP_CHUNK_SIZE_LF:
        return 3;
    case TESSARO_HTTP_CHUNK_DATA:
        return chunks->size + 7; //CR LF 0 CR LF CR LF
    case TESSARO_HTTP_CHUNK_DATA_CR:
        return 7;
    case TESSARO_HTTP_CHUNK_DATA_LF:
        return 6;
    case TESSARO_HTTP_CHUNK_TRAILER_START:
        return 2;
    case TESSARO_HTTP_CHUNK_TRAILER_EMPTY:
        return 1;
    default:
        return chunks->cr ? 3 : 4;
    }
}

//the bytes of a size line that end its digits: its CR, or a ';' or blank that begins an extension
static int http_chunk_size_end(tessaro_http_chunks_t *chunks, char c)
{
    if (c == '\r')
        chunks->phase = TESSARO_HTTP_CHUNK_SIZE_LF;
    else if (c == ';' || c == ' ' || c == '\t')
        chunks->phase = TESSARO_HTTP_CHUNK_EXTENSION;
    else
        return -1;
    chunks->cr = 0;
    return 0;
}

//a hex digit of a chunk size; -1 for another byte (where digits may end, see http_chunk_size_end)
//or a size that overflows
static int http_chunk_digit(tessaro_http_chunks_t *chunks, char c)
{
    int digit = http_digit(c, 16);

    if (digit < 0)
        return chunks->phase == TESSARO_HTTP_CHUNK_SIZE ? http_chunk_size_end(chunks, c) : -1;
    if (chunks->size > ((size_t)-1 - digit) / 16)
        return -1;
    chunks->size = chunks->size * 16 + digit;
    chunks->phase = TESSARO_HTTP_CHUNK_SIZE;
    return 0;
}

//whether c ends the line it is in (an LF behind a CR); notes a CR for the byte that follows
static int http_chunk_line_ends(tessaro_http_chunks_t *chunks, char c)
{
    int ends = chunks->cr && c == '\n';

    chunks->cr = c == '\r';
    return ends;
}

//a size line has ended: the data of a chunk of that size follows, or for 0 the trailer. A chunk
//that cannot fit the limit behind the body so far is refused before it comes
static int http_chunk_sized(tessaro_http_chunks_t *chunks)
{
    chunks->cr = 0;
    if (chunks->size == 0) {
        chunks->phase = TESSARO_HTTP_CHUNK_TRAILER_START;
        return TESSARO_HTTP_REFUSED_NONE;
    }
    if (chunks->out >= chunks->limit || chunks->size >= chunks->limit - chunks->out)
        return TESSARO_HTTP_REFUSED_SIZE;
    chunks->phase = TESSARO_HTTP_CHUNK_DATA;
    return TESSARO_HTTP_REFUSED_NONE;
}

//whether byte c, where chunks has got to, carries nothing of the data or its sizes: a sender could
//send such bytes without end
static int http_chunk_spare(const tessaro_http_chunks_t *chunks, char c)
{
    switch (chunks->phase) {
    case TESSARO_HTTP_CHUNK_SIZE:
        return c == '0' && chunks->size == 0;
    case TESSARO_HTTP_CHUNK_EXTENSION:
    case TESSARO_HTTP_CHUNK_TRAILER_START:
    case TESSARO_HTTP_CHUNK_TRAILER_EMPTY:
    case TESSARO_HTTP_CHUNK_TRAILER:
        return 1;
    default:
        return 0;
    }
}

//one byte of a chunked body outside a chunk's data; a refusal when it breaks the coding, or when
//the spare bytes so far outnumber the limit and the data together (a message on the wire may be
//longer than the limit by its framing, but not without end)
static int http_chunk_byte(tessaro_http_chunks_t *chunks, char c)
{
    if (http_chunk_spare(chunks, c) && ++chunks->spare >= chunks->limit + chunks->out)
        return TESSARO_HTTP_REFUSED_SIZE;
    switch (chunks->phase) {
    case TESSARO_HTTP_CHUNK_SIZE_FIRST:
    case TESSARO_HTTP_CHUNK_SIZE:
        return http_chunk_digit(chunks, c) == 0 ? TESSARO_HTTP_REFUSED_NONE : TESSARO_HTTP_REFUSED_CHUNK;
    case TESSARO_HTTP_CHUNK_SIZE_LF:
        return c == '\n' ? http_chunk_sized(chunks) : TESSARO_HTTP_REFUSED_CHUNK;
    case TESSARO_HTTP_CHUNK_EXTENSION:
        return http_chunk_line_ends(chunks, c) ? http_chunk_sized(chunks) : TESSARO_HTTP_REFUSED_NONE;
    case TESSARO_HTTP_CHUNK_DATA_CR:
        chunks->phase = TESSARO_HTTP_CHUNK_DATA_LF;
        return c == '\r' ? TESSARO_HTTP_REFUSED_NONE : TESSARO_HTTP_REFUSED_CHUNK;
    case TESSARO_HTTP_CHUNK_DATA_LF:
        chunks->phase = TESSARO_HTTP_CHUNK_SIZE_FIRST;
        return c == '\n' ? TESSARO_HTTP_REFUSED_NONE : TESSARO_HTTP_REFUSED_CHUNK;
    case TESSARO_HTTP_CHUNK_TRAILER_START:
        chunks->phase = c == '\r' ? TESSARO_HTTP_CHUNK_TRAILER_EMPTY : TESSARO_HTTP_CHUNK_TRAILER;
        chunks->cr = 0;
        return TESSARO_HTTP_REFUSED_NONE;
    case TESSARO_HTTP_CHUNK_TRAILER_EMPTY:
        chunks->phase = c == '\n' ? TESSARO_HTTP_CHUNK_DONE : TESSARO_HTTP_CHUNK_TRAILER;
        chunks->cr = c == '\r';
        return TESSARO_HTTP_REFUSED_NONE;
    default:
        if (http_chunk_line_ends(chunks, c))
            chunks->phase = TESSARO_HTTP_CHUNK_TRAILER_START;
        return TESSARO_HTTP_REFUSED_NONE;
    }
}

//the whole chunks at text[at..end) whose size lines are digits alone, taken at once as their bytes
//one by one would take them (see tessaro_http_chunks_take): how many bytes they were; the bytes from the
//first other one on are left to the byte by byte reading
static size_t http_whole_chunks(tessaro_http_chunks_t *chunks, char *text, size_t at, size_t end)
{
    size_t from = at, i, size, room = chunks->limit - chunks->out, k;
    int digit;

    for (;;) {
        //fewer digits than a size_t holds cannot overflow
        for (i = at, size = 0; i < end && i - at < sizeof(size_t) * 2 - 1 && (digit = http_digit(text[i], 16)) >= 0;
             i++)
            size = size * 16 + (size_t)digit;
        if (i == at || size == 0 || size >= room || end - i < 4 || size > end - i - 4 || text[i] != '\r'
            || text[i + 1] != '\n' || text[i + 2 + size] != '\r' || text[i + 3 + size] != '\n')
            break;
        //a call is dear for the smallest chunks
        if (size <= 16) {
            for (k = 0; k < size; k++)
                text[chunks->out + k] = text[i + 2 + k];
        } else {
            memmove(text + chunks->out, text + i + 2, size);
        }
        chunks->out += size;
        room -= size;
        at = i + 4 + size;
    }
    return at - from;
}

//reads text[at..end), bytes of a chunked body, on from where chunks has got to: with move, the
//chunks' data moves to text[chunks->out..), which never passes at (without, text is only read), and
//size lines, CR LFs and trailers are dropped. How many of the bytes belong to the body (all of them
//unless it ends before end, or a refusal in *refusal stops them)
size_t tessaro_http_chunks_walk(
    tessaro_http_chunks_t *chunks, char *text, size_t at, size_t end, int move, int *refusal)
{
    size_t from = at, n;

    *refusal = TESSARO_HTTP_REFUSED_NONE;
    while (at < end && chunks->phase != TESSARO_HTTP_CHUNK_DONE && *refusal == TESSARO_HTTP_REFUSED_NONE) {
        //most chunks come whole
        if (move && chunks->phase == TESSARO_HTTP_CHUNK_SIZE_FIRST
            && (n = http_whole_chunks(chunks, text, at, end)) > 0) {
            at += n;
            continue;
        }
        if (chunks->phase != TESSARO_HTTP_CHUNK_DATA) {
            *refusal = http_chunk_byte(chunks, text[at]);
            at++;
            continue;
        }
        //a chunk's data, as much of it as is here, in one move
        n = end - at < chunks->size ? end - at : chunks->size;
        if (move)
            memmove(text + chunks->out, text + at, n);
        chunks->out += n;
        at += n;
        if ((chunks->size -= n) == 0)
            chunks->phase = TESSARO_HTTP_CHUNK_DATA_CR;
    }
    return at - from;
}

size_t tessaro_http_chunks_take(tessaro_http_chunks_t *chunks, char *text, size_t at, size_t end, int *refusal)
{
    return tessaro_http_chunks_walk(chunks, text, at, end, 1, refusal);
}

//takes count bytes that were looked at already off the connection, into to, room that holds nothing
static int http_take_looked(tessaro_trans_t *trans, char *to, size_t count, tessaro_usec_t deadline)
{
    tessaro_size_t len;
    int result;

    for (; count > 0; count -= len) {
        len = count;
        if ((result = http_receive(trans, to, &len, deadline)) != 0)
            return result;
    }
    return 0;
}

//the chunked body that starts at body, de-chunked in place as it comes: the message holds the body
//alone. What has arrived is looked at and read where it lies, and then what of it belongs to the
//body is taken off the connection in one receive, so that the receives and the reading go with the
//bytes that arrive rather than with the chunks, and nothing of a message behind is taken
static int http_dechunk(tessaro_trans_t *trans, tessaro_http_buffer_t *buf, size_t body, size_t *have,
    tessaro_usec_t deadline, int *refused)
{
    tessaro_http_chunks_t chunks;
    size_t from, looked, taken;
    int refusal = TESSARO_HTTP_REFUSED_NONE, result = 0;

    memset(&chunks, 0, sizeof(chunks));
    chunks.phase = TESSARO_HTTP_CHUNK_SIZE_FIRST;
    chunks.out = body;
    chunks.limit = buf->limit;
    //bytes of the body held already; any behind it (an answer's, sent unasked) leave the connection unused again
    if (tessaro_http_chunks_take(&chunks, buf->text, body, *have, &refusal) < *have - body)
        trans->keep_open = 0;
    for (;;) {
        *have = chunks.out;
        buf->text[*have] = '\0';
        if (result != 0)
            return result;
        if (refusal != TESSARO_HTTP_REFUSED_NONE)
            return http_refused(refused, refusal);
        if (chunks.phase == TESSARO_HTTP_CHUNK_DONE)
            return 0;
        from = *have;
        looked = http_look(trans, buf, *have, 1, deadline);
        if (looked == 0 && (result = http_receive_more(trans, buf, have, http_chunks_least(&chunks), deadline)) != 0)
            continue;
        taken = tessaro_http_chunks_take(&chunks, buf->text, from, looked > 0 ? from + looked : *have, &refusal);
        //the room behind the body holds what was looked at: no more than half the room was
        if (looked > 0 && refusal == TESSARO_HTTP_REFUSED_NONE)
            result = http_take_looked(trans, buf->text + chunks.out, taken, deadline);
    }
}

//a response framed by neither a length nor chunks ends where its sender closes the connection: at
//most the buffer's limit. A response whose bytes fill the limit is refused unless the close follows
static int http_read_to_close(
    tessaro_trans_t *trans, tessaro_http_buffer_t *buf, size_t *have, tessaro_usec_t deadline, int *refused)
{
    tessaro_size_t len = 1;
    int result = 0;

    while (result == 0 && *have + 1 < buf->limit)
        result = http_receive_more(trans, buf, have, (size_t)-1, deadline);
    //one more byte, into the NUL's place, tells the close from a longer message
    if (result == 0 && (result = http_receive(trans, buf->text + *have, &len, deadline)) == 0) {
        buf->text[*have] = '\0';
        return http_refused(refused, TESSARO_HTTP_REFUSED_SIZE);
    }
    if (result != TESSARO_END_OF_STREAM)
        return result;
    trans->failure = 0;
    return 0;
}

//whether the sender of the message whose header block is text[0..end), its fields checked into head,
//keeps the connection open for the next one: HTTP/1.1 (in a status line or a request line) without
//Connection: close
static int http_keeps_open(const char *text, size_t end, const http_head_t *head)
{
    size_t line_end = tessaro_http_line_end(text, 0, end), at, item_len;
    const char *item;

    if (line_end < 9 || (memcmp(text, "HTTP/1.1 ", 9) != 0 && memcmp(text + line_end - 9, " HTTP/1.1", 9) != 0))
        return 0;
    //the value is a list of tokens
    for (at = 0; head->connection != NULL && http_list_next(head->connection, head->connection_len, &at, &item, &item_len);) {
        if (tessaro_http_is_word(item, item_len, "close"))
            return 0;
    }
    return 1;
}

//a head's check made where its bytes were only looked at (see http_message_arrived), kept so that the
//same bytes, once taken into the same places, are not checked again; the fields kept as their offsets
//in the text, which may move as the buffer grows
typedef struct http_head_check_t {
    size_t end; //the end the head was checked to (its last line's CR LF); 0: no check kept
    size_t length;
    int framing, refusal;
    size_t connection, type, expect; //offsets, (size_t)-1 for none
    size_t connection_len, type_len, expect_len;
} http_head_check_t;

static size_t http_offset_of(const char *text, const char *value)
{
    return value != NULL ? (size_t)(value - text) : (size_t)-1;
}

static const char *http_at_offset(const char *text, size_t offset)
{
    return offset != (size_t)-1 ? text + offset : NULL;
}

//the check of the head text[0..end) into *check
static void http_head_check_keep(http_head_check_t *check, const char *text, size_t end, int expect)
{
    http_head_t head;

    check->refusal = http_head_checked(text, end, expect, &check->length, &check->framing, &head);
    check->end = end;
    check->connection = http_offset_of(text, head.connection);
    check->type = http_offset_of(text, head.type);
    check->expect = http_offset_of(text, head.expect);
    check->connection_len = head.connection_len;
    check->type_len = head.type_len;
    check->expect_len = head.expect_len;
}

//the head text[0..end) checked, its fields in *head: the check kept for it where one was, else made
static int http_head_check_taken(
    const http_head_check_t *check, const char *text, size_t end, int expect, size_t *length, int *framing, http_head_t *head)
{
    if (check->end != end)
        return http_head_checked(text, end, expect, length, framing, head);
    *length = check->length;
    *framing = check->framing;
    head->connection = http_at_offset(text, check->connection);
    head->type = http_at_offset(text, check->type);
    head->expect = http_at_offset(text, check->expect);
    head->connection_len = check->connection_len;
    head->type_len = check->type_len;
    head->expect_len = check->expect_len;
    //(a reader's own head asks for no SOAPAction)
    head->action = NULL;
    head->action_len = 0;
    return check->refusal;
}

//how many of the bytes that have arrived on a plain connection, behind the *have that buf holds,
//belong to the message: the header block up to and with its blank line and, once that block is
//whole and frames the body by its length, what has come of the body. They are looked at in buf
//without being taken, once some have come by the deadline, so that the head comes in one piece
//with what it can and nothing of a message behind it is taken. 0 when none can be seen (TLS,
//nothing there by the deadline, no room, or a failure the receive that follows reports)
static size_t http_message_arrived(
    tessaro_trans_t *trans, tessaro_http_buffer_t *buf, size_t have, tessaro_usec_t deadline, http_head_check_t *check)
{
    size_t held = have < 3 ? have : 3, i, seen = have + http_look(trans, buf, have, 0, deadline);

    if (seen == have)
        return 0;
    //the last bytes held may begin the blank line
    i = tessaro_http_blank_line(buf->text, have - held, seen);
    if (i + 3 < seen)
        http_head_check_keep(check, buf->text, i + 2, buf->expect);
    if (i + 3 >= seen || check->refusal != TESSARO_HTTP_REFUSED_NONE || check->framing != TESSARO_HTTP_BY_LENGTH)
        seen = i + 3 < seen ? i + 4 : seen;
    else if (check->length < seen - (i + 4))
        seen = i + 4 + check->length;
    //what was only looked at is not held yet
    buf->text[have] = '\0';
    return seen - have;
}

//the room a XOP package of length bytes behind body (its head's fields checked into head) needs to become the Base64 text of its largest
//part where it lies (up to the buffer's limit), 0 for any other message. The buffer takes that room
//at once when a quarter of it has come: grown to the message's length and then again for the text,
//it would hold an old room beside a new one at each step
static size_t http_text_room(const tessaro_http_buffer_t *buf, const http_head_t *head, size_t body, size_t length)
{
    static const char xop[] = "application/xop+xml";
    size_t type_len = head->type_len, room, i;
    const char *type = head->type;

    //a multipart/related type that names XOP's root type (the decoder reads the package itself)
    if (type == NULL || type_len < 17 || !tessaro_http_is_word(type, 17, "multipart/related")
        || length > ((size_t)-1) / 2)
        return 0;
    for (i = 17; i + sizeof(xop) - 1 <= type_len && !tessaro_http_is_word(type + i, sizeof(xop) - 1, xop); i++)
        ;
    if (i + sizeof(xop) - 1 > type_len)
        return 0;
    room = body + length + length / 3 + 8;
    return room < buf->limit ? room : buf->limit;
}

//where the fields a request's reader and its dispatch ask again lie in its head: its first Content-Type's
//and SOAPAction's values (_at 0: none)
typedef struct http_frame_fields_t {
    size_t type_at, type_len;
    size_t action_at, action_len;
} http_frame_fields_t;

//where the framing of a request that is coming has got to, in a server's tessaro_server_frame_t: the
//bytes looked at (the head's, then the chunks'), where the body begins and the request ends (0: not
//known yet) and the chunks read, each counted from behind the empty line the request may come after
//(lead: its bytes); and, once its head passed the reader's check and frames the body by its length,
//what the reader and the dispatch would learn of the head again: by_length, whether it keeps the
//connection open and its fields, kept where the chunks would be (such a body has none)
typedef struct http_frame_t {
    size_t at;
    size_t lf; //the head's bytes looked at for a refusal before its end (http_head_early)
    size_t body;
    size_t end;
    union {
        tessaro_http_chunks_t chunks;
        http_frame_fields_t fields;
    } kept;
    unsigned char by_length;
    unsigned char keeps;
    unsigned char lead;
} http_frame_t;

//the frame's state must fit the server's room for it
typedef char http_frame_fits[sizeof(http_frame_t) <= sizeof(((tessaro_server_frame_t *)0)->state) ? 1 : -1];

//a whole request whose head the server's framing check read as it came, framed by its length, is
//taken as it is, the head not read again: its bytes from what the server read (unless the message
//has taken their block as its room already), in room the reader would want for them, and where its
//header block ends in *header_end. 0 when the request is no such one
static int http_take_framed(tessaro_trans_t *trans, tessaro_http_buffer_t *message, size_t *have, size_t *header_end)
{
    http_frame_t frame;
    size_t end, need;

    if (trans->framed == NULL || message->expect != TESSARO_HTTP_EXPECT_REQUEST)
        return 0;
    memcpy(&frame, trans->framed->state, sizeof(frame));
    end = frame.end;
    if (!frame.by_length || end == 0 || (*have != end && (*have != 0 || trans->carry_length < frame.lead + end)))
        return 0;
    if (*have == 0) {
        need = trans->framed->want > end ? trans->framed->want : end + 1;
        if (http_grow(message, need, message->limit) != 0)
            return 0;
        //the empty line before it is no part of it
        trans->carry += frame.lead;
        trans->carry_length -= frame.lead;
        http_carried(trans, message->text, &end, 1);
        *have = end;
    }
    message->text[end] = '\0';
    trans->keep_open = frame.keeps;
    *header_end = frame.body - 4;
    message->head.end = *header_end;
    message->head.type_at = frame.kept.fields.type_at;
    message->head.type_len = frame.kept.fields.type_len;
    return 1;
}

//a whole answer whose head a client's framing check read as it came, framed by its length, that the
//message took as its room (tessaro_http_adopt) with nothing behind it, is taken as it is, the head not
//read again; where its header block ends in *header_end. 0 when the answer is no such one
static int http_take_answer_framed(tessaro_trans_t *trans, tessaro_http_buffer_t *message, size_t have, size_t *header_end)
{
    const tessaro_http_answer_frame_t *frame = trans->answer_framed;

    //the frame tells of the first message read only (an interim answer may come before the last)
    trans->answer_framed = NULL;
    if (frame == NULL || message->expect == TESSARO_HTTP_EXPECT_REQUEST || !frame->by_length || have != frame->end
        || have >= message->size)
        return 0;
    message->text[have] = '\0';
    trans->keep_open = frame->keeps;
    *header_end = frame->body - 4;
    message->head.end = *header_end;
    message->head.type_at = frame->type_at;
    message->head.type_len = frame->type_len;
    return 1;
}

//the first line of the message[0..length) a server read, when it is a request line (whatever followed
//it): a copy (malloc) for the server's access log, else NULL
char *tessaro_http_request_line(const tessaro_http_buffer_t *message, size_t length)
{
    size_t end = message->text != NULL ? tessaro_http_line_end(message->text, 0, length) : length;
    int request, version;
    char *line;

    if (end == length || !http_is_start_line(message->text, end, &request, &version) || !request
        || (line = (char *)malloc(end + 1)) == NULL)
        return NULL;
    memcpy(line, message->text, end);
    line[end] = '\0';
    return line;
}

//a server's GET or HEAD, whose header block ends at message->text[header_end]: the support library's
//whole answer, with the document it names, goes on the server's connection, else to trans->document,
//sent in place of a packet's
static int http_document_read(
    tessaro_trans_t *trans, const tessaro_http_buffer_t *message, size_t header_end, int *refused)
{
    tessaro_server_document_request_t request;
    const char *text = message->text;
    size_t line_end = tessaro_http_line_end(text, 0, header_end + 2);
    int method = http_method(text);

    if (message->expect != TESSARO_HTTP_EXPECT_REQUEST || (method != HTTP_METHOD_GET && method != HTTP_METHOD_HEAD))
        return 0;
    memset(&request, 0, sizeof(request));
    request.head = method == HTTP_METHOD_HEAD;
    //the head passed the check: a space ends the method and one the target
    request.target = (const char *)memchr(text, ' ', line_end) + 1;
    request.target_length
        = (size_t)((const char *)memchr(request.target, ' ', line_end - (size_t)(request.target - text))
            - request.target);
    request.host = tessaro_http_header_value(text, header_end + 2, "Host", &request.host_length);
    request.socket = trans->socket;
    request.tls = trans->tls != NULL;
    request.keep = trans->keep_open;
    if (trans->connection != NULL) {
        trans->keep_open
            = tessaro_server_document_send(trans->documents, &request, trans->connection) == 0 && request.keep;
        trans->document_status = request.status != 0 ? request.status : -1;
        return 0;
    }
    if (tessaro_server_document_answer(trans->documents, &request, &trans->document, &trans->document_length) != 0)
        return http_refused(refused, TESSARO_HTTP_REFUSED_MEMORY);
    trans->keep_open = request.keep;
    trans->document_status = request.status;
    return 0;
}

//one HTTP message framed by its Content-Length, its chunks or (a response) the connection's close,
//into the buffer, which grows while the message comes up to its limit; timeout (seconds) bounds the
//whole message, not each receive. *length: the bytes the buffer holds already, then the message's.
//A message whose form is wrong or that passes the limit is refused with -1 and, when refused is
//given, the reason in *refused
int tessaro_http_read(
    tessaro_trans_t *trans, tessaro_http_buffer_t *message, tessaro_size_t *length, int timeout, int *refused)
{
    int result = 0, framing = TESSARO_HTTP_BY_LENGTH, refusal, led = 0;
    size_t have = *length, body = 0, header_end, l_length = 0, arrived, room;
    http_head_t head;
    http_head_check_t check = { 0 };
    tessaro_http_head_found_t found;
    tessaro_usec_t deadline = timeout < 0 ? -1 : tessaro_clock_usec() + (tessaro_usec_t)timeout * TESSARO_USEC_PER_SEC;

    if (refused != NULL)
        *refused = TESSARO_HTTP_REFUSED_NONE;
    message->refusal = TESSARO_HTTP_REFUSED_NONE;
    memset(&message->head, 0, sizeof(message->head));
    if (have >= message->limit)
        return -1;
    if (http_take_framed(trans, message, &have, &header_end) || http_take_answer_framed(trans, message, have, &header_end)) {
        *length = have;
        return http_document_read(trans, message, header_end, refused);
    }
    if (http_grow(message, have + 1, message->limit) != 0)
        return http_room_refused(message, -1, refused);
    message->text[have] = '\0';
#ifdef _WIN32
    //a non-blocking socket spares each Winsock receive switching its mode there and back; POSIX
    //receives are told not to wait whatever the mode. What a server read for the transport needs no mode
    if (trans->carry == NULL)
        tessaro_socket_set_block(trans->socket, 0);
#endif
    //a message's first bytes mostly have not come yet on a plain connection that awaits an answer (its
    //request has just gone) or has carried a message before (a kept one): waiting first spares a
    //receive or a look that finds nothing (a failed wait is theirs to report)
    if (have == 0 && trans->carry_length == 0 && trans->tls == NULL
        && (message->expect == TESSARO_HTTP_EXPECT_ANSWER || trans->received > 0))
        tessaro_socket_wait(
            trans->socket, 0, tessaro_trans_timeout(trans, deadline < 0 ? -1 : deadline - tessaro_clock_usec()));

    //the header block, whatever the pieces it arrives in; one empty line before a request is passed over
    for (;;) {
        if (!led && message->expect == TESSARO_HTTP_EXPECT_REQUEST && have >= 2 && body == 0 && message->text[0] == '\r'
            && message->text[1] == '\n') {
            memmove(message->text, message->text + 2, have - 1);
            have -= 2;
            led = 1;
            check.end = 0;
        }
        header_end = tessaro_http_blank_line(message->text, body, have);
        if (header_end + 3 < have)
            break;
        if (have + 1 >= message->limit)
            return http_refused(refused, TESSARO_HTTP_REFUSED_HEAD_SIZE);
        //a request's head that cannot become one is answered at once, not waited on
        if (message->expect == TESSARO_HTTP_EXPECT_REQUEST
            && (refusal = http_head_early(message->text, body > 0 ? body - 1 : 0, have)) != TESSARO_HTTP_REFUSED_NONE)
            return http_refused(refused, refusal);
        body = header_end;
        //nothing that is not the answer's can come behind it (the client asked for one answer at a
        //time): what came is taken as it is, without being looked at first
        arrived = message->expect == TESSARO_HTTP_EXPECT_ANSWER ? (size_t)-1
                                                                : http_message_arrived(trans, message, have, deadline, &check);
        result = http_receive_more(
            trans, message, &have, arrived > 0 ? arrived : http_room_before(message->text, have, "\r\n\r\n"), deadline);
        *length = have;
        if (result != 0)
            return http_room_refused(message, result, refused);
    }
    body = header_end + 4;
    refusal = http_head_check_taken(&check, message->text, header_end + 2, message->expect, &l_length, &framing, &head);
    trans->keep_open = http_keeps_open(message->text, header_end + 2, &head);
    //(an offset: the text may move as the body comes)
    found.type_at = http_type_at(message->text, &head);
    found.type_len = head.type_len;
    found.end = header_end;
    if (refusal != TESSARO_HTTP_REFUSED_NONE) {
        result = http_refused(refused, refusal);
    } else if (framing == TESSARO_HTTP_BY_CHUNKS || framing == TESSARO_HTTP_BY_CHUNKS_BESIDE_LENGTH) {
        result = http_dechunk(trans, message, body, &have, deadline, refused);
    } else if (framing == TESSARO_HTTP_TO_CLOSE) {
        result = http_read_to_close(trans, message, &have, deadline, refused);
    } else if (l_length >= message->limit - body) {
        result = http_refused(refused, TESSARO_HTTP_REFUSED_SIZE);
    } else {
        if (have > body + l_length) {
            memset(message->text + body + l_length, 0, have - body - l_length);
            have = body + l_length;
            //bytes behind an answer were sent unasked: the connection is not used again
            trans->keep_open = 0;
        }
        room = http_text_room(message, &head, body, l_length);
        //the room grows as the body comes, up to the length announced
        while (result == 0 && have < body + l_length) {
            if (room > 0 && have + 1 >= message->size && message->size >= room / 4
                && http_grow(message, room, room) != 0)
                result = -1;
            else
                result = http_receive_more(trans, message, &have, body + l_length - have, deadline);
        }
    }
    http_room_refused(message, result, refused);
    if (result == 0)
        result = http_document_read(trans, message, header_end, refused);
    //after a message read wrong, framed two ways or ended by the close, what follows on the
    //connection is suspect or nothing
    if (result != 0 || framing == TESSARO_HTTP_BY_CHUNKS_BESIDE_LENGTH || framing == TESSARO_HTTP_TO_CLOSE)
        trans->keep_open = 0;
    if (result == 0)
        message->head = found;
    message->text[have] = '\0';
    *length = have;
    return result;
}

//the head of a request whose header block ends at bytes[head), its fields checked into *fields: where
//the request ends, or for chunks where they begin; the head's end for a head the reader refuses (it
//answers from the head)
static void http_frame_head(const char *bytes, size_t head, size_t limit, http_frame_t *frame, http_head_t *fields)
{
    size_t length = 0;
    int framing;

    frame->body = head + 2;
    frame->end = frame->body;
    if (http_head_checked(bytes, head, TESSARO_HTTP_EXPECT_REQUEST, &length, &framing, fields) != TESSARO_HTTP_REFUSED_NONE)
        return;
    if (framing == TESSARO_HTTP_BY_LENGTH) {
        frame->by_length = length < limit - frame->body;
        frame->end = frame->by_length ? frame->body + length : frame->body;
        frame->keeps = http_keeps_open(bytes, head, fields);
        frame->kept.fields.type_at = http_type_at(bytes, fields);
        frame->kept.fields.type_len = fields->type_len;
        frame->kept.fields.action_at = fields->action != NULL ? (size_t)(fields->action - bytes) : 0;
        frame->kept.fields.action_len = fields->action_len;
        return;
    }
    frame->end = 0;
    frame->at = frame->body;
    frame->kept.chunks.phase = TESSARO_HTTP_CHUNK_SIZE_FIRST;
    frame->kept.chunks.out = frame->body;
    frame->kept.chunks.limit = limit;
}

//the room the reader will want for a request of known length whose head's fields are checked into
//head: its bytes and NUL, or what its XOP package needs to become text where it lies
static size_t http_frame_room(const char *bytes, const http_head_t *head, size_t limit, const http_frame_t *frame)
{
    tessaro_http_buffer_t buf = { (char *)bytes, 0, limit, 0, TESSARO_HTTP_EXPECT_REQUEST, { 0, 0, 0 } };
    size_t room;

    if (frame->end <= frame->body)
        return 0;
    room = http_text_room(&buf, head, frame->body, frame->end - frame->body);
    return room > frame->end ? room : frame->end + 1;
}

//whether a request whose header block ends at bytes[head), its fields checked into fields, and whose head
//frame found taken by the reader with a body to come, asks to be told to go on before it sends the body
//(Expect: 100-continue, in HTTP/1.1)
static int http_asks_to_go_on(const char *bytes, size_t head, const http_head_t *fields, const http_frame_t *frame)
{
    size_t line_end = tessaro_http_line_end(bytes, 0, head);

    if (frame->by_length ? frame->end == frame->body : frame->end != 0)
        return 0;
    return fields->expect != NULL && tessaro_http_is_word(fields->expect, fields->expect_len, "100-continue")
        && memcmp(bytes + line_end - 8, "HTTP/1.1", 8) == 0;
}

//where the first CR LF CR LF in bytes[at..seen) begins, or where the last three bytes looked at
//begin when there is none (they may begin it), the CRs found at once rather than each byte compared
size_t tessaro_http_blank_line(const char *bytes, size_t at, size_t seen)
{
    const char *cr;

    while (at + 3 < seen) {
        if ((cr = (const char *)memchr(bytes + at, '\r', seen - 3 - at)) == NULL)
            return seen - 3;
        at = (size_t)(cr - bytes);
        if (memcmp(cr, "\r\n\r\n", 4) == 0)
            return at;
        at++;
    }
    return at;
}

//a server's framing check (tessaro_server_frame_fn): whether bytes[0..have) hold a whole request as
//this reader reads it, looking at each byte once over the calls; a head the reader refuses, or one
//longer than the bound, needs no more to be answered
int tessaro_http_frame_request(
    const char *bytes, tessaro_size_t have, tessaro_size_t most, tessaro_server_frame_t *state)
{
    size_t limit = most + 1;
    //bytes are looked at no further than the bound, so that the telling is the same whatever the
    //pieces they came in
    size_t seen = have < limit - 1 ? have : limit - 1;
    http_frame_t frame;
    int refusal = TESSARO_HTTP_REFUSED_NONE;

    memcpy(&frame, state->state, sizeof(frame));
    state->most = limit - 1;
    //one empty line before a request is passed over (a client may send one behind a body), once it is
    //known to be one; the rest is counted from behind it
    if (frame.lead == 0 && frame.at == 0 && frame.lf == 0 && frame.body == 0 && have > 0 && bytes[0] == '\r') {
        if (have == 1)
            return TESSARO_FRAME_MORE;
        frame.lead = bytes[1] == '\n' ? 2 : 0;
    }
    bytes += frame.lead;
    have -= frame.lead;
    seen = seen > frame.lead ? seen - frame.lead : 0;
    if (frame.body == 0) {
        frame.at = tessaro_http_blank_line(bytes, frame.at, seen);
        if (frame.at + 3 < seen) {
            //(the head's end taken before framing it: for chunks that moves at to the body)
            size_t head = frame.at + 2;
            http_head_t fields;

            http_frame_head(bytes, head, limit, &frame, &fields);
            state->want = http_frame_room(bytes, &fields, limit, &frame);
            state->go_on = http_asks_to_go_on(bytes, head, &fields, &frame);
        } else if (http_head_early(bytes, frame.lf, seen) != TESSARO_HTTP_REFUSED_NONE) {
            //refused already: the reader answers from what came
            frame.body = frame.end = seen;
        }
        frame.lf = seen;
    }
    if (frame.body > 0 && frame.end == 0 && frame.at < seen) {
        frame.at += tessaro_http_chunks_walk(&frame.kept.chunks, (char *)bytes, frame.at, seen, 0, &refusal);
        if (refusal != TESSARO_HTTP_REFUSED_NONE || frame.kept.chunks.phase == TESSARO_HTTP_CHUNK_DONE)
            frame.end = frame.at;
    }
    memcpy(state->state, &frame, sizeof(frame));
    state->end = frame.end > 0 ? frame.lead + frame.end : 0;
    if (frame.body == 0)
        return have >= limit - 1 ? TESSARO_FRAME_WHOLE : TESSARO_FRAME_MORE;
    if (frame.end > 0)
        return have >= frame.end ? TESSARO_FRAME_WHOLE : TESSARO_FRAME_MORE;
    //chunks whose bytes pass the bound, though what they hold may not
    return have >= limit - 1 ? TESSARO_FRAME_TOO_LONG : TESSARO_FRAME_MORE;
}

//an offset from behind the empty line a request came after, as one from its first byte (0 stays: none)
static size_t http_from_lead(const http_frame_t *frame, size_t at)
{
    return at > 0 ? frame->lead + at : 0;
}

int tessaro_http_framed_head(const tessaro_server_frame_t *state, tessaro_http_request_head_t *head)
{
    http_frame_t frame;

    memcpy(&frame, state->state, sizeof(frame));
    if (!frame.by_length || frame.body < 4)
        return 0;
    head->end = frame.lead + frame.body - 4;
    head->type_at = http_from_lead(&frame, frame.kept.fields.type_at);
    head->type_len = frame.kept.fields.type_len;
    head->action_at = http_from_lead(&frame, frame.kept.fields.action_at);
    head->action_len = frame.kept.fields.action_len;
    return 1;
}

int tessaro_http_answer_whole(tessaro_http_answer_frame_t *frame, char *bytes, size_t have, size_t limit, int closed)
{
    size_t length = 0;
    int refusal = TESSARO_HTTP_REFUSED_NONE;
    http_head_t head;

    if (closed || have + 1 >= limit)
        return 1;
    if (frame->body == 0) {
        frame->at = tessaro_http_blank_line(bytes, frame->at, have);
        if (frame->at + 3 >= have)
            return 0;
        frame->body = frame->at + 4;
        //a head the reader refuses needs nothing more
        if (http_head_checked(bytes, frame->at + 2, TESSARO_HTTP_EXPECT_ANSWER, &length, &frame->framing, &head)
            != TESSARO_HTTP_REFUSED_NONE)
            return 1;
        frame->by_length = frame->framing == TESSARO_HTTP_BY_LENGTH && length < limit - frame->body;
        frame->end = frame->by_length ? frame->body + length : frame->body;
        frame->keeps = frame->by_length && http_keeps_open(bytes, frame->at + 2, &head);
        frame->type_at = http_type_at(bytes, &head);
        frame->type_len = head.type_len;
        frame->at = frame->body;
        frame->chunks.phase = TESSARO_HTTP_CHUNK_SIZE_FIRST;
        frame->chunks.out = frame->body;
        frame->chunks.limit = limit;
    }
    if (frame->framing == TESSARO_HTTP_BY_LENGTH)
        return have >= frame->end;
    if (frame->framing == TESSARO_HTTP_TO_CLOSE)
        return 0;
    frame->at += tessaro_http_chunks_walk(&frame->chunks, bytes, frame->at, have, 0, &refusal);
    return refusal != TESSARO_HTTP_REFUSED_NONE || frame->chunks.phase == TESSARO_HTTP_CHUNK_DONE;
}

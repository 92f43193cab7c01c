// SPDX-License-Identifier: Apache-2.0
/* tessaro: a message's header fields as a project's packet holds them (see tessaro_http.h). */
#include "tessaro_http.h"

#include <stdio.h>
#include <string.h>

#include "tessaro_decode.h"

//the name's and the value's room of field i
static char *tessaro_http_name_room(const tessaro_http_field_rooms_t *rooms, int i)
{
	return rooms->names + (size_t)i * rooms->stride;
}

static char *tessaro_http_value_room(const tessaro_http_field_rooms_t *rooms, int i)
{
	return rooms->values + (size_t)i * rooms->stride;
}

//the first CR LF at or behind text (a NUL ends it), NULL where none is: strchr leaps to each CR
static const char *tessaro_http_fields_line_end(const char *text)
{
	for(; (text = strchr(text, '\r')) != NULL; text++){
		if(text[1] == '\n')
			return text;
	}
	return NULL;
}

int tessaro_http_fields_read(const char *buffer, const tessaro_http_field_rooms_t *rooms, int *count)
{
	const char	*beginindex, *endindex, *lineend, *valueend;

	beginindex = strstr(buffer, "\r\n");
	if(beginindex == NULL)
		return -1;
	beginindex += 2;
	for(; *count < rooms->room; beginindex = lineend + 2){
		if(beginindex[0] == '\r' && beginindex[1] == '\n')
			break;
		//a line without a colon before its end ends the header lines
		endindex = strchr(beginindex, ':');
		lineend = tessaro_http_fields_line_end(beginindex);
		if(endindex == NULL || lineend == NULL || endindex > lineend)
			break;
		if(endindex - beginindex >= (long)rooms->name_size)
			continue;
		tessaro_decode_copy(tessaro_http_name_room(rooms, *count), rooms->name_size, beginindex, (size_t)(endindex - beginindex));
		//the value without the blanks around it and without the line's end
		for(endindex++; endindex < lineend && (*endindex == ' ' || *endindex == '\t'); endindex++)
			;
		for(valueend = lineend; valueend > endindex && (valueend[-1] == ' ' || valueend[-1] == '\t'); valueend--)
			;
		if(valueend - endindex >= (long)rooms->value_size)
			continue;
		tessaro_decode_copy(tessaro_http_value_room(rooms, *count), rooms->value_size, endindex, (size_t)(valueend - endindex));
		(*count)++;
	}
	return 0;
}

//field i as the name and value given
static void tessaro_http_field_set(const tessaro_http_field_rooms_t *rooms, int i, const char *name, const char *value)
{
	snprintf(tessaro_http_name_room(rooms, i), rooms->name_size, "%s", name);
	snprintf(tessaro_http_value_room(rooms, i), rooms->value_size, "%s", value);
}

int tessaro_http_refusal_fields(const tessaro_http_field_rooms_t *rooms, int refusal)
{
	memset(rooms->names, 0, (size_t)rooms->room * rooms->stride);
	tessaro_http_field_set(rooms, 0, "Connection", "close");
	tessaro_http_field_set(rooms, 1, "Content-Type", "text/plain; charset=utf-8");
	if(refusal != TESSARO_HTTP_REFUSED_METHOD)
		return 2;
	tessaro_http_field_set(rooms, 2, "Allow", "GET, HEAD, POST");
	return 3;
}

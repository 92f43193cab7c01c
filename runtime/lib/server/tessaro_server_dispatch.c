// SPDX-License-Identifier: Apache-2.0
/* tessaro: a generated server's dispatch apart from its packets (see tessaro_server_dispatch.h). */
#include "tessaro_server_dispatch.h"

#include <string.h>

#include "tessaro_text.h"
#include "tessaro_util.h"

void tessaro_server_note_line(char *line, tessaro_server_connection_t *connection)
{
	char	*target;

	//a request line is a method, a target and a version, one space between each
	if(line == NULL || (target = strchr(line, ' ')) == NULL)
		return;
	*target++ = '\0';
	*strchr(target, ' ') = '\0';
	connection->method = line;
	connection->path = target;
}

int tessaro_server_seconds(const tessaro_server_connection_t *connection)
{
	tessaro_usec_t	left = connection->deadline - tessaro_clock_usec();

	return left <= 0 ? 1 : (int)((left + TESSARO_USEC_PER_SEC - 1) / TESSARO_USEC_PER_SEC);
}

void tessaro_server_fault_text(char *text)
{
	size_t	at, n, length = strlen(text);

	for(at = 0; at < length; at += n){
		if((n = tessaro_xml_char((const unsigned char *)text + at, length - at)) == 0){
			text[at] = '?';
			n = 1;
		}
	}
}

int tessaro_server_begins(const char *text, const char *word)
{
	for(; *word != '\0'; text++, word++)
		if(*text != *word && !(*text >= 'A' && *text <= 'Z' && *text - 'A' + 'a' == *word))
			return 0;
	return 1;
}

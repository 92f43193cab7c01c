// SPDX-License-Identifier: Apache-2.0
/* The demo's sample messages as they go on the wire, each written to a file for the schema check.
 * corpus_build.sh includes the project's demo source before this (its main renamed), replaces
 * kvproj and KVPROJ by the project's name and calls demo_sample_files once per call of the demo's
 * main: N.VERSION.LABEL.request.xml and, where a response answers, N.VERSION.LABEL.response.xml
 * hold the envelope of the sample request and of the answer the demo's server sends (N counts the
 * calls, VERSION is 11 or 12, LABEL is the demo's name of the call: the operation's, with what
 * tells it from another of that name after a space). */
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

/* reads the other end of the message's connection until it closes */
static void *demo_sample_drain(void *end)
{
	char	bytes[4096];

	while(read(*(int *)end, bytes, sizeof(bytes)) > 0)
		;
	return NULL;
}

/* the envelope of a message sent: from the first tag behind the head to the Envelope's end tag */
static int demo_sample_write(const char *path, const char *message, size_t length)
{
	const char	*body = strstr(message, "\r\n\r\n");
	const char	*end = NULL, *at;
	FILE	*file;

	if(body == NULL || (body = strchr(body, '<')) == NULL)
		return -1;
	for(at = body; (at = strstr(at, "Envelope>")) != NULL && at < message + length; at++)
		end = at + strlen("Envelope>");
	if(end == NULL || (file = fopen(path, "wb")) == NULL)
		return -1;
	fwrite(body, 1, (size_t)(end - body), file);
	return fclose(file) == 0 ? 0 : -1;
}

/* the sample message of kind filled as the demo fills it, sent, and its envelope written to path */
static int demo_sample_file(const char *path, unsigned int kind, int direction, int version)
{
	kvproj_proto_packet_t	*pk = (kvproj_proto_packet_t *)calloc(1, sizeof(*pk));
	kvproj_proto_trans_t	trans;
	pthread_t	drain;
	int	ends[2];
	int	result = -1;

	if(pk == NULL || socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0){
		free(pk);
		return -1;
	}
	memset(&trans, 0, sizeof(trans));
	trans.socket = ends[0];
	trans.keep_sent = 1;
	demo_sample_message(pk, kind, direction);
	pk->soap_version = version;
	if(pthread_create(&drain, NULL, demo_sample_drain, &ends[1]) == 0){
		if(kvproj_proto_sendpacket(&trans, pk, 30) == 0 && trans.sent != NULL)
			result = demo_sample_write(path, trans.sent, trans.sent_length);
		shutdown(ends[0], SHUT_RDWR);
		pthread_join(drain, NULL);
	}
	kvproj_release_packet(pk);
	free(pk);
	free(trans.sent);
	close(ends[0]);
	close(ends[1]);
	return result;
}

/* the files of one operation; 0, else 1 with a line that says which could not be made */
static int demo_sample_files(const char *operation, unsigned int request, unsigned int response, int version)
{
	static int	calls;
	char	path[512];
	int	soap = version == KVPROJ_SOAP_1_2 ? 12 : 11;

	calls++;
	snprintf(path, sizeof(path), "%d.%d.%.400s.request.xml", calls, soap, operation);
	if(demo_sample_file(path, request, KVPROJ_DIRECTION_REQUEST, version) != 0){
		printf("%s: the sample request could not be sent\n", operation);
		return 1;
	}
	if(response == KVPROJ_PROTO_HTTP)
		return 0;
	snprintf(path, sizeof(path), "%d.%d.%.400s.response.xml", calls, soap, operation);
	if(demo_sample_file(path, response, KVPROJ_DIRECTION_RESPONSE, version) != 0){
		printf("%s: the sample response could not be sent\n", operation);
		return 1;
	}
	return 0;
}

// SPDX-License-Identifier: Apache-2.0
/* The peer's side of the generated-code benchmark: the C that wsdl2h -c and
 * soapcpp2 -c generated from ledger.wsdl, driven as its own client and server
 * would drive it. In memory, requests are written to a string (soap->os) and
 * responses read from one (soap->is); responses are written as its server
 * writes them. Every context writes in GSOAP_OUTPUT_MODE, which the bench
 * gives: the output mode a user tuning for speed chooses (the default writes
 * each message twice, once only to count its length). Built at bench time
 * with the generated files beside it. */
#include <arpa/inet.h>
#include <pthread.h>
#include <sys/socket.h>

#include "soapH.h"
#include "LedgerSoap.nsmap"

#include "bench_driver.h"

#ifndef GSOAP_OUTPUT_MODE
#error "the bench gives GSOAP_OUTPUT_MODE"
#endif

// Each payload is built once by fill_payloads and shared by every case; the requests and the
// echoed responses point into these arrays rather than copying them.
static struct ns1__Record bench_records[BENCH_RECORDS];
static struct ns1__Level bench_levels[BENCH_DEPTH];
static int bench_numbers[BENCH_ARRAY];
static struct ns1__Record bench_structs[BENCH_STRUCTS];
// The generated RecordArray takes an array of pointers, so fill_payloads makes entry i point at
// bench_structs[i].
static struct ns1__Record *bench_struct_items[BENCH_STRUCTS]; /* its array holds pointers */
// The name strings are shared: entries below BENCH_RECORDS serve bench_records, the first
// BENCH_DEPTH of them also serve bench_levels, and all of them serve bench_structs.
static char *bench_names[BENCH_STRUCTS];

// Record i gets the name "record-i", an amount of i * 1.25 and is active when i is odd; for
// example, record 3 is "record-3", 3.75 and true.
static void fill_payloads(void)
{
	int i;

	for (i = 0; i < BENCH_RECORDS; i++) {
		bench_names[i] = strdup(bench_record_name(i));
		bench_records[i].id = i;
		bench_records[i].name = bench_names[i];
		bench_records[i].amount = i * 1.25;
		bench_records[i].active = i % 2 ? xsd__boolean__true_ : xsd__boolean__false_;
	}
	for (i = 0; i < BENCH_DEPTH; i++) {
		bench_levels[i].name = bench_names[i];
		bench_levels[i].depth = i;
		// The levels form one chain 200 deep, and only the last has no inner level.
		bench_levels[i].inner = i + 1 < BENCH_DEPTH ? &bench_levels[i + 1] : NULL;
	}
	for (i = 0; i < BENCH_ARRAY; i++)
		bench_numbers[i] = i * 7 - 5000;
	for (i = 0; i < BENCH_STRUCTS; i++) {
		// The static array starts zeroed, so only names at BENCH_RECORDS and above are still NULL
		// here; the first 10000 are reused.
		if (bench_names[i] == NULL)
			bench_names[i] = strdup(bench_record_name(i));
		bench_structs[i].id = i;
		bench_structs[i].name = bench_names[i];
		bench_structs[i].amount = i * 0.75;
		bench_structs[i].active = i % 3 ? xsd__boolean__true_ : xsd__boolean__false_;
		bench_struct_items[i] = &bench_structs[i];
	}
}

/* what the server's operations answer: the request's values, as an echo */
int __ns1__Exchange(struct soap *soap, struct _ns1__Records *in, struct _ns1__RecordsResponse *out)
{
	(void)soap;
	// The echo hands back the request's pointer and count, so the response serializes the same
	// records without copying them.
	out->__sizerecord = in->__sizerecord;
	out->record = in->record;
	return SOAP_OK;
}

int __ns1__Descend(struct soap *soap, struct _ns1__Tree *in, struct _ns1__TreeResponse *out)
{
	(void)soap;
	out->root = in->root;
	return SOAP_OK;
}

int ns1__Scale(struct soap *soap, struct IntArray *values, struct ns1__ScaleResponse *out)
{
	(void)soap;
	out->scaled = values;
	return SOAP_OK;
}

int ns1__Archive(struct soap *soap, struct RecordArray *records, struct ns1__ArchiveResponse *out)
{
	(void)soap;
	out->archived = records;
	return SOAP_OK;
}

enum { RECORDS, TREE, ARRAY, STRUCTS };

// One context serves all four cases; which selects the operation, and the request and response
// fields of the other cases stay untouched.
typedef struct kind_t {
	int which;          /* RECORDS, TREE, ARRAY or STRUCTS */
	struct soap *soap;
	const char *written; /* the request or response written last */
	char *response;     /* the response read by the decoding steps */
	struct _ns1__Records records;
	struct _ns1__RecordsResponse records_out;
	struct _ns1__Tree tree;
	struct _ns1__TreeResponse tree_out;
	struct IntArray numbers;
	struct ns1__ScaleResponse scaled;
	struct RecordArray archive;
	struct ns1__ArchiveResponse archived;
} kind_t;

/* a request written to a string needs no connection: none is opened or closed */
static SOAP_SOCKET no_socket(struct soap *soap, const char *endpoint, const char *host, int port)
{
	(void)soap;
	(void)endpoint;
	(void)host;
	(void)port;
	// With soap->os set, the message goes into that string, so nothing is sent on the value
	// returned here.
	return 1;
}

static int no_close(struct soap *soap)
{
	(void)soap;
	return SOAP_OK;
}

static int written(kind_t *k, int error)
{
	// os is cleared so that a later send or response does not also write into k->written.
	k->soap->os = NULL;
	// The step fails when the send reported an error or nothing was written.
	return error != SOAP_OK || k->written == NULL ? -1 : 0;
}

static const char *const Endpoint = "http://127.0.0.1:4321/ledger";

static int encode(void *context)
{
	kind_t *k = context;
	int error;

	// Pointing soap->os at k->written makes the generated send write the whole request into one
	// string.
	k->soap->os = &k->written;
	if (k->which == RECORDS)
		error = soap_send___ns1__Exchange(k->soap, Endpoint, NULL, &k->records);
	else if (k->which == TREE)
		error = soap_send___ns1__Descend(k->soap, Endpoint, NULL, &k->tree);
	else if (k->which == ARRAY)
		error = soap_send_ns1__Scale(k->soap, Endpoint, NULL, &k->numbers);
	else
		error = soap_send_ns1__Archive(k->soap, Endpoint, NULL, &k->archive);
	// soap_end belongs to the measured step: it releases what the send allocated, so a batch does
	// not grow memory.
	soap_end(k->soap);
	return written(k, error);
}

/* the response as the generated server writes it (soap_serve_<operation>'s sending half) */
#define RESPOND(k, style, serialize, put, value, tag)                                                  \
	do {                                                                                               \
		(k)->soap->os = &(k)->written;                                                             \
		soap_begin((k)->soap);                                                                     \
		(k)->soap->encodingStyle = style;                                                          \
		soap_serializeheader((k)->soap);                                                           \
		serialize((k)->soap, value);                                                               \
		if (soap_begin_count((k)->soap) == 0 && ((k)->soap->mode & SOAP_IO_LENGTH))                \
			if (soap_envelope_begin_out((k)->soap) || soap_putheader((k)->soap) ||             \
			    soap_body_begin_out((k)->soap) || put((k)->soap, value, tag, "") ||           \
			    soap_body_end_out((k)->soap) || soap_envelope_end_out((k)->soap))             \
				break;                                                                     \
		if (soap_end_count((k)->soap) || soap_response((k)->soap, SOAP_OK) ||                      \
		    soap_envelope_begin_out((k)->soap) || soap_putheader((k)->soap) ||                     \
		    soap_body_begin_out((k)->soap) || put((k)->soap, value, tag, "") ||                   \
		    soap_body_end_out((k)->soap) || soap_envelope_end_out((k)->soap) ||                    \
		    soap_end_send((k)->soap))                                                              \
			break;                                                                             \
		(k)->response = strdup((k)->written);                                                      \
	} while (0)

// A NULL response means RESPOND broke off before its strdup, because a count or a write step
// failed.
static int keep_response(kind_t *k)
{
	k->soap->os = NULL;
	// RESPOND has already copied the written string, which lives in the context's managed memory
	// that soap_end releases.
	soap_end(k->soap);
	return k->response == NULL ? -1 : 0;
}

/* reads the response and checks that all of it came */
static int decode(void *context)
{
	kind_t *k = context;
	int error, whole;

	// Each decode reads the same response again from the start, because soap->is is set anew on
	// every step.
	k->soap->is = k->response;
	if (k->which == RECORDS) {
		error = soap_recv___ns1__Exchange(k->soap, &k->records_out);
		// The check proves that all 10000 records were read, not just that parsing returned
		// SOAP_OK.
		whole = k->records_out.__sizerecord == BENCH_RECORDS;
	} else if (k->which == TREE) {
		error = soap_recv___ns1__Descend(k->soap, &k->tree_out);
		// The tree is only checked for a root; its depth is not counted.
		whole = k->tree_out.root != NULL;
	} else if (k->which == ARRAY) {
		error = soap_recv_ns1__Scale(k->soap, &k->scaled);
		whole = k->scaled.scaled != NULL && k->scaled.scaled->__size == BENCH_ARRAY;
	} else {
		error = soap_recv_ns1__Archive(k->soap, &k->archived);
		whole = k->archived.archived != NULL && k->archived.archived->__size == BENCH_STRUCTS;
	}
	// Freeing the decoded data inside the step keeps repeated batches from growing memory, and it
	// lets bench_print_peak see what a single decode adds.
	soap_end(k->soap);
	k->soap->is = NULL;
	return error == SOAP_OK && whole ? 0 : -1;
}

/* the server thread: answers the connections one after another (keep-alive when the client keeps) */
static void *serve(void *context)
{
	struct soap *server = context;

	for (;;) {
		if (!soap_valid_socket(soap_accept(server)))
			continue;
		// soap_serve answers every request on the connection for as long as keep-alive lasts.
		soap_serve(server);
		soap_destroy(server);
		// The memory of each connection is released before the next accept.
		soap_end(server);
	}
	return NULL;
}

// The caller context holds the client and the echoed answer that call checks.
typedef struct caller_t {
	struct soap *soap;
	char endpoint[64];
	struct _ns1__Records records;
	struct _ns1__RecordsResponse answer;
} caller_t;

static int call(void *context)
{
	caller_t *c = context;
	// soap_call connects, or reuses a kept connection, sends ten records, and reads the echo.
	int error = soap_call___ns1__Exchange(c->soap, c->endpoint, NULL, &c->records, &c->answer);

	// The echo must return exactly BENCH_CALL_RECORDS records, or the step counts as failed.
	error = error == SOAP_OK && c->answer.__sizerecord == BENCH_CALL_RECORDS ? 0 : -1;
	// The answer's data is released on each call so that rates over many calls do not accumulate
	// memory.
	soap_end(c->soap);
	return error;
}

static int round_trips(void)
{
	// Both input and output keep connections open, so a keep-alive client can send many requests
	// on one socket.
	struct soap *server = soap_new2(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE | GSOAP_OUTPUT_MODE);
	struct sockaddr_in address;
	socklen_t size = sizeof(address);
	pthread_t thread;
	caller_t c;

	// Binding port 0 lets the system pick a free port, and getsockname then reads which port it
	// chose; the server thread is never joined, so it ends with the process.
	if (!soap_valid_socket(soap_bind(server, "127.0.0.1", 0, 100)) ||
	    getsockname(server->master, (struct sockaddr *)&address, &size) != 0 ||
	    pthread_create(&thread, NULL, serve, server) != 0)
		return -1;
	memset(&c, 0, sizeof(c));
	// sin_port is in network byte order, so ntohs turns it into the number the URL needs.
	snprintf(c.endpoint, sizeof(c.endpoint), "http://127.0.0.1:%u/ledger", (unsigned)ntohs(address.sin_port));
	c.records.__sizerecord = BENCH_CALL_RECORDS;
	c.records.record = bench_records;
	c.soap = soap_new2(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE | GSOAP_OUTPUT_MODE);
	// This context keeps its connection open, so after the first call the rate measures requests
	// on one socket.
	bench_print_rate("roundtrip_kept_connection", call, &c);
	// The kept socket is closed before the context is freed.
	soap_closesock(c.soap);
	soap_free(c.soap);
	// Without SOAP_IO_KEEPALIVE each call opens a new connection and closes it afterwards.
	c.soap = soap_new1(GSOAP_OUTPUT_MODE);
	bench_print_rate("roundtrip_new_connection", call, &c);
	soap_free(c.soap);
	return 0;
}

int main(int argc, char **argv)
{
	kind_t k;

	bench_only = argc > 1 ? argv[1] : NULL;
	fill_payloads();
	// Zeroing the context leaves response NULL and every unused request empty.
	memset(&k, 0, sizeof(k));
	k.soap = soap_new1(GSOAP_OUTPUT_MODE);
	// These hooks replace connecting and closing, so the sends in encode never open a socket for
	// Endpoint.
	k.soap->fopen = no_socket;
	k.soap->fclose = no_close;
	k.records.__sizerecord = BENCH_RECORDS;
	k.records.record = bench_records;
	k.tree.root = &bench_levels[0];
	k.numbers.__ptr = bench_numbers;
	k.numbers.__size = BENCH_ARRAY;
	k.archive.__ptr = bench_struct_items;
	k.archive.__size = BENCH_STRUCTS;

	k.which = RECORDS;
	bench_print_rate("records_encode", encode, &k);
	// The response echoes the request's records, as __ns1__Exchange would.
	k.records_out.__sizerecord = BENCH_RECORDS;
	k.records_out.record = bench_records;
	RESPOND(&k, NULL, soap_serialize__ns1__RecordsResponse, soap_put__ns1__RecordsResponse, &k.records_out,
	        "ns1:RecordsResponse");
	if (keep_response(&k) != 0)
		return 1;
	bench_print_rate("records_decode", decode, &k);
	// The peak is taken after the rate, on a decode of the same response.
	bench_print_peak("records_decode_kb", decode, &k);
	// The copy RESPOND made is freed and response reset, so keep_response can detect a failed
	// RESPOND in the next case.
	free(k.response);
	k.response = NULL;

	k.which = TREE;
	bench_print_rate("nested_encode", encode, &k);
	k.tree_out.root = &bench_levels[0];
	RESPOND(&k, NULL, soap_serialize__ns1__TreeResponse, soap_put__ns1__TreeResponse, &k.tree_out,
	        "ns1:TreeResponse");
	if (keep_response(&k) != 0)
		return 1;
	bench_print_rate("nested_decode", decode, &k);
	free(k.response);
	k.response = NULL;

	k.which = ARRAY;
	bench_print_rate("rpc_array_encode", encode, &k);
	// The array response reuses the request's IntArray, echoing it as ns1__Scale does.
	k.scaled.scaled = &k.numbers;
	// The rpc cases give the SOAP encoding style, which a generated server sets for rpc/encoded
	// operations.
	RESPOND(&k, "http://schemas.xmlsoap.org/soap/encoding/", soap_serialize_ns1__ScaleResponse,
	        soap_put_ns1__ScaleResponse, &k.scaled, "ns1:ScaleResponse");
	if (keep_response(&k) != 0)
		return 1;
	bench_print_rate("rpc_array_decode", decode, &k);
	free(k.response);
	k.response = NULL;

	// For the struct array only decoding is measured; no encode rate is printed.
	k.which = STRUCTS;
	k.archived.archived = &k.archive;
	RESPOND(&k, "http://schemas.xmlsoap.org/soap/encoding/", soap_serialize_ns1__ArchiveResponse,
	        soap_put_ns1__ArchiveResponse, &k.archived, "ns1:ArchiveResponse");
	if (keep_response(&k) != 0)
		return 1;
	bench_print_rate("rpc_structs_decode", decode, &k);
	bench_print_peak("rpc_structs_decode_kb", decode, &k);
	free(k.response);
	soap_free(k.soap);
	// The loopback round trips run last, after the in-memory context has been freed.
	return round_trips() == 0 ? 0 : 1;
}

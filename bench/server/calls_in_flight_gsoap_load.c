/* SPDX-License-Identifier: Apache-2.0 */
/* The peer's side of the calls-in-flight benchmark: CALLS calls of Add to the calculator server on
 * 127.0.0.1:PORT from N threads of the blocking calls that wsdl2h -c and soapcpp2 -c generated from
 * the calculator's WSDL, each thread with a context of its own and its kept connection
 * (SOAP_IO_KEEPALIVE), as its documentation has a threaded client do. It prints what
 * calls_in_flight_load prints, as often as the benchmark asks for the calls: the calls answered per
 * second and, for the first time, the memory the calls added at their peak (resident and the process's
 * own, over what it held before it started them), after one call that goes first, as there.
 *   calls_in_flight_gsoap_load PORT N CALLS */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "soapH.h"
#include "CalculatorSoap.nsmap"
#include "calls_in_flight_measure.h"

static char endpoint[64];
static int calls_total, per_thread, n;
static long failed;
static pthread_mutex_t failed_lock = PTHREAD_MUTEX_INITIALIZER;

static void *blocking_thread(void *first)
{
	struct soap *soap = soap_new1(SOAP_IO_KEEPALIVE);
	struct _ns1__Add in;
	struct _ns1__AddResponse out;
	long wrong = 0;
	int i, from = *(int *)first;

	for (i = from; i < from + per_thread && i < calls_total; i++) {
		in.a = i;
		in.b = 1;
		if (soap_call___ns1__Add(soap, endpoint, NULL, &in, &out) != SOAP_OK || out.sum != i + 1)
			wrong++;
		/* what the answer's reading allocated, kept by the context until this */
		soap_end(soap);
	}
	soap_closesock(soap);
	soap_free(soap);
	pthread_mutex_lock(&failed_lock);
	failed += wrong;
	pthread_mutex_unlock(&failed_lock);
	return NULL;
}

/* one call on a context of its own, freed after it: what the library costs once */
static void warm_up(void)
{
	struct soap *soap = soap_new1(SOAP_IO_KEEPALIVE);
	struct _ns1__Add in;
	struct _ns1__AddResponse out;

	in.a = in.b = 1;
	if (soap_call___ns1__Add(soap, endpoint, NULL, &in, &out) != SOAP_OK || out.sum != 2)
		failed++;
	soap_end(soap);
	soap_closesock(soap);
	soap_free(soap);
}

/* the calls from n threads, each with a context of its own */
static void threads(void)
{
	pthread_t *thread = (pthread_t *)calloc((size_t)n, sizeof(*thread));
	int *first = (int *)calloc((size_t)n, sizeof(*first));
	int i;

	for (i = 0; i < n; i++) {
		first[i] = i * per_thread;
		pthread_create(&thread[i], NULL, blocking_thread, &first[i]);
	}
	for (i = 0; i < n; i++)
		pthread_join(thread[i], NULL);
	free(first);
	free(thread);
}

int main(int argc, char **argv)
{
	if (argc < 4)
		return 2;
	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%s/calculator", argv[1]);
	n = atoi(argv[2]);
	calls_total = atoi(argv[3]);
	per_thread = (calls_total + n - 1) / n;
	serve_units(warm_up, threads, calls_total, &failed);
	return 0;
}

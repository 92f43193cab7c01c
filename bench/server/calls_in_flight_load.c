/* SPDX-License-Identifier: Apache-2.0 */
/* The client of the calls-in-flight benchmark: CALLS calls of Add to the calculator server on
 * 127.0.0.1:PORT, either from one thread as calls in flight over at most N connections, or from N
 * threads of blocking calls (a client and its kept connection each), as often as the benchmark asks
 * for them. It prints the calls answered per second and, for the first time, the memory the calls
 * added at their peak (resident and the process's own, over what it held before it started them:
 * calls_in_flight_measure.h). One blocking call goes first, before that measure: what any use of the
 * library pays once (its initialisation) is neither form's, and is printed apart.
 *   calls_in_flight_load PORT flight|threads N CALLS */
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "calculator_api.h"
#include "calls_in_flight_measure.h"

static char endpoint[64];
static int calls_total, per_thread;
static int n;	/* the connections the calls in flight go over, or the threads */
static long failed;
static pthread_mutex_t failed_lock = PTHREAD_MUTEX_INITIALIZER;

static void client_for(calculator_client_t *client)
{
	calculator_client_init(client, endpoint);
	calculator_client_set_proxy(client, "");
}

static void flight(void)
{
	int connections = n;
	calculator_client_t client;
	calculator_calls_t *calls = calculator_calls_new(connections);
	calculator_AddRequest_msg_t in;
	calculator_AddReply_msg_t *out = (calculator_AddReply_msg_t *)calloc((size_t)calls_total, sizeof(*out));
	/* a call waits on a descriptor only while a connection is its: one for each connection */
	struct pollfd *fds = (struct pollfd *)calloc((size_t)connections, sizeof(*fds));
	calculator_call_t *call;
	int i, count;

	client_for(&client);
	for (i = 0; i < calls_total; i++) {
		in.Add.a = i;
		in.Add.b = 1;
		calculator_Add_start(calls, &client, &in, &out[i], NULL, &call);
		calculator_call_set_user(call, &out[i]);
	}
	while (calculator_calls_in_flight(calls) > 0) {
		count = calculator_calls_fds(calls, fds, connections);
		poll(fds, (nfds_t)count, calculator_calls_poll_timeout(calls));
		calculator_calls_advance(calls, fds, count);
		while ((call = calculator_calls_done(calls)) != NULL) {
			calculator_AddReply_msg_t *sum = (calculator_AddReply_msg_t *)calculator_call_user(call);
			if (calculator_call_result(call) != 0 || sum->AddResponse.sum != (int)(sum - out) + 1)
				failed++;
			calculator_call_free(call);
		}
	}
	calculator_calls_free(calls);
	free(fds);
	free(out);
}

static void *blocking_thread(void *first)
{
	calculator_client_t client;
	calculator_AddRequest_msg_t in;
	calculator_AddReply_msg_t out;
	long wrong = 0;
	int i, from = *(int *)first;

	client_for(&client);
	for (i = from; i < from + per_thread && i < calls_total; i++) {
		in.Add.a = i;
		in.Add.b = 1;
		if (calculator_Add(&client, &in, &out, NULL) != 0 || out.AddResponse.sum != i + 1)
			wrong++;
	}
	calculator_client_close(&client);
	pthread_mutex_lock(&failed_lock);
	failed += wrong;
	pthread_mutex_unlock(&failed_lock);
	return NULL;
}

/* one call on a client of its own, closed after it: what the library costs once */
static void warm_up(void)
{
	calculator_client_t client;
	calculator_AddRequest_msg_t in;
	calculator_AddReply_msg_t out;

	client_for(&client);
	in.Add.a = in.Add.b = 1;
	if(calculator_Add(&client, &in, &out, NULL) != 0 || out.AddResponse.sum != 2)
		failed++;
	calculator_client_close(&client);
}

static void threads(void)
{
	int count = n;
	pthread_t *thread = (pthread_t *)calloc((size_t)count, sizeof(*thread));
	int *first = (int *)calloc((size_t)count, sizeof(*first));
	int i;

	per_thread = (calls_total + count - 1) / count;
	for (i = 0; i < count; i++) {
		first[i] = i * per_thread;
		pthread_create(&thread[i], NULL, blocking_thread, &first[i]);
	}
	for (i = 0; i < count; i++)
		pthread_join(thread[i], NULL);
	free(first);
	free(thread);
}

int main(int argc, char **argv)
{
	if (argc < 5)
		return 2;
	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%s/calculator", argv[1]);
	n = atoi(argv[3]);
	calls_total = atoi(argv[4]);
	serve_units(warm_up, strcmp(argv[2], "flight") == 0 ? flight : threads, calls_total, &failed);
	return 0;
}

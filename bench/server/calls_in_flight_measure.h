/* SPDX-License-Identifier: Apache-2.0 */
/* What the calls-in-flight benchmark's clients measure alike: the clock and the resident memory, and
 * how they take the benchmark's asks for units of calls.
 * The kernel's peak (getrusage's ru_maxrss) sums counters kept per processor and flushed in batches,
 * so it lags the pages really held by up to some hundred kilobytes, a different amount each run: the
 * peak is watched instead, /proc/self/statm's exact count read by a thread of its own every half a
 * millisecond from before the calls start until they end. */
#ifndef CALLS_IN_FLIGHT_MEASURE_H
#define CALLS_IN_FLIGHT_MEASURE_H

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_seconds(void)
{
	struct timespec at;
	clock_gettime(CLOCK_MONOTONIC, &at);
	return (double)at.tv_sec + (double)at.tv_nsec / 1e9;
}

/* resident kilobytes of the process's own (anonymous) memory now, read from statm (open, -1: opened
 * here): the pages of code and files it maps are left out, as they are shared, and the kernel maps
 * them in runs of sixteen around the one touched, so that they come in steps of 64 KB at places
 * that move from run to run */
static long resident_kb_of(int statm)
{
	char text[128];
	long pages = 0, resident = 0, shared = 0;
	int own = statm < 0;
	ssize_t got;

	if (own && (statm = open("/proc/self/statm", O_RDONLY)) < 0)
		return 0;
	got = pread(statm, text, sizeof(text) - 1, 0);
	if (own)
		close(statm);
	if (got <= 0)
		return 0;
	text[got] = '\0';
	if (sscanf(text, "%ld %ld %ld", &pages, &resident, &shared) != 3)
		return 0;
	return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

static long resident_kb(void)
{
	return resident_kb_of(-1);
}

/* the thread that watches the resident memory's peak while the calls run */
typedef struct {
	pthread_t thread;
	int statm;
	int running;
	volatile int stop;
	long peak;
} peak_watch_t;

static void peak_watch_sample(peak_watch_t *watch)
{
	long now = resident_kb_of(watch->statm);
	if (now > watch->peak)
		watch->peak = now;
}

static void *peak_watch_run(void *arg)
{
	peak_watch_t *watch = (peak_watch_t *)arg;
	const struct timespec pause = {0, 500000};

	while (!__atomic_load_n(&watch->stop, __ATOMIC_ACQUIRE)) {
		peak_watch_sample(watch);
		nanosleep(&pause, NULL);
	}
	return NULL;
}

/* starts watching; the watcher's own pages are held before it returns, so that they count as what
 * the process held before the calls */
static void peak_watch_start(peak_watch_t *watch)
{
	const struct timespec pause = {0, 2000000};

	watch->statm = open("/proc/self/statm", O_RDONLY);
	watch->stop = 0;
	watch->peak = 0;
	watch->running = pthread_create(&watch->thread, NULL, peak_watch_run, watch) == 0;
	nanosleep(&pause, NULL);
}

/* stops watching: the peak seen in kilobytes, the end's resident memory among it */
static long peak_watch_stop(peak_watch_t *watch)
{
	if (watch->running) {
		__atomic_store_n(&watch->stop, 1, __ATOMIC_RELEASE);
		pthread_join(watch->thread, NULL);
	}
	peak_watch_sample(watch);
	if (watch->statm >= 0)
		close(watch->statm);
	return watch->peak;
}

/* The benchmark's pipes made ready to ask and answer: their buffers are the process's own, not blocks of
 * the heap that a unit's calls would otherwise have found free there (left by the first call) and then
 * taken pages of their own for */
static void units_pipes(void)
{
	static char ask[BUFSIZ], answer[BUFSIZ];

	setvbuf(stdin, ask, _IOFBF, sizeof(ask));
	setvbuf(stdout, answer, _IOFBF, sizeof(answer));
}

/* Makes the one call that goes first (once), then runs the unit of calls each time the benchmark asks
 * for one (a line on the input), until the input ends, and prints a line for each: the calls answered
 * per second and the failures so far, and for the first, which alone pays the process's first touches
 * of its pages, the memory it added at its peak (over what the process held before it, kilobytes) and
 * what the process held then over what it held before that call. "ready" goes first, once that call
 * was made. */
static void serve_units(void (*once)(void), void (*unit)(void), int calls, const long *failed)
{
	peak_watch_t watch;
	char ask[16];
	double began, seconds;
	long start, before = 0;
	int first = 1;

	units_pipes();
	start = resident_kb();
	once();
	printf("ready\n");
	fflush(stdout);
	while (fgets(ask, sizeof(ask), stdin) != NULL) {
		if (first) {
			peak_watch_start(&watch);
			before = resident_kb();
		}
		began = now_seconds();
		unit();
		seconds = now_seconds() - began;
		if (first)
			printf("calls=%d per_second=%.0f added_kb=%ld failed=%ld once_kb=%ld\n", calls, calls / seconds,
			       peak_watch_stop(&watch) - before, *failed, before - start);
		else
			printf("calls=%d per_second=%.0f failed=%ld\n", calls, calls / seconds, *failed);
		fflush(stdout);
		first = 0;
	}
}

#endif

/* SPDX-License-Identifier: Apache-2.0 */
/* What the calls-in-flight benchmark's clients measure alike: the clock and the resident memory. */
#ifndef CALLS_IN_FLIGHT_MEASURE_H
#define CALLS_IN_FLIGHT_MEASURE_H

#include <stdio.h>
#include <time.h>
#include <unistd.h>

static double now_seconds(void)
{
	struct timespec at;
	clock_gettime(CLOCK_MONOTONIC, &at);
	return (double)at.tv_sec + (double)at.tv_nsec / 1e9;
}

/* resident kilobytes now */
static long resident_kb(void)
{
	long pages = 0, resident = 0;
	FILE *statm = fopen("/proc/self/statm", "r");
	if (statm != NULL) {
		if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		fclose(statm);
	}
	return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#endif

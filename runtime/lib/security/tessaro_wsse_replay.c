// SPDX-License-Identifier: Apache-2.0
/* tessaro: the nonces and signatures a node has taken, each until its time
 * is up. A value may stand in one of two buckets of a few places (the less
 * full is taken, or room made there by moving a value to its other one), in
 * twice the places of the values to hold, so that a full memory still takes
 * every new value; and each user may hold at most a share of it, counted by the
 * slices of time its values end in, so that one user's flood refuses that
 * user's new values and nobody else's. Memory and work stay bounded
 * whatever the requests. */
#include "tessaro_wsse.h"
#include "tessaro_hash.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
typedef CRITICAL_SECTION tessaro_replay_lock_t;
#define tessaro_replay_lock_init(lock)	(InitializeCriticalSection(lock), 0)
#define tessaro_replay_lock(lock)	EnterCriticalSection(lock)
#define tessaro_replay_unlock(lock)	LeaveCriticalSection(lock)
#define tessaro_replay_lock_free(lock)	DeleteCriticalSection(lock)
#else
#include <pthread.h>
typedef pthread_mutex_t tessaro_replay_lock_t;
#define tessaro_replay_lock_init(lock)	pthread_mutex_init(lock, NULL)
#define tessaro_replay_lock(lock)	pthread_mutex_lock(lock)
#define tessaro_replay_unlock(lock)	pthread_mutex_unlock(lock)
#define tessaro_replay_lock_free(lock)	pthread_mutex_destroy(lock)
#endif

#define TESSARO_REPLAY_WAYS		8	/* the places of a bucket */
#define TESSARO_REPLAY_SLICES		16	/* a user's counts, by the slice of time their values end in */
#define TESSARO_REPLAY_SLICE_SECONDS	64

/* a user's share of the table: how many of its values end in each slice */
typedef struct tessaro_replay_user {
	uint64_t id;				/* 0: never taken */
	uint32_t slice[TESSARO_REPLAY_SLICES];	/* which slice a count is of */
	uint32_t count[TESSARO_REPLAY_SLICES];
} tessaro_replay_user_t;

struct tessaro_wsse_replay {
	tessaro_replay_lock_t lock;
	size_t capacity;
	size_t buckets;
	size_t ways;
	uint64_t *keys;		/* a value's key (never 0) */
	uint32_t *ends;		/* seconds after base its time is up; 0: never taken */
	time_t base;		/* set by the first value, so that an end fits 32 bits */
	int based;
	size_t share;		/* the most values one user holds at once */
	size_t user_count;
	tessaro_replay_user_t *users;
};

int tessaro_wsse_replay_new(tessaro_wsse_replay_t **replay, int capacity)
{
	tessaro_wsse_replay_t *made = (tessaro_wsse_replay_t *)calloc(1, sizeof(*made));
	size_t places;

	*replay = NULL;
	if(made == NULL)
		return -1;
	made->capacity = capacity > 0 ? (size_t)capacity : TESSARO_WSSE_REPLAY_CAPACITY;
	/* twice the places of the values held: buckets of two choices then never overflow in practice; a
	 * memory smaller than a bucket is one bucket of as many places as values */
	made->ways = made->capacity < TESSARO_REPLAY_WAYS ? made->capacity : TESSARO_REPLAY_WAYS;
	made->buckets = made->capacity < TESSARO_REPLAY_WAYS ? 1 : (2 * made->capacity + made->ways - 1) / made->ways;
	places = made->buckets * made->ways;
	/* more than half, so that one user alone may send as fast as the memory is sized for */
	made->share = made->capacity * 5 / 8 > 0 ? made->capacity * 5 / 8 : 1;
	made->user_count = made->capacity / 256 < 64 ? 64 : made->capacity / 256 > TESSARO_WSSE_REPLAY_USERS ?
		TESSARO_WSSE_REPLAY_USERS : made->capacity / 256;
	if((made->keys = (uint64_t *)calloc(places, sizeof(*made->keys))) == NULL ||
			(made->ends = (uint32_t *)calloc(places, sizeof(*made->ends))) == NULL ||
			(made->users = (tessaro_replay_user_t *)calloc(made->user_count, sizeof(*made->users))) == NULL ||
			tessaro_replay_lock_init(&made->lock) != 0){
		free(made->keys);
		free(made->ends);
		free(made->users);
		free(made);
		return -1;
	}
	*replay = made;
	return 0;
}

void tessaro_wsse_replay_free(tessaro_wsse_replay_t *replay)
{
	if(replay == NULL)
		return;
	tessaro_replay_lock_free(&replay->lock);
	free(replay->keys);
	free(replay->ends);
	free(replay->users);
	free(replay);
}

size_t tessaro_wsse_replay_bytes(const tessaro_wsse_replay_t *replay)
{
	return sizeof(*replay) + replay->buckets * replay->ways * (sizeof(*replay->keys) + sizeof(*replay->ends)) +
		replay->user_count * sizeof(*replay->users);
}

size_t tessaro_wsse_replay_share(const tessaro_wsse_replay_t *replay)
{
	return replay->share;
}

static uint64_t tessaro_replay_word(const unsigned char *bytes)
{
	uint64_t word = 0;
	int i;

	for(i = 0; i < 8; i++)
		word = (word << 8) | bytes[i];
	return word;
}

/* time as seconds after the table's base, at least 1 */
static uint32_t tessaro_replay_relative(const tessaro_wsse_replay_t *replay, time_t t)
{
	if(t <= replay->base)
		return 1;
	return (double)(t - replay->base) >= (double)UINT32_MAX ? UINT32_MAX : (uint32_t)(t - replay->base);
}

/* the digest the value's buckets and key come from: over the user's and the value's, so that one
 * user's value is never another's replay */
static int tessaro_replay_digest(const char *user, const unsigned char *value, size_t length, unsigned char *digest)
{
	unsigned char room[512], *joined = room;
	size_t user_length = user != NULL ? strlen(user) + 1 : 0, size;

	if(user_length + length > sizeof(room) && (joined = (unsigned char *)malloc(user_length + length)) == NULL)
		return -1;
	if(user_length > 0)
		memcpy(joined, user, user_length);
	memcpy(joined + user_length, value, length);
	size = tessaro_hash(TESSARO_HASH_SHA256, joined, user_length + length, digest);
	if(joined != room)
		free(joined);
	return size > 0 ? 0 : -1;
}

/* how many of the user's values are still within their time */
static size_t tessaro_replay_held(const tessaro_replay_user_t *user, uint32_t now_slice)
{
	size_t held = 0;
	int i;

	for(i = 0; i < TESSARO_REPLAY_SLICES; i++)
		if(user->slice[i] >= now_slice)
			held += user->count[i];
	return held;
}

/* the user's record, taken when it has none (one that holds nothing any more is reused); NULL when
 * every record holds a user's values */
static tessaro_replay_user_t *tessaro_replay_user(tessaro_wsse_replay_t *replay, const char *user, uint32_t now_slice)
{
	tessaro_replay_user_t *record, *reusable = NULL;
	uint64_t id = 14695981039346656037u;
	size_t start, n;

	/* FNV-1a: a user's name is one the server accepted, no attacker's choice */
	for(; *user != '\0'; user++)
		id = (id ^ (unsigned char)*user) * 1099511628211u;
	id |= 1;
	start = (size_t)((id >> 17) % replay->user_count);
	for(n = 0; n < replay->user_count; n++){
		record = &replay->users[(start + n) % replay->user_count];
		if(record->id == id)
			return record;
		if(reusable == NULL && (record->id == 0 || tessaro_replay_held(record, now_slice) == 0))
			reusable = record;
		if(record->id == 0)
			break;
	}
	if(reusable != NULL){
		memset(reusable, 0, sizeof(*reusable));
		reusable->id = id;
	}
	return reusable;
}

/* counts a value of the user ending at end (a slice past the counts' reach is counted in the last) */
static void tessaro_replay_count(tessaro_replay_user_t *user, uint32_t end, uint32_t now_slice)
{
	uint32_t slice = end / TESSARO_REPLAY_SLICE_SECONDS;
	int at;

	if(slice > now_slice + TESSARO_REPLAY_SLICES - 1)
		slice = now_slice + TESSARO_REPLAY_SLICES - 1;
	at = (int)(slice % TESSARO_REPLAY_SLICES);
	/* a slice of the same place whose time is up counts nothing any more */
	if(user->slice[at] != slice){
		user->slice[at] = slice;
		user->count[at] = 0;
	}
	user->count[at]++;
}

/* the two buckets a key may stand in */
static size_t tessaro_replay_bucket(const tessaro_wsse_replay_t *replay, uint64_t key, int which)
{
	return (size_t)((which == 0 ? key : (key * 0x9E3779B97F4A7C15u) >> 17) % replay->buckets);
}

/* looks for the key in the bucket: 1 when it is there within its time; else the first free place
 * into *free_place and how many places are held into *held */
static int tessaro_replay_look(tessaro_wsse_replay_t *replay, size_t bucket, uint64_t key, uint32_t now, size_t *free_place, size_t *held)
{
	size_t at = bucket * replay->ways, n;

	*free_place = (size_t)-1;
	*held = 0;
	for(n = at; n < at + replay->ways; n++){
		if(replay->ends[n] >= now){
			if(replay->keys[n] == key)
				return 1;
			++*held;
		}else if(*free_place == (size_t)-1){
			*free_place = n;
		}
	}
	return 0;
}

/* a free place for a key whose two buckets are full: one of their values moved to its other bucket
 * where that has room; (size_t)-1 when none can be */
static size_t tessaro_replay_make_room(tessaro_wsse_replay_t *replay, const size_t *buckets, uint32_t now)
{
	size_t i, n, other, other_free, other_held;
	uint64_t key;

	for(i = 0; i < 2; i++){
		for(n = buckets[i] * replay->ways; n < (buckets[i] + 1) * replay->ways; n++){
			key = replay->keys[n];
			other = tessaro_replay_bucket(replay, key, 0) == buckets[i] ? tessaro_replay_bucket(replay, key, 1) : tessaro_replay_bucket(replay, key, 0);
			if(other == buckets[i] || tessaro_replay_look(replay, other, 0, now, &other_free, &other_held) != 0 || other_free == (size_t)-1)
				continue;
			replay->keys[other_free] = key;
			replay->ends[other_free] = replay->ends[n];
			return n;
		}
	}
	return (size_t)-1;
}

int tessaro_wsse_replay_seen_by(tessaro_wsse_replay_t *replay, const char *user, const unsigned char *value, size_t length, time_t until, time_t now)
{
	unsigned char digest[TESSARO_HASH_MAX_SIZE];
	tessaro_replay_user_t *record = NULL;
	size_t buckets[2], first_free, second_free, first_held, second_held, place;
	uint64_t key;
	uint32_t now_relative, end;
	int result = -1;

	if(tessaro_replay_digest(user, value, length, digest) != 0)
		return -1;
	key = tessaro_replay_word(digest) | 1;
	buckets[0] = tessaro_replay_bucket(replay, key, 0);
	buckets[1] = tessaro_replay_bucket(replay, key, 1);
	tessaro_replay_lock(&replay->lock);
	if(!replay->based){
		replay->base = now - 1;
		replay->based = 1;
	}
	now_relative = tessaro_replay_relative(replay, now);
	end = tessaro_replay_relative(replay, until > now ? until : now);
	if(tessaro_replay_look(replay, buckets[0], key, now_relative, &first_free, &first_held) == 1 ||
			tessaro_replay_look(replay, buckets[1], key, now_relative, &second_free, &second_held) == 1){
		result = 1;
	}else if(user == NULL || ((record = tessaro_replay_user(replay, user, now_relative / TESSARO_REPLAY_SLICE_SECONDS)) != NULL &&
			tessaro_replay_held(record, now_relative / TESSARO_REPLAY_SLICE_SECONDS) < replay->share)){
		place = second_free != (size_t)-1 && (first_free == (size_t)-1 || second_held < first_held) ? second_free : first_free;
		if(place == (size_t)-1)
			place = tessaro_replay_make_room(replay, buckets, now_relative);
		if(place != (size_t)-1){
			replay->keys[place] = key;
			replay->ends[place] = end;
			if(record != NULL)
				tessaro_replay_count(record, end, now_relative / TESSARO_REPLAY_SLICE_SECONDS);
			result = 0;
		}
	}
	tessaro_replay_unlock(&replay->lock);
	return result;
}

int tessaro_wsse_replay_seen(tessaro_wsse_replay_t *replay, const unsigned char *nonce, size_t length, time_t until, time_t now)
{
	return tessaro_wsse_replay_seen_by(replay, NULL, nonce, length, until, now);
}

/* the memory of a node whose settings name none, made at its first need */
static tessaro_wsse_replay_t *tessaro_replay_shared;

#ifdef _WIN32
static BOOL CALLBACK tessaro_replay_make_shared(PINIT_ONCE once, PVOID parameter, PVOID *context)
{
	(void)once; (void)parameter; (void)context;
	tessaro_wsse_replay_new(&tessaro_replay_shared, 0);
	return TRUE;
}

tessaro_wsse_replay_t *tessaro_wsse_replay_default(void)
{
	static INIT_ONCE once = INIT_ONCE_STATIC_INIT;

	InitOnceExecuteOnce(&once, tessaro_replay_make_shared, NULL, NULL);
	return tessaro_replay_shared;
}
#else
static void tessaro_replay_make_shared(void)
{
	tessaro_wsse_replay_new(&tessaro_replay_shared, 0);
}

tessaro_wsse_replay_t *tessaro_wsse_replay_default(void)
{
	static pthread_once_t once = PTHREAD_ONCE_INIT;

	pthread_once(&once, tessaro_replay_make_shared);
	return tessaro_replay_shared;
}
#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: what a thread keeps between messages, in a slot of the thread's own. */
#include "tessaro_kept.h"

#include <stdlib.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

// Frees what a thread kept, then the record itself; a NULL record does nothing, so the end
// callbacks may pass whatever the slot holds.
static void kept_free(tessaro_kept_t *kept)
{
    if (kept == NULL)
        return;
    xmlFreeParserCtxt(kept->ctxt);
    xmlFreeParserInputBuffer(kept->input);
    free(kept->block);
    free(kept);
}

#ifdef _WIN32
static INIT_ONCE kept_once = INIT_ONCE_STATIC_INIT;
static DWORD kept_slot = FLS_OUT_OF_INDEXES;

static void WINAPI kept_end(void *kept)
{
    kept_free((tessaro_kept_t *)kept);
}

static BOOL CALLBACK kept_make_slot(PINIT_ONCE once, void *param, void **context)
{
    (void)once;
    (void)param;
    (void)context;
    // If allocation fails, kept_slot stays FLS_OUT_OF_INDEXES, so get returns NULL and set fails
    // rather than touching a slot.
    kept_slot = FlsAlloc(kept_end);
    return TRUE;
}

tessaro_kept_t *tessaro_kept_get(void)
{
    InitOnceExecuteOnce(&kept_once, kept_make_slot, NULL, NULL);
    return kept_slot != FLS_OUT_OF_INDEXES ? (tessaro_kept_t *)FlsGetValue(kept_slot) : NULL;
}

static int kept_set(tessaro_kept_t *kept)
{
    return kept_slot != FLS_OUT_OF_INDEXES && FlsSetValue(kept_slot, kept);
}
#else
static pthread_once_t kept_once = PTHREAD_ONCE_INIT;
static pthread_key_t kept_slot;
static int kept_slot_made;

static void kept_end(void *kept)
{
    kept_free((tessaro_kept_t *)kept);
}

static void kept_make_slot(void)
{
    // Remembers whether the key was made; where it was not, get returns NULL and set fails.
    kept_slot_made = pthread_key_create(&kept_slot, kept_end) == 0;
}

tessaro_kept_t *tessaro_kept_get(void)
{
    pthread_once(&kept_once, kept_make_slot);
    return kept_slot_made ? (tessaro_kept_t *)pthread_getspecific(kept_slot) : NULL;
}

static int kept_set(tessaro_kept_t *kept)
{
    return kept_slot_made && pthread_setspecific(kept_slot, kept) == 0;
}
#endif

tessaro_kept_t *tessaro_kept(void)
{
    tessaro_kept_t *kept = tessaro_kept_get();

    // The first call on a thread makes a zeroed record; one the slot would not hold is freed, so
    // the caller gets NULL and nothing leaks.
    if (kept == NULL && (kept = (tessaro_kept_t *)calloc(1, sizeof(*kept))) != NULL && !kept_set(kept)) {
        free(kept);
        kept = NULL;
    }
    return kept;
}

char *tessaro_kept_block_take(size_t *size)
{
    tessaro_kept_t *kept = tessaro_kept();
    char *block = kept != NULL ? kept->block : NULL;

    // The caller now owns the block: the slot is cleared, and *size is written only when a block
    // is returned.
    if (block != NULL) {
        *size = kept->block_size;
        kept->block = NULL;
    }
    return block;
}

void tessaro_kept_block_give(char *block, size_t size)
{
    tessaro_kept_t *kept = tessaro_kept_get();

    // Uses tessaro_kept_get, so giving back never makes a record; a second block, or one over
    // TESSARO_KEPT_BLOCK_MOST, is freed instead.
    if (kept != NULL && kept->block == NULL && size <= TESSARO_KEPT_BLOCK_MOST) {
        kept->block = block;
        kept->block_size = size;
        return;
    }
    free(block);
}

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the blocks of a packet's memory. */
#include "tessaro_pool.h"

#include <stdlib.h>
#include <string.h>

struct tessaro_pool_t {
    struct tessaro_pool_t *next;
    size_t used;
    size_t room;
};

#define POOL_ALIGN 16
#define POOL_ROUND(size) (((size) + POOL_ALIGN - 1) & ~(size_t)(POOL_ALIGN - 1))
/* the allocations of a block begin behind its head, on an alignment any value takes */
#define POOL_HEAD POOL_ROUND(sizeof(struct tessaro_pool_t))
#define POOL_BLOCK 4096

/* A new block for an allocation of size bytes: the pool's first, or one of its own behind the
 * first for a large one. */
static struct tessaro_pool_t *pool_block(struct tessaro_pool_t **pool, size_t size)
{
    int own = size > POOL_BLOCK / 4;
    struct tessaro_pool_t *block = (struct tessaro_pool_t *)malloc(POOL_HEAD + (own ? size : POOL_BLOCK));

    if (block == NULL)
        return NULL;
    block->used = 0;
    block->room = own ? size : POOL_BLOCK;
    if (own && *pool != NULL) {
        block->next = (*pool)->next;
        (*pool)->next = block;
    } else {
        block->next = *pool;
        *pool = block;
    }
    return block;
}

void *tessaro_pool_alloc(struct tessaro_pool_t **pool, size_t size)
{
    struct tessaro_pool_t *block;
    size_t at;

    if (size > (size_t)-1 / 2)
        return NULL;
    size = size == 0 ? POOL_ALIGN : POOL_ROUND(size);
    block = *pool;
    if (block == NULL || block->room - block->used < size) {
        if ((block = pool_block(pool, size)) == NULL)
            return NULL;
    }
    at = block->used;
    block->used += size;
    return memset((char *)block + POOL_HEAD + at, 0, size);
}

void tessaro_pool_free(struct tessaro_pool_t **pool)
{
    struct tessaro_pool_t *block, *next;

    for (block = *pool; block != NULL; block = next) {
        next = block->next;
        free(block);
    }
    *pool = NULL;
}

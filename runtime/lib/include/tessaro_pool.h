// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. The memory a built packet holds:
 * blocks chained from the packet's pool, released all at once with the packet, so that what a
 * message's members point at needs no free of its own. A block holds many small allocations; a
 * large one has a block of its own, behind the first, whose room stays in use. */
#ifndef TESSARO_POOL_H
#define TESSARO_POOL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tessaro_pool_t;

/* size bytes (at least one) of zeros from the pool at *pool (NULL: none yet), aligned as any
 * value needs; NULL without memory or for a size above half the address space. */
void *tessaro_pool_alloc(struct tessaro_pool_t **pool, size_t size);
/* Every block of the pool at *pool freed, *pool NULL. */
void tessaro_pool_free(struct tessaro_pool_t **pool);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. What a thread keeps between messages,
 * freed when it ends: the envelope reader's parser context and input buffer, and the buffer its
 * last message was written in, while that grew to no more than TESSARO_KEPT_BLOCK_MOST bytes: a
 * new one for each message is an allocation large enough to gather up the small blocks freed
 * before it, which the allocations after it then no longer find ready. One keeping serves every
 * project of the process; each thing kept is taken while in use, so a read or a write within
 * another makes its own. */
#ifndef TESSARO_KEPT_H
#define TESSARO_KEPT_H

#include <stddef.h>

#include <libxml/parser.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESSARO_KEPT_BLOCK_MOST 65536

typedef struct tessaro_kept_t {
    xmlParserCtxtPtr ctxt; /* NULL while it reads */
    int uses;
    xmlParserInputBufferPtr input; /* NULL while it reads */
    char *block;                   /* NULL while a message is written in it */
    size_t block_size;
} tessaro_kept_t;

/* The thread's keeping, NULL while it has none. */
tessaro_kept_t *tessaro_kept_get(void);
/* The thread's keeping, made at its first use; NULL when there can be none. */
tessaro_kept_t *tessaro_kept(void);
/* The thread's kept message buffer and its size, taken (a message written within another's
 * writing gets none); NULL when it keeps none. */
char *tessaro_kept_block_take(size_t *size);
/* A message's buffer of size bytes, its message gone: kept for the thread's next one where
 * TESSARO_KEPT_BLOCK_MOST allows it and the thread keeps none, else freed. */
void tessaro_kept_block_give(char *block, size_t size);

#ifdef __cplusplus
}
#endif

#endif

#include "PageMemory.h"

#include <stdint.h>
#include <stdlib.h>

/* Each block begins with its size, counted with it. The header takes as much as Windows' malloc
   aligns blocks to, two pointers (16 bytes on 64-bit, 8 on 32-bit), so that the block after it
   keeps that alignment. */
typedef union block_header {
    size_t size;
    void *alignment[2];
} block_header;

void page_memory_init(page_memory *memory)
{
    memory->inUse = 0;
    memory->limit = SIZE_MAX;
    memory->exceeded = 0;
    memory->ctx = NULL;
}

void page_memory_attach(page_memory *memory, fz_context *ctx) { memory->ctx = ctx; }

void page_memory_begin_page(page_memory *memory, size_t bound)
{
    memory->exceeded = 0;
    memory->limit = bound > SIZE_MAX - memory->inUse ? SIZE_MAX : memory->inUse + bound;
}

static size_t room(const page_memory *memory)
{
    return memory->inUse < memory->limit ? memory->limit - memory->inUse : 0;
}

/* Room for more bytes, after the store has given back what it can: cached resources that nothing
   uses go before the page fails. Past the bound, the page is asked to stop, since MuPDF passes
   over some failed allocations (a glyph it does not cache) and would draw the page in part. */
static int make_room(page_memory *memory, size_t more)
{
    int phase = 0;
    fz_cookie *cookie;
    while (more > room(memory)) {
        if (!memory->ctx || !fz_store_scavenge(memory->ctx, more - room(memory), &phase)) {
            memory->exceeded = 1;
            cookie = memory->ctx ? fz_abort_cookie(memory->ctx) : NULL;
            if (cookie)
                cookie->abort = 1;
            return 0;
        }
    }
    return 1;
}

static void *counted_malloc(void *user, size_t size)
{
    page_memory *memory = (page_memory *)user;
    block_header *block;
    if (size > SIZE_MAX - sizeof(block_header) || !make_room(memory, sizeof(block_header) + size))
        return NULL;
    block = (block_header *)malloc(sizeof(block_header) + size);
    if (!block)
        return NULL;
    block->size = sizeof(block_header) + size;
    memory->inUse += block->size;
    return block + 1;
}

static void *counted_realloc(void *user, void *old, size_t size)
{
    page_memory *memory = (page_memory *)user;
    block_header *block;
    size_t oldSize, newSize;
    if (!old)
        return counted_malloc(user, size);
    if (size > SIZE_MAX - sizeof(block_header))
        return NULL;
    oldSize = ((block_header *)old - 1)->size;
    newSize = sizeof(block_header) + size;
    if (newSize > oldSize && !make_room(memory, newSize - oldSize))
        return NULL;
    block = (block_header *)realloc((block_header *)old - 1, newSize);
    if (!block)
        return NULL;
    block->size = newSize;
    memory->inUse = memory->inUse - oldSize + newSize;
    return block + 1;
}

static void counted_free(void *user, void *pointer)
{
    page_memory *memory = (page_memory *)user;
    block_header *block;
    if (!pointer)
        return;
    block = (block_header *)pointer - 1;
    memory->inUse -= block->size;
    free(block);
}

fz_alloc_context page_memory_allocator(page_memory *memory)
{
    fz_alloc_context allocator;
    allocator.user = memory;
    allocator.malloc = counted_malloc;
    allocator.realloc = counted_realloc;
    allocator.free = counted_free;
    return allocator;
}

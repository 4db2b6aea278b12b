#pragma once
/* The allocator of a rendering context: it counts the bytes that MuPDF holds, so that what one page
   adds can be bounded as its time is. A page may add at most its bound to what the context held
   when it began; a request past that is refused once the store has given back what it can, the
   page is asked to stop, and MuPDF's own road of a failed allocation ends it. Only the thread
   that uses the context calls it. */
#include <mupdf/fitz.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct page_memory {
    size_t inUse; /* bytes of the blocks that MuPDF holds */
    size_t limit; /* inUse stays at or below it; no bound outside a page */
    int exceeded; /* the page asked for more than its bound */
    fz_context *ctx;
} page_memory;

/* No bound until the first page. memory must outlive the context made with the allocator. */
void page_memory_init(page_memory *memory);
fz_alloc_context page_memory_allocator(page_memory *memory);
/* Once the context is made: the store it may empty before refusing a request. */
void page_memory_attach(page_memory *memory, fz_context *ctx);
/* The page that begins may add bound bytes to what the context holds now. */
void page_memory_begin_page(page_memory *memory, size_t bound);

#ifdef __cplusplus
}
#endif

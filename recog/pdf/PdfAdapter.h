#pragma once
/* The only road into MuPDF for documents: every call runs inside a MuPDF try block, so a damaged
   file gives an error code here and never ends the process. One document per context, used by
   one thread. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct pdf_adapter_document pdf_adapter_document;
typedef struct pdf_adapter_page pdf_adapter_page;

/* A context (store limit 256 MiB, an allocator that counts what it holds) with only the PDF
   handler; a rendering context also gets anti-aliasing level 8 and the system-font hooks, and the
   process's list of installed fonts is built by the first one. NULL when no context could be
   made. */
pdf_adapter_document *pdf_adapter_new(int forRendering);
/* 0 opened; -1 the document did not open. */
int pdf_adapter_open(pdf_adapter_document *document, const char *utf8Path);
/* Closes the document and frees the context; NULL is allowed. */
void pdf_adapter_drop(pdf_adapter_document *document);
/* 1 a password is needed, 0 not, -1 on error. */
int pdf_adapter_needs_password(pdf_adapter_document *document);
/* Number of pages that the file's page tree holds, whatever counts it states; a hole in the tree
   (no page where one is named, a cycle) counts as one page that fails to load. -1 on error. */
int pdf_adapter_count_pages(pdf_adapter_document *document);

/* Why the last page load or render failed. */
#define PDF_ADAPTER_PAGE_FAILED 1          /* it could not be loaded or drawn */
#define PDF_ADAPTER_PAGE_TIMED_OUT 2       /* it was stopped at its time budget */
#define PDF_ADAPTER_PAGE_FONT_MISSING 3    /* visible text would be lost for want of a font */
#define PDF_ADAPTER_PAGE_MEMORY_EXCEEDED 4 /* it was stopped at its memory bound */
int pdf_adapter_page_failure(const pdf_adapter_document *document);

/* Before each page's load: clears what the previous page left, and a fallback face that failed to
   load on an earlier page may be tried again. A tiling pattern that would take longer than
   budgetSeconds of processor time is not drawn: the page is stopped as if past its budget. Until
   the next page begins, the context may hold memoryBound bytes more than now, once the store has
   given back what it can; past that the page is stopped. */
void pdf_adapter_begin_page(pdf_adapter_document *document, int budgetSeconds, size_t memoryBound);
/* Asks the page being loaded or drawn to stop, wherever it is spending its time (also pattern
   cells, Type 3 glyphs, shadings and tile repeats); any thread may call it. */
void pdf_adapter_abort_page(pdf_adapter_document *document);

/* Loads page pageIndex (from 0) and records it into a display list; sets up the page-to-pixel
   transform, with both edges x1 and y1 of the pixel box capped below 4090. NULL on error. */
pdf_adapter_page *pdf_adapter_load_page(pdf_adapter_document *document, int pageIndex, float zoomX, float zoomY,
                                        float rotation);
/* Draws the page on white into BGRA pixels, rows top to bottom; 0 on success, -1 on error. */
int pdf_adapter_render_page(pdf_adapter_page *page);
/* The rendered pixels (NULL before a successful render) and their size. */
const unsigned char *pdf_adapter_page_samples(const pdf_adapter_page *page);
int pdf_adapter_page_width(const pdf_adapter_page *page);
int pdf_adapter_page_height(const pdf_adapter_page *page);
/* Zoom factors after the size cap. */
float pdf_adapter_page_zoom_x(const pdf_adapter_page *page);
float pdf_adapter_page_zoom_y(const pdf_adapter_page *page);
/* Frees pixels, display list and page, and lets go of the objects that the page parsed and nothing
   else holds: what a document keeps does not grow page by page. NULL is allowed. */
void pdf_adapter_release_page(pdf_adapter_page *page);

#ifdef __cplusplus
}
#endif

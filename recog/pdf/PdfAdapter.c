#include "PdfAdapter.h"

#include <math.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <stdlib.h>
#include <string.h>

#include "PageMemory.h"
#include "PageTextCheck.h"
#include "PageTree.h"
#include "SystemFontList.h"
#include "SystemFonts.h"

/* Not declared in MuPDF's public headers. */
extern fz_document_handler pdf_document_handler;

/* Pixel edges from here on are scaled down, so that no page picture gets too big. */
#define PAGE_EDGE_LIMIT 4090

/* What the page tree's walk may add to the objects that MuPDF keeps parsed before they are let go:
   the walk parses each page object, and a page object may hold a page's whole resources. An
   ordinary page object takes a kB or two. */
#define WALK_PARSED_LIMIT (32u << 20)

/* How many repeats of a tiling pattern's cell the draw device paints in a second of processor
   time at least: one took 65 to 230 ns here, with cells of a pixel or two; the slower figure
   counts. */
#define TILE_REPEATS_PER_SECOND 4.0e6

struct pdf_adapter_document {
    /* What the context holds, counted by its allocator; it outlives the context. */
    page_memory memory;
    fz_context *ctx;
    fz_document *doc;
    /* The pages as the page tree holds them, walked on first use. */
    page_tree pages;
    int pagesWalked;
    /* What the context held when the walk last let go of what it had parsed. */
    size_t walkParsedFrom;
    /* The page being loaded or drawn: its abort flag may be set from another thread. It is also
       the context's abort cookie, which reaches the loops that run without a cookie. */
    fz_cookie cookie;
    int pageFailure;
    /* The page's visible text would be lost or drawn with wrong glyphs for want of a font. */
    int textLost;
    double tileRepeatLimit;
    fz_rect drawArea;
    /* The draw device's own begin_tile, called once a tiling is found within the budget. */
    int (*drawBeginTile)(fz_context *, fz_device *, fz_rect, fz_rect, float, float, fz_matrix, int);
};

struct pdf_adapter_page {
    pdf_adapter_document *document;
    fz_context *ctx;
    fz_page *page;
    fz_display_list *list;
    fz_pixmap *pix;
    fz_matrix ctm;
    fz_rect bounds; /* the pixel box as floats: the drawing area */
    fz_irect bbox;
    float zoomX, zoomY;
};

/* The process's list of installed fonts, built here once so that no page's budget pays for it:
   with a large fonts folder it takes longer than any page. */
static void list_system_fonts(fz_context *ctx)
{
    fz_try(ctx)
        ensure_system_font_list(ctx);
    fz_catch(ctx)
    {
        /* No font at all: each lookup says so again. */
    }
}

pdf_adapter_document *pdf_adapter_new(int forRendering)
{
    pdf_adapter_document *document = (pdf_adapter_document *)calloc(1, sizeof(*document));
    fz_alloc_context allocator;
    int registered = 0;
    if (!document)
        return NULL;
    page_memory_init(&document->memory);
    allocator = page_memory_allocator(&document->memory);
    document->ctx = fz_new_context(&allocator, NULL, 256u << 20);
    if (!document->ctx) {
        free(document);
        return NULL;
    }
    page_memory_attach(&document->memory, document->ctx);
    fz_var(document);
    fz_var(registered);
    fz_set_abort_cookie(document->ctx, &document->cookie);
    fz_try(document->ctx)
    {
        if (forRendering) {
            fz_set_aa_level(document->ctx, 8);
            fz_set_user_context(document->ctx, document);
            fz_install_load_system_font_funcs(document->ctx, LoadSystemFont, LoadSystemCjkFont,
                                              LoadSystemFallbackFont);
        }
        fz_register_document_handler(document->ctx, &pdf_document_handler);
        registered = 1;
    }
    fz_catch(document->ctx)
        registered = 0;
    if (!registered) {
        pdf_adapter_drop(document);
        return NULL;
    }
    if (forRendering)
        list_system_fonts(document->ctx);
    return document;
}

int pdf_adapter_open(pdf_adapter_document *document, const char *utf8Path)
{
    fz_document *doc = NULL;
    fz_var(doc);
    fz_try(document->ctx)
        doc = fz_open_document(document->ctx, utf8Path);
    fz_catch(document->ctx)
        doc = NULL;
    page_tree_drop(document->ctx, &document->pages);
    document->pagesWalked = 0;
    fz_drop_document(document->ctx, document->doc);
    document->doc = doc;
    return doc ? 0 : -1;
}

void pdf_adapter_drop(pdf_adapter_document *document)
{
    if (!document)
        return;
    /* Dropping never raises an error. */
    page_tree_drop(document->ctx, &document->pages);
    fz_drop_document(document->ctx, document->doc);
    fz_drop_context(document->ctx);
    free(document);
}

/* A question about the open document; -1 when it cannot be answered. */
static int ask_document(pdf_adapter_document *document, int (*question)(fz_context *, fz_document *))
{
    int answer = -1;
    fz_var(answer);
    if (!document->doc)
        return -1;
    fz_try(document->ctx)
        answer = question(document->ctx, document->doc);
    fz_catch(document->ctx)
        answer = -1;
    return answer;
}

int pdf_adapter_needs_password(pdf_adapter_document *document)
{
    int needs = ask_document(document, fz_needs_password);
    return needs < 0 ? -1 : needs != 0;
}

/* Between the kids of the page tree: once what the walk parsed since the last time takes more than
   the limit, the objects parsed since the walk began that nothing else holds are let go. The walk
   keeps the nodes it is in; a page object is parsed again when its page is loaded. */
static void let_go_of_walked_objects(fz_context *ctx, void *arg)
{
    pdf_adapter_document *document = (pdf_adapter_document *)arg;
    size_t inUse = document->memory.inUse;
    if (inUse <= document->walkParsedFrom || inUse - document->walkParsedFrom <= WALK_PARSED_LIMIT)
        return;
    pdf_clear_xref_to_mark(ctx, pdf_document_from_fz_document(ctx, document->doc));
    document->walkParsedFrom = document->memory.inUse;
}

/* Walks the page tree once; throws on error. */
static void walk_page_tree(pdf_adapter_document *document)
{
    pdf_document *doc = pdf_document_from_fz_document(document->ctx, document->doc);
    if (document->pagesWalked)
        return;
    if (!doc)
        fz_throw(document->ctx, FZ_ERROR_GENERIC, "not a PDF document");
    /* What the document parsed as it opened stays parsed; so does what the walk leaves, all of an
       ordinary page tree. What pages parse from then on is let go after each
       (release_parsed_objects). */
    pdf_mark_xref(document->ctx, doc);
    document->walkParsedFrom = document->memory.inUse;
    page_tree_load(document->ctx, doc, &document->pages, let_go_of_walked_objects, document);
    document->pagesWalked = 1;
    pdf_mark_xref(document->ctx, doc);
}

/* The page tree's pages and holes: a count that the tree cannot back (one page that claims two
   billion, an inner node that claims more or fewer than it holds) is not believed. */
int pdf_adapter_count_pages(pdf_adapter_document *document)
{
    int count = -1;
    fz_var(count);
    if (!document->doc)
        return -1;
    fz_try(document->ctx)
    {
        walk_page_tree(document);
        count = document->pages.count;
    }
    fz_catch(document->ctx)
        count = -1;
    return count;
}

/* The page of the tree's slot pageIndex, loaded by its object: a lookup by number would follow the
   tree's counts and miss pages after one that lies. A hole fails like a page that cannot be
   loaded. */
static fz_page *load_tree_page(pdf_adapter_document *document, int pageIndex)
{
    fz_context *ctx = document->ctx;
    pdf_obj *pageObject;
    walk_page_tree(document);
    if (pageIndex < 0 || pageIndex >= document->pages.count || !document->pages.slots[pageIndex])
        fz_throw(ctx, FZ_ERROR_GENERIC, "no page %d in the page tree", pageIndex + 1);
    pageObject = pdf_resolve_indirect(ctx, document->pages.slots[pageIndex]);
    if (!pdf_is_dict(ctx, pageObject))
        fz_throw(ctx, FZ_ERROR_GENERIC, "page %d is gone", pageIndex + 1);
    return (fz_page *)pdf_load_page_from_object(ctx, pdf_document_from_fz_document(ctx, document->doc), pageObject,
                                                pageIndex);
}

static fz_irect pixel_box(fz_rect bounds, fz_matrix ctm)
{
    return fz_round_rect(fz_transform_rect(bounds, ctm));
}

/* The page-to-pixel transform and box, scaled down when an edge reaches the limit. */
static void set_up_transform(pdf_adapter_page *page, fz_rect pageBounds, float zoomX, float zoomY, float rotation)
{
    fz_matrix ctm = fz_rotate(rotation);
    fz_irect bbox;
    /* Products in double precision, as the picture sizes of earlier versions were made. */
    ctm.a = (float)((double)ctm.a * zoomX);
    ctm.b = (float)((double)ctm.b * zoomX);
    ctm.c = (float)((double)ctm.c * zoomY);
    ctm.d = (float)((double)ctm.d * zoomY);
    bbox = pixel_box(pageBounds, ctm);
    if (bbox.x1 >= PAGE_EDGE_LIMIT || bbox.y1 >= PAGE_EDGE_LIMIT) {
        float scale;
        zoomX = (float)((double)PAGE_EDGE_LIMIT / (double)(float)bbox.x1);
        zoomY = (float)((double)PAGE_EDGE_LIMIT / (double)(float)bbox.y1);
        scale = zoomX < zoomY ? zoomX : zoomY;
        ctm = fz_concat(ctm, fz_scale(scale, scale));
        bbox = pixel_box(pageBounds, ctm);
    }
    page->ctm = ctm;
    page->bbox = bbox;
    page->bounds = fz_rect_from_irect(bbox);
    page->zoomX = zoomX;
    page->zoomY = zoomY;
}

int pdf_adapter_page_failure(const pdf_adapter_document *document) { return document->pageFailure; }

void pdf_adapter_begin_page(pdf_adapter_document *document, int budgetSeconds, size_t memoryBound)
{
    memset(&document->cookie, 0, sizeof(document->cookie));
    page_memory_begin_page(&document->memory, memoryBound);
    RetryFailedFallbackFaces(document->ctx);
    document->textLost = 0;
    document->pageFailure = 0;
    document->tileRepeatLimit = budgetSeconds * TILE_REPEATS_PER_SECOND;
}

void pdf_adapter_abort_page(pdf_adapter_document *document)
{
    /* MuPDF reads the flag between the steps of a page; a plain store is how it is meant to be
       set from another thread. */
    *(volatile int *)&document->cookie.abort = 1;
}

/* The failure of a page step that ended with ok (1 or 0): a page asked to stop counts as timed
   out (or past its memory bound, which asks it to stop too) even when the step itself came to an
   end, since MuPDF stops early without an error. What it stopped half-way may be kept in the
   context's caches (a Type 3 glyph drawn in part, a font whose glyph boxes were cut short): they
   are emptied, and later pages make their own. */
static int page_step_failure(pdf_adapter_document *document, int ok)
{
    if (*(volatile int *)&document->cookie.abort) {
        fz_empty_store(document->ctx);
        fz_purge_glyph_cache(document->ctx);
        return document->memory.exceeded ? PDF_ADAPTER_PAGE_MEMORY_EXCEEDED : PDF_ADAPTER_PAGE_TIMED_OUT;
    }
    if (document->textLost)
        return PDF_ADAPTER_PAGE_FONT_MISSING;
    return ok ? 0 : PDF_ADAPTER_PAGE_FAILED;
}

pdf_adapter_page *pdf_adapter_load_page(pdf_adapter_document *document, int pageIndex, float zoomX, float zoomY,
                                        float rotation)
{
    fz_context *ctx = document->ctx;
    pdf_adapter_page *page;
    fz_device *dev = NULL;
    int loaded = 0;
    document->pageFailure = PDF_ADAPTER_PAGE_FAILED;
    if (!document->doc)
        return NULL;
    page = (pdf_adapter_page *)calloc(1, sizeof(*page));
    if (!page)
        return NULL;
    page->document = document;
    page->ctx = ctx;
    fz_var(page);
    fz_var(dev);
    fz_var(loaded);
    fz_try(ctx)
    {
        fz_rect pageBounds;
        page->page = load_tree_page(document, pageIndex);
        pageBounds = fz_bound_page(ctx, page->page);
        page->list = fz_new_display_list(ctx, pageBounds);
        dev = fz_new_list_device(ctx, page->list);
        fz_run_page(ctx, page->page, dev, fz_identity, &document->cookie);
        fz_close_device(ctx, dev);
        document->textLost = page_loses_visible_text(ctx, page->list);
        set_up_transform(page, pageBounds, zoomX, zoomY, rotation);
        loaded = 1;
    }
    fz_always(ctx)
        fz_drop_device(ctx, dev);
    fz_catch(ctx)
        loaded = 0;
    /* Text without a font that has its glyphs would be lost or misread: the page fails. */
    document->pageFailure = page_step_failure(document, loaded);
    if (document->pageFailure) {
        pdf_adapter_release_page(page);
        return NULL;
    }
    return page;
}

/* How many times the draw device's loop (fz_draw_end_tile) repeats a tiling's cell, counted as
   it counts them: it walks the cells in pattern space over the box that the drawn area makes
   there, so a sheared pattern walks far more cells than cover the page. The drawing area stands
   for the clip of the moment, which is never larger; the device's own transform is the identity. */
static double tile_repeats(fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm, fz_rect drawArea)
{
    fz_matrix toPattern = fz_invert_matrix(ctm);
    fz_irect cellBox = fz_irect_from_rect(fz_transform_rect(view, ctm));
    fz_rect cell = fz_transform_rect(fz_expand_rect(fz_rect_from_irect(cellBox), 1), toPattern);
    fz_irect walked = fz_intersect_irect(fz_irect_from_rect(area),
                                         fz_irect_from_rect(fz_transform_rect(fz_expand_rect(drawArea, 1), toPattern)));
    double extraX = fmax(0, trunc((double)cell.x1 - cell.x0 - xstep));
    double extraY = fmax(0, trunc((double)cell.y1 - cell.y0 - ystep));
    double x0 = floor((walked.x0 - cell.x0 - extraX) / xstep);
    double y0 = floor((walked.y0 - cell.y0 - extraY) / ystep);
    double x1 = ceil((walked.x1 - cell.x0 + extraX) / xstep);
    double y1 = ceil((walked.y1 - cell.y0 + extraY) / ystep);
    if (isnan(x1 - x0) || isnan(y1 - y0) || isinf(x1 - x0) || isinf(y1 - y0))
        return HUGE_VAL;
    if (x1 <= x0 || y1 <= y0)
        return 0;
    return (x1 - x0) * (y1 - y0);
}

/* A cell of a thousandth of a point repeated over a page takes hours: a tiling that could not be
   painted within the page's budget is not begun, and the page stops as timed out at once instead
   of at the end of its budget. */
static int begin_tile_within_budget(fz_context *ctx, fz_device *dev, fz_rect area, fz_rect view, float xstep,
                                    float ystep, fz_matrix ctm, int id)
{
    pdf_adapter_document *document = (pdf_adapter_document *)fz_user_context(ctx);
    if (tile_repeats(area, view, xstep, ystep, ctm, document->drawArea) > document->tileRepeatLimit) {
        pdf_adapter_abort_page(document);
        fz_throw(ctx, FZ_ERROR_ABORT, "tiling pattern too fine to draw within the page's time budget");
    }
    return document->drawBeginTile(ctx, dev, area, view, xstep, ystep, ctm, id);
}

int pdf_adapter_render_page(pdf_adapter_page *page)
{
    fz_context *ctx = page->ctx;
    pdf_adapter_document *document = page->document;
    fz_device *dev = NULL;
    int rendered = 0;
    document->pageFailure = PDF_ADAPTER_PAGE_FAILED;
    if (page->bbox.x1 <= page->bbox.x0 || page->bbox.y1 <= page->bbox.y0)
        return -1;
    fz_drop_pixmap(ctx, page->pix);
    page->pix = NULL;
    fz_var(dev);
    fz_var(rendered);
    fz_try(ctx)
    {
        /* BGR with alpha: four bytes a pixel, the layout of a 32-bit top-down DIB. The pixmap
           itself keeps the pixels until release: no second copy of a page in memory. */
        page->pix = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), page->bbox, NULL, 1);
        fz_clear_pixmap_with_value(ctx, page->pix, 255);
        dev = fz_new_draw_device(ctx, fz_identity, page->pix);
        document->drawArea = page->bounds;
        document->drawBeginTile = dev->begin_tile;
        dev->begin_tile = begin_tile_within_budget;
        fz_run_display_list(ctx, page->list, dev, page->ctm, page->bounds, &document->cookie);
        fz_close_device(ctx, dev);
        rendered = 1;
    }
    fz_always(ctx)
        fz_drop_device(ctx, dev);
    fz_catch(ctx)
        rendered = 0;
    document->pageFailure = page_step_failure(document, rendered);
    if (document->pageFailure) {
        fz_drop_pixmap(ctx, page->pix);
        page->pix = NULL;
        return -1;
    }
    return 0;
}

const unsigned char *pdf_adapter_page_samples(const pdf_adapter_page *page)
{
    return page->pix ? fz_pixmap_samples(page->ctx, page->pix) : NULL;
}

int pdf_adapter_page_width(const pdf_adapter_page *page) { return page->bbox.x1 - page->bbox.x0; }

int pdf_adapter_page_height(const pdf_adapter_page *page) { return page->bbox.y1 - page->bbox.y0; }

float pdf_adapter_page_zoom_x(const pdf_adapter_page *page) { return page->zoomX; }

float pdf_adapter_page_zoom_y(const pdf_adapter_page *page) { return page->zoomY; }

/* A document holds every Type 3 font it loads until it closes (so that a font that outlives it can
   be cut loose then). A font that nothing else holds any more, since the store let it go or its
   page failed, is dropped with the glyphs it recorded: they may take hundreds of MB. */
static void drop_unused_type3_fonts(fz_context *ctx, fz_document *document)
{
    pdf_document *doc = pdf_document_from_fz_document(ctx, document);
    int kept = 0;
    int i;
    if (!doc)
        return;
    for (i = 0; i < doc->num_type3_fonts; i++) {
        if (doc->type3_fonts[i]->refs == 1)
            fz_drop_font(ctx, doc->type3_fonts[i]);
        else
            doc->type3_fonts[kept++] = doc->type3_fonts[i];
    }
    doc->num_type3_fonts = kept;
}

/* MuPDF keeps each object it parses for as long as the document is open, so what the pages parsed
   would add up page by page: a graphics state of a few million numbers takes hundreds of MB. Once
   a page is done, the objects parsed since the page tree was walked that nothing but the document
   holds any more are let go; a later page that needs one parses it again. Whatever outlives a page
   (a font or picture in the store, the page list) holds what it needs itself. */
static void release_parsed_objects(fz_context *ctx, fz_document *document)
{
    pdf_document *doc = pdf_document_from_fz_document(ctx, document);
    if (doc)
        pdf_clear_xref_to_mark(ctx, doc);
}

void pdf_adapter_release_page(pdf_adapter_page *page)
{
    if (!page)
        return;
    fz_drop_pixmap(page->ctx, page->pix);
    fz_drop_display_list(page->ctx, page->list);
    fz_drop_page(page->ctx, page->page);
    drop_unused_type3_fonts(page->ctx, page->document->doc);
    release_parsed_objects(page->ctx, page->document->doc);
    free(page);
}

#pragma once
/* The pages of a PDF as its page tree holds them, found by walking the tree: the Count entries
   that a lookup by number trusts may lie either way, and a lying one hides or invents pages. */
#include <mupdf/pdf.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct page_tree {
    /* In document order: a page object as the tree names it first (kept), or NULL for a hole,
       where the tree names no page or node, nests too deep, or where a node below the root names
       fewer pages than it claims. A page or node named again adds nothing: there are never more
       pages than page objects. Holes next to each other are one entry. */
    pdf_obj **slots;
    int count;
} page_tree;

/* Called by the walk before each kid it looks at. MuPDF keeps each page object that the walk
   parses to tell pages from nodes; the hook may let go of them (pdf_clear_xref_to_mark), since
   the walk keeps what it still needs itself. */
typedef void page_tree_hook(fz_context *ctx, void *arg);

/* Walks the document's page tree into tree; throws on a MuPDF error, keeping nothing. A
   document without a page tree gives no slot. between may be NULL. */
void page_tree_load(fz_context *ctx, pdf_document *doc, page_tree *tree, page_tree_hook *between, void *arg);
/* Never throws; an empty tree is allowed. */
void page_tree_drop(fz_context *ctx, page_tree *tree);

#ifdef __cplusplus
}
#endif

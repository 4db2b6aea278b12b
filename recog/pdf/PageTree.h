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

/* Walks the document's page tree into tree; throws on a MuPDF error, keeping nothing. A
   document without a page tree gives no slot. */
void page_tree_load(fz_context *ctx, pdf_document *doc, page_tree *tree);
/* Never throws; an empty tree is allowed. */
void page_tree_drop(fz_context *ctx, page_tree *tree);

#ifdef __cplusplus
}
#endif

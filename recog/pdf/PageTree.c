#include "PageTree.h"

#include <string.h>

/* Nodes below this depth are holes: MuPDF looks no further up the tree for the attributes that a
   page inherits (MediaBox, Resources, Rotate), so deeper pages would not get theirs. */
#define PAGE_TREE_DEPTH_LIMIT 100

typedef enum { KID_HOLE, KID_PAGE, KID_NODE } kid_kind;

/* A node whose kids are being walked; the node is kept, since a repair of the file while the tree
   is walked may drop the objects that MuPDF holds. */
typedef struct walk_frame {
    pdf_obj *node;
    int next;
    /* The slots before the node's first kid, and the pages the node claims to hold. */
    int firstSlot;
    int claimed;
} walk_frame;

typedef struct tree_walk {
    walk_frame frames[PAGE_TREE_DEPTH_LIMIT];
    int depth;
    /* Nodes reached so far, by object number: a node reached again is a cycle or a shared subtree,
       which could double the pages at each level. */
    unsigned char *reached;
    int reachedSize;
    int slotCapacity;
} tree_walk;

static void add_slot(fz_context *ctx, page_tree *tree, tree_walk *walk, pdf_obj *page)
{
    if (!page && tree->count > 0 && !tree->slots[tree->count - 1])
        return;
    if (tree->count == walk->slotCapacity) {
        int capacity = walk->slotCapacity ? walk->slotCapacity * 2 : 64;
        tree->slots = fz_realloc_array(ctx, tree->slots, capacity, pdf_obj *);
        walk->slotCapacity = capacity;
    }
    tree->slots[tree->count++] = pdf_keep_obj(ctx, page);
}

/* Nodes and pages told apart as MuPDF's own lookup does: a node says so, or has kids and no page
   size. A page need not say what it is; anything else is no part of the tree. */
static kid_kind kind_of(fz_context *ctx, pdf_obj *kid)
{
    pdf_obj *type;
    if (!pdf_is_dict(ctx, kid))
        return KID_HOLE;
    type = pdf_dict_get(ctx, kid, PDF_NAME(Type));
    if (type ? pdf_name_eq(ctx, type, PDF_NAME(Pages))
             : pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox)))
        return KID_NODE;
    return !type || pdf_name_eq(ctx, type, PDF_NAME(Page)) ? KID_PAGE : KID_HOLE;
}

/* A damaged object is a hole like any other thing that is no page. */
static kid_kind safe_kind_of(fz_context *ctx, pdf_obj *kid)
{
    kid_kind kind = KID_HOLE;
    fz_var(kind);
    fz_try(ctx)
        kind = kind_of(ctx, kid);
    fz_catch(ctx)
        kind = KID_HOLE;
    return kind;
}

/* Marks a node as reached; 0 when it was reached before. Direct nodes sit inside one parent and
   cannot be reached twice. */
static int reach_first_time(fz_context *ctx, tree_walk *walk, pdf_obj *node)
{
    int number;
    if (!pdf_is_indirect(ctx, node))
        return 1;
    number = pdf_to_num(ctx, node);
    if (number >= walk->reachedSize) {
        int size = number + 1 > 2 * walk->reachedSize ? number + 1 : 2 * walk->reachedSize;
        walk->reached = fz_realloc(ctx, walk->reached, (size_t)size);
        memset(walk->reached + walk->reachedSize, 0, (size_t)(size - walk->reachedSize));
        walk->reachedSize = size;
    }
    if (walk->reached[number])
        return 0;
    walk->reached[number] = 1;
    return 1;
}

/* Enters a node: its kids are walked next. A node without a kids array is a hole. */
static void enter_node(fz_context *ctx, page_tree *tree, tree_walk *walk, pdf_obj *node)
{
    if (walk->depth == PAGE_TREE_DEPTH_LIMIT || !reach_first_time(ctx, walk, node) ||
        !pdf_is_array(ctx, pdf_dict_get(ctx, node, PDF_NAME(Kids)))) {
        add_slot(ctx, tree, walk, NULL);
        return;
    }
    walk->frames[walk->depth].node = pdf_keep_obj(ctx, node);
    walk->frames[walk->depth].next = 0;
    walk->frames[walk->depth].firstSlot = tree->count;
    walk->frames[walk->depth].claimed = pdf_to_int(ctx, pdf_dict_get(ctx, node, PDF_NAME(Count)));
    walk->depth++;
}

/* Leaves the node whose kids are all walked. A node inside the tree that holds fewer pages than it
   claims has lost some in the middle of the document: a hole where its pages end. The root's
   count is only a total, which the pages found replace. */
static void leave_node(fz_context *ctx, page_tree *tree, tree_walk *walk)
{
    walk_frame *frame = &walk->frames[--walk->depth];
    int lost = walk->depth > 0 && frame->claimed > tree->count - frame->firstSlot;
    pdf_drop_obj(ctx, frame->node);
    if (lost)
        add_slot(ctx, tree, walk, NULL);
}

static void walk_tree(fz_context *ctx, page_tree *tree, tree_walk *walk, pdf_obj *root)
{
    enter_node(ctx, tree, walk, root);
    while (walk->depth > 0) {
        walk_frame *frame = &walk->frames[walk->depth - 1];
        pdf_obj *kids = pdf_dict_get(ctx, frame->node, PDF_NAME(Kids));
        pdf_obj *kid;
        if (frame->next >= pdf_array_len(ctx, kids)) {
            leave_node(ctx, tree, walk);
            continue;
        }
        kid = pdf_array_get(ctx, kids, frame->next++);
        switch (safe_kind_of(ctx, kid)) {
            case KID_NODE: enter_node(ctx, tree, walk, kid); break;
            case KID_PAGE: add_slot(ctx, tree, walk, kid); break;
            default: add_slot(ctx, tree, walk, NULL); break;
        }
    }
}

void page_tree_load(fz_context *ctx, pdf_document *doc, page_tree *tree)
{
    tree_walk *walk = NULL;
    tree->slots = NULL;
    tree->count = 0;
    fz_var(walk);
    fz_try(ctx)
    {
        pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
        walk = fz_malloc_struct(ctx, tree_walk);
        if (pdf_is_dict(ctx, root))
            walk_tree(ctx, tree, walk, root);
    }
    fz_always(ctx)
    {
        if (walk) {
            while (walk->depth > 0)
                pdf_drop_obj(ctx, walk->frames[--walk->depth].node);
            fz_free(ctx, walk->reached);
            fz_free(ctx, walk);
        }
    }
    fz_catch(ctx)
    {
        page_tree_drop(ctx, tree);
        fz_rethrow(ctx);
    }
}

void page_tree_drop(fz_context *ctx, page_tree *tree)
{
    int i;
    for (i = 0; i < tree->count; i++)
        pdf_drop_obj(ctx, tree->slots[i]);
    fz_free(ctx, tree->slots);
    tree->slots = NULL;
    tree->count = 0;
}

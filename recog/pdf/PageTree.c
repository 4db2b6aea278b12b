#include "PageTree.h"

#include <limits.h>
#include <string.h>

/* Nodes below this depth are holes: MuPDF looks no further up the tree for the attributes that a
   page inherits (MediaBox, Resources, Rotate), so deeper pages would not get theirs. */
#define PAGE_TREE_DEPTH_LIMIT 100

typedef enum { KID_HOLE, KID_PAGE, KID_NODE } kid_kind;

/* A node whose kids are being walked. The node and its kids array are kept as parsed: the walk's
   caller may let go of what MuPDF keeps parsed between kids, and a repair of the file while the
   tree is walked may drop the objects that MuPDF holds. */
typedef struct walk_frame {
    pdf_obj *node;
    pdf_obj *kids;
    int next;
    /* The pages the node claims to hold, and the places for pages that its kids take as the
       file names them: a page named again and a hole merged into the one before it take theirs
       too, since nothing is missing there. */
    int claimed;
    int named;
} walk_frame;

typedef struct tree_walk {
    walk_frame frames[PAGE_TREE_DEPTH_LIMIT];
    int depth;
    /* Nodes, pages and kids arrays reached so far, by object number: what the file names twice
       is there once. A node or kids array reached again is a cycle or a shared subtree, which
       could double the pages at each level; a page named a million times is still one page. */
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

/* The reference that names the object itself: a file may name an object through another object
   that is only a reference to it. MuPDF follows as many links as here. */
static pdf_obj *last_reference(fz_context *ctx, pdf_obj *object)
{
    int links = 10;
    pdf_obj *next;
    while (links-- > 0 && pdf_is_indirect(ctx, next = pdf_resolve_indirect(ctx, object)))
        object = next;
    return object;
}

/* Marks a node, page or kids array as reached; 0 when it was reached before. A direct object
   sits inside one parent: it is reached again only with that parent, and a direct copy of a page
   is a page of its own. */
static int reach_first_time(fz_context *ctx, tree_walk *walk, pdf_obj *object)
{
    int number;
    object = last_reference(ctx, object);
    if (!pdf_is_indirect(ctx, object))
        return 1;
    number = pdf_to_num(ctx, object);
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

/* Counts places for pages in the node being walked; the sum stops at the largest claim there
   can be. */
static void count_places(tree_walk *walk, int places)
{
    walk_frame *frame;
    if (walk->depth == 0)
        return;
    frame = &walk->frames[walk->depth - 1];
    frame->named = places > INT_MAX - frame->named ? INT_MAX : frame->named + places;
}

/* A node whose pages cannot be walked: a hole that takes the places the node claims in its
   parent, so that the parent loses none for it. */
static void add_node_hole(fz_context *ctx, page_tree *tree, tree_walk *walk, int claimed)
{
    add_slot(ctx, tree, walk, NULL);
    count_places(walk, claimed > 1 ? claimed : 1);
}

/* Enters a node: its kids are walked next. A node that nests too deep is a hole, and so is one
   without a kids array unless it says it holds no page. A node reached again, or one whose kids
   array another node shares, adds nothing, its pages being there already, and takes the places
   it claims. */
static void enter_node(fz_context *ctx, page_tree *tree, tree_walk *walk, pdf_obj *node)
{
    pdf_obj *count = pdf_dict_get(ctx, node, PDF_NAME(Count));
    pdf_obj *kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    int claimed = pdf_to_int(ctx, count) > 0 ? pdf_to_int(ctx, count) : 0;
    int saysEmpty = pdf_is_int(ctx, count) && pdf_to_int(ctx, count) == 0;
    if (walk->depth == PAGE_TREE_DEPTH_LIMIT) {
        add_node_hole(ctx, tree, walk, claimed);
        return;
    }
    if (!reach_first_time(ctx, walk, node)) {
        count_places(walk, claimed);
        return;
    }
    if (!pdf_is_array(ctx, kids)) {
        if (!saysEmpty)
            add_node_hole(ctx, tree, walk, claimed);
        return;
    }
    if (!reach_first_time(ctx, walk, kids)) {
        count_places(walk, claimed);
        return;
    }
    node = pdf_resolve_indirect_chain(ctx, node);
    kids = pdf_resolve_indirect_chain(ctx, kids);
    walk->frames[walk->depth].node = pdf_keep_obj(ctx, node);
    walk->frames[walk->depth].kids = pdf_keep_obj(ctx, kids);
    walk->frames[walk->depth].next = 0;
    walk->frames[walk->depth].claimed = claimed;
    walk->frames[walk->depth].named = 0;
    walk->depth++;
}

/* Leaves the node whose kids are all walked. A node inside the tree whose kids name fewer places
   than it claims has lost pages in the middle of the document: a hole where its pages end, which
   stands for all of them in its parent. The root's count is only a total, which the pages found
   replace. */
static void leave_node(fz_context *ctx, page_tree *tree, tree_walk *walk)
{
    walk_frame *frame = &walk->frames[--walk->depth];
    int claimed = frame->claimed;
    int named = frame->named;
    pdf_drop_obj(ctx, frame->node);
    pdf_drop_obj(ctx, frame->kids);
    if (walk->depth == 0)
        return;
    if (claimed > named)
        add_slot(ctx, tree, walk, NULL);
    count_places(walk, claimed > named ? claimed : named);
}

static void walk_tree(fz_context *ctx, page_tree *tree, tree_walk *walk, pdf_obj *root, page_tree_hook *between,
                      void *arg)
{
    enter_node(ctx, tree, walk, root);
    while (walk->depth > 0) {
        walk_frame *frame = &walk->frames[walk->depth - 1];
        pdf_obj *kids = frame->kids;
        pdf_obj *kid;
        if (between)
            between(ctx, arg);
        if (frame->next >= pdf_array_len(ctx, kids)) {
            leave_node(ctx, tree, walk);
            continue;
        }
        kid = pdf_array_get(ctx, kids, frame->next++);
        switch (safe_kind_of(ctx, kid)) {
            case KID_NODE: enter_node(ctx, tree, walk, kid); break;
            case KID_PAGE:
                if (reach_first_time(ctx, walk, kid))
                    add_slot(ctx, tree, walk, kid);
                count_places(walk, 1);
                break;
            default:
                add_slot(ctx, tree, walk, NULL);
                count_places(walk, 1);
                break;
        }
    }
}

void page_tree_load(fz_context *ctx, pdf_document *doc, page_tree *tree, page_tree_hook *between, void *arg)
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
            walk_tree(ctx, tree, walk, root, between, arg);
    }
    fz_always(ctx)
    {
        if (walk) {
            while (walk->depth > 0) {
                --walk->depth;
                pdf_drop_obj(ctx, walk->frames[walk->depth].node);
                pdf_drop_obj(ctx, walk->frames[walk->depth].kids);
            }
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

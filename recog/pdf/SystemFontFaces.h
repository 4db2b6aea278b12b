#pragma once
/* What the system-font hooks share: how a listed face is found and loaded, and which faces stand
   for the CJK collections. Not for use outside the hooks. */
#include <mupdf/fitz.h>

#include "SystemFontList.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The listed face that a font name finds (spaces, styles, GBK names and Windows core names of the
   standard fonts allowed for); NULL when none. Raises when no font is listed at all. */
const system_font_entry *find_system_font_face(fz_context *ctx, const char *name);
/* A found face, loaded under the name it was asked for, marked as a substitute. */
fz_font *load_system_font_face(fz_context *ctx, const char *name, const system_font_entry *face);

/* The Windows core font standing in for a standard-14 font name; NULL for other names. */
const char *windows_core_font_name(const char *name);

/* CJK collections by MuPDF's ordering: CNS1 (0), GB1 (1), Japan1 (2), Korea1 (3). */
int is_cjk_collection(int ordering);
/* Whether a font has the characters that a font of the collection must have (GB1 for another). */
int covers_collection(fz_context *ctx, fz_font *font, int ordering);
/* The collection's usual Windows fonts in a style, in the order they are tried: serif MingLiU,
   SimSun, MS-Mincho, Batang; sans-serif DFKaiShu-SB-Estd-BF, KaiTi then KaiTi_GB2312, MS-Gothic,
   Gulim. Gives how many (none for another collection). The names are the same pointers each time. */
int collection_font_names(int ordering, int serif, const char *names[2]);
/* The face of the shipped fallback collection for a collection (GB1's for another). */
const char *fallback_face_name(int ordering);

#ifdef __cplusplus
}
#endif

#pragma once
/* Whether a recorded page would lose visible text for want of a font: characters of a script that
   no font at all has, drawn by a font that is not embedded, or glyph ids of a font the page names
   drawn with another font. One character that the fonts of its script lack does not count, nor
   does invisible text (an OCR layer over a scan). */
#include <mupdf/fitz.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when visible text of the list would be lost or drawn with wrong glyphs, else 0. */
int page_loses_visible_text(fz_context *ctx, fz_display_list *list);

#ifdef __cplusplus
}
#endif

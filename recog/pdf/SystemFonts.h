#pragma once
/* Fonts that a PDF names but does not embed, found among the installed Windows fonts and the
   fallback collection "NotoSansCJK-Regular.ttc" beside the program. The two hooks have the form
   of MuPDF's font-loading hooks; every rendering context gets them. */
#include <mupdf/fitz.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinary fonts. Gives no font where MuPDF's own standard-14 font must be used instead. */
fz_font *LoadSystemFont(fz_context *ctx, const char *name, int bold, int italic, int needs_exact_metrics);
/* CID fonts of the Adobe CNS1 (0), GB1 (1), Japan1 (2) and Korea1 (3) collections: the font named,
   then the collection's usual Windows font, then the fallback's face for the collection, each only
   when it has the collection's glyphs. Where none has them, a font without them, so that the text
   that would be lost can be told where it is drawn (PageTextCheck.h). */
fz_font *LoadSystemCjkFont(fz_context *ctx, const char *name, int ordering, int serif);
/* Whether a font came from these hooks as the very font the document names, not as a stand-in. */
int IsFontNamedByDocument(fz_context *ctx, fz_font *font);

#ifdef __cplusplus
}
#endif

#pragma once
/* Fonts that a PDF names but does not embed, found among the installed Windows fonts and the
   fallback collection "NotoSansCJK-Regular.ttc" beside the program. The three hooks have the form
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
/* The font for a character that font lacks: the first face of the chain of the character's
   Unicode script (UCDN) and language that has it, its glyph id in gid. CJK scripts take their
   collection's Windows fonts, other scripts Arial or Times New Roman, then the fallback's face of
   the script or language (Latin, Greek, Cyrillic and symbols included). NULL where no face has
   it. The font stays the context's: each face is loaded once per font context. */
fz_font *LoadSystemFallbackFont(fz_context *ctx, fz_font *font, int unicode, int script, int language, int *gid);
/* A new page begins: the fallback faces that failed to load on an earlier one (refused by its
   memory bound, say) are tried again when a character needs them. */
void RetryFailedFallbackFaces(fz_context *ctx);
/* Whether a font came from these hooks as the very font the document names, not as a stand-in. */
int IsFontNamedByDocument(fz_context *ctx, fz_font *font);
/* Whether a font stands in for one that the document does not embed: found by these hooks, one of
   MuPDF's substitutes or one of its standard fonts. */
int IsFontNotEmbedded(fz_context *ctx, fz_font *font);
/* Whether the fallback lookup has any font for the script of a character (for Han, in any CJK
   language): where it has one, a glyph missing from it is that one character's loss; where it has
   none, no text of the script can be drawn. */
int HasFallbackFontForScriptOf(fz_context *ctx, fz_font *font, int ucs);

#ifdef __cplusplus
}
#endif

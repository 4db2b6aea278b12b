#pragma once
/* Fonts that a PDF names but does not embed, found among the installed Windows fonts and an
   optional "DroidSansFallback.ttf" beside the program. The two hooks have the form of MuPDF's
   font-loading hooks; every rendering context gets them. */
#include <mupdf/fitz.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the hooks could not find, noted where a context's user data (fz_user_context) points at
   one: MuPDF itself treats a missing CJK font as no font and draws such text with a Latin one. */
typedef struct system_font_report {
    int cjkFontMissing;
} system_font_report;

/* Ordinary fonts. Gives no font where MuPDF's own standard-14 font must be used instead. */
fz_font *LoadSystemFont(fz_context *ctx, const char *name, int bold, int italic, int needs_exact_metrics);
/* CID fonts of the Adobe CNS1 (0), GB1 (1), Japan1 (2) and Korea1 (3) collections. Gives no font
   (an error) rather than one that lacks the collection's script. */
fz_font *LoadSystemCjkFont(fz_context *ctx, const char *name, int ordering, int serif);

#ifdef __cplusplus
}
#endif

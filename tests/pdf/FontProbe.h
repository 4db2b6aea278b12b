#pragma once
/* Calls the system-font hooks the way MuPDF does, in a context of the test's own, and reports
   what came back and what was said on the way. */
#ifdef __cplusplus
extern "C" {
#endif

typedef struct font_probe {
    int gotFont;         /* a font came back */
    int substitute;      /* its ft_substitute flag */
    int faceIndex;       /* the face loaded from its file */
    char family[128];    /* the family name inside that face */
    int errorRaised;     /* the hook ended in an error */
    char error[256];     /* its message */
    char warnings[8192]; /* every warning, one a line */
} font_probe;

void probe_system_font(const char *name, int needs_exact_metrics, font_probe *out);
void probe_system_cjk_font(const char *name, int ordering, int serif, font_probe *out);
/* Runs page 1 of a PDF with the hooks installed; the warnings tell which fonts were loaded.
   0 when the page ran. */
int probe_pdf_fonts(const char *utf8Path, font_probe *out);
/* One character that page 1 shows, in the order shown. */
typedef struct drawn_character {
    int ucs;
    int ownGlyph;     /* drawn as its own glyph in its font, not as a box */
    char family[64];  /* the family of the font that drew it */
} drawn_character;
/* The glyphs that page 1 of a PDF shows, with the hooks installed. */
typedef struct glyph_probe {
    int characters;      /* glyphs that stand for a character */
    int characterGlyphs; /* of these, drawn as their character's own glyph in their font */
    char family[128];    /* the family of the font of the last glyph */
    char families[512];  /* each family that drew a glyph, once, in order, each followed by ";" */
    drawn_character drawn[64]; /* the first characters */
    int errorRaised;
    char error[256];
} glyph_probe;
int probe_pdf_glyphs(const char *utf8Path, glyph_probe *out);

/* Page 1 drawn at 72 dpi, on white, without the system-font hooks; BGR pixels (3 bytes)
   to free(), or NULL. */
unsigned char *render_without_system_fonts(const char *utf8Path, int *width, int *height);

#ifdef __cplusplus
}
#endif

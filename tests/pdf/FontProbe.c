/*
 * Drives MuPDF's system-font hooks and page runs in a fresh context per probe, and records what
 * came back in the plain structs of FontProbe.h. Each font probe zeroes its output, makes a
 * context whose warnings are appended to that output, calls a hook or runs page 1 inside fz_try,
 * and copies any error message. finish_probe then reads the font's FreeType face, drops the font,
 * flushes warnings and drops the context. probe_pdf_glyphs runs page 1 into a derived device that
 * counts glyphs instead, and render_without_system_fonts draws page 1 with no hooks installed.
 */
#include "FontProbe.h"

#include <mupdf/fitz.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

/* Registered into each context before fz_open_document, so that a PDF path can be opened there. */
extern fz_document_handler pdf_document_handler;

/* Appends each message and a newline; room - 2 keeps space for both the newline and the
   terminator. For example, with 8189 of 8192 bytes used, room is 3: one character is copied, then
   the newline takes byte 8190 and the terminator byte 8191. Once room drops to 2 or less, later
   warnings are dropped. */
static void collect_warning(void *user, const char *message)
{
    font_probe *out = (font_probe *)user;
    size_t used = strlen(out->warnings);
    size_t room = sizeof(out->warnings) - used;
    if (room > 2) {
        strncat(out->warnings, message, room - 2);
        strcat(out->warnings, "\n");
    }
}

static fz_context *new_probe_context(font_probe *out)
{
    fz_context *ctx;
    /* Must come before the callback is set: collect_warning uses strlen on warnings, and the
       strncpy calls that copy size - 1 bytes rely on these zeroes for their terminator. */
    memset(out, 0, sizeof(*out));
    ctx = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
    if (ctx)
        fz_set_warning_callback(ctx, collect_warning, out);
    return ctx;
}

static void finish_probe(fz_context *ctx, fz_font *font, font_probe *out)
{
    if (font) {
        out->gotFont = 1;
        FT_Face face = (FT_Face)fz_font_ft_face(ctx, font);
        /* Read while the font is still held, since it is dropped below. */
        out->substitute = fz_font_flags(font)->ft_substitute;
        if (face) {
            out->faceIndex = (int)face->face_index;
            if (face->family_name)
                strncpy(out->family, face->family_name, sizeof(out->family) - 1);
        }
        fz_drop_font(ctx, font);
    }
    /* Hands any warnings the context still holds to collect_warning while out is still valid. */
    fz_flush_warnings(ctx);
    fz_drop_context(ctx);
}

/* One call of either hook, as MuPDF makes it. */
typedef struct hook_call {
    const char *name;
    int cjk;
    int needsExactMetrics;
    int ordering;
    int serif;
} hook_call;

static void probe_hook(const hook_call *call, font_probe *out)
{
    fz_context *ctx = new_probe_context(out);
    fz_font *font = NULL;
    if (!ctx)
        return;
    /* Keeps the value of font reliable after a throw inside fz_try, which returns by longjmp. */
    fz_var(font);
    fz_try(ctx)
    {
        if (call->cjk)
            font = LoadSystemCjkFont(ctx, call->name, call->ordering, call->serif);
        else
            font = LoadSystemFont(ctx, call->name, 0, 0, call->needsExactMetrics);
    }
    fz_catch(ctx)
    {
        out->errorRaised = 1;
        strncpy(out->error, fz_caught_message(ctx), sizeof(out->error) - 1);
    }
    /* Runs on both paths; font is still NULL when the hook threw, so only the warnings and the
       context are handled. */
    finish_probe(ctx, font, out);
}

void probe_system_font(const char *name, int needs_exact_metrics, font_probe *out)
{
    hook_call call = {name, 0, needs_exact_metrics, 0, 0};
    probe_hook(&call, out);
}

void probe_system_cjk_font(const char *name, int ordering, int serif, font_probe *out)
{
    hook_call call = {name, 1, 0, ordering, serif};
    probe_hook(&call, out);
}

/* Runs page 1 of a PDF, with the hooks installed, into the device that make gives; 0 when it
   ran, else -1 with MuPDF's message in error. */
typedef fz_device *(*device_maker)(fz_context *ctx, void *user);

/* The drops in fz_always run after success and after a throw alike, in reverse order of making.
   ran becomes 0 only when every step up to fz_close_device has passed. */
static int run_first_page(fz_context *ctx, const char *utf8Path, device_maker make, void *user, int *errorRaised,
                          char *error, size_t errorSize)
{
    fz_document *doc = NULL;
    fz_page *page = NULL;
    fz_device *dev = NULL;
    int ran = -1;
    fz_var(doc);
    fz_var(page);
    fz_var(dev);
    fz_var(ran);
    fz_try(ctx)
    {
        fz_install_load_system_font_funcs(ctx, LoadSystemFont, LoadSystemCjkFont, LoadSystemFallbackFont);
        fz_register_document_handler(ctx, &pdf_document_handler);
        doc = fz_open_document(ctx, utf8Path);
        page = fz_load_page(ctx, doc, 0);
        dev = make(ctx, user);
        fz_run_page(ctx, page, dev, fz_identity, NULL);
        fz_close_device(ctx, dev);
        ran = 0;
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
    }
    fz_catch(ctx)
    {
        *errorRaised = 1;
        /* Leaves the last byte untouched; the caller's memset has already zeroed it. */
        strncpy(error, fz_caught_message(ctx), errorSize - 1);
    }
    return ran;
}

/* Adapts fz_new_bbox_device to device_maker; the fz_rect passed as user receives the bounds. */
static fz_device *new_bbox_device(fz_context *ctx, void *bounds) { return fz_new_bbox_device(ctx, (fz_rect *)bounds); }

int probe_pdf_fonts(const char *utf8Path, font_probe *out)
{
    fz_context *ctx = new_probe_context(out);
    fz_rect bounds = {0, 0, 0, 0};
    int ran;
    if (!ctx)
        return -1;
    /* Fonts loaded by the hooks during the run report themselves through the warning callback into
       out->warnings. */
    ran = run_first_page(ctx, utf8Path, new_bbox_device, &bounds, &out->errorRaised, out->error, sizeof(out->error));
    /* With no font, this only flushes the warnings and drops the context. */
    finish_probe(ctx, NULL, out);
    return ran;
}

typedef struct glyph_device {
    fz_device super;
    glyph_probe *out;
} glyph_device;

/* Each family is stored as "name;" and searched as a substring, so it is added once. Names longer
   than 128 characters are cut. An entry is added only if it fits with the terminator in 512 bytes. */
static void note_family(glyph_probe *out, const char *family)
{
    char entry[130];
    snprintf(entry, sizeof(entry), "%s;", family);
    if (!strstr(out->families, entry) && strlen(out->families) + strlen(entry) < sizeof(out->families))
        strcat(out->families, entry);
}

/* Only the first 64 characters are stored in drawn, but characters keeps counting past that. A
   glyph is its character's own when its gid is above 0 and FreeType maps the character to that
   same gid. For example, a character drawn with gid 0 counts with ownGlyph 0. */
static void count_glyphs(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm, fz_colorspace *cs,
                         const float *color, float alpha, fz_color_params params)
{
    glyph_probe *out = ((glyph_device *)dev)->out;
    const fz_text_span *span;
    (void)ctm, (void)cs, (void)color, (void)alpha, (void)params;
    for (span = text->head; span; span = span->next) {
        FT_Face face = (FT_Face)fz_font_ft_face(ctx, span->font);
        int i;
        if (face && face->family_name) {
            strncpy(out->family, face->family_name, sizeof(out->family) - 1);
            /* Terminates the field explicitly, even when a family name fills all of it. */
            out->family[sizeof(out->family) - 1] = 0;
            note_family(out, face->family_name);
        }
        for (i = 0; i < span->len; ++i) {
            const fz_text_item *item = &span->items[i];
            int ownGlyph;
            if (item->ucs <= 0 || item->ucs == ' ')
                continue;
            ownGlyph = face && item->gid > 0 && (FT_UInt)item->gid == FT_Get_Char_Index(face, (FT_ULong)item->ucs);
            if (out->characters < (int)(sizeof(out->drawn) / sizeof(out->drawn[0]))) {
                drawn_character *drawn = &out->drawn[out->characters];
                drawn->ucs = item->ucs;
                drawn->ownGlyph = ownGlyph;
                if (face && face->family_name)
                    strncpy(drawn->family, face->family_name, sizeof(drawn->family) - 1);
            }
            ++out->characters;
            out->characterGlyphs += ownGlyph;
        }
    }
}

static fz_device *new_glyph_device(fz_context *ctx, void *out)
{
    /* Only fill_text is set, so text shown through any other device call is not counted. */
    glyph_device *dev = fz_new_derived_device(ctx, glyph_device);
    dev->out = (glyph_probe *)out;
    dev->super.fill_text = count_glyphs;
    return &dev->super;
}

int probe_pdf_glyphs(const char *utf8Path, glyph_probe *out)
{
    fz_context *ctx = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
    int ran;
    /* Zeroed before the context check, so the caller sees a cleared struct even when -1 is
       returned. */
    memset(out, 0, sizeof(*out));
    if (!ctx)
        return -1;
    ran = run_first_page(ctx, utf8Path, new_glyph_device, out, &out->errorRaised, out->error, sizeof(out->error));
    fz_drop_context(ctx);
    return ran;
}

/* No hooks are installed here, and no warnings are collected. With alpha 0 in the device BGR
   colorspace, each pixel is 3 bytes. The identity matrix draws at 72 dpi. */
unsigned char *render_without_system_fonts(const char *utf8Path, int *width, int *height)
{
    fz_context *ctx = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
    fz_document *doc = NULL;
    fz_pixmap *pix = NULL;
    unsigned char *pixels = NULL;
    if (!ctx)
        return NULL;
    fz_var(doc);
    fz_var(pix);
    fz_var(pixels);
    fz_try(ctx)
    {
        size_t size;
        fz_set_aa_level(ctx, 8);
        fz_register_document_handler(ctx, &pdf_document_handler);
        doc = fz_open_document(ctx, utf8Path);
        pix = fz_new_pixmap_from_page_number(ctx, doc, 0, fz_identity, fz_device_bgr(ctx), 0);
        *width = fz_pixmap_width(ctx, pix);
        *height = fz_pixmap_height(ctx, pix);
        size = (size_t)*width * (size_t)*height * 3;
        pixels = (unsigned char *)malloc(size);
        if (pixels)
            memcpy(pixels, fz_pixmap_samples(ctx, pix), size);
    }
    fz_always(ctx)
    {
        fz_drop_pixmap(ctx, pix);
        fz_drop_document(ctx, doc);
    }
    fz_catch(ctx)
    {
        /* On any MuPDF error, no buffer is returned. */
        free(pixels);
        pixels = NULL;
    }
    fz_drop_context(ctx);
    return pixels;
}

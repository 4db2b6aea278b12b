#include "PageTextCheck.h"

#include "SystemFonts.h"

typedef struct text_check_device {
    fz_device super;
    int lost;
} text_check_device;

/* A character that shows ink: not a space, a control or an unknown character. */
static int shows_ink(int ucs)
{
    if (ucs <= 0x20 || ucs == FZ_REPLACEMENT_CHARACTER || (ucs >= 0x7F && ucs <= 0xA0) || ucs == 0xAD)
        return 0;
    if ((ucs >= 0x2000 && ucs <= 0x200F) || (ucs >= 0x2028 && ucs <= 0x202F) || (ucs >= 0x205F && ucs <= 0x206F))
        return 0;
    return ucs != 0x3000 && ucs != 0xFEFF;
}

static int span_loses_text(fz_context *ctx, const fz_text_span *span)
{
    fz_font_flags_t *flags = fz_font_flags(span->font);
    int i;
    if (flags->document_gids)
        return span->len > 0 && !IsFontNamedByDocument(ctx, span->font);
    /* A character that the font lacks was looked for in the fallback fonts when the page was run.
       Where a font of its script is there but lacks it too, one character is not worth a page of
       readable text; where its script has no font at all, the text is lost. An embedded font draws
       what the page means, even its empty glyphs; it is asked about only for a glyph it lacks, so
       that ordinary text costs no font look-up. gid -1 continues the characters of the glyph
       before. */
    for (i = 0; i < span->len; ++i) {
        const fz_text_item *item = &span->items[i];
        if (item->gid == 0 && shows_ink(item->ucs) && IsFontNotEmbedded(ctx, span->font) &&
            !HasFallbackFontForScriptOf(ctx, span->font, item->ucs))
            return 1;
    }
    return 0;
}

static void check_text(fz_context *ctx, fz_device *dev, const fz_text *text)
{
    text_check_device *check = (text_check_device *)dev;
    const fz_text_span *span;
    for (span = text->head; span && !check->lost; span = span->next)
        check->lost = span_loses_text(ctx, span);
}

static void check_fill_text(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm,
                            fz_colorspace *colorspace, const float *color, float alpha, fz_color_params params)
{
    (void)ctm, (void)colorspace, (void)color, (void)params;
    if (alpha > 0)
        check_text(ctx, dev, text);
}

static void check_stroke_text(fz_context *ctx, fz_device *dev, const fz_text *text, const fz_stroke_state *stroke,
                              fz_matrix ctm, fz_colorspace *colorspace, const float *color, float alpha,
                              fz_color_params params)
{
    (void)stroke, (void)ctm, (void)colorspace, (void)color, (void)params;
    if (alpha > 0)
        check_text(ctx, dev, text);
}

/* Text as a clip shapes what is drawn through it. */
static void check_clip_text(fz_context *ctx, fz_device *dev, const fz_text *text, fz_matrix ctm, fz_rect scissor)
{
    (void)ctm, (void)scissor;
    check_text(ctx, dev, text);
}

static void check_clip_stroke_text(fz_context *ctx, fz_device *dev, const fz_text *text,
                                   const fz_stroke_state *stroke, fz_matrix ctm, fz_rect scissor)
{
    (void)stroke, (void)ctm, (void)scissor;
    check_text(ctx, dev, text);
}

int page_loses_visible_text(fz_context *ctx, fz_display_list *list)
{
    text_check_device *dev = fz_new_derived_device(ctx, text_check_device);
    int lost = 0;
    fz_var(lost);
    dev->super.fill_text = check_fill_text;
    dev->super.stroke_text = check_stroke_text;
    dev->super.clip_text = check_clip_text;
    dev->super.clip_stroke_text = check_clip_stroke_text;
    /* Invisible text (render mode 3) arrives as ignore_text, which stays unset. */
    fz_try(ctx)
    {
        fz_run_display_list(ctx, list, &dev->super, fz_identity, fz_infinite_rect, NULL);
        fz_close_device(ctx, &dev->super);
        lost = dev->lost;
    }
    fz_always(ctx)
        fz_drop_device(ctx, &dev->super);
    fz_catch(ctx)
        fz_rethrow(ctx);
    return lost;
}

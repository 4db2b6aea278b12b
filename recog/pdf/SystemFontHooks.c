#include "SystemFonts.h"

#include <windows.h>

#include <mupdf/pdf.h>
#include <string.h>

#include "SystemFontList.h"

static const char *const standard_14_names[] = {
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Symbol", "ZapfDingbats",
};

/* The Windows core fonts that stand in for the standard 14 (none for ZapfDingbats). */
static const struct {
    const char *standardName;
    const char *windowsName;
} windows_core_fonts[] = {
    {"Courier", "CourierNewPSMT"},
    {"Courier-Bold", "CourierNewPS-BoldMT"},
    {"Courier-Oblique", "CourierNewPS-ItalicMT"},
    {"Courier-BoldOblique", "CourierNewPS-BoldItalicMT"},
    {"Helvetica", "ArialMT"},
    {"Helvetica-Bold", "Arial-BoldMT"},
    {"Helvetica-Oblique", "Arial-ItalicMT"},
    {"Helvetica-BoldOblique", "Arial-BoldItalicMT"},
    {"Times-Roman", "TimesNewRomanPSMT"},
    {"Times-Bold", "TimesNewRomanPS-BoldMT"},
    {"Times-Italic", "TimesNewRomanPS-ItalicMT"},
    {"Times-BoldItalic", "TimesNewRomanPS-BoldItalicMT"},
    {"Symbol", "SymbolMT"},
};

static int is_standard_14_name(const char *name)
{
    size_t i;
    for (i = 0; i < sizeof(standard_14_names) / sizeof(standard_14_names[0]); ++i)
        if (strcmp(name, standard_14_names[i]) == 0)
            return 1;
    return 0;
}

static const char *windows_core_font_name(const char *name)
{
    size_t i;
    for (i = 0; i < sizeof(windows_core_fonts) / sizeof(windows_core_fonts[0]); ++i)
        if (strcmp(name, windows_core_fonts[i].standardName) == 0)
            return windows_core_fonts[i].windowsName;
    return NULL;
}

static int name_has_suffix(const char *name, const char *suffix)
{
    size_t length = strlen(name), suffixLength = strlen(suffix);
    return length >= suffixLength && strcmp(name + length - suffixLength, suffix) == 0;
}

static const system_font_entry *find_with_first_comma_as_dash(char *name)
{
    const system_font_entry *found;
    char *comma = strchr(name, ',');
    *comma = '-';
    found = find_system_font(name);
    *comma = ',';
    return found;
}

/* The candidate names in order; the first listed one wins. name is changed on the way. */
static const system_font_entry *find_candidates(char *name)
{
    const system_font_entry *found = NULL;
    if (strchr(name, ','))
        found = find_with_first_comma_as_dash(name);
    else if (windows_core_font_name(name))
        found = find_system_font(windows_core_font_name(name));
    if (!found)
        found = find_system_font(name);
    if (!found && !strchr(name, ',') && (name_has_suffix(name, "Bold") || name_has_suffix(name, "Italic"))) {
        /* ArialBold as Arial-Bold, then as Arial,Bold; the buffer has room for one more byte. */
        const char *suffix = name_has_suffix(name, "Bold") ? "Bold"
                             : name_has_suffix(name, "BoldItalic") ? "BoldItalic" : "Italic";
        size_t stem = strlen(name) - strlen(suffix);
        memmove(name + stem + 1, name + stem, strlen(suffix) + 1);
        name[stem] = '-';
        found = find_system_font(name);
        if (!found) {
            name[stem] = ',';
            found = find_system_font(name);
        }
    }
    if (!found && (unsigned char)name[0] >= 0x80) {
        /* Chinese PDFs often name fonts in GBK; the list holds UTF-8 names. */
        wchar_t wide[128];
        char utf8[128];
        if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, name, -1, wide, 128) > 0 &&
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof(utf8), NULL, NULL) > 0) {
            if (strchr(utf8, ','))
                found = find_with_first_comma_as_dash(utf8);
            if (!found)
                found = find_system_font(utf8);
        }
    }
    return found;
}

static fz_font *load_system_font_by_name(fz_context *ctx, const char *name)
{
    const system_font_entry *found = NULL;
    char *copy;
    char *out;
    const char *in;

    ensure_system_font_list(ctx);
    /* One byte more than the name: a style separator may be inserted. */
    copy = (char *)fz_malloc(ctx, strlen(name) + 2);
    for (in = name, out = copy; *in; ++in)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
    found = find_candidates(copy);
    fz_free(ctx, copy);
    if (!found)
        fz_throw(ctx, FZ_ERROR_GENERIC, "couldn't find system font '%s'", name);
    fz_warn(ctx, "loading non-embedded font '%s' from '%s'", name, found->filePath);
    {
        fz_font *font = fz_new_font_from_file(ctx, name, found->filePath, found->index,
                                              strcmp(found->faceName, "DroidSansFallback") != 0);
        fz_font_flags(font)->ft_substitute = 1;
        return font;
    }
}

fz_font *LoadSystemFont(fz_context *ctx, const char *name, int bold, int italic, int needs_exact_metrics)
{
    /* The style comes from the name itself. */
    const char *clean = pdf_clean_font_name(name);
    int standardAlias = clean != name;
    fz_font *font;
    (void)bold;
    (void)italic;
    if (needs_exact_metrics && (is_standard_14_name(name) || (standardAlias && strncmp(clean, "Times-", 6) == 0)))
        return NULL;
    font = load_system_font_by_name(ctx, name);
    if (standardAlias)
        fz_font_flags(font)->ft_substitute = 0;
    return font;
}

static fz_font *load_cjk_fallback_name(fz_context *ctx, int ordering, int serif)
{
    static const char *const serifNames[] = {"MingLiU", "SimSun", "MS-Mincho", "Batang"};
    static const char *const sansNames[] = {"DFKaiShu-SB-Estd-BF", NULL, "MS-Gothic", "Gulim"};
    fz_font *font = NULL;
    if (serif) {
        if (ordering < 0 || ordering > 3)
            fz_throw(ctx, FZ_ERROR_GENERIC, "invalid serif ros");
        return load_system_font_by_name(ctx, serifNames[ordering]);
    }
    if (ordering < 0 || ordering > 3)
        fz_throw(ctx, FZ_ERROR_GENERIC, "invalid sans-serif ros");
    if (ordering != 1)
        return load_system_font_by_name(ctx, sansNames[ordering]);
    fz_var(font);
    fz_try(ctx)
        font = load_system_font_by_name(ctx, "KaiTi");
    fz_catch(ctx)
        font = load_system_font_by_name(ctx, "KaiTi_GB2312");
    return font;
}

/* The fallback font beside the program has Chinese and Japanese, but no Hangul. */
static int fallback_covers(int ordering) { return ordering != FZ_ADOBE_KOREA; }

fz_font *LoadSystemCjkFont(fz_context *ctx, const char *name, int ordering, int serif)
{
    fz_font *font = NULL;
    fz_var(font);
    fz_try(ctx)
        font = load_system_font_by_name(ctx, name);
    fz_catch(ctx)
        font = NULL;
    if (font)
        return font;
    fz_try(ctx)
        font = load_cjk_fallback_name(ctx, ordering, serif);
    fz_catch(ctx)
        font = NULL;
    fz_try(ctx)
    {
        if (!font && fallback_covers(ordering))
            font = load_system_font_by_name(ctx, "DroidSansFallback");
    }
    fz_catch(ctx)
        font = NULL;
    if (!font) {
        system_font_report *report = (system_font_report *)fz_user_context(ctx);
        if (report)
            report->cjkFontMissing = 1;
        fz_throw(ctx, FZ_ERROR_GENERIC, "no font for CJK font '%s' (ordering %d)", name, ordering);
    }
    return font;
}

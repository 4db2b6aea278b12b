#include "SystemFonts.h"

#include <windows.h>

#include <mupdf/pdf.h>
#include <string.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "SystemFontFaces.h"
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

#define COUNT_OF(table) (sizeof(table) / sizeof((table)[0]))

static int is_one_of(const char *name, const char *const *names, size_t count)
{
    size_t i;
    for (i = 0; i < count; ++i)
        if (strcmp(name, names[i]) == 0)
            return 1;
    return 0;
}

static int is_standard_14_name(const char *name)
{
    return is_one_of(name, standard_14_names, COUNT_OF(standard_14_names));
}

const char *windows_core_font_name(const char *name)
{
    size_t i;
    for (i = 0; i < COUNT_OF(windows_core_fonts); ++i)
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

/* The faces of the shipped fallback collection, by CJK collection: CNS1, GB1, Japan1, Korea1. */
static const char *const fallback_faces[] = {
    "NotoSansCJKtc-Regular", "NotoSansCJKsc-Regular", "NotoSansCJKjp-Regular", "NotoSansCJKkr-Regular",
};

int is_cjk_collection(int ordering) { return ordering >= FZ_ADOBE_CNS && ordering <= FZ_ADOBE_KOREA; }

const char *fallback_face_name(int ordering)
{
    return fallback_faces[is_cjk_collection(ordering) ? ordering : FZ_ADOBE_GB];
}

static int is_fallback_face(const char *faceName)
{
    return is_one_of(faceName, fallback_faces, COUNT_OF(fallback_faces));
}

/* A face of a font file, from the file's process-wide mapping where there is one. A glyph bbox
   cache is too big for the fallback's 65,000 glyphs. */
static fz_font *load_font_file(fz_context *ctx, const char *name, const char *path, int index, int use_glyph_bbox)
{
    size_t size = 0;
    const unsigned char *data = map_system_font_file(path, &size);
    fz_buffer *buffer;
    fz_font *font = NULL;
    if (!data)
        return fz_new_font_from_file(ctx, name, path, index, use_glyph_bbox);
    buffer = fz_new_buffer_from_shared_data(ctx, data, size);
    fz_var(font);
    fz_try(ctx)
        font = fz_new_font_from_buffer(ctx, name, buffer, index, use_glyph_bbox);
    fz_always(ctx)
        fz_drop_buffer(ctx, buffer);
    fz_catch(ctx)
        fz_rethrow(ctx);
    return font;
}

const system_font_entry *find_system_font_face(fz_context *ctx, const char *name)
{
    const system_font_entry *found;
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
    return found;
}

fz_font *load_system_font_face(fz_context *ctx, const char *name, const system_font_entry *face)
{
    fz_font *font;
    fz_warn(ctx, "loading non-embedded font '%s' from '%s'", name, face->filePath);
    font = load_font_file(ctx, name, face->filePath, face->index, !is_fallback_face(face->faceName));
    fz_font_flags(font)->ft_substitute = 1;
    return font;
}

static fz_font *load_system_font_by_name(fz_context *ctx, const char *name)
{
    const system_font_entry *found = find_system_font_face(ctx, name);
    if (!found)
        fz_throw(ctx, FZ_ERROR_GENERIC, "couldn't find system font '%s'", name);
    return load_system_font_face(ctx, name, found);
}

/* Set on the face of a font that is the very font a document names (or its Windows equivalent),
   not a stand-in: only there are the document's own glyph ids right. */
static const char named_font_tag = 'N';

static fz_font *tag_as_named(fz_context *ctx, fz_font *font)
{
    FT_Face face = (FT_Face)fz_font_ft_face(ctx, font);
    if (face)
        face->generic.data = (void *)&named_font_tag;
    return font;
}

int IsFontNamedByDocument(fz_context *ctx, fz_font *font)
{
    FT_Face face = (FT_Face)fz_font_ft_face(ctx, font);
    return face && face->generic.data == (void *)&named_font_tag;
}

/* MuPDF's own standard fonts are drawn from its built-in data. */
static int is_builtin_standard_font(fz_context *ctx, fz_font *font)
{
    size_t i;
    if (!font->buffer)
        return 0;
    for (i = 0; i < COUNT_OF(standard_14_names); ++i) {
        int size = 0;
        if (fz_lookup_base14_font(ctx, standard_14_names[i], &size) == font->buffer->data)
            return 1;
    }
    return 0;
}

int IsFontNotEmbedded(fz_context *ctx, fz_font *font)
{
    return fz_font_flags(font)->ft_substitute || IsFontNamedByDocument(ctx, font) ||
           is_builtin_standard_font(ctx, font);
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
    font = tag_as_named(ctx, load_system_font_by_name(ctx, name));
    if (standardAlias)
        fz_font_flags(font)->ft_substitute = 0;
    return font;
}

/* Characters that a font for a CJK collection must have: two of its script and a digit, since
   such text quotes numbers, dates and Latin names (a Chinese-only font draws those as boxes). */
static const int collection_characters[4][3] = {
    {0x570B, 0x4E2D, '1'}, /* CNS1: 國 中 */
    {0x56FD, 0x4E2D, '1'}, /* GB1: 国 中 */
    {0x3042, 0x65E5, '1'}, /* Japan1: あ 日 */
    {0xD55C, 0xAC00, '1'}, /* Korea1: 한 가 */
};

int covers_collection(fz_context *ctx, fz_font *font, int ordering)
{
    const int *characters = collection_characters[is_cjk_collection(ordering) ? ordering : FZ_ADOBE_GB];
    size_t i;
    for (i = 0; i < COUNT_OF(collection_characters[0]); ++i)
        if (fz_encode_character(ctx, font, characters[i]) == 0)
            return 0;
    return 1;
}

/* The listed font of that name; NULL when it is not listed or cannot be loaded. */
static fz_font *load_listed_font(fz_context *ctx, const char *name)
{
    fz_font *font = NULL;
    fz_var(font);
    fz_try(ctx)
        font = load_system_font_by_name(ctx, name);
    fz_catch(ctx)
        font = NULL;
    return font;
}

/* The listed font of that name when it has the collection's glyphs; NULL otherwise. */
static fz_font *load_covering_font(fz_context *ctx, const char *name, int ordering)
{
    fz_font *font = load_listed_font(ctx, name);
    if (font && !covers_collection(ctx, font, ordering)) {
        fz_warn(ctx, "font '%s' lacks the glyphs of CJK collection %d", name, ordering);
        fz_drop_font(ctx, font);
        font = NULL;
    }
    return font;
}

int collection_font_names(int ordering, int serif, const char *names[2])
{
    static const char *const serifNames[] = {"MingLiU", "SimSun", "MS-Mincho", "Batang"};
    static const char *const sansNames[] = {"DFKaiShu-SB-Estd-BF", "KaiTi", "MS-Gothic", "Gulim"};
    static const char gb1SansAlternative[] = "KaiTi_GB2312";
    if (!is_cjk_collection(ordering))
        return 0;
    names[0] = serif ? serifNames[ordering] : sansNames[ordering];
    if (serif || ordering != FZ_ADOBE_GB)
        return 1;
    names[1] = gb1SansAlternative;
    return 2;
}

/* The first of the collection's usual Windows fonts in the style that has its glyphs. */
static fz_font *load_collection_font(fz_context *ctx, int ordering, int serif)
{
    const char *names[2];
    int count = collection_font_names(ordering, serif, names), i;
    fz_font *font = NULL;
    for (i = 0; i < count && !font; ++i)
        font = load_covering_font(ctx, names[i], ordering);
    return font;
}

/* Where no font has the collection's glyphs: one without them, so that the text keeps its
   characters and its loss shows where it is drawn, while invisible text (an OCR layer) costs
   nothing. MuPDF would otherwise draw the codes with a Latin font as if they were Latin text. */
static fz_font *load_glyphless_stand_in(fz_context *ctx, const char *name)
{
    int size = 0;
    const unsigned char *data = fz_lookup_base14_font(ctx, "Helvetica", &size);
    if (!data)
        fz_throw(ctx, FZ_ERROR_GENERIC, "no font for CJK font '%s'", name);
    fz_warn(ctx, "no font has the glyphs of CJK font '%s'", name);
    return fz_new_font_from_memory(ctx, name, data, size, 0, 0);
}

fz_font *LoadSystemCjkFont(fz_context *ctx, const char *name, int ordering, int serif)
{
    fz_font *font = load_covering_font(ctx, name, ordering);
    if (font)
        return tag_as_named(ctx, font);
    font = load_collection_font(ctx, ordering, serif);
    if (!font)
        font = load_covering_font(ctx, fallback_face_name(ordering), ordering);
    if (!font)
        font = load_glyphless_stand_in(ctx, name);
    return font;
}

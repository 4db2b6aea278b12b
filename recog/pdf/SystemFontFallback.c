/* The fallback chain for characters that a font lacks: for each character, the first face of
   the chain of its script that has it. MuPDF asks for every such character, so the faces are
   looked up and loaded once per font context and kept there; asking a loaded face for a
   character reads no file. A face that failed to load is not asked again on that page, but on the
   next: the failure may have been the page's own (its memory bound). */
#include "SystemFonts.h"

#include <mupdf/ucdn.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "SystemFontFaces.h"

/* At most a collection's usual fonts in both styles (three for GB1) and the fallback face. */
#define CHAIN_SIZE 4
/* Each face that any chain names: the two core fonts, nine collection fonts, four fallback faces. */
#define CACHED_FACES 15

typedef struct chain_face {
    const char *name; /* from the shared name tables: the same pointer names the same face */
    const system_font_entry *listed; /* NULL: not listed */
    const unsigned char *fileData;   /* the file's process-wide mapping, when it has one */
    fz_font *font;                   /* loaded on first need */
    int unusable;                    /* not listed, or it did not load on this page */
} chain_face;

typedef struct chain_faces {
    chain_face faces[CACHED_FACES];
    int count;
} chain_faces;

static void drop_chain_faces(fz_context *ctx, void *cache)
{
    chain_faces *faces = (chain_faces *)cache;
    int i;
    for (i = 0; i < faces->count; ++i)
        fz_drop_font(ctx, faces->faces[i].font);
    fz_free(ctx, faces);
}

static chain_faces *chain_faces_of(fz_context *ctx)
{
    chain_faces *faces = (chain_faces *)fz_system_font_cache(ctx);
    if (!faces) {
        faces = fz_malloc_struct(ctx, chain_faces);
        fz_set_system_font_cache(ctx, faces, drop_chain_faces);
    }
    return faces;
}

/* The listed face of a name; NULL also when no font is listed at all. */
static const system_font_entry *listed_face(fz_context *ctx, const char *name)
{
    const system_font_entry *listed = NULL;
    fz_var(listed);
    fz_try(ctx)
        listed = find_system_font_face(ctx, name);
    fz_catch(ctx)
        listed = NULL;
    return listed;
}

/* The context's entry for a face, looked up in the font list the first time. */
static chain_face *chain_face_named(fz_context *ctx, chain_faces *faces, const char *name)
{
    chain_face *face;
    int i;
    for (i = 0; i < faces->count; ++i)
        if (faces->faces[i].name == name)
            return &faces->faces[i];
    if (faces->count == CACHED_FACES)
        return NULL;
    face = &faces->faces[faces->count++];
    face->name = name;
    face->listed = listed_face(ctx, name);
    if (face->listed) {
        size_t size = 0;
        face->fileData = map_system_font_file(face->listed->filePath, &size);
    }
    face->unusable = !face->listed;
    return face;
}

static fz_font *loaded_face(fz_context *ctx, chain_face *face)
{
    if (face->font || face->unusable)
        return face->font;
    fz_try(ctx)
        face->font = load_system_font_face(ctx, face->name, face->listed);
    fz_catch(ctx)
        face->font = NULL;
    face->unusable = !face->font;
    return face->font;
}

/* Whether a font is this face loaded from its file: it has been asked already. */
static int is_font_of_face(fz_font *font, const chain_face *face)
{
    return face->fileData && font->buffer && font->buffer->data == face->fileData && font->ft_face &&
           ((FT_Face)font->ft_face)->face_index == face->listed->index;
}

static int is_cjk_script(int script)
{
    return script == UCDN_SCRIPT_HAN || script == UCDN_SCRIPT_HIRAGANA || script == UCDN_SCRIPT_KATAKANA ||
           script == UCDN_SCRIPT_HANGUL || script == UCDN_SCRIPT_BOPOMOFO;
}

/* The collection whose fonts draw a script: kana Japanese, Hangul Korean, Bopomofo Traditional
   Chinese; Han and other scripts by the text's language, Simplified Chinese where it is unknown. */
static int collection_of_script(int script, int language)
{
    switch (script) {
    case UCDN_SCRIPT_HIRAGANA:
    case UCDN_SCRIPT_KATAKANA:
        return FZ_ADOBE_JAPAN;
    case UCDN_SCRIPT_HANGUL:
        return FZ_ADOBE_KOREA;
    case UCDN_SCRIPT_BOPOMOFO:
        return FZ_ADOBE_CNS;
    }
    switch (language) {
    case FZ_LANG_ja:
        return FZ_ADOBE_JAPAN;
    case FZ_LANG_ko:
        return FZ_ADOBE_KOREA;
    case FZ_LANG_zh_Hant:
        return FZ_ADOBE_CNS;
    }
    return FZ_ADOBE_GB;
}

/* The faces of a script's chain, by name: a CJK script's collection fonts in the font's style,
   then in the other (a font of the script in the other style beats no glyph at all); Arial or
   Times New Roman for other scripts; last the fallback's face of the collection, which has Latin,
   Greek, Cyrillic and many symbols too. Gives how many. */
static int chain_of_script(int script, int language, int serif, const char *chain[CHAIN_SIZE])
{
    int ordering = collection_of_script(script, language);
    int count = 0;
    if (is_cjk_script(script)) {
        count += collection_font_names(ordering, serif, chain + count);
        count += collection_font_names(ordering, !serif, chain + count);
    } else
        chain[count++] = windows_core_font_name(serif ? "Times-Roman" : "Helvetica");
    chain[count++] = fallback_face_name(ordering);
    return count;
}

void RetryFailedFallbackFaces(fz_context *ctx)
{
    chain_faces *faces = (chain_faces *)fz_system_font_cache(ctx);
    int i;
    for (i = 0; faces && i < faces->count; ++i)
        faces->faces[i].unusable = !faces->faces[i].listed;
}

fz_font *LoadSystemFallbackFont(fz_context *ctx, fz_font *font, int unicode, int script, int language, int *gid)
{
    const char *chain[CHAIN_SIZE];
    int count = chain_of_script(script, language, fz_font_flags(font)->is_serif, chain), i;
    chain_faces *faces = chain_faces_of(ctx);
    for (i = 0; i < count; ++i) {
        chain_face *face = chain_face_named(ctx, faces, chain[i]);
        fz_font *loaded;
        if (!face || face->unusable || is_font_of_face(font, face))
            continue;
        loaded = loaded_face(ctx, face);
        *gid = loaded ? fz_encode_character(ctx, loaded, unicode) : 0;
        if (*gid > 0)
            return loaded;
    }
    *gid = 0;
    return NULL;
}

/* Whether a face of the chain is a font of the script: for a CJK script one with the glyphs of
   its collection, for another any face. */
static int chain_serves_script(fz_context *ctx, int script, int language, int serif)
{
    const char *chain[CHAIN_SIZE];
    int count = chain_of_script(script, language, serif, chain), i;
    int ordering = collection_of_script(script, language);
    chain_faces *faces = chain_faces_of(ctx);
    for (i = 0; i < count; ++i) {
        chain_face *face = chain_face_named(ctx, faces, chain[i]);
        fz_font *loaded = face ? loaded_face(ctx, face) : NULL;
        if (loaded && (!is_cjk_script(script) || covers_collection(ctx, loaded, ordering)))
            return 1;
    }
    return 0;
}

/* The script that MuPDF's fallback lookup takes for a character: CJK punctuation and full-width
   forms count as Han unless they are kana, Hangul or Bopomofo. */
static int fallback_script_of(int ucs)
{
    int script = ucdn_get_script(ucs);
    if (((ucs >= 0x3000 && ucs <= 0x303F) || (ucs >= 0xFF00 && ucs <= 0xFFEF)) && !is_cjk_script(script))
        return UCDN_SCRIPT_HAN;
    return script;
}

int HasFallbackFontForScriptOf(fz_context *ctx, fz_font *font, int ucs)
{
    static const int hanLanguages[] = {FZ_LANG_zh_Hans, FZ_LANG_zh_Hant, FZ_LANG_ja, FZ_LANG_ko};
    int serif = fz_font_flags(font)->is_serif;
    int script = fallback_script_of(ucs);
    size_t i;
    if (script != UCDN_SCRIPT_HAN)
        return chain_serves_script(ctx, script, FZ_LANG_UNSET, serif);
    for (i = 0; i < sizeof(hanLanguages) / sizeof(hanLanguages[0]); ++i)
        if (chain_serves_script(ctx, script, hanLanguages[i], serif))
            return 1;
    return 0;
}

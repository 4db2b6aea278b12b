#pragma once
/* The process-wide list of installed font faces, each under every name its 'name' table gives.
   Built once, at the first lookup, then only read. */
#include <mupdf/fitz.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SYSTEM_FONT_NAME_SIZE 128
#define SYSTEM_FONT_PATH_SIZE 260

typedef struct system_font_entry {
    char faceName[SYSTEM_FONT_NAME_SIZE]; /* UTF-8, no spaces */
    char filePath[SYSTEM_FONT_PATH_SIZE]; /* UTF-8 full path */
    int index;                            /* face within the file */
} system_font_entry;

/* Builds the list when it is empty; raises "fonterror: couldn't find any fonts" when it stays so. */
void ensure_system_font_list(fz_context *ctx);
/* Binary search of the built list by compare_font_names; NULL when the name is not listed. */
const system_font_entry *find_system_font(const char *name);

/* Equal (0) also when the longer name only adds "," and a style, or "-Roman". */
int compare_font_names(const char *key, const char *name);
void append_system_font(fz_context *ctx, const char *name, const char *path, int index);

/* Lists the faces of every .ttf, .otf and .ttc file that a wide file pattern finds. */
void extend_system_font_list(fz_context *ctx, const wchar_t *pattern);

/* Where fonts are looked for: the Windows fonts folder's pattern and the fallback font file
   beside the program. Each is "" when it cannot be made. */
void system_font_locations(wchar_t *fontsPattern, size_t patternSize, wchar_t *fallbackPath, size_t fallbackSize);

/* The bytes of a font file, mapped once and kept until the process ends; NULL when the file
   cannot be mapped. */
const unsigned char *map_system_font_file(const char *utf8Path, size_t *size);

#ifdef __cplusplus
}
#endif

/* Lists the faces of font files by the names of their 'name' tables. Only the offset table,
   the table records and the 'name' table are read, never glyph data. */
#include "SystemFontList.h"

#include <windows.h>

#include <string.h>

/* Bytes of a decoded name including its terminator; every name buffer below has this size. */
#define NAME_BUFFER_SIZE 128
/* Collections in the wild hold a few dozen faces; more is a damaged or hostile file. */
#define MAX_COLLECTION_FACES 65536

/* Seeks to an absolute offset and reads exactly size bytes; a file that ends early becomes an
   error for the nearest fz_try. */
static void safe_read(fz_context *ctx, fz_stream *stm, int64_t offset, unsigned char *buffer, size_t size)
{
    size_t got;
    fz_seek(ctx, stm, offset, SEEK_SET);
    got = fz_read(ctx, stm, buffer, size);
    if (got != size)
        fz_throw(ctx, FZ_ERROR_GENERIC, "safe_read: read %d, expected %d", (int)got, (int)size);
}

/* Big-endian, as sfnt tables are stored: bytes 0x01 0x02 give 258. */
static unsigned int read_u16(const unsigned char *p) { return ((unsigned int)p[0] << 8) | p[1]; }

static unsigned int read_u32(const unsigned char *p)
{
    return ((unsigned int)p[0] << 24) | ((unsigned int)p[1] << 16) | ((unsigned int)p[2] << 8) | p[3];
}

static void decode_utf16be_name(fz_context *ctx, const unsigned char *bytes, size_t length, char *out)
{
    /* A record is under 256 bytes, so at most 127 UTF-16 units plus the terminator. */
    wchar_t wide[NAME_BUFFER_SIZE + 1]; /* records are shorter than 256 bytes */
    size_t i;
    if (length % 2 != 0 || length / 2 > NAME_BUFFER_SIZE)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : invalid unicode string");
    for (i = 0; i < length / 2; ++i)
        wide[i] = (wchar_t)read_u16(bytes + 2 * i);
    wide[length / 2] = 0;
    /* A UTF-8 result longer than 128 bytes makes the conversion fail, which is raised like a
       malformed string. */
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, NAME_BUFFER_SIZE, NULL, NULL) == 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : invalid unicode string");
}

static void decode_name_record(fz_context *ctx, unsigned int platform, unsigned int encoding,
                               const unsigned char *bytes, size_t length, char *out)
{
    /* Unicode-platform and Windows-platform records are decoded as UTF-16BE; Macintosh Roman
       records are copied byte for byte without conversion; any other platform or encoding is an
       error. */
    if ((platform == 0 && (encoding == 0 || encoding == 3)) ||
        (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10))) {
        decode_utf16be_name(ctx, bytes, length, out);
    } else if (platform == 1 && encoding == 0) {
        /* Roman names are copied with their terminator, so at most 127 bytes fit; the message
           shows only the first 127 bytes. */
        if (length + 1 > NAME_BUFFER_SIZE) {
            char shown[NAME_BUFFER_SIZE];
            memcpy(shown, bytes, NAME_BUFFER_SIZE - 1);
            shown[NAME_BUFFER_SIZE - 1] = 0;
            fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : overlong fontname: %s", shown);
        }
        memcpy(out, bytes, length);
        out[length] = 0;
    } else {
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : unsupported encoding (%d/%d)", (int)platform, (int)encoding);
    }
}

/* Decodes one name record into buffer; a record of length 0 or 256 and more leaves it as it is. */
static void read_name_record(fz_context *ctx, fz_stream *stm, int64_t storage, const unsigned char *record,
                             char *buffer)
{
    unsigned char bytes[256];
    char decoded[NAME_BUFFER_SIZE];
    /* The record's length is at byte 8 and its offset into the string storage at byte 10. */
    size_t length = read_u16(record + 8);
    if (length == 0 || length >= sizeof(bytes))
        return;
    safe_read(ctx, stm, storage + read_u16(record + 10), bytes, length);
    decode_name_record(ctx, read_u16(record), read_u16(record + 2), bytes, length, decoded);
    /* Decoded into a scratch buffer first, so a record that fails part-way leaves buffer
       unchanged. */
    memcpy(buffer, decoded, NAME_BUFFER_SIZE);
}

/* A record that cannot be decoded is skipped; the buffer keeps what it had. */
static void read_name_record_or_warn(fz_context *ctx, fz_stream *stm, int64_t storage, const unsigned char *record,
                                     char *buffer)
{
    /* A decoding error is turned into a warning here, so one bad record does not end the face's
       scan. */
    fz_try(ctx)
        read_name_record(ctx, stm, storage, record, buffer);
    fz_catch(ctx)
        fz_warn(ctx, "ignoring face name decoding fonterror");
}

static void remove_spaces(char *text)
{
    char *out = text;
    for (; *text; ++text)
        if (*text != ' ')
            *out++ = *text;
    *out = 0;
}

/* "Family-Style" unless the style is empty or Regular; spaces removed. */
static void add_style(char *family, const char *style)
{
    /* The case-insensitive test means "regular" also adds no suffix; for example "Times New Roman"
       and "Bold" become "TimesNewRoman-Bold". */
    if (style[0] && _stricmp(style, "Regular") != 0) {
        size_t length = strlen(family);
        /* The dash needs room for itself and a terminator, and strncat then takes at most the
           bytes still left, so the result stays within 128 bytes. */
        if (length + 1 < NAME_BUFFER_SIZE) {
            family[length] = '-';
            family[length + 1] = 0;
            strncat(family, style, NAME_BUFFER_SIZE - length - 2);
        }
    }
    remove_spaces(family);
}

static void parse_sfnt_names(fz_context *ctx, fz_stream *stm, int64_t offset, int index, const char *path)
{
    char postscript[NAME_BUFFER_SIZE] = {0};
    char family[NAME_BUFFER_SIZE] = {0};
    char style[NAME_BUFFER_SIZE] = {0};
    char chineseFamily[NAME_BUFFER_SIZE] = {0};
    unsigned char header[12], table[16], nameHeader[6], record[12];
    unsigned int version, tableCount, i, recordCount;
    int64_t nameTable = -1, storage;

    /* The 12-byte offset table starts at offset, which is 0 for a single font and the face's own
       offset inside a collection. */
    safe_read(ctx, stm, offset, header, sizeof(header));
    version = read_u32(header);
    /* Only TrueType and CFF-flavoured sfnt versions are read. */
    if (version != 0x00010000 && version != 0x4F54544F)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : invalid font version %x", version);
    tableCount = read_u16(header + 4);
    for (i = 0; i < tableCount; ++i) {
        safe_read(ctx, stm, offset + 12 + 16 * (int64_t)i, table, sizeof(table));
        /* A zero tag ends the table directory early. */
        if (read_u32(table) == 0)
            break;
        if (memcmp(table, "name", 4) == 0) {
            /* The name table's offset is taken from the record's third word and is absolute within
               the file. */
            nameTable = read_u32(table + 8);
            break;
        }
    }
    if (nameTable < 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : nameless font");

    safe_read(ctx, stm, nameTable, nameHeader, sizeof(nameHeader));
    /* The name header holds the record count at byte 2 and the start of the string storage,
       relative to the table, at byte 4. */
    recordCount = read_u16(nameHeader + 2);
    storage = nameTable + read_u16(nameHeader + 4);
    for (i = 0; i < recordCount; ++i) {
        unsigned int language, nameId;
        int chinese;
        char *buffer = NULL;
        safe_read(ctx, stm, nameTable + 6 + 12 * (int64_t)i, record, sizeof(record));
        language = read_u16(record + 4);
        nameId = read_u16(record + 6);
        /* The low ten bits of a language ID give the primary language; a family record whose
           primary language is 4 goes to its own buffer whatever its sublanguage. */
        chinese = nameId == 1 && (language & 0x3FF) == 4;
        /* Other names come only from language 0 or 0x0409 records; when several such records share
           a name ID, the last one that decodes wins. */
        if (language != 0 && language != 0x0409 && !chinese)
            continue;
        if (chinese)
            buffer = chineseFamily;
        else if (nameId == 1)
            buffer = family;
        else if (nameId == 2)
            buffer = style;
        else if (nameId == 6)
            buffer = postscript;
        if (!buffer)
            continue;
        read_name_record_or_warn(ctx, stm, storage, record, buffer);
    }

    /* Arial's "Caps" faces carry Arial's own names and would hide the real Arial. */
    if (strcmp(postscript, "ArialMT") == 0) {
        /* With another family the PostScript name is dropped but the family is still listed; a
           file whose path says Caps is left out entirely. */
        if (strcmp(family, "Arial") != 0)
            postscript[0] = 0;
        else if (strstr(path, "caps") || strstr(path, "Caps"))
            fz_throw(ctx, FZ_ERROR_GENERIC, "ignore %s, as it can't be distinguished from Arial,Regular", path);
    }

    /* A face is listed under its PostScript name, its Family-Style name and its Chinese
       Family-Style name, each name only when it differs from those before it. */
    if (postscript[0])
        append_system_font(ctx, postscript, path, index);
    if (family[0]) {
        add_style(family, style);
        if (compare_font_names(family, postscript) != 0)
            append_system_font(ctx, family, path, index);
    }
    if (chineseFamily[0]) {
        /* The Chinese family takes the style read from the English records. */
        add_style(chineseFamily, style);
        if (compare_font_names(chineseFamily, postscript) != 0 && compare_font_names(chineseFamily, family) != 0)
            append_system_font(ctx, chineseFamily, path, index);
    }
}

static void scan_font_file(fz_context *ctx, const char *path)
{
    fz_stream *stm = fz_open_file(ctx, path);
    /* fz_always drops the stream on both paths before any error is passed on. */
    fz_try(ctx)
        parse_sfnt_names(ctx, stm, 0, 0, path);
    fz_always(ctx)
        fz_drop_stream(ctx, stm);
    fz_catch(ctx)
        fz_rethrow(ctx);
}

static void scan_font_collection(fz_context *ctx, const char *path)
{
    fz_stream *stm = fz_open_file(ctx, path);
    unsigned char *offsets = NULL;
    /* fz_var keeps offsets reliable after a throw, so fz_always can free whatever was allocated. */
    fz_var(offsets);
    fz_try(ctx)
    {
        unsigned char header[12];
        unsigned int tag, version, count, i;
        safe_read(ctx, stm, 0, header, sizeof(header));
        tag = read_u32(header);
        version = read_u32(header + 4);
        count = read_u32(header + 8);
        if (tag != 0x74746366) /* "ttcf" */
            fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : wrong format %x", tag);
        if (version != 0x00010000 && version != 0x00020000)
            fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : invalid version %x", version);
        /* The count caps the allocation at 65536 four-byte offsets before any of them is read. */
        if (count > MAX_COLLECTION_FACES)
            fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : too many fonts in collection (%u)", count);
        if (count > 0) {
            offsets = (unsigned char *)fz_malloc(ctx, (size_t)count * 4);
            safe_read(ctx, stm, 12, offsets, (size_t)count * 4);
        }
        /* A face that throws ends the collection's scan; faces listed before it stay. */
        for (i = 0; i < count; ++i)
            parse_sfnt_names(ctx, stm, read_u32(offsets + 4 * i), (int)i, path);
    }
    fz_always(ctx)
    {
        fz_free(ctx, offsets);
        fz_drop_stream(ctx, stm);
    }
    fz_catch(ctx)
        fz_rethrow(ctx);
}

static int has_extension(const char *path, const char *extension)
{
    size_t length = strlen(path);
    /* Compares the last four characters without regard to case, so ".TTC" matches; a path shorter
       than four characters never matches. */
    return length >= 4 && _stricmp(path + length - 4, extension) == 0;
}

static void scan_one_file(fz_context *ctx, const char *path)
{
    fz_try(ctx)
    {
        /* Files with any other extension are passed over without being opened. */
        if (has_extension(path, ".ttc"))
            scan_font_collection(ctx, path);
        else if (has_extension(path, ".ttf") || has_extension(path, ".otf"))
            scan_font_file(ctx, path);
    }
    fz_catch(ctx)
    {
        /* A broken file keeps the entries listed before its error; the scan goes on. */
    }
}

void extend_system_font_list(fz_context *ctx, const wchar_t *pattern)
{
    wchar_t fullPath[MAX_PATH];
    wchar_t *filePart = NULL;
    WIN32_FIND_DATAW found;
    HANDLE search;
    /* filePart points at the name part of fullPath; a pattern with no name part, or one too long
       for MAX_PATH, lists nothing. */
    DWORD length = GetFullPathNameW(pattern, MAX_PATH, fullPath, &filePart);
    if (length == 0 || length >= MAX_PATH || !filePart)
        return;
    search = FindFirstFileW(fullPath, &found);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return;
        /* Only a pattern that matches nothing is quiet; any other search failure is raised to the
           caller. */
        fz_throw(ctx, FZ_ERROR_GENERIC, "extend_system_font_list: unknown error %d", (int)error);
    }
    do {
        char path[SYSTEM_FONT_PATH_SIZE];
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        /* Each found name overwrites the name part, so fullPath becomes the searched directory
           plus that file, cut to fit the buffer. */
        lstrcpynW(filePart, found.cFileName, (int)(MAX_PATH - (filePart - fullPath)));
        /* A path whose UTF-8 form does not fit SYSTEM_FONT_PATH_SIZE fails here; the file is
           skipped with a warning naming only its file name. */
        if (WideCharToMultiByte(CP_UTF8, 0, fullPath, -1, path, sizeof(path), NULL, NULL) == 0) {
            char shown[SYSTEM_FONT_PATH_SIZE] = {0};
            WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, shown, sizeof(shown) - 1, NULL, NULL);
            fz_warn(ctx, "WideCharToMultiByte failed for %s", shown);
            /* In a do-while, continue still runs FindNextFileW, so the search moves on to the next
               entry. */
            continue;
        }
        /* scan_one_file keeps every error inside, so one font file cannot end the scan of the
           others. */
        scan_one_file(ctx, path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

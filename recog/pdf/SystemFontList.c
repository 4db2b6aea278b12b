/*
 * Keeps the process-wide list of installed font faces that the font hooks search by name.
 * ensure_system_font_list builds it under a spin lock: first the Windows fonts folder, then the
 * fallback font file. Each face is appended through append_system_font, and the whole list is then
 * sorted by name so that find_system_font can binary-search it. Lookups take no lock, so they must
 * come after ensure_system_font_list has returned.
 */
#include "SystemFontList.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

/* entries grows by doubling; count entries are filled, and the rest up to capacity are zeroed. */
static struct {
    system_font_entry *entries;
    int count;
    int capacity;
} system_font_list;

/* Guards the one-time build: 0 free, 1 held. */
static volatile LONG system_font_lock;

/* The tail of the longer name decides. "Arial,Bold" against "Arial" leaves ",Bold", so only the
   first 5 bytes are compared, ignoring case, and the result is 0. "Times-Roman" against "Times" is
   equal the same way. Any other difference in length falls back to a full comparison that ignores
   case. */
int compare_font_names(const char *key, const char *name)
{
    size_t keyLength = strlen(key);
    size_t nameLength = strlen(name);
    if (keyLength != nameLength) {
        const char *rest = keyLength > nameLength ? key + nameLength : name + keyLength;
        if (rest[0] == ',' || _stricmp(rest, "-roman") == 0)
            return _strnicmp(key, name, keyLength < nameLength ? keyLength : nameLength);
    }
    return _stricmp(key, name);
}

static int compare_entries(const void *a, const void *b)
{
    return _stricmp(((const system_font_entry *)a)->faceName, ((const system_font_entry *)b)->faceName);
}

static int compare_key_with_entry(const void *key, const void *entry)
{
    return compare_font_names((const char *)key, ((const system_font_entry *)entry)->faceName);
}

static void grow_system_font_list(fz_context *ctx)
{
    /* Starts at 1024 entries and doubles. A doubling that wraps the int to no larger value, or a
       byte size beyond size_t, raises instead of shrinking the list. */
    int capacity = system_font_list.capacity ? system_font_list.capacity * 2 : 1024;
    system_font_entry *entries;
    if (capacity <= system_font_list.capacity || (size_t)capacity > ((size_t)-1) / sizeof(system_font_entry))
        fz_throw(ctx, FZ_ERROR_GENERIC, "OOM in grow_system_font_list");
    entries = (system_font_entry *)realloc(system_font_list.entries, (size_t)capacity * sizeof(system_font_entry));
    if (!entries)
        fz_throw(ctx, FZ_ERROR_GENERIC, "OOM in grow_system_font_list");
    memset(entries + system_font_list.capacity, 0,
           (size_t)(capacity - system_font_list.capacity) * sizeof(system_font_entry));
    system_font_list.entries = entries;
    system_font_list.capacity = capacity;
}

/* Copies at most size - 1 bytes and always terminates. */
static void copy_bounded(char *destination, const char *source, size_t size)
{
    size_t length = strlen(source);
    if (length >= size)
        length = size - 1;
    memcpy(destination, source, length);
    destination[length] = 0;
}

void append_system_font(fz_context *ctx, const char *name, const char *path, int index)
{
    system_font_entry *entry;
    char *out;
    if (system_font_list.count == system_font_list.capacity)
        grow_system_font_list(ctx);
    if (system_font_list.count >= system_font_list.capacity)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror : fontlist overflow");
    entry = &system_font_list.entries[system_font_list.count];
    /* Names are listed without spaces: lookups remove them from the requested name too. */
    out = entry->faceName;
    for (; *name && out < entry->faceName + SYSTEM_FONT_NAME_SIZE - 1; ++name)
        if (*name != ' ')
            *out++ = *name;
    *out = 0;
    copy_bounded(entry->filePath, path, SYSTEM_FONT_PATH_SIZE);
    entry->index = index;
    system_font_list.count++;
}

static void build_system_font_list(fz_context *ctx)
{
    wchar_t fontsPattern[MAX_PATH];
    wchar_t fallbackPath[MAX_PATH];
    system_font_locations(fontsPattern, MAX_PATH, fallbackPath, MAX_PATH);
    if (fontsPattern[0])
        extend_system_font_list(ctx, fontsPattern);
    if (system_font_list.count == 0)
        fz_warn(ctx, "couldn't find any usable system fonts");
    if (fallbackPath[0])
        extend_system_font_list(ctx, fallbackPath);
    /* bsearch in find_system_font relies on this order. */
    if (system_font_list.count > 0)
        qsort(system_font_list.entries, (size_t)system_font_list.count, sizeof(system_font_entry), compare_entries);
    /* The list is deliberately not freed at exit: a recognition worker may still be drawing a
       page while the process ends, and the system takes the memory back anyway. */
}

void ensure_system_font_list(fz_context *ctx)
{
    /* Other threads wait in steps of 10 ms until the thread that holds the lock has finished
       building. */
    while (InterlockedCompareExchange(&system_font_lock, 1, 0) != 0)
        Sleep(10);
    /* Built only while the list is empty, so a build that listed nothing is tried again on the
       next call. */
    if (system_font_list.count == 0) {
        fz_try(ctx)
            build_system_font_list(ctx);
        fz_catch(ctx)
        {
            /* The entries listed before the error stay usable. */
        }
    }
    /* The lock is released before the throw below, so an empty list never leaves it held. */
    InterlockedCompareExchange(&system_font_lock, 0, 1);
    if (system_font_list.count == 0)
        fz_throw(ctx, FZ_ERROR_GENERIC, "fonterror: couldn't find any fonts");
}

/* An empty or unbuilt list gives NULL. */
const system_font_entry *find_system_font(const char *name)
{
    return (const system_font_entry *)bsearch(name, system_font_list.entries, (size_t)system_font_list.count,
                                              sizeof(system_font_entry), compare_key_with_entry);
}

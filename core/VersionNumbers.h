// The release's version numbers: every version block and the web service's "version" come from here.
#pragma once

#define KORVELL_VERSION_MAJOR 1
#define KORVELL_VERSION_MINOR 0
#define KORVELL_VERSION_BUILD 0
#define KORVELL_VERSION_REVISION 1

#define KORVELL_VERSION_QUOTE_(x) #x
#define KORVELL_VERSION_QUOTE(x) KORVELL_VERSION_QUOTE_(x)
#define KORVELL_VERSION_TEXT                                                                        \
    KORVELL_VERSION_QUOTE(KORVELL_VERSION_MAJOR) "." KORVELL_VERSION_QUOTE(KORVELL_VERSION_MINOR) "." \
    KORVELL_VERSION_QUOTE(KORVELL_VERSION_BUILD) "." KORVELL_VERSION_QUOTE(KORVELL_VERSION_REVISION)

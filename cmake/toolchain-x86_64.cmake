# Cross build for 64-bit Windows with the POSIX-thread mingw-w64 compilers.
set(KORVELL_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)

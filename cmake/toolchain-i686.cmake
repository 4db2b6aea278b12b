# Cross build for 32-bit Windows (the shipped build). SSE arithmetic keeps float results
# identical to the 64-bit build, which picture scaling relies on.
set(KORVELL_TRIPLE i686-w64-mingw32)
set(KORVELL_ARCH_FLAGS "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)

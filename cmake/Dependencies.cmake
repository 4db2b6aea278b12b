# Imported targets for the static dependency prefix (scripts/deps/build-prefix).
if(NOT KORVELL_DEPS_PREFIX)
  message(FATAL_ERROR "KORVELL_DEPS_PREFIX is not set: run scripts/setup and pass the prefix")
endif()

# korvell_import(name library source [link libraries...])
# source is the Debian source package the prefix built the library from: its licence text goes
# into the notices that ship beside the program.
function(korvell_import name library source)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_property(GLOBAL APPEND PROPERTY KORVELL_PREFIX_SOURCES "${library} ${source}")
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${KORVELL_DEPS_PREFIX}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${KORVELL_DEPS_PREFIX}/include
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${KORVELL_DEPS_PREFIX}/include)
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
endfunction()

# zlib is the toolchain's package (libz-mingw-w64-dev), not the prefix's.
find_library(KORVELL_ZLIB libz.a REQUIRED)
add_library(deps_zlib_raw STATIC IMPORTED GLOBAL)
set_target_properties(deps_zlib_raw PROPERTIES IMPORTED_LOCATION ${KORVELL_ZLIB})

korvell_import(deps_curl_raw libcurl.a curl deps_zlib_raw ws2_32 crypt32 bcrypt advapi32 secur32 wldap32 normaliz)
add_library(deps::curl INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::curl INTERFACE deps_curl_raw)
target_compile_definitions(deps::curl INTERFACE CURL_STATICLIB)

korvell_import(deps_jsoncpp_raw libjsoncpp.a libjsoncpp)
add_library(deps::jsoncpp INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::jsoncpp INTERFACE deps_jsoncpp_raw)

korvell_import(deps_jpeg libjpeg.a libjpeg-turbo)
korvell_import(deps_openjp2 libopenjp2.a openjpeg2)
korvell_import(deps_jbig2dec libjbig2dec.a jbig2dec)
korvell_import(deps_freetype libfreetype.a freetype deps_zlib_raw)
korvell_import(deps_harfbuzz libharfbuzz.a harfbuzz deps_freetype)
korvell_import(deps_mupdf_third libmupdf-third.a mupdf
  deps_harfbuzz deps_freetype deps_jbig2dec deps_openjp2 deps_jpeg deps_zlib_raw)
korvell_import(deps_mupdf_raw libmupdf.a mupdf deps_mupdf_third)
add_library(deps::mupdf INTERFACE IMPORTED GLOBAL)
# The two archives refer to each other.
target_link_libraries(deps::mupdf INTERFACE deps_mupdf_raw deps_mupdf_third deps_mupdf_raw)
target_compile_definitions(deps::mupdf INTERFACE OPJ_STATIC)

korvell_import(deps_pugixml_raw libpugixml.a pugixml)
add_library(deps::pugixml INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::pugixml INTERFACE deps_pugixml_raw)

if(KORVELL_BUILD_TESTS)
  korvell_import(deps_gtest libgtest.a googletest)
  korvell_import(deps_gtest_main libgtest_main.a googletest deps_gtest)
  korvell_import(deps_gmock libgmock.a googletest deps_gtest)
  add_library(deps::gtest INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::gtest INTERFACE deps_gmock deps_gtest)
endif()

# Which source each prefix library comes from, for the notices (cmake/make_notices.py).
get_property(prefix_sources GLOBAL PROPERTY KORVELL_PREFIX_SOURCES)
list(JOIN prefix_sources "\n" prefix_sources)
set(KORVELL_PREFIX_SOURCES_FILE ${CMAKE_BINARY_DIR}/prefix-sources.txt)
file(CONFIGURE OUTPUT ${KORVELL_PREFIX_SOURCES_FILE} CONTENT "${prefix_sources}\n")

# Imported targets for the static dependency prefix (scripts/deps/build-prefix).
if(NOT KORVELL_DEPS_PREFIX)
  message(FATAL_ERROR "KORVELL_DEPS_PREFIX is not set: run scripts/setup and pass the prefix")
endif()

function(korvell_import name library)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${KORVELL_DEPS_PREFIX}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${KORVELL_DEPS_PREFIX}/include
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${KORVELL_DEPS_PREFIX}/include)
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
endfunction()

find_library(KORVELL_ZLIB libz.a REQUIRED)
korvell_import(deps_zlib_raw libz.a)
set_target_properties(deps_zlib_raw PROPERTIES IMPORTED_LOCATION ${KORVELL_ZLIB})

korvell_import(deps_curl_raw libcurl.a deps_zlib_raw ws2_32 crypt32 bcrypt advapi32 secur32 wldap32 normaliz)
add_library(deps::curl INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::curl INTERFACE deps_curl_raw)
target_compile_definitions(deps::curl INTERFACE CURL_STATICLIB)

korvell_import(deps_jsoncpp_raw libjsoncpp.a)
add_library(deps::jsoncpp INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::jsoncpp INTERFACE deps_jsoncpp_raw)

korvell_import(deps_jpeg libjpeg.a)
korvell_import(deps_openjp2 libopenjp2.a)
korvell_import(deps_jbig2dec libjbig2dec.a)
korvell_import(deps_freetype libfreetype.a deps_zlib_raw)
korvell_import(deps_harfbuzz libharfbuzz.a deps_freetype)
korvell_import(deps_mupdf_third libmupdf-third.a
  deps_harfbuzz deps_freetype deps_jbig2dec deps_openjp2 deps_jpeg deps_zlib_raw)
korvell_import(deps_mupdf_raw libmupdf.a deps_mupdf_third)
add_library(deps::mupdf INTERFACE IMPORTED GLOBAL)
# The two archives refer to each other.
target_link_libraries(deps::mupdf INTERFACE deps_mupdf_raw deps_mupdf_third deps_mupdf_raw)
target_compile_definitions(deps::mupdf INTERFACE OPJ_STATIC)

korvell_import(deps_pugixml_raw libpugixml.a)
add_library(deps::pugixml INTERFACE IMPORTED GLOBAL)
target_link_libraries(deps::pugixml INTERFACE deps_pugixml_raw)

if(KORVELL_BUILD_TESTS)
  korvell_import(deps_gtest libgtest.a)
  korvell_import(deps_gtest_main libgtest_main.a deps_gtest)
  korvell_import(deps_gmock libgmock.a deps_gtest)
  add_library(deps::gtest INTERFACE IMPORTED GLOBAL)
  target_link_libraries(deps::gtest INTERFACE deps_gmock deps_gtest)
endif()

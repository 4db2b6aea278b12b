# Built-in defaults of the service settings. At run time the optional section "service" of
# config.ini beside the program overrides them; tests and local runs use that section.
set(KORVELL_OCR_BASE_URL "https://aip.baidubce.com" CACHE STRING "Base address of the cloud OCR service")
set(KORVELL_WEB_HOST "api.korvellocr.com" CACHE STRING "Host (and optional port) of the program's web service")
set(KORVELL_WEB_TOKEN "RT7MWB2LXE4NQ8JD" CACHE STRING "Fixed token the web service expects")
configure_file(${CMAKE_SOURCE_DIR}/core/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

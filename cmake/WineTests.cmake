# korvell_wine_test(NAME name SOURCES ... [LIBS ...] [STANDINS] [DISPLAY] [ACP 936|default]
#                   [TIMEOUT s] [LABELS ...])
# Builds a GoogleTest program and registers it with CTest, run by the Wine launcher in a
# prefix of its own. STANDINS starts the local OCR and web-service stand-ins for it, DISPLAY
# gives it an Xvfb display and the program's manifest. A 32-bit build's tests run under the
# 32-bit loader in a 32-bit prefix; where the machine refuses 32-bit programs, the launcher ends
# such a run with KORVELL_WINE_SKIPPED and CTest reports the test as skipped.
set(KORVELL_WINE_RUNNER ${CMAKE_SOURCE_DIR}/tests/harness/run_wine.py)
set(KORVELL_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
set(KORVELL_WINE_WORK ${CMAKE_BINARY_DIR}/wine-runs)
set(KORVELL_WINE_SKIPPED 77)  # run_wine.SKIPPED
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KORVELL_WINE_ARCH i686)
else()
  set(KORVELL_WINE_ARCH x86_64)
endif()

function(korvell_add_wine_run name program)
  cmake_parse_arguments(RUN "STANDINS;DISPLAY" "ACP;TIMEOUT" "LABELS;ARGS" ${ARGN})
  set(options --arch ${KORVELL_WINE_ARCH} --template ${KORVELL_WINE_TEMPLATE} --work-root ${KORVELL_WINE_WORK}
              --artifacts ${CMAKE_BINARY_DIR}/artifacts/${name})
  if(RUN_STANDINS)
    list(APPEND options --standins)
  endif()
  if(RUN_DISPLAY)
    list(APPEND options --display)
  endif()
  if(RUN_ACP)
    list(APPEND options --acp ${RUN_ACP})
  endif()
  if(NOT RUN_TIMEOUT)
    set(RUN_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
    COMMAND python3 ${KORVELL_WINE_RUNNER} ${options} --timeout ${RUN_TIMEOUT} -- ${program} ${RUN_ARGS})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_template
    TIMEOUT ${RUN_TIMEOUT} SKIP_RETURN_CODE ${KORVELL_WINE_SKIPPED} LABELS "wine;${RUN_LABELS}")
endfunction()

function(korvell_wine_test)
  cmake_parse_arguments(T "STANDINS;DISPLAY" "NAME;ACP;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  # Tests that show windows carry the program's manifest, so that they meet the same common
  # controls as the program.
  if(T_DISPLAY)
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/core/ProgramManifest.rc)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/core/ProgramManifest.rc PROPERTIES
      OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/core/Program.manifest)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvell_test_support deps::gtest)
  korvell_warnings(${T_NAME})
  set(flags)
  foreach(flag STANDINS DISPLAY)
    if(T_${flag})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  if(T_ACP)
    list(APPEND flags ACP ${T_ACP})
  endif()
  if(T_TIMEOUT)
    list(APPEND flags TIMEOUT ${T_TIMEOUT})
  endif()
  korvell_add_wine_run(${T_NAME} $<TARGET_FILE:${T_NAME}> ${flags} LABELS ${T_LABELS})
endfunction()

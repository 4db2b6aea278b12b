# korvell_shipped_file(target)
# A shipped file carries neither debug information nor a symbol table: after each link both move
# into debug/<file>.debug of the build folder, and the file keeps a link to it (.gnu_debuglink),
# so that gdb or addr2line can still turn a crash address into a source line. Exports live in
# their own section and stay. Tests run the stripped file, as a user gets it.
# The linker's map (debug/<target>.map) tells which libraries went into the file: the notices
# beside the program are made from it.
set(KORVELL_DEBUG_FOLDER ${CMAKE_BINARY_DIR}/debug)
file(MAKE_DIRECTORY ${KORVELL_DEBUG_FOLDER})
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "the toolchain's objcopy was not found: it strips the shipped files")
endif()

function(korvell_shipped_file target)
  set(file $<TARGET_FILE:${target}>)
  set(debug_file ${KORVELL_DEBUG_FOLDER}/$<TARGET_FILE_NAME:${target}>.debug)
  target_link_options(${target} PRIVATE -Wl,-Map=${KORVELL_DEBUG_FOLDER}/${target}.map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --add-gnu-debuglink=${debug_file} ${file}
    COMMENT "Moving the debug information and symbols of ${target} beside it into ${KORVELL_DEBUG_FOLDER}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KORVELL_SHIPPED_TARGETS ${target})
endfunction()

# korvell_shipped_notices(file)
# One notices file beside the program: the copyright and licence text of every library that
# went into a shipped file, taken from its source package's own copyright file. Called once all
# shipped files are known.
function(korvell_shipped_notices name)
  get_property(targets GLOBAL PROPERTY KORVELL_SHIPPED_TARGETS)
  set(notices ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
  set(maps)
  foreach(target IN LISTS targets)
    list(APPEND maps ${KORVELL_DEBUG_FOLDER}/${target}.map)
  endforeach()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${notices}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/make_notices.py
      --prefix ${KORVELL_DEPS_PREFIX} --prefix-sources ${KORVELL_PREFIX_SOURCES_FILE}
      --own ${CMAKE_BINARY_DIR} --output ${notices} ${maps}
    DEPENDS ${targets} ${CMAKE_SOURCE_DIR}/cmake/make_notices.py ${KORVELL_PREFIX_SOURCES_FILE}
    COMMENT "Writing the notices of the libraries inside the shipped files"
    VERBATIM)
  add_custom_target(shipped_notices ALL DEPENDS ${notices})
  set(KORVELL_SHIPPED_NOTICES ${notices} PARENT_SCOPE)
endfunction()

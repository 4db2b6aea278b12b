# korvell_shipped_file(target)
# A shipped file carries neither debug information nor a symbol table: after each link both move
# into debug/<file>.debug of the build folder, and the file keeps a link to it (.gnu_debuglink),
# so that gdb or addr2line can still turn a crash address into a source line. Exports live in
# their own section and stay. Tests run the stripped file, as a user gets it.
set(KORVELL_DEBUG_FOLDER ${CMAKE_BINARY_DIR}/debug)
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "the toolchain's objcopy was not found: it strips the shipped files")
endif()

function(korvell_shipped_file target)
  set(file $<TARGET_FILE:${target}>)
  set(debug_file ${KORVELL_DEBUG_FOLDER}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVELL_DEBUG_FOLDER}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --add-gnu-debuglink=${debug_file} ${file}
    COMMENT "Moving the debug information and symbols of ${target} beside it into ${KORVELL_DEBUG_FOLDER}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KORVELL_SHIPPED_TARGETS ${target})
endfunction()

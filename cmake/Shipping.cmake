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
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The release's version (core/VersionNumbers.h) names the source archive.
set(version_header ${CMAKE_SOURCE_DIR}/core/VersionNumbers.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_header})
set(KORVELL_VERSION)
foreach(part MAJOR MINOR BUILD REVISION)
  file(STRINGS ${version_header} line REGEX "^#define KORVELL_VERSION_${part} [0-9]+$")
  string(REGEX REPLACE ".* " "" number "${line}")
  list(APPEND KORVELL_VERSION ${number})
endforeach()
list(JOIN KORVELL_VERSION . KORVELL_VERSION)
set(KORVELL_SOURCE_ARCHIVE_NAME Korvell_OCR-${KORVELL_VERSION}-source.tar.xz)
set(KORVELL_LICENCE_NAME LICENSE.txt)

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

# korvell_ship_folder_part(target)
# A target that places a file of the ship folder other than the shipped programs (the font, the
# texts): `ship` builds it.
function(korvell_ship_folder_part target)
  set_property(GLOBAL APPEND PROPERTY KORVELL_SHIP_FOLDER_PARTS ${target})
endfunction()

# korvell_shipped_notices(file)
# One notices file beside the program: the program's own licence and where its source is, then
# the copyright and licence text of every library that went into a shipped file, taken from its
# source package's own copyright file. Called once all shipped files are known.
function(korvell_shipped_notices name)
  get_property(targets GLOBAL PROPERTY KORVELL_SHIPPED_TARGETS)
  set(notices ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
  set(maps)
  foreach(target IN LISTS targets)
    list(APPEND maps ${KORVELL_DEBUG_FOLDER}/${target}.map)
  endforeach()
  add_custom_command(OUTPUT ${notices}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/make_notices.py
      --prefix ${KORVELL_DEPS_PREFIX} --prefix-sources ${KORVELL_PREFIX_SOURCES_FILE}
      --own ${CMAKE_BINARY_DIR} --licence ${KORVELL_LICENCE_NAME} --source-archive ${KORVELL_SOURCE_ARCHIVE_NAME}
      --output ${notices} ${maps}
    DEPENDS ${targets} ${CMAKE_SOURCE_DIR}/cmake/make_notices.py ${CMAKE_SOURCE_DIR}/cmake/notepad_text.py
      ${KORVELL_PREFIX_SOURCES_FILE}
    COMMENT "Writing the notices of the libraries inside the shipped files"
    VERBATIM)
  add_custom_target(shipped_notices ALL DEPENDS ${notices})
  korvell_ship_folder_part(shipped_notices)
  set(KORVELL_SHIPPED_NOTICES ${notices} PARENT_SCOPE)
endfunction()

# korvell_shipped_licence()
# The program's licence beside it, as the notices are written.
function(korvell_shipped_licence)
  set(licence ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${KORVELL_LICENCE_NAME})
  add_custom_command(OUTPUT ${licence}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/notepad_text.py ${CMAKE_SOURCE_DIR}/LICENSE ${licence}
    DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/cmake/notepad_text.py
    COMMENT "Placing the program's licence beside it"
    VERBATIM)
  add_custom_target(shipped_licence ALL DEPENDS ${licence})
  korvell_ship_folder_part(shipped_licence)
  set(KORVELL_SHIPPED_LICENCE ${licence} PARENT_SCOPE)
endfunction()

# korvell_ship_target()
# `ship`: the ship folder alone, the shipped files and everything beside them, the source archive
# included, without the test programs (scripts/run builds it). Called after every part is known.
function(korvell_ship_target)
  get_property(targets GLOBAL PROPERTY KORVELL_SHIPPED_TARGETS)
  get_property(parts GLOBAL PROPERTY KORVELL_SHIP_FOLDER_PARTS)
  add_custom_target(ship)
  add_dependencies(ship ${targets} ${parts})
endfunction()

# korvell_source_archive()
# The corresponding source of the ship folder beside it, made by every build of the ship folder
# (`all` or `ship`) whose commit is new: the project's tree at the commit HEAD and the Debian source
# files the dependency prefix was built from (cmake/make_source_archive.py). A tree that is not a
# git checkout (one unpacked from such an archive) makes none.
function(korvell_source_archive)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/.git)
    message(STATUS "Not a git checkout: no source archive is made")
    return()
  endif()
  file(GLOB prefix_sources ${KORVELL_DEPS_PREFIX}/share/source/*)
  if(NOT prefix_sources)
    message(FATAL_ERROR "the dependency prefix ${KORVELL_DEPS_PREFIX} keeps no Debian source files "
      "(one built before it kept them): run scripts/setup")
  endif()
  set(maker ${CMAKE_SOURCE_DIR}/cmake/make_source_archive.py)
  set(commit ${CMAKE_BINARY_DIR}/source-commit.txt)
  set(archive ${CMAKE_BINARY_DIR}/${KORVELL_SOURCE_ARCHIVE_NAME})
  # Rewritten only when HEAD moves, so that the archive is made again only then.
  add_custom_target(source_commit
    COMMAND ${Python3_EXECUTABLE} ${maker} --root ${CMAKE_SOURCE_DIR} --record-commit ${commit}
    BYPRODUCTS ${commit}
    VERBATIM)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${Python3_EXECUTABLE} ${maker} --root ${CMAKE_SOURCE_DIR} --commit-file ${commit}
      --prefix ${KORVELL_DEPS_PREFIX} --output ${archive}
    DEPENDS source_commit ${commit} ${maker} ${prefix_sources}
    COMMENT "Writing the source archive ${KORVELL_SOURCE_ARCHIVE_NAME}"
    VERBATIM)
  add_custom_target(source_archive ALL DEPENDS ${archive})
  korvell_ship_folder_part(source_archive)
  set(KORVELL_SOURCE_ARCHIVE ${archive} PARENT_SCOPE)
endfunction()

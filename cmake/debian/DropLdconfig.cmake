# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS in cmake/Packaging.cmake).
# CPack's DEB generator gives a package with a library one folder below /usr/lib a postinst and a
# postrm that only call ldconfig. The program's libutils.so lives in its private /usr/lib/quorbit,
# which the loader never searches, so those scripts are taken out and the package is put together
# again by dpkg-deb, with everything else as CPack made it. A maintainer script that does anything
# else stops the build, so that nothing of the project's own is lost here.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(QUORBIT_DPKG_DEB dpkg-deb REQUIRED)

# Whether the script text is CPack's: a shell that calls ldconfig when $1 is one word, and no more.
function(ldconfig_only text result)
  set(${result} FALSE PARENT_SCOPE)
  if(NOT text MATCHES "\n[ \t]*ldconfig[ \t]*\n")
    return()
  endif()
  set(line "[ \t]*(#!/bin/sh|set -e|ldconfig|fi|if \\[ \"\\$1\" = \"[a-z-]+\" \\]; then)[ \t]*")
  string(REGEX REPLACE "${line}\n" "" rest "${text}\n")
  if(rest MATCHES "^[ \t\n]*$")
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(name ${package} NAME)
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/drop-ldconfig/${name})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/drop-ldconfig)
  execute_process(COMMAND ${QUORBIT_DPKG_DEB} --raw-extract ${package} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  set(dropped "")
  foreach(script postinst postrm)
    set(file ${tree}/DEBIAN/${script})
    if(NOT EXISTS ${file})
      continue()
    endif()
    file(READ ${file} text)
    ldconfig_only("${text}" only)
    if(NOT only)
      message(FATAL_ERROR "${name}: its ${script} does more than call ldconfig:\n${text}")
    endif()
    file(REMOVE ${file})
    list(APPEND dropped ${script})
  endforeach()
  if(dropped)
    execute_process(
      COMMAND ${QUORBIT_DPKG_DEB} --root-owner-group -Zgzip -z9 --build ${tree} ${package}
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    list(JOIN dropped " and " dropped)
    message(STATUS "${name}: without the ldconfig calls of its ${dropped}")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()

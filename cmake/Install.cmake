# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` and the packages put things. The program, its library and its resource
# bundle live together in a private folder, because the program loads libutils.so and the bundle
# from its own folder and never through the search path; bin/ holds a launcher link to it.
set(QUORBIT_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/quorbit)
file(RELATIVE_PATH quorbit_private_from_bin /${CMAKE_INSTALL_BINDIR} /${QUORBIT_PRIVATE_DIR})

# Launchers: links in bin/ to a program of the private folder, made in the build folder and
# installed as links.
function(quorbit_install_launcher link program component)
  set(made ${CMAKE_BINARY_DIR}/launchers/${link})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launchers)
  file(CREATE_LINK ${quorbit_private_from_bin}/${program} ${made} SYMBOLIC)
  install(FILES ${made} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()

# The program.
install(TARGETS Quorbit RUNTIME DESTINATION ${QUORBIT_PRIVATE_DIR} COMPONENT program)
install(TARGETS utils LIBRARY DESTINATION ${QUORBIT_PRIVATE_DIR} COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/bin/QuorbitRes.rcc DESTINATION ${QUORBIT_PRIVATE_DIR}
        COMPONENT program)
quorbit_install_launcher(quorbit Quorbit program)

# What the packages carry beside the programs, made in the build folder: the manual pages from
# their hand-kept roff in docs/man (with the version and release date filled in), and the Debian
# changelog; both compressed as Debian wants them (gzip -9, without name or time, so the same
# sources give the same bytes).
find_program(QUORBIT_GZIP gzip REQUIRED)
set(quorbit_made_dir ${CMAKE_BINARY_DIR}/packaged)
set(quorbit_man_pages quorbit quorbit-service quorbit-inspect quorbit-tour)
set(quorbit_packaged_files "")
foreach(page ${quorbit_man_pages})
  set(man_page ${quorbit_made_dir}/${page}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${man_page} @ONLY)
  add_custom_command(OUTPUT ${man_page}.gz
    COMMAND ${QUORBIT_GZIP} -9 -n -c ${man_page} > ${man_page}.gz
    DEPENDS ${man_page}
    COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND quorbit_packaged_files ${man_page}.gz)
endforeach()
add_custom_command(OUTPUT ${quorbit_made_dir}/changelog.gz
  COMMAND ${QUORBIT_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
          > ${quorbit_made_dir}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
  COMMENT "Compressing the Debian changelog")
list(APPEND quorbit_packaged_files ${quorbit_made_dir}/changelog.gz)
add_custom_target(quorbit_packaged_files ALL DEPENDS ${quorbit_packaged_files})

set(quorbit_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorbit)
set(quorbit_tools_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorbit-tools)
set(quorbit_man_dir ${CMAKE_INSTALL_MANDIR}/man1)
set(desktop_dir ${PROJECT_SOURCE_DIR}/desktop)
install(FILES ${desktop_dir}/${QUORBIT_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${QUORBIT_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${desktop_dir}/icons/${QUORBIT_DESKTOP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
foreach(size ${QUORBIT_ICON_SIZES})
  install(FILES ${desktop_dir}/icons/hicolor/${size}x${size}/apps/${QUORBIT_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT program)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${quorbit_doc_dir}
        COMPONENT program)
# The README's pictures, at the place its links expect.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${quorbit_doc_dir}/docs
        COMPONENT program)
install(FILES ${quorbit_made_dir}/quorbit.1.gz DESTINATION ${quorbit_man_dir} COMPONENT program)
install(FILES ${desktop_dir}/quorbit.bash RENAME quorbit
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT program)
# Each package's doc folder has the licence (Debian's machine-readable copyright file; the full
# GPL text is the system's /usr/share/common-licenses/GPL-3) and the changelog.
set(quorbit_licence_files ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
    ${quorbit_made_dir}/changelog.gz)
install(FILES ${quorbit_licence_files} DESTINATION ${quorbit_doc_dir} COMPONENT program)
install(FILES ${quorbit_licence_files} DESTINATION ${quorbit_tools_doc_dir} COMPONENT tools)

# The local service and the developer tools. quorbit-inspect and the tour program quorbit-tour
# load the program's library and bundle beside themselves, so they live in the private folder too.
install(TARGETS quorbit-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(TARGETS quorbit-inspect quorbit-tour RUNTIME DESTINATION ${QUORBIT_PRIVATE_DIR}
        COMPONENT tools)
quorbit_install_launcher(quorbit-inspect quorbit-inspect tools)
quorbit_install_launcher(quorbit-tour quorbit-tour tools)
install(FILES ${PROJECT_SOURCE_DIR}/Service/README.md DESTINATION ${quorbit_tools_doc_dir}
        COMPONENT tools)
install(FILES ${quorbit_made_dir}/quorbit-service.1.gz ${quorbit_made_dir}/quorbit-inspect.1.gz
              ${quorbit_made_dir}/quorbit-tour.1.gz
        DESTINATION ${quorbit_man_dir} COMPONENT tools)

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

set(quorbit_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorbit)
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

# The local service and the developer tools. quorbit-inspect and the tour program quorbit-tour
# load the program's library and bundle beside themselves, so they live in the private folder too.
install(TARGETS quorbit-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(TARGETS quorbit-inspect quorbit-tour RUNTIME DESTINATION ${QUORBIT_PRIVATE_DIR}
        COMPONENT tools)
quorbit_install_launcher(quorbit-inspect quorbit-inspect tools)
quorbit_install_launcher(quorbit-tour quorbit-tour tools)
install(FILES ${PROJECT_SOURCE_DIR}/Service/README.md DESTINATION ${quorbit_doc_dir}
        RENAME README.service.md COMPONENT tools)

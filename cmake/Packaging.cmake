# Debian packages: `cpack -G DEB` in the build folder makes quorbit (the program) and quorbit-tools
# (the local service, quorbit-inspect and the tour program quorbit-tour). The libraries they need
# are worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbit)
set(CPACK_PACKAGE_VENDOR Velmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quorbit developers" CACHE STRING "The packages' Maintainer field")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quorbit)
# A description's first line is the package's summary; CPack indents the lines after it.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "Microblogging client for Twitter-compatible services
Quorbit reads and writes on a service that speaks the classic Twitter interface:
timelines, mentions, direct messages and favorites with profile pictures, checked
in the background, with posting, replies, retweets, photos and locations.")
# Opening links and the Wayland session are the desktop's part.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "gpsd")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quorbit-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "quorbit (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Local service, inspection tool and tour program for Quorbit
quorbit-service answers every request of Quorbit from demo data on loopback, for
trying the program and for tests; quorbit-inspect runs the program's own code on
saved answers and against a service; quorbit-tour is Quorbit with a tour that
walks through the main views without a person and saves a picture of each.")

include(CPack)

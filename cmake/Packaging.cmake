# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages: `cpack -G DEB` in the build folder makes quorbit (the program) and quorbit-tools
# (the local service, quorbit-inspect and the tour program quorbit-tour). The libraries they need
# are worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbit)
set(CPACK_PACKAGE_VENDOR Velmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The packages' Maintainer field: a name and an address, as Debian wants it.
set(QUORBIT_PACKAGE_MAINTAINER "Quorbit developers <quorbit@velmoor.com>" CACHE STRING
    "The packages' Maintainer field, \"Name <address>\"")
if(NOT QUORBIT_PACKAGE_MAINTAINER MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<> ]+>$")
  message(SEND_ERROR "QUORBIT_PACKAGE_MAINTAINER is \"${QUORBIT_PACKAGE_MAINTAINER}\", "
                     "not \"Name <address>\"")
endif()
set(CPACK_PACKAGE_CONTACT "${QUORBIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORBIT_PACKAGE_MAINTAINER}")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quorbit)
# A description's first line is the package's summary; CPack indents the lines after it by one
# blank, and Debian wants them no longer than 80 characters then.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "Microblogging client for Twitter-compatible services
Quorbit reads and writes on a service that speaks the classic Twitter
interface: timelines, mentions, direct messages and favorites with profile
pictures, checked in the background, with posting, replies, retweets, photos
and locations.")
# Opening links and the Wayland session are the desktop's part.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "gpsd")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quorbit-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "quorbit (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Local service, inspection tool and tour program for Quorbit
quorbit-service answers every request of Quorbit from demo data on loopback,
for trying the program and for tests; quorbit-inspect runs the program's own
code on saved answers and against a service; quorbit-tour is Quorbit with a
tour that walks through the main views without a person and saves a picture
of each.")

# CPack (as of 3.25) adds ldconfig calls to the maintainer scripts for any library one folder
# below /usr/lib, so also for libutils.so in the private /usr/lib/quorbit, which the program
# loads by its path and never through the loader's search. The script takes them out of the
# finished packages again (lintian: maintscript-calls-ldconfig).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/DropLdconfig.cmake)

include(CPack)

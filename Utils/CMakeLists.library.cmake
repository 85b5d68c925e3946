# SPDX-License-Identifier: GPL-3.0-or-later
# libutils.so: the library the program loads at run time from its own folder. It exports one
# symbol, the lookup QuorbitUtilsEntry from ordinal to entry; everything else, including the static
# libraries linked in, stays inside it, so the library's copies of the shared code never mix with
# the program's.
add_library(utils SHARED
  Exports.cpp
  ExportsAttach.cpp ExportsAttach.h)
set_target_properties(utils PROPERTIES
  OUTPUT_NAME utils
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Exports.map)
target_link_options(utils PRIVATE
  -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/Exports.map)
target_link_libraries(utils PRIVATE
  quorbit_utils_api quorbit_utils_media quorbit_utils_dialogs quorbit_utils_options
  quorbit_shared_ui quorbit_res quorbit_shell quorbit_ui)
# The bundle the library loads beside itself.
if(TARGET QuorbitRes)
  add_dependencies(utils QuorbitRes)
endif()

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
target_link_libraries(utils PRIVATE quorbit_utils_api quorbit_res quorbit_shell)
if(TARGET quorbit_utils_media)
  target_link_libraries(utils PRIVATE quorbit_utils_media)
  target_compile_definitions(utils PRIVATE QUORBIT_UTILS_HAVE_MEDIA=1)
endif()
# The bundle the library loads beside itself.
if(TARGET QuorbitRes)
  add_dependencies(utils QuorbitRes)
endif()

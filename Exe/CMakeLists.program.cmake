# SPDX-License-Identifier: GPL-3.0-or-later
# The program Quorbit: the entry, built into bin/ beside the resource bundle and libutils.so, which
# it loads at run time.
target_link_libraries(quorbit_shell_exe PUBLIC
  quorbit_views quorbit_settings quorbit_net quorbit_timeline quorbit_registry quorbit_shared_ui
  quorbit_ui quorbit_res quorbit_shared_settings)

add_executable(Quorbit ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(Quorbit PRIVATE quorbit_shell_exe)
add_dependencies(Quorbit QuorbitRes)
# The library is defined after this folder; the dependency is resolved when the build is generated.
if(EXISTS ${PROJECT_SOURCE_DIR}/Utils/CMakeLists.library.cmake)
  add_dependencies(Quorbit utils)
endif()
# The windows' icon for runs from the build folder, where the icon theme does not have it.
target_link_libraries(Quorbit PRIVATE quorbit_program_icon)

# SPDX-License-Identifier: GPL-3.0-or-later
include(GoogleTest)

# quorbit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS x])
# One GoogleTest program; its cases are registered with CTest one by one, so that ctest's summary
# names each failing case.
function(quorbit_test name)
  cmake_parse_arguments(QT "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${QT_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/NoDesktopBus.cpp)
  target_link_libraries(${name} PRIVATE ${QT_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    QUORBIT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORBIT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUORBIT_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(QT_LABELS)
    list(APPEND properties LABELS "${QT_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

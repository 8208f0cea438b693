# One helper per kind of test program: a GoogleTest program, and a test of screens. Both
# register their cases with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

# The part both helpers share: the program's cases registered with a time-out each.
function(jex_register_gtest name timeout)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} ${ARGN})
endfunction()

# jex_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [PROPERTIES <k v...>])
function(jex_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  jex_register_gtest(${name} ${T_TIMEOUT} ${T_PROPERTIES})
endfunction()

# jex_add_screen_test(<name> SOURCES <files...> [LIBS <targets...>] [MAIN <library>] [TIMEOUT <s>]
#                     [PROPERTIES <k v...>])
# A test of screens: its main() (by default JexScrTestMain, lib/jexscr/tests/ScreenTestMain.cpp;
# a program that stands alone names its own with MAIN) runs on the offscreen platform unless
# QT_QPA_PLATFORM says otherwise, also when the build lists its cases, and fails on any message
# box the test did not answer. The short default time-out turns a modal window that nobody
# closes into a failure instead of a hang.
function(jex_add_screen_test name)
  cmake_parse_arguments(T "" "TIMEOUT;MAIN" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN JexScrTestMain)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${T_MAIN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  jex_register_gtest(${name} ${T_TIMEOUT} ${T_PROPERTIES})
endfunction()

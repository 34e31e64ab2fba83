include(GoogleTest)
enable_testing()

# tessalo_add_test(NAME SOURCES src... LIBS lib... [PROPERTIES prop value...] [WHOLE]):
# one GoogleTest program. Its cases are registered with CTest when CTest runs
# (under Wine for the Windows build); WHOLE registers the program as one test
# instead, for tests whose fixtures CTest must know when it plans the run.
function(tessalo_add_test name)
  cmake_parse_arguments(ARG "WHOLE" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
  endif()
endfunction()

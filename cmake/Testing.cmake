include(GoogleTest)
enable_testing()

# tessalo_add_test(NAME SOURCES src... LIBS lib...): one GoogleTest program,
# its cases registered with CTest when CTest runs (under Wine for the Windows build).
function(tessalo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()

# Helpers shared by every component.
#
#   scriv_native_test(NAME SOURCES ... [LIBS ...])
#       GoogleTest binary of the native tree, one CTest entry per binary.
#   scriv_wine_test(NAME SOURCES ... [LIBS ...] [DEPENDS ...] [INPUT] [TIMEOUT s])
#       GoogleTest binary of the cross tree, run under Wine through the bench wrapper.
#       INPUT: the test drives the shared pointer and screen; such tests never run at once.

function(scriv_native_test name)
  if(SCRIV_CROSS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS native)
endfunction()

function(scriv_wine_test name)
  if(NOT SCRIV_CROSS)
    return()
  endif()
  cmake_parse_arguments(T "INPUT" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS wine
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  if(T_INPUT)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# A DLL with exports from a .def file only.
function(scriv_dll name)
  cmake_parse_arguments(T "" "DEF;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${T_SOURCES} ${T_DEF})
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  if(T_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${T_OUTPUT_NAME})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
endfunction()

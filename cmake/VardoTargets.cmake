# One library target per subsystem folder. Sources are picked up from the
# folder itself, so adding a file to a subsystem needs no build edit.
#
#   vardo_library(<target> DEPS <targets...> [EXCLUDE_FOLDERS <subfolders...>])
#
# A subfolder named in EXCLUDE_FOLDERS is left to a library of its own (the
# SDL backend under platform/, which the headless host layer must not need).
function(vardo_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE_FOLDERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_EXCLUDE_FOLDERS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  # Headers are included by their path from the project root,
  # e.g. #include "engine/runtime/geometry.h".
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per tested subsystem: every *_test.cpp of the folder,
# linked with the subsystem under test and the named support libraries.
#
#   vardo_test(<target> DEPS <targets...> [EXCLUDE_FOLDERS <subfolders...>])
#
# A subfolder named in EXCLUDE_FOLDERS holds the tests of a library of its own.
function(vardo_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE_FOLDERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(folder IN LISTS ARG_EXCLUDE_FOLDERS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VS_TEST=1")
endfunction()

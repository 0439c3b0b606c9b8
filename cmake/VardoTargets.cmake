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
  # e.g. #include "engine/runtime/core/geometry.h".
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})

  # Kept for the layering check (vardo_write_layering_table).
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY VARDO_LIBRARIES ${target})
  set_property(TARGET ${target} PROPERTY VARDO_FOLDER ${folder})
  set_property(TARGET ${target} PROPERTY VARDO_DEPS ${ARG_DEPS})
endfunction()

# The folders a library may include from: its own and those of every library
# it depends on, directly or through another.
function(vardo_allowed_folders target out_var)
  set(allowed "")
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(folder TARGET ${current} PROPERTY VARDO_FOLDER)
    if(folder)
      list(APPEND allowed ${folder})
      get_property(deps TARGET ${current} PROPERTY VARDO_DEPS)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out_var} ${allowed} PARENT_SCOPE)
endfunction()

# Writes one line a library made by vardo_library:
#   <folder>|<allowed folders, ';'-separated>
# which cmake/check_layering.cmake reads. Called once every library exists.
function(vardo_write_layering_table path)
  get_property(libraries GLOBAL PROPERTY VARDO_LIBRARIES)
  set(table "")
  foreach(library IN LISTS libraries)
    get_property(folder TARGET ${library} PROPERTY VARDO_FOLDER)
    vardo_allowed_folders(${library} allowed)
    string(APPEND table "${folder}|${allowed}\n")
  endforeach()
  file(WRITE ${path} "${table}")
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

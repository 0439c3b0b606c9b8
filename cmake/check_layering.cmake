# Fails when a library's file includes a header of a library that its own
# library does not depend on, so the layers stay one-way as code is added.
#
#   cmake -DROOT=<source root> -DTABLE=<table file> -P check_layering.cmake
#
# TABLE holds one line a library, as vardo_write_layering_table writes it:
#   <folder>|<allowed folders>
# A file belongs to the library whose folder is the longest prefix of its
# path (so a subfolder with a library of its own is not its parent's).
# Includes of headers that belong to no library (system headers, the test
# builders) are not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT TABLE)
  message(FATAL_ERROR "usage: cmake -DROOT=<dir> -DTABLE=<file> -P check_layering.cmake")
endif()

file(STRINGS ${TABLE} lines)
set(folders "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^|]+)\\|(.*)$" unused "${line}")
  set(folder ${CMAKE_MATCH_1})
  list(APPEND folders ${folder})
  set(allowed_${folder} ${CMAKE_MATCH_2})
endforeach()

# The library folder a project path belongs to, or "" for none.
function(owning_folder path out_var)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" folder_length)
    string(LENGTH "${best}" best_length)
    if(path MATCHES "^${folder}/" AND folder_length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  set(${out_var} ${best} PARENT_SCOPE)
endfunction()

set(violations 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    owning_folder(${file} owner)
    if(NOT owner STREQUAL folder)
      continue()  # a file of a library in a subfolder
    endif()
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include_line IN LISTS includes)
      string(REGEX MATCH "\"([^\"]+)\"" unused "${include_line}")
      set(header ${CMAKE_MATCH_1})
      owning_folder(${header} header_owner)
      if(header_owner AND NOT header_owner IN_LIST allowed_${folder})
        message("${file} includes ${header}: library ${folder} does not depend on ${header_owner}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across the layers")
endif()
list(LENGTH folders library_count)
message("layering holds for ${library_count} libraries")

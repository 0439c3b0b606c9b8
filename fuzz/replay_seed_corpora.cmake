# Writes the seed corpora afresh and replays each harness's corpus through
# its replay program; fails at the first harness that fails or has no seeds.
#
#   cmake -DSEEDS=<fuzz_seed_corpora> -DREPLAYERS=<file> -DCORPUS=<folder> -P replay_seed_corpora.cmake
#
# REPLAYERS holds one line a harness: <harness>|<replay program>.

cmake_minimum_required(VERSION 3.25)

if(NOT SEEDS OR NOT REPLAYERS OR NOT CORPUS)
  message(FATAL_ERROR "usage: cmake -DSEEDS=<program> -DREPLAYERS=<file> -DCORPUS=<folder> -P replay_seed_corpora.cmake")
endif()

file(REMOVE_RECURSE ${CORPUS})
execute_process(COMMAND ${SEEDS} ${CORPUS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SEEDS} failed: ${result}")
endif()

file(STRINGS ${REPLAYERS} lines)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^|]+)\\|(.*)$" unused "${line}")
  set(harness ${CMAKE_MATCH_1})
  set(replayer ${CMAKE_MATCH_2})
  if(NOT IS_DIRECTORY ${CORPUS}/${harness})
    message(FATAL_ERROR "no seed corpus for ${harness}")
  endif()
  execute_process(COMMAND ${replayer} ${CORPUS}/${harness} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${harness} failed on its seeds (${result}):\n${output}${errors}")
  endif()
  string(STRIP "${output}" output)
  message("${harness}: ${output}")
endforeach()

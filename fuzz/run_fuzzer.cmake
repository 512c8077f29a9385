# Runs one fuzz target for SECONDS from the seeds in SEEDS, adding what it
# finds to the corpus in WORK (the seed folder is never written). Any finding
# fails: libFuzzer then exits non-zero and leaves the input in WORK/crash-*.
# The executions and their rate are printed and kept in WORK/stats.txt.
# Inputs: FUZZER, NAME, SEEDS, WORK, SECONDS, MAX_LEN.
cmake_minimum_required(VERSION 3.20)
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE rc
  ERROR_VARIABLE log)
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" _ "${log}")
set(execs "${CMAKE_MATCH_1}")
string(REGEX MATCH "stat::average_exec_per_sec: *([0-9]+)" _ "${log}")
set(rate "${CMAKE_MATCH_1}")
if(NOT rc EQUAL 0)
  message("${log}")
  message(FATAL_ERROR "fuzz target ${NAME} found a fault (exit ${rc}); the input is in ${WORK}")
endif()
if(execs STREQUAL "")
  message("${log}")
  message(FATAL_ERROR "fuzz target ${NAME} gave no statistics")
endif()
set(summary "fuzz ${NAME}: ${execs} executions in ${SECONDS} s, ${rate} exec/s")
file(WRITE ${WORK}/stats.txt "${summary}\n")
message(STATUS "${summary}")

# Runs a .NET example of the docs with Mono and compares what it prints with
# the output the docs show. Inputs: MONO, PROGRAM, EXPECTED.
cmake_minimum_required(VERSION 3.21)
execute_process(COMMAND ${MONO} ${PROGRAM} RESULT_VARIABLE rc OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${rc}):\n${printed}${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} printed:\n${printed}\n${EXPECTED} shows:\n${expected}")
endif()
message(STATUS "${PROGRAM} printed ${EXPECTED}")

# The README's section "From PostgreSQL" shows the example that the suite
# zun_example runs: its first ```sql block is EXAMPLE's lines between
# "-- README begin" and "-- README end". Inputs: README, EXAMPLE.
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)
readme_block("${README}" "From PostgreSQL" sql shown)
file(READ "${EXAMPLE}" example)
string(FIND "${example}" "-- README begin\n" begin)
string(FIND "${example}" "-- README end\n" end)
if(begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "${EXAMPLE} has no lines between -- README begin and -- README end")
endif()
math(EXPR begin "${begin} + 16")
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${example}" ${begin} ${length} run)
if(NOT shown STREQUAL run)
  message(FATAL_ERROR "the README's example differs from the one ${EXAMPLE} runs:\n${shown}")
endif()

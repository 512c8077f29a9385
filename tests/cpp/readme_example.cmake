# The README's section "From C++" shows EXAMPLE verbatim: its first ```cpp block
# is the whole file.
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)
readme_block("${README}" "From C++" cpp shown)
file(READ "${EXAMPLE}" example)
if(NOT shown STREQUAL example)
  message(FATAL_ERROR "the README's example differs from ${EXAMPLE}:\n${shown}")
endif()

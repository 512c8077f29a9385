# Checks that the shared library exports exactly the functions declared in the
# public header (names taken from the ZUN_API declarations), nothing more.
include(${CMAKE_CURRENT_LIST_DIR}/interface_names.cmake)
zun_dynamic_symbols(${LIBRARY} --defined-only exported)
list(SORT exported)
zun_header_functions(${HEADER} declared)
list(SORT declared)

list(LENGTH declared count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "expected six declarations in zun.h, found: ${declared}")
endif()
if(NOT exported STREQUAL declared)
  message(FATAL_ERROR "exported symbols differ from the header\n  exported: ${exported}\n  declared: ${declared}")
endif()
message(STATUS "exports: ${exported}")

# The library needs no C++ runtime at load time.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
if(dynamic MATCHES "libstdc\\+\\+|libgcc_s|libc\\+\\+")
  message(FATAL_ERROR "the library needs a C++ runtime:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libzun\\.so\\.1\\]")
  message(FATAL_ERROR "the SONAME is not libzun.so.1:\n${dynamic}")
endif()

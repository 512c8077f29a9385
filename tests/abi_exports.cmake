# Checks that the shared library exports exactly the functions declared in the
# public header (names taken from the ZUN_API declarations), nothing more.
include(${CMAKE_CURRENT_LIST_DIR}/interface_names.cmake)
zun_dynamic_symbols(${LIBRARY} --defined-only exported)
list(SORT exported)
zun_header_functions(${HEADER} declared)
list(SORT declared)

list(LENGTH declared count)
if(NOT count EQUAL 15)
  message(FATAL_ERROR "expected fifteen declarations in zun.h, found: ${declared}")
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

# Each function carries the version node of the release that added it: the
# six ZUN_1.0, the calendar arithmetic and the formatter ZUN_1.1, the pattern
# reader ZUN_1.2.
set(nodes
  "ZUN_1.0:zdate_str_to_zdate,zdate_to_ce_date,zdate_to_jdn,zmonth_length,is_long_zun_year,jdn_to_zdate"
  "ZUN_1.1:zdate_add_days,zdate_add_months,zdate_add_years,zdate_months_between,zdate_years_between,zdate_format"
  "ZUN_1.2:zdate_parse,zdate_parse_message,zdate_describe")
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE versioned RESULT_VARIABLE rc)
set(counted 0)
foreach(entry ${nodes})
  string(REPLACE ":" ";" entry "${entry}")
  list(POP_FRONT entry node)
  string(REPLACE "," ";" names "${entry}")
  foreach(name ${names})
    math(EXPR counted "${counted} + 1")
    if(NOT versioned MATCHES " T ${name}@@${node}\n")
      message(FATAL_ERROR "${name} does not carry the version node ${node}:\n${versioned}")
    endif()
  endforeach()
endforeach()
list(LENGTH declared declared_count)
if(NOT counted EQUAL declared_count)
  message(FATAL_ERROR "the version nodes name ${counted} functions, the header declares ${declared_count}")
endif()

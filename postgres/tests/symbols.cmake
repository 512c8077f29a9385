# Checks that the PostgreSQL module exports exactly what the backend looks up:
# each C function that the install script of zun.control's default version
# (zun--1.2.sql) declares, its pg_finfo_ info function and Pg_magic_func;
# none of the engine compiled into it. And that it takes none of the six
# functions of zun.h from elsewhere (no libzun at run time).
# Inputs: MODULE (zun.so), CONTROL (zun.control), HEADER (zun.h).
include(${CMAKE_CURRENT_LIST_DIR}/../../tests/interface_names.cmake)
zun_dynamic_symbols(${MODULE} --defined-only exported)
list(SORT exported)

file(STRINGS ${CONTROL} default_version REGEX "^default_version *=")
string(REGEX REPLACE "^default_version *= *'([^']*)'.*$" "\\1" default_version "${default_version}")
get_filename_component(extension_dir ${CONTROL} DIRECTORY)
set(SCRIPT ${extension_dir}/zun--${default_version}.sql)
if(NOT EXISTS ${SCRIPT})
  message(FATAL_ERROR "no install script ${SCRIPT} for default_version '${default_version}' of ${CONTROL}")
endif()

# The C symbol of each function AS 'MODULE_PATHNAME' [, 'symbol'] of the script.
file(READ ${SCRIPT} script)
string(REGEX MATCHALL "CREATE FUNCTION [a-z_0-9]+\\([^;]*AS 'MODULE_PATHNAME'(, '[a-z_0-9]+')?" decls "${script}")
set(expected Pg_magic_func)
foreach(decl ${decls})
  if(decl MATCHES "'MODULE_PATHNAME', '([a-z_0-9]+)'$")
    set(symbol ${CMAKE_MATCH_1})
  else()
    string(REGEX REPLACE "^CREATE FUNCTION ([a-z_0-9]+)\\(.*$" "\\1" symbol "${decl}")
  endif()
  list(APPEND expected ${symbol} pg_finfo_${symbol})
endforeach()
list(REMOVE_DUPLICATES expected)
list(SORT expected)
list(LENGTH decls count)
if(count LESS 20)
  message(FATAL_ERROR "found only ${count} C functions in ${SCRIPT}")
endif()
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "the module's symbols differ from the SQL script's C functions\n"
                      "  exported: ${exported}\n  expected: ${expected}")
endif()
message(STATUS "exports: ${exported}")

# The engine is compiled in: none of the six functions is imported.
zun_dynamic_symbols(${MODULE} --undefined-only imported)
zun_header_functions(${HEADER} interface)
foreach(name ${interface})
  list(FIND imported ${name} at)
  if(at GREATER -1)
    message(FATAL_ERROR "the module imports ${name}: it needs libzun at run time")
  endif()
endforeach()

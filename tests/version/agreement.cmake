# Compares every stated version with the one of include/zun.h and fails
# naming each that differs. Inputs: SOURCE_DIR, PROJECT_VERSION, and where the
# build has them PC_FILE (zun.pc), CONFIG_VERSION_FILE (zunConfigVersion.cmake),
# LIBRARY (the shared library's real file) and CONVERT (zun-convert).
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ZunVersion.cmake)
zun_header_version(${SOURCE_DIR}/include/zun.h want)

set(report)
set(differ)
# Records that <where> states <version>, which must be zun.h's (or, given, the
# third argument).
function(stated where version)
  set(expected ${want})
  if(ARGC GREATER 2)
    set(expected ${ARGV2})
  endif()
  set(line "  ${where}: ${version}")
  if(NOT version STREQUAL expected)
    string(APPEND line "   <- differs")
    set(differ ${differ} "${where}" PARENT_SCOPE)
  endif()
  set(report "${report}\n${line}" PARENT_SCOPE)
endfunction()

stated("project() of the build" "${PROJECT_VERSION}")

file(READ ${SOURCE_DIR}/js/package.json json)
string(JSON package_version ERROR_VARIABLE json_error GET "${json}" version)
if(json_error)
  set(package_version "(none: ${json_error})")
endif()
stated("js/package.json" "${package_version}")

if(PC_FILE)
  file(STRINGS ${PC_FILE} pc_version REGEX "^Version:")
  string(REGEX REPLACE "^Version: *" "" pc_version "${pc_version}")
  stated("zun.pc" "${pc_version}")
endif()

if(CONFIG_VERSION_FILE)
  # The package's own answer, as find_package(zun) gets it.
  set(PACKAGE_FIND_VERSION ${want})
  include(${CONFIG_VERSION_FILE})
  stated("zunConfigVersion.cmake" "${PACKAGE_VERSION}")
endif()

if(LIBRARY)
  # The real file, not a link to it: libzun.so.X.Y.Z.
  get_filename_component(library_name ${LIBRARY} NAME)
  if(IS_SYMLINK ${LIBRARY} OR NOT library_name MATCHES "^libzun\\.so\\.([0-9]+\\.[0-9]+\\.[0-9]+)$")
    stated("shared library file" "(not a real file libzun.so.X.Y.Z: ${library_name})")
  else()
    stated("shared library file ${library_name}" "${CMAKE_MATCH_1}")
  endif()
endif()

# Records the version that a command prints: the rest of its last line after
# <lead> (a regular expression matching from a line's start).
macro(stated_by where lead)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE command_out ERROR_VARIABLE command_err
                  RESULT_VARIABLE command_rc)
  if(command_rc EQUAL 0 AND command_out MATCHES "(^|\n)${lead}([^\n]*)\n$")
    stated("${where}" "${CMAKE_MATCH_2}")
  else()
    stated("${where}" "(exit ${command_rc}: ${command_out}${command_err})")
  endif()
endmacro()

if(CONVERT)
  stated_by("zun-convert --version" "zun-convert [(]zun[)] " ${CONVERT} --version)
endif()

# The Python package: a literal version in pyproject.toml, or one its build
# (setup.py) reads from zun.h, listed as dynamic there; PYTHON, a Python with
# setuptools, asks setup.py for it.
if(EXISTS ${SOURCE_DIR}/python/pyproject.toml)
  file(STRINGS ${SOURCE_DIR}/python/pyproject.toml toml)
  if(toml MATCHES "(^|;)version *= *\"([^\"]*)\"")
    stated("python/pyproject.toml" "${CMAKE_MATCH_2}")
  elseif(NOT toml MATCHES "(^|;)dynamic *= *\\[[^]]*\"version\"")
    stated("python/pyproject.toml" "(none)")
  elseif(NOT PYTHON)
    stated("python/setup.py --version" "(no Python with setuptools to ask)")
  else()
    stated_by("python/setup.py --version" ""
              ${CMAKE_COMMAND} -E chdir ${SOURCE_DIR}/python ${PYTHON} setup.py --version)
  endif()
endif()

# The PostgreSQL extension: its SQL objects' version, named by its install
# scripts (zun--1.1.sql). Written with two parts, it is zun.h's MAJOR.MINOR:
# a patch release changes no SQL object and needs no upgrade script.
file(GLOB controls ${SOURCE_DIR}/postgres/*.control)
foreach(control ${controls})
  get_filename_component(control_name ${control} NAME)
  file(STRINGS ${control} default_version REGEX "^default_version *=")
  string(REGEX REPLACE "^default_version *= *'([^']*)'.*$" "\\1" default_version "${default_version}")
  if(default_version MATCHES "^[0-9]+\\.[0-9]+$" AND want MATCHES "^([0-9]+\\.[0-9]+)\\.")
    set(control_want ${CMAKE_MATCH_1})
  else()
    set(control_want ${want})
  endif()
  stated("postgres/${control_name} (default_version)" "${default_version}" ${control_want})
endforeach()

if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "zun.h states version ${want}, other than: ${differ}${report}")
endif()
message(STATUS "every stated version is zun.h's ${want}:${report}")

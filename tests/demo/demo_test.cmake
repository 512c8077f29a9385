# Runs scripts/demo (SCRIPT) with BUILD_DIR set and checks that it ends well
# and shows what it promises: the version, and dates converted and refused;
# and that what it built needs only the demo's packages (SETUP, scripts/setup).
# A new user's first run: no cache of an earlier configure, whose found
# packages would stay in it.
file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env BUILD_DIR=${BUILD_DIR} ZUN_WERROR=${WERROR} ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/demo exited with ${rc}")
endif()

# Month 1 of year 540 of cycle 5 begins on 24 January 2001, JDN 2451934; day
# 31 of a 30-day month is refused with its reason.
set(tab "\t")
foreach(shown
    "\nzun-convert (zun) ${VERSION}\n"
    "\n540-1-1${tab}5-540-1-1${tab}196494${tab}2451934${tab}2001-01-24${tab}ERR_NONE${tab}\n"
    "\n540-1-31${tab}${tab}${tab}${tab}${tab}ERR_DAY_RANGE${tab}day 31 is outside 1 to 30")
  string(FIND "${out}" "${shown}" at)
  if(at EQUAL -1)
    string(REPLACE "\t" "<TAB>" readable "${shown}")
    string(STRIP "${readable}" readable)
    message(FATAL_ERROR "scripts/demo did not print: ${readable}")
  endif()
endforeach()

# A machine set up for the demo alone has only the packages that scripts/setup
# marks :demo: no header that the demo's build read, and no package that its
# configuration found, may come from one of the others. Where dpkg keeps the
# lists of files, that is.
find_program(DPKG_QUERY dpkg-query)
if(NOT DPKG_QUERY)
  return()
endif()
file(READ ${SETUP} setup)
if(NOT setup MATCHES "\npackages=\\(([^)]*)\n\\)")
  message(FATAL_ERROR "no list of packages in ${SETUP}")
endif()
string(REGEX REPLACE "[ \t\n]+" ";" entries "${CMAKE_MATCH_1}")
set(others)
foreach(entry IN LISTS entries)
  if(entry AND NOT entry MATCHES ":demo$")
    list(APPEND others ${entry})
  endif()
endforeach()
# A package that is not installed has no files (dpkg-query says so, and fails).
execute_process(COMMAND ${DPKG_QUERY} -L ${others} OUTPUT_VARIABLE files ERROR_QUIET)
set(files "\n${files}\n")

file(STRINGS ${BUILD_DIR}/CMakeCache.txt make_program REGEX "^CMAKE_MAKE_PROGRAM:")
string(REGEX REPLACE "^[^=]*=" "" make_program "${make_program}")
execute_process(COMMAND ${make_program} -C ${BUILD_DIR} -t deps OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list what the demo's build read: ${make_program} -t deps exited with ${rc}")
endif()
string(REGEX MATCHALL "\n    /[^\n]*" read "${deps}")
file(STRINGS ${BUILD_DIR}/CMakeCache.txt found REGEX "^[A-Za-z0-9_]+_DIR:PATH=/")
list(TRANSFORM found REPLACE "^[^=]*=" "")
foreach(path IN LISTS read found)
  string(STRIP "${path}" path)
  cmake_path(NORMAL_PATH path)
  string(FIND "${files}" "\n${path}\n" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "scripts/demo used ${path}, which a package that scripts/setup does not "
                        "mark :demo installs: mark it, or build the demo without it")
  endif()
endforeach()

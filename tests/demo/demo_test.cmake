# Runs scripts/demo (SCRIPT) with BUILD_DIR set and checks that it ends well
# and shows what it promises: the version, and dates converted and refused.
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

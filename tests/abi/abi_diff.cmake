# Compares the ABI of LIBRARY (its public types read from the headers in
# HEADERS) with the 1.0.0 baseline BASELINE: passes when the only difference
# is functions added.
#
# The six functions had no version node in 1.0.0 and carry ZUN_1.0 now.
# abidiff pairs zdate_to_jdn with zdate_to_jdn@@ZUN_1.0 by name but then
# leaves their types uncompared, so a changed parameter or record would pass
# unseen. The library's ABI is therefore written out by abidw and its symbols'
# default versions dropped before the comparison; which function carries which
# version node is abi_exports' check, and abi_old_binary shows that programs
# of 1.0.0 bind to ZUN_1.0.
#
# abidiff's exit status is a set of bits: 1 an error, 2 a usage error, 4 an ABI
# change, 8 an incompatible one (a symbol removed). A changed parameter,
# return or record type sets 4 alone, and so do added functions, unless
# --no-added-syms leaves them out, as here: then any status but 0 is a change
# to what 1.0.0 had.
# Inputs: ABIDW, ABIDIFF, READELF, BASELINE, LIBRARY, HEADERS, WORK.
cmake_minimum_required(VERSION 3.20)

# Without debug info abidiff sees symbols only, not the types of the
# parameters or the record: such a build is not compared.
execute_process(COMMAND ${READELF} -S --wide ${LIBRARY} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -S failed on ${LIBRARY}")
endif()
if(NOT sections MATCHES "\\.debug_info")
  message("abi_diff skipped: ${LIBRARY} has no debug info (build with -g, e.g. RelWithDebInfo)")
  return()
endif()

# The library's ABI, written as the baseline was.
file(MAKE_DIRECTORY ${WORK})
set(written ${WORK}/libzun.so.abi)
execute_process(
  COMMAND ${ABIDW} --headers-dir ${HEADERS} --drop-private-types --exported-interfaces-only
          --no-corpus-path --no-comp-dir-path --short-locs --out-file ${written} ${LIBRARY}
  ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "abidw failed on ${LIBRARY} (${rc}):\n${log}")
endif()
file(READ ${written} abi)
# A symbol of a version other than the default (an old one kept beside a new
# one) would change a function of 1.0.0 and would merge with it below.
if(abi MATCHES "is-default-version='no'")
  message(FATAL_ERROR "the library has a symbol of a version that is not the default:\n${abi}")
endif()
string(REGEX REPLACE " version='[^']*' is-default-version='yes'" "" abi "${abi}")
string(REGEX REPLACE "elf-symbol-id='([A-Za-z_0-9]+)@@[A-Za-z_0-9.]+'" "elf-symbol-id='\\1'" abi
       "${abi}")
set(unversioned ${WORK}/libzun.so.unversioned.abi)
file(WRITE ${unversioned} "${abi}")

set(options --drop-private-types --fail-no-debug-info)
execute_process(COMMAND ${ABIDIFF} ${options} ${BASELINE} ${unversioned}
                OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE all_rc)
execute_process(COMMAND ${ABIDIFF} ${options} --no-added-syms ${BASELINE} ${unversioned}
                OUTPUT_VARIABLE changes ERROR_VARIABLE changes RESULT_VARIABLE rc)
if(NOT rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "abidiff did not run: ${rc}")
endif()
if(NOT rc EQUAL 0)
  math(EXPR error "${rc} & 3")
  math(EXPR incompatible "${rc} & 8")
  if(error)
    message(FATAL_ERROR "abidiff failed (status ${rc}):\n${changes}")
  elseif(incompatible)
    message(FATAL_ERROR "the library breaks the 1.0.0 ABI: a symbol of 1.0.0 is gone "
                        "(abidiff status ${rc}):\n${changes}")
  endif()
  message(FATAL_ERROR "the library changes the 1.0.0 ABI beyond added functions: a parameter, "
                      "return or record type differs (abidiff status ${rc}):\n${changes}")
endif()

# Only additions: the full report lists them.
message(STATUS "abidiff against 1.0.0 (status ${all_rc}, additions only):\n${report}")

# Runs PROGRAM, linked against the stand-in for the 1.0.0 library in
# OLD_LIBRARY_DIR, on the library of this build in LIBRARY_DIR. First the
# link is checked to be what a link against 1.0.0 gave: libzun.so.1 needed,
# no run path, the six functions referenced without a version. Then, as a
# control, the program run on the stand-in must find no later library, and
# run on this build's library it must pass.
# Inputs: READELF, PROGRAM, LIBRARY_DIR, OLD_LIBRARY_DIR.
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND ${READELF} --dynamic --dyn-syms --version-info --wide ${PROGRAM}
                OUTPUT_VARIABLE elf RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(NOT elf MATCHES "\\(NEEDED\\)[^\n]*\\[libzun\\.so\\.1\\]")
  message(FATAL_ERROR "${PROGRAM} does not need libzun.so.1:\n${elf}")
endif()
if(elf MATCHES "\\((RPATH|RUNPATH)\\)")
  message(FATAL_ERROR "${PROGRAM} has a run path; LD_LIBRARY_PATH must choose the library:\n${elf}")
endif()
# Version needs name each library a versioned reference binds to.
if(elf MATCHES "File: libzun\\.so\\.1")
  message(FATAL_ERROR "${PROGRAM} needs a version of libzun.so.1, unlike a 1.0.0 program:\n${elf}")
endif()
foreach(name zdate_str_to_zdate zdate_to_ce_date zdate_to_jdn zmonth_length is_long_zun_year
             jdn_to_zdate)
  # Undefined, value 0 (no stub address of the program's own), no @version.
  if(NOT elf MATCHES "\n *[0-9]+: 0+ +[0-9]+ FUNC +GLOBAL +DEFAULT +UND ${name}\n")
    message(FATAL_ERROR "${PROGRAM} does not reference ${name} as a 1.0.0 program does:\n${elf}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${OLD_LIBRARY_DIR} ${PROGRAM}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "on the 1.0.0 stand-in the program should find no later library (${rc}):\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${LIBRARY_DIR} ${PROGRAM}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a 1.0.0 program fails on the library in ${LIBRARY_DIR} (${rc}):\n${out}")
endif()
message(STATUS "a 1.0.0 program on ${LIBRARY_DIR}: ${out}")

# Runs the README's example (EXAMPLE) with an optional argument (ARG) and
# compares its exit code, standard output and standard error with the
# expected ones (RC, STDOUT, STDERR).
set(args)
if(DEFINED ARG)
  set(args "${ARG}")
endif()
execute_process(COMMAND "${EXAMPLE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL RC OR NOT out STREQUAL "${STDOUT}" OR NOT err STREQUAL "${STDERR}")
  message(FATAL_ERROR "example ${ARG}: exit ${rc} (want ${RC})\nstdout: [${out}] (want [${STDOUT}])\n"
                      "stderr: [${err}] (want [${STDERR}])")
endif()

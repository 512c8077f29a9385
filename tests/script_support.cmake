# Helpers of the test scripts that drive other builds (cmake -P).

# Runs a command; stops with its output unless it succeeds. Its standard
# output and error, together, are left in run_output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Stops the test with a message unless the condition, given as a list of
# if() arguments, holds.
function(expect)
  set(args ${ARGN})
  list(POP_BACK args what)
  if(NOT (${args}))
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

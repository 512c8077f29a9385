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

# The first ```LANGUAGE block of the README's section "## TITLE", without its
# fences, in the variable OUT; stops when there is none.
function(readme_block readme title language out)
  file(READ "${readme}" text)
  string(FIND "${text}" "\n## ${title}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${readme} has no section \"${title}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 section)
  string(FIND "${section}" "\n```${language}\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "the section \"${title}\" shows no ${language} block")
  endif()
  string(LENGTH "\n```${language}\n" fence)
  math(EXPR open "${open} + ${fence}")
  string(SUBSTRING "${section}" ${open} -1 section)
  string(FIND "${section}" "```" close)
  string(SUBSTRING "${section}" 0 ${close} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

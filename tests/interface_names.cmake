# Reading the names of the interface, for the scripts that compare its lists.

# The functions declared with ZUN_API in the public header, in their order.
function(zun_header_functions header out_var)
  file(READ ${header} text)
  string(REGEX MATCHALL "ZUN_API [a-z0-9_]+ \\*?[a-z_0-9]+\\(" decls "${text}")
  set(names)
  foreach(decl ${decls})
    string(REGEX REPLACE "^ZUN_API [a-z0-9_]+ \\*?([a-z_0-9]+)\\($" "\\1" name "${decl}")
    list(APPEND names ${name})
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# The dynamic symbols of a shared library that `nm -D <filter>` lists
# (--defined-only or --undefined-only), without version suffixes and without
# the version nodes themselves (absolute symbols, type A).
function(zun_dynamic_symbols library filter out_var)
  find_program(NM nm REQUIRED)
  execute_process(COMMAND ${NM} -D ${filter} ${library} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm -D ${filter} failed on ${library}")
  endif()
  string(REGEX MATCHALL "(^|\n)[0-9a-fA-F ]* [B-Za-z] [A-Za-z_0-9@.]+" lines "${out}")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^\n?[0-9a-fA-F ]* [A-Za-z] ([A-Za-z_0-9.]+).*$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

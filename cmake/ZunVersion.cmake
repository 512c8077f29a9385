# The project's version is written once, in include/zun.h (ZUN_VERSION_MAJOR,
# ZUN_VERSION_MINOR, ZUN_VERSION_PATCH). zun_header_version(<header> <var>)
# sets <var> to "MAJOR.MINOR.PATCH" read from there; the build's project(),
# the WebAssembly build and the version test all read it so.
function(zun_header_version header out_var)
  file(STRINGS ${header} lines REGEX "^#define ZUN_VERSION_(MAJOR|MINOR|PATCH) ")
  set(parts)
  foreach(part MAJOR MINOR PATCH)
    if(NOT lines MATCHES "#define ZUN_VERSION_${part} +([0-9]+)")
      message(FATAL_ERROR "${header} defines no numeric ZUN_VERSION_${part}")
    endif()
    list(APPEND parts ${CMAKE_MATCH_1})
  endforeach()
  list(JOIN parts . version)
  set(${out_var} ${version} PARENT_SCOPE)
endfunction()

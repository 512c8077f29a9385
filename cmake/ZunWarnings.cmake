# The compiler warnings of every zun target, in one place: the library's own
# build, the fuzz build and the WebAssembly build include this file and link
# the INTERFACE target zun_warnings PRIVATE. ZUN_WERROR makes them errors.
include_guard(GLOBAL)
option(ZUN_WERROR "Treat compiler warnings as errors" OFF)
add_library(zun_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zun_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    $<$<BOOL:${ZUN_WERROR}>:-Werror>)
endif()

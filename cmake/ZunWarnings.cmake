# The compiler warnings of every zun target, in one place: the library's own
# build, the fuzz build and the WebAssembly build include this file and link
# the INTERFACE target zun_warnings PRIVATE; python/setup.py reads the list
# ZUN_WARNING_FLAGS from this file for the Python module. ZUN_WERROR makes
# them errors.
include_guard(GLOBAL)
option(ZUN_WERROR "Treat compiler warnings as errors" OFF)
set(ZUN_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
add_library(zun_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zun_warnings INTERFACE
    ${ZUN_WARNING_FLAGS}
    $<$<BOOL:${ZUN_WERROR}>:-Werror>)
endif()

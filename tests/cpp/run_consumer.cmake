# Installs the main build into a prefix of its own, then configures, builds and
# runs the consumer project against that prefix with find_package(zun CONFIG).
# Takes BUILD_DIR, PREFIX, SOURCE, BINARY, GENERATOR, and optionally
# MAKE_PROGRAM, CXX, CXX_FLAGS, LINKER_FLAGS and CONFIG.
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

file(REMOVE_RECURSE "${PREFIX}" "${BINARY}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args})
if(NOT EXISTS "${PREFIX}/include/zun.hpp")
  message(FATAL_ERROR "zun.hpp is not installed beside zun.h in ${PREFIX}/include")
endif()

set(configure_args -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${PREFIX}")
if(MAKE_PROGRAM)
  list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
if(CXX)
  list(APPEND configure_args "-DCMAKE_CXX_COMPILER=${CXX}")
endif()
if(CONFIG)
  list(APPEND configure_args "-DCMAKE_BUILD_TYPE=${CONFIG}")
endif()
# The main build's own flags (a sanitizer build, say) carry over to its consumer.
list(APPEND configure_args "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run("${CMAKE_COMMAND}" ${configure_args})
run("${CMAKE_COMMAND}" --build "${BINARY}" ${config_args})

find_program(consumer zun_cpp_consumer PATHS "${BINARY}" "${BINARY}/${CONFIG}" NO_DEFAULT_PATH REQUIRED)
run("${consumer}")
message(STATUS "${run_output}")

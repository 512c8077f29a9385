# Configures a clang build of the whole project with one set of sanitizers,
# builds it and runs its ctest restricted to LABELS. Any finding aborts the
# test program (-fno-sanitize-recover=all, halt_on_error), so it fails.
# Inputs: SOURCE, BINARY, SANITIZERS, LABELS, CC, CXX, GENERATOR, JOBS, WERROR,
# and optionally TARGETS (a ;-list; default: everything) and STATIC (ON: the
# static library and the sanitizer's static runtime).
cmake_minimum_required(VERSION 3.20)

set(flags "-fsanitize=${SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer")
if(STATIC)
  # The shared TSan runtime of clang 14 does not start; the static one cannot
  # serve a shared library linked with --no-undefined, so the library is static.
  set(link_flags "${flags}")
  set(shared OFF)
else()
  # The shared library links with --no-undefined, so it takes the sanitizer
  # runtime as a shared object too; rpath finds it at run time.
  execute_process(COMMAND ${CXX} -print-runtime-dir OUTPUT_VARIABLE runtime_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CXX} cannot name its runtime directory")
  endif()
  set(flags "${flags} -shared-libsan")
  set(link_flags "${flags} -Wl,-rpath,${runtime_dir}")
  set(shared ON)
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo
          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX}
          "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_CXX_FLAGS=${flags}"
          "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}" "-DCMAKE_SHARED_LINKER_FLAGS=${link_flags}"
          "-DCMAKE_MODULE_LINKER_FLAGS=${link_flags}"
          -DBUILD_SHARED_LIBS=${shared} -DZUN_SANITIZER_BUILD=${SANITIZERS} -DZUN_WERROR=${WERROR}
          -DZUN_BUILD_JS=OFF  # the WebAssembly module has its own tests, not run here
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the ${SANITIZERS} build failed")
endif()

set(target_args)
if(TARGETS)
  set(target_args --target ${TARGETS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel ${JOBS} ${target_args}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the ${SANITIZERS} build failed")
endif()

set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{TSAN_OPTIONS} "halt_on_error=1:second_deadlock_stack=1")
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY} -L "${LABELS}" --output-on-failure
          --no-tests=error -j ${JOBS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tests labelled ${LABELS} failed under ${SANITIZERS}")
endif()

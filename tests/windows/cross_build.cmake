# Configures and builds the Windows cross build of the same sources in
# BINARY_DIR, with the MinGW-w64 toolchain file. Run by the test windows_build.
set(args -S ${SOURCE_DIR} -B ${BINARY_DIR}
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DZUN_BUILD_TESTS=ON -DZUN_WERROR=${ZUN_WERROR})
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  list(APPEND args -G ${GENERATOR})
  if(MAKE_PROGRAM)
    list(APPEND args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the Windows build in ${BINARY_DIR} failed")
endif()
# At most four compile jobs: the machine is shared with the other tests.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel 4 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the Windows build in ${BINARY_DIR} failed")
endif()

# Installed, the DLL has its export list beside it (an MSVC user's import
# library is made from it) and MinGW's import library with the archives.
set(prefix ${BINARY_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing the Windows build into ${prefix} failed")
endif()
foreach(file bin/zun.dll bin/zun.def lib/libzun.dll.a include/zun.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the Windows install lacks ${file}")
  endif()
endforeach()
file(READ ${prefix}/bin/zun.def installed_def)
file(READ ${SOURCE_DIR}/src/interface/zun.def source_def)
if(NOT installed_def STREQUAL source_def)
  message(FATAL_ERROR "the installed zun.def is not src/interface/zun.def")
endif()

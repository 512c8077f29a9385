# Installs zun into a fresh prefix, moves the prefix elsewhere, and builds and
# runs an outside C consumer against the moved prefix, once through
# find_package(zun CONFIG) and once through pkg-config.
#   MODE=shared: installs the project's own build tree (the library, and
#                zun-convert when TOOLS is ON).
#   MODE=static: first configures and builds the library alone with
#                BUILD_SHARED_LIBS=OFF in WORK_DIR, then installs that.
# Variables: MODE SOURCE_DIR BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR C_COMPILER CXX_COMPILER
#            LIBDIR (the install libdir, relative to the prefix), VERSION (the
#            project's), TOOLS
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(stage ${WORK_DIR}/stage)
set(prefix ${WORK_DIR}/moved)

if(MODE STREQUAL "static")
  # The library alone: its install rules and nothing else.
  set(BUILD_DIR ${WORK_DIR}/build)
  set(parts)
  foreach(part TESTS TOOLS SQLITE EXAMPLES BENCH FUZZ JS)
    list(APPEND parts -DZUN_BUILD_${part}=OFF)
  endforeach()
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      -DBUILD_SHARED_LIBS=OFF ${parts} -DZUN_INSTALL=ON -DCMAKE_INSTALL_LIBDIR=${LIBDIR})
  run(${CMAKE_COMMAND} --build ${BUILD_DIR} --target zun)
  set(components development)
else()
  set(components runtime development)
  if(TOOLS)
    list(APPEND components tools)
  endif()
endif()
foreach(component ${components})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage} --component ${component})
endforeach()
# Nothing in the installed tree may remember where it was installed.
file(RENAME ${stage} ${prefix})
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${prefix}/*)
foreach(file ${installed})
  if(file MATCHES "\\.(cmake|pc)$")
    file(READ ${file} content)
    string(FIND "${content}" "${WORK_DIR}" at)
    expect(at EQUAL -1 "${file} holds the install path ${WORK_DIR}")
  endif()
endforeach()
# Every public header of the source tree.
file(GLOB headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/*.h ${SOURCE_DIR}/include/*.hpp)
foreach(header zun.h ${headers})
  expect(EXISTS ${prefix}/include/${header} "${header} is installed")
endforeach()

# The package files.
file(READ ${prefix}/${LIBDIR}/pkgconfig/zun.pc pc)
# From <libdir>/pkgconfig back up to the prefix: one ".." a folder.
string(REGEX REPLACE "[^/]+" ".." up "${LIBDIR}/pkgconfig")
string(REPLACE "." "\\." up_pattern "${up}")
expect(pc MATCHES "^prefix=\\$\\{pcfiledir\\}/${up_pattern}\n" "zun.pc finds its prefix from its own place:\n${pc}")
expect(NOT pc MATCHES "ZUN_BUILDING" "a build-only define leaks into zun.pc: ${pc}")
file(READ ${prefix}/${LIBDIR}/cmake/zun/zunTargets.cmake targets)
expect(NOT targets MATCHES "ZUN_BUILDING" "a build-only define leaks into zunTargets.cmake")

if(MODE STREQUAL "static")
  expect(EXISTS ${prefix}/${LIBDIR}/libzun.a "libzun.a is installed")
  file(GLOB shared ${prefix}/${LIBDIR}/libzun.so*)
  expect(NOT shared "a static install holds no shared library: ${shared}")
  expect(pc MATCHES "\nCflags: [^\n]* -DZUN_STATIC\n" "zun.pc gives ZUN_STATIC to static users: ${pc}")
  expect(targets MATCHES "INTERFACE_COMPILE_DEFINITIONS \"ZUN_STATIC\"" "zun::zun carries ZUN_STATIC")
  set(expect_static ON)
else()
  # The real file, its SONAME link and the link for the linker.
  file(READ_SYMLINK ${prefix}/${LIBDIR}/libzun.so dev_link)
  file(READ_SYMLINK ${prefix}/${LIBDIR}/libzun.so.1 soname_link)
  expect(dev_link STREQUAL "libzun.so.1" AND soname_link MATCHES "^libzun\\.so\\.1\\.[0-9]+\\.[0-9]+$"
         "libzun.so -> libzun.so.1 -> libzun.so.1.x.y, got ${dev_link} and ${soname_link}")
  expect(NOT pc MATCHES "ZUN_STATIC" "zun.pc of the shared library defines ZUN_STATIC")
  expect(NOT targets MATCHES "ZUN_STATIC" "zun::zun of the shared library defines ZUN_STATIC")
  if(TOOLS)
    # zun-convert finds the library in the moved prefix by itself.
    run(${prefix}/bin/zun-convert 540-1-1)
    set(want "input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage\n540-1-1\t5-540-1-1\t196494\t2451934\t2001-01-24\tERR_NONE\t\n")
    expect(run_output STREQUAL want "installed zun-convert: ${run_output}")
    run(ldd ${prefix}/bin/zun-convert)
    expect(run_output MATCHES "libzun\\.so\\.1 => ${prefix}/bin/\\.\\./${LIBDIR}/libzun\\.so\\.1"
           "installed zun-convert loads the moved prefix's library:\n${run_output}")
  endif()
  set(expect_static OFF)
endif()

# The outside consumer, both ways.
foreach(way find_package pkg-config)
  set(dir ${WORK_DIR}/consumer-${way})
  set(use_pkg_config OFF)
  if(way STREQUAL "pkg-config")
    set(use_pkg_config ON)
    set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
  endif()
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${dir} -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
      -DCMAKE_PREFIX_PATH=${prefix} -DUSE_PKG_CONFIG=${use_pkg_config}
      -DZUN_EXPECT_PREFIX=${prefix} -DZUN_EXPECT_STATIC=${expect_static})
  string(REGEX MATCH "-- zun [^\n]*" found "${run_output}")
  message(STATUS "${way}: ${found}")
  run(${CMAKE_COMMAND} --build ${dir})
  run(${dir}/consumer)
  set(want "consumer: zun ${VERSION} works\n")
  expect(run_output STREQUAL want "${way} consumer: ${run_output}")
  if(NOT expect_static)
    run(ldd ${dir}/consumer)
    expect(run_output MATCHES "libzun\\.so\\.1 => ${prefix}/${LIBDIR}/libzun\\.so\\.1"
           "${way} consumer loads the moved prefix's library:\n${run_output}")
  endif()
endforeach()
message(STATUS "${MODE} install at a moved prefix works with find_package and pkg-config")

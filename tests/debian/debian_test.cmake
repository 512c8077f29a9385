# Makes the Debian packages with cpack in BUILD_DIR, checks their files,
# dependencies and control files with dpkg-deb, runs lintian on them (no
# errors allowed), unpacks them with dpkg-deb -x into WORK_DIR/root and builds
# and runs an outside C consumer (find_package and pkg-config) against that
# root, then runs zun-convert and the SQLite extension from it. cpack itself
# may warn of nothing. PG_MAJOR, where set, is the major version of the
# PostgreSQL (PG_CONFIG) whose extension package cpack makes; its server runs
# it in the test postgres_debian_package.
# Variables: BUILD_DIR WORK_DIR CPACK DPKG_DEB LINTIAN SQLITE3 CONSUMER_DIR
#            GENERATOR C_COMPILER LIBDIR VERSION ABI TOOLS SQLITE SOURCE_DIR
#            PG_MAJOR PG_CONFIG
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(packages_dir ${BUILD_DIR}/packages)
file(REMOVE_RECURSE ${packages_dir})
execute_process(COMMAND ${CPACK} -G DEB WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
expect(rc EQUAL 0 "cpack -G DEB failed:\n${out}")
expect(NOT out MATCHES "CMake (Warning|Deprecation)" "cpack warns:\n${out}")

# Package: the files it must hold (relative to /usr, links included), and its dependencies.
set(libdir usr/${LIBDIR})
set(runtime libzun${ABI})
set(pkg_${runtime} ${libdir}/libzun.so.${ABI} ${libdir}/libzun.so.${VERSION})
set(dep_${runtime} "^libc6 ")
set(pkg_libzun-dev usr/include/zun.h usr/include/zun.hpp usr/include/zun_gregorian.h usr/include/zun_format.h
    usr/include/zun_text.h usr/include/zun_parse.h usr/include/zun_lines.h ${libdir}/libzun.so ${libdir}/pkgconfig/zun.pc ${libdir}/cmake/zun/zunConfig.cmake)
# The pages of docs/ in its documentation folder, each as it is in the source.
file(GLOB pages RELATIVE ${SOURCE_DIR}/docs ${SOURCE_DIR}/docs/*.md)
expect(pages "no pages in ${SOURCE_DIR}/docs")
foreach(page ${pages})
  list(APPEND pkg_libzun-dev usr/share/doc/libzun-dev/${page})
endforeach()
set(dep_libzun-dev "^${runtime} \\(= ${VERSION}\\)$")
set(names ${runtime} libzun-dev)
if(TOOLS)
  list(APPEND names zun-tools)
  set(pkg_zun-tools usr/bin/zun-convert usr/share/man/man1/zun-convert.1.gz
                      usr/share/bash-completion/completions/zun-convert)
  set(dep_zun-tools "^${runtime} \\(= ${VERSION}\\), .*libc6 ")
endif()
if(SQLITE)
  list(APPEND names zun-sqlite)
  set(pkg_zun-sqlite ${libdir}/zun/zun_sqlite.so)
  set(dep_zun-sqlite "^${runtime} \\(= ${VERSION}\\), .*libc6 ")
endif()

if(PG_MAJOR)
  # The server's own folders; the control file and every SQL script of the
  # source (install and update scripts), and the module with the engine
  # compiled in: no dependency on libzun.
  set(pg postgresql-${PG_MAJOR}-zun)
  list(APPEND names ${pg})
  foreach(dir sharedir pkglibdir)
    run(${PG_CONFIG} --${dir})
    string(REGEX REPLACE "^/|\n$" "" ${dir} "${run_output}")
  endforeach()
  file(GLOB scripts RELATIVE ${SOURCE_DIR}/postgres ${SOURCE_DIR}/postgres/zun--*.sql)
  expect(scripts "no SQL scripts in ${SOURCE_DIR}/postgres")
  set(pkg_${pg} ${pkglibdir}/zun.so ${sharedir}/extension/zun.control)
  foreach(script ${scripts})
    list(APPEND pkg_${pg} ${sharedir}/extension/${script})
  endforeach()
  set(dep_${pg} "^postgresql-${PG_MAJOR}, ")
endif()

file(GLOB debs ${packages_dir}/*.deb)
list(LENGTH debs count)
list(LENGTH names want_count)
list(JOIN names " " names_text)
list(JOIN debs " " debs_text)
expect(count EQUAL want_count "cpack made ${count} packages, expected ${want_count} (${names_text}): ${debs_text}")
set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
foreach(name ${names})
  file(GLOB deb ${packages_dir}/${name}_${VERSION}_*.deb)
  expect(deb "no package ${name}_${VERSION} in ${packages_dir}")
  run(${DPKG_DEB} -f ${deb} Package Version Depends)
  expect(run_output MATCHES "^Package: ${name}\nVersion: ${VERSION}\nDepends: [^\n]*\n$"
         "${name}: control fields\n${run_output}")
  string(REGEX REPLACE ".*\nDepends: ([^\n]*)\n$" "\\1" depends "${run_output}")
  expect(depends MATCHES "${dep_${name}}" "${name} depends on ${depends}, expected ${dep_${name}}")
  run(${DPKG_DEB} -c ${deb})
  set(listing "${run_output}")
  foreach(file ${pkg_${name}} usr/share/doc/${name}/copyright usr/share/doc/${name}/changelog.gz)
    string(REPLACE "." "\\." pattern "${file}")
    expect(listing MATCHES " \\./${pattern}( -> [^\n]*)?\n" "${name} lacks /${file}:\n${listing}")
  endforeach()
  # The link for the linker belongs to the development package alone.
  if(NOT name STREQUAL "libzun-dev")
    expect(NOT listing MATCHES "/libzun\\.so( |\n)" "${name} holds libzun.so:\n${listing}")
  endif()
  if(name STREQUAL "${pg}")
    expect(NOT depends MATCHES "libzun" "${name} depends on libzun: ${depends}")
  endif()
  run(${DPKG_DEB} -x ${deb} ${root})
endforeach()
foreach(page ${pages})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/docs/${page}
                          ${root}/usr/share/doc/libzun-dev/${page} RESULT_VARIABLE rc)
  expect(rc EQUAL 0 "libzun-dev's ${page} differs from docs/${page}")
endforeach()

# The runtime package tells the system about its library: the shlibs file
# that packages built against it take their dependency from, and the trigger
# that refreshes ldconfig's cache.
file(GLOB deb ${packages_dir}/${runtime}_${VERSION}_*.deb)
run(${DPKG_DEB} -I ${deb} shlibs)
expect(run_output STREQUAL "libzun ${ABI} ${runtime} (>= ${VERSION})\n" "${runtime} shlibs: ${run_output}")
run(${DPKG_DEB} -I ${deb} triggers)
expect(run_output MATCHES "^activate-noawait ldconfig\n" "${runtime} triggers: ${run_output}")

# lintian: warnings are reported, errors fail.
execute_process(COMMAND ${LINTIAN} --tag-display-limit 0 ${debs} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
expect(NOT out MATCHES "(^|\n)E: " "lintian finds errors in the packages:\n${out}")
expect(rc EQUAL 0 "lintian failed (${rc}):\n${out}${err}")

# The outside consumer against the unpacked root, both ways.
foreach(way find_package pkg-config)
  set(dir ${WORK_DIR}/consumer-${way})
  if(way STREQUAL "pkg-config")
    set(args -DUSE_PKG_CONFIG=ON)
    set(ENV{PKG_CONFIG_LIBDIR} ${root}/${libdir}/pkgconfig)
  else()
    set(args -DCMAKE_PREFIX_PATH=${root}/usr)
  endif()
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${dir} -G ${GENERATOR} -DCMAKE_C_COMPILER=${C_COMPILER}
      -DZUN_EXPECT_PREFIX=${root} ${args})
  run(${CMAKE_COMMAND} --build ${dir})
  run(${dir}/consumer)
  expect(run_output STREQUAL "consumer: zun ${VERSION} works\n" "${way} consumer: ${run_output}")
  run(ldd ${dir}/consumer)
  expect(run_output MATCHES "libzun\\.so\\.${ABI} => ${root}/" "${way} consumer loads the unpacked library:\n${run_output}")
endforeach()
unset(ENV{PKG_CONFIG_LIBDIR})

# The unpacked zun-convert and SQLite extension find the unpacked library.
if(TOOLS)
  run(${root}/usr/bin/zun-convert 540-1-1)
  expect(run_output MATCHES "2451934" "the unpacked zun-convert: ${run_output}")
  run(ldd ${root}/usr/bin/zun-convert)
  expect(run_output MATCHES "libzun\\.so\\.${ABI} => ${root}/" "the unpacked zun-convert's library:\n${run_output}")
endif()
if(SQLITE AND SQLITE3)
  run(${SQLITE3} :memory: ".load ${root}/${libdir}/zun/zun_sqlite" "SELECT zun_jdn('5-540-1-1');")
  expect(run_output STREQUAL "2451934\n" "the unpacked SQLite extension: ${run_output}")
endif()
message(STATUS "the Debian packages ${names_text} pass dpkg-deb, lintian and their consumers")

# Configures the parent project (PARENT_DIR) twice in WORK_DIR: once without
# zun (the baseline) and once adding the zun tree at ZUN_SOURCE_DIR the WAY
# given (add_subdirectory: the parent leaves BUILD_SHARED_LIBS unset, so zun is
# static; FetchContent: the parent sets BUILD_SHARED_LIBS=ON). Then builds and
# runs the parent's program and checks what zun brought along:
#   - the parent's ctest lists its own test only;
#   - zun's build folder holds the library's folder only (no tools, tests...);
#   - the cache holds no entry of zun's but its ZUN_ options (and the
#     entries that project() and FetchContent make for any project), and
#     the parent's own entries (CMAKE_BUILD_TYPE among them) keep their values.
# Inputs: WAY ZUN_SOURCE_DIR PARENT_DIR WORK_DIR GENERATOR MAKE_PROGRAM
#         C_COMPILER CXX_COMPILER WERROR VERSION
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(common -S ${PARENT_DIR} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DZUN_SOURCE_DIR=${ZUN_SOURCE_DIR} -DZUN_WERROR=${WERROR})
if(WAY STREQUAL "FetchContent")
  list(APPEND common -DBUILD_SHARED_LIBS=ON)
  set(zun_build ${WORK_DIR}/build/_deps/zun-build)
  set(library_pattern "libzun.so.${VERSION}")
else()
  set(zun_build ${WORK_DIR}/build/zun)
  set(library_pattern "libzun.a")
endif()

run(${CMAKE_COMMAND} ${common} -B ${WORK_DIR}/baseline -DWAY=none)
run(${CMAKE_COMMAND} ${common} -B ${WORK_DIR}/build -DWAY=${WAY})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

run(${WORK_DIR}/build/parent_app)
expect(run_output STREQUAL "parent: zun ${VERSION}, 5-540-1-1 is JDN 2451934\n"
       "the parent's program: ${run_output}")

# The entries of a cache: their names in <prefix>_names, "name:type" in
# <prefix>_entries, and the values of those that are not INTERNAL in
# <prefix>_<name> (the build folder's path written as <build>, so that the
# two caches compare).
function(read_cache dir prefix)
  file(STRINGS ${dir}/CMakeCache.txt lines REGEX "^[^#/][^:]*:[A-Z]+=")
  set(names)
  set(entries)
  foreach(line ${lines})
    string(REGEX MATCH "^([^:]+):([A-Z]+)=(.*)$" _ "${line}")
    list(APPEND names "${CMAKE_MATCH_1}")
    list(APPEND entries "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    if(NOT CMAKE_MATCH_2 STREQUAL "INTERNAL")
      string(REPLACE "${dir}" "<build>" value "${CMAKE_MATCH_3}")
      set(${prefix}_${CMAKE_MATCH_1} "${value}" PARENT_SCOPE)
    endif()
  endforeach()
  set(${prefix}_names ${names} PARENT_SCOPE)
  set(${prefix}_entries ${entries} PARENT_SCOPE)
endfunction()
read_cache(${WORK_DIR}/baseline before)
read_cache(${WORK_DIR}/build after)

expect(NOT DEFINED after_BUILD_TESTING "zun wrote BUILD_TESTING into the parent's cache")
expect(after_CMAKE_BUILD_TYPE STREQUAL before_CMAKE_BUILD_TYPE
       "zun set the parent's CMAKE_BUILD_TYPE: ${after_CMAKE_BUILD_TYPE}")
set(added)
set(changed)
foreach(entry ${after_entries})
  string(REGEX REPLACE ":[A-Z]+$" "" name "${entry}")
  if(NOT name IN_LIST before_names)
    # project(zun VERSION ...) makes zun_SOURCE_DIR, zun_BINARY_DIR,
    # zun_IS_TOP_LEVEL and, for a parent without a version, the
    # CMAKE_PROJECT_VERSION entries; FetchContent makes its FETCHCONTENT_
    # entries: any project added so has them.
    if(NOT name MATCHES "^(ZUN_|zun_(SOURCE_DIR|BINARY_DIR|IS_TOP_LEVEL)$|CMAKE_PROJECT_VERSION|FETCHCONTENT_)")
      list(APPEND added ${entry})
    endif()
  elseif(NOT name MATCHES "^ZUN_|^WAY$" AND NOT entry MATCHES ":INTERNAL$"
         AND NOT "${after_${name}}" STREQUAL "${before_${name}}")
    list(APPEND changed "${name}=${after_${name}} (was ${before_${name}})")
  endif()
endforeach()
list(JOIN added ", " added)
list(JOIN changed ", " changed)
expect(NOT added AND NOT changed
       "zun's entries in the parent's cache beyond its ZUN_ options: ${added}, changed: ${changed}")

run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/build -N)
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" listed "${run_output}")
expect(listed MATCHES "^Test +#1: parent_app$" "the parent's ctest lists more than its own test:\n${run_output}")

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${zun_build} ${zun_build}/*)
set(built_parts)
foreach(folder ${folders})
  if(IS_DIRECTORY ${zun_build}/${folder} AND NOT folder STREQUAL "CMakeFiles")
    list(APPEND built_parts ${folder})
  endif()
endforeach()
list(JOIN built_parts ", " built_text)
expect(built_parts STREQUAL "src" "zun built more than the library: ${zun_build} holds ${built_text}")
expect(EXISTS ${zun_build}/src/${library_pattern}
       "the parent's BUILD_SHARED_LIBS is not followed: no ${zun_build}/src/${library_pattern}")
message(STATUS "${WAY}: zun built the library alone (${library_pattern}), added no test, and cached only ZUN_ options")

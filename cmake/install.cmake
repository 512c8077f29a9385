# Installation: the headers, the library with its SONAME links, a CMake
# package (find_package(zun CONFIG) -> zun::zun) and zun.pc for pkg-config.
# Both packages find their prefix from their own place, so an install made
# with --prefix, or moved afterwards, keeps working.
include(CMakePackageConfigHelpers)

set(ZUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zun)
set(ZUN_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# libzun.so.X.Y.Z with libzun.so.1 (SONAME) in the runtime component, the
# libzun.so link for the linker in the development component.
install(TARGETS zun EXPORT zunTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
# zun.dll's export list beside it: a user of MSVC makes the import library
# from it (lib /def:zun.def /machine:x64 /out:zun.lib); MinGW's libzun.dll.a
# is installed with the archives.
if(WIN32 AND BUILD_SHARED_LIBS)
  install(FILES ${PROJECT_SOURCE_DIR}/src/interface/zun.def DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT development)
endif()
# Every public header: zun.h and the C++ layer beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")

install(EXPORT zunTargets NAMESPACE zun:: DESTINATION ${ZUN_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zunConfig.cmake INSTALL_DESTINATION ${ZUN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zunConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zunConfig.cmake ${PROJECT_BINARY_DIR}/zunConfigVersion.cmake
  DESTINATION ${ZUN_CMAKE_DIR} COMPONENT development)

# zun.pc: prefix is found from the file's own place (${pcfiledir}), every
# other path is relative to it. Only a static build adds a define for its
# users (ZUN_STATIC: the export macro expands to nothing); build-only
# defines stay out.
file(RELATIVE_PATH ZUN_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ZUN_PC_TO_PREFIX "${ZUN_PC_TO_PREFIX}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
    set(ZUN_PC_${dir} ${CMAKE_INSTALL_${dir}})
  else()
    set(ZUN_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(ZUN_PC_CFLAGS "")
if(NOT BUILD_SHARED_LIBS)
  set(ZUN_PC_CFLAGS " -DZUN_STATIC")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zun.pc.in ${PROJECT_BINARY_DIR}/zun.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zun.pc DESTINATION ${ZUN_PKGCONFIG_DIR} COMPONENT development)

# Debian packages made by CPack from the install components, in the build
# tree: `cpack -G DEB` there makes
#   libzun1      (runtime)      libzun.so.1 with its shlibs file and ldconfig trigger
#   libzun-dev   (development)  the headers, libzun.so, the CMake and pkg-config files
#   zun-tools    (tools)        zun-convert
#   zun-sqlite   (sqlite)       the SQLite extension
#   postgresql-15-zun (postgres) the PostgreSQL extension, for the server's
#                major version that pg_config names
# Each package gets its copyright file and changelog from cmake/debian_docs.cmake,
# run on the staged files before they are packed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zun)
set(CPACK_PACKAGE_VENDOR "The zun developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's synopsis is the first line of its own description below: no
# summary common to all of them is put before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_CONTACT "The zun developers <developers@zun.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The dependencies on system libraries come from dpkg-shlibdeps; it finds
# libzun.so.1 in the runtime component's staged files, and the dependency on
# libzun1 follows from the component dependencies below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/runtime/usr/${CMAKE_INSTALL_LIBDIR})
# The shlibs file of libzun1 (libzun 1 libzun1 (>= version)) is written here
# and given to that package alone: CPack's own (GENERATE_SHLIBS) is made for
# every package at once and would list each shared object, the SQLite and
# PostgreSQL modules too, which have no SONAME, as a loadable module should.
get_target_property(zun_abi_version zun SOVERSION)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/shlibs
     CONTENT "libzun ${zun_abi_version} libzun${zun_abi_version} (>= ${PROJECT_VERSION})\n")
# CPack would call ldconfig from postinst and postrm of every package with a
# shared object under /usr/lib; libzun1 declares the ldconfig trigger instead,
# and both packages bring scripts of their own, which leave it to the trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(zun_debian_scripts ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake)
# Read by debian_docs.cmake.
set(CPACK_ZUN_DEBIAN_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_ZUN_DEBIAN_CHANGELOG_DATE "Thu, 24 Dec 2026 00:00:00 +0000")

set(zun_components runtime development)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzun${zun_abi_version})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/shlibs
    ${CMAKE_CURRENT_LIST_DIR}/debian/triggers ${zun_debian_scripts})
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "library for dates of the zun calendar
The zun calendar as a small C library: dates of the zun calendar turned
into Julian Day Numbers and back, into proleptic Gregorian dates, and read
from text.
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libzun-dev)
# The pages of docs/ in the package's documentation folder; only cpack
# installs them (a plain install has no package name to put them under).
file(GLOB zun_doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${zun_doc_pages} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}
        COMPONENT development EXCLUDE_FROM_ALL)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "library for dates of the zun calendar: development files
The zun calendar as a small C library: dates of the zun calendar turned
into Julian Day Numbers and back, into proleptic Gregorian dates, and read
from text.
.
This package holds the C header zun.h, the C++ layer zun.hpp, the
header-only helpers zun_gregorian.h, zun_text.h, zun_format.h,
zun_parse.h and zun_lines.h, the link to the shared library, the CMake
package (find_package(zun)), zun.pc for pkg-config, and the manual's
pages.")

if(TARGET zun-convert)
  list(APPEND zun_components tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME zun-tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
  set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
  set(CPACK_COMPONENT_TOOLS_DESCRIPTION "command-line converter of dates of the zun calendar
zun-convert converts dates of the zun calendar, Julian Day Numbers and
date texts into one another and into proleptic Gregorian dates, one per
argument or one per line of its input, as text, tab-separated values or
JSON.")
endif()

if(TARGET zun_sqlite)
  list(APPEND zun_components sqlite)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME zun-sqlite)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION database)
  set(CPACK_COMPONENT_SQLITE_DEPENDS runtime)
  set(CPACK_DEBIAN_SQLITE_PACKAGE_CONTROL_EXTRA ${zun_debian_scripts})
  set(CPACK_COMPONENT_SQLITE_DESCRIPTION "SQLite extension for dates of the zun calendar
A loadable extension of SQLite with SQL functions for dates of the zun
calendar: conversions to and from Julian Day Numbers and Gregorian dates,
the reading of date texts and the writing of dates by a pattern. It is
loaded from /usr/${CMAKE_INSTALL_LIBDIR}/zun/zun_sqlite.")
endif()

# postgres/CMakeLists.txt stages PGXS's install and names the server's major
# version where pg_config's folders lie under /usr, as Debian's do.
if(TARGET zun_postgres)
  get_target_property(zun_pg_major zun_postgres ZUN_PG_MAJOR)
endif()
if(zun_pg_major)
  list(APPEND zun_components postgres)
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_NAME postgresql-${zun_pg_major}-zun)
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_DEPENDS postgresql-${zun_pg_major})
  set(CPACK_COMPONENT_POSTGRES_DESCRIPTION "PostgreSQL ${zun_pg_major} extension for dates of the zun calendar
The extension zun of PostgreSQL ${zun_pg_major} (CREATE EXTENSION zun): the
type zdate, a day of the zun calendar, with its range type zdaterange,
casts to and from date and integer, operators and index support, calendar
arithmetic, and the writing and reading of dates by a pattern. The
calendar's engine is compiled into the module.")
endif()
set(CPACK_COMPONENTS_ALL ${zun_components})

include(CPack)

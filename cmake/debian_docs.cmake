# Run by CPack on the staged files of each Debian package, before packing:
# writes the copyright file (the licence in the machine-readable format) and
# the changelog (this release, compressed as Debian asks) into
# usr/share/doc/<package>/, and takes the executable bit off the staged
# libraries (Debian installs shared objects 0644).
file(READ ${CPACK_ZUN_DEBIAN_LICENSE} license)
string(REGEX REPLACE "^MIT License\n\n" "" license "${license}")
string(REGEX REPLACE "\n$" "" license "${license}")
# Every line of the licence text indented by one space; empty lines as " .".
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license " ${license}")

foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component})
  set(doc ${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package})
  file(MAKE_DIRECTORY ${doc})
  file(WRITE ${doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zun

Files: *
Copyright: 2026 The zun developers
License: Expat

License: Expat
${license}
")
  file(WRITE ${doc}/changelog
"zun (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Release ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${CPACK_ZUN_DEBIAN_CHANGELOG_DATE}
")
  execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${doc}/changelog")
  endif()
  file(GLOB_RECURSE libraries ${root}/*.so ${root}/*.so.*)
  foreach(library ${libraries})
    if(NOT IS_SYMLINK ${library})
      file(CHMOD ${library} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
endforeach()

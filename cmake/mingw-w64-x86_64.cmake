# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# ctest in that build runs the Windows programs under Wine (Debian: wine64) when
# Wine is installed, in a Wine prefix of its own inside the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUN_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZUN_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${ZUN_MINGW_TRIPLET}-windres)

# Headers, libraries and packages come from the MinGW tree only; programs run
# on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZUN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs what the build makes. Debian's wine64 alone installs the loader as
# /usr/lib/wine/wine64; the package wine adds the `wine` launcher to the PATH.
find_program(ZUN_WINE NAMES wine64 wine PATHS /usr/lib/wine DOC "Wine loader that runs the Windows tests")
if(ZUN_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # A prefix and a HOME of the build's own: Wine refuses a prefix that belongs
  # to another user, and a test run leaves the user's own prefix alone. The
  # prefix is made once, by the test wine_prefix (tests/windows). No message
  # of Wine's own, and no offer to install its .NET or HTML runtimes.
  set(ZUN_WINE_HOME ${CMAKE_BINARY_DIR}/wine/home)
  set(ZUN_WINEPREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEDEBUG=-all WINEPREFIX=${ZUN_WINEPREFIX} HOME=${ZUN_WINE_HOME}
      WINEDLLOVERRIDES=mscoree,mshtml= ${ZUN_WINE})
endif()

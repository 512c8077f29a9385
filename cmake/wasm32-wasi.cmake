# Cross-compiling to WebAssembly (wasm32-wasi) with Debian's own tools:
# clang-14, lld-14 (wasm-ld), wasi-libc and libc++-14-dev-wasm32.
#
#   cmake -S js/wasm -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
#
# Debian installs the WASI C library and libc++ in the multiarch folders
# (/usr/include/wasm32-wasi, /usr/lib/wasm32-wasi) that clang searches by
# itself for this target. A self-contained sysroot (for instance
# /usr/share/wasi-sysroot of other distributions) is used when it exists, or
# when WASI_SYSROOT names one.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(WASI_TARGET wasm32-wasi)
set(WASI_SYSROOT "" CACHE PATH "WASI sysroot; empty: Debian's multiarch folders")
if(NOT WASI_SYSROOT AND EXISTS /usr/share/wasi-sysroot/lib/${WASI_TARGET}/libc.a)
  set(WASI_SYSROOT /usr/share/wasi-sysroot CACHE PATH "WASI sysroot" FORCE)
endif()
if(WASI_SYSROOT)
  set(CMAKE_SYSROOT ${WASI_SYSROOT})
endif()

find_program(WASI_CLANG NAMES clang-14 clang REQUIRED)
find_program(WASI_CLANGXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER ${WASI_CLANG})
set(CMAKE_CXX_COMPILER ${WASI_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${WASI_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${WASI_TARGET})
# clang links wasm32 with wasm-ld (lld-14); archives need the LLVM archiver.
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib)

# A test program of the compiler checks would need a WASI runtime to run; only
# compile it.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Look for programs on the build machine, for everything else in the target's folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

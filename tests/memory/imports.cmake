# Fails when the shared library imports an allocation function of the C
# library or the C++ runtime (operator new and delete in their mangled forms).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../interface_names.cmake)
zun_dynamic_symbols(${LIBRARY} --undefined-only imports)
message(STATUS "imports: ${imports}")
set(allocators malloc calloc realloc reallocarray free aligned_alloc posix_memalign memalign
               valloc pvalloc strdup strndup mmap sbrk brk)
foreach(name ${imports})
  if(name IN_LIST allocators OR name MATCHES "^_Zn[wa]|^_Zd[la]")
    message(FATAL_ERROR "the library imports the allocation function ${name}")
  endif()
endforeach()

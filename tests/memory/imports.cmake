# Fails when the shared library imports an allocation function of the C
# library or the C++ runtime (operator new and delete in their mangled forms).
cmake_minimum_required(VERSION 3.20)
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[UwV] [A-Za-z_0-9@.]+" lines "${out}")
set(imports)
foreach(line ${lines})
  string(REGEX REPLACE "^[UwV] ([A-Za-z_0-9.]+).*$" "\\1" name "${line}")
  list(APPEND imports ${name})
endforeach()
message(STATUS "imports: ${imports}")
set(allocators malloc calloc realloc reallocarray free aligned_alloc posix_memalign memalign
               valloc pvalloc strdup strndup mmap sbrk brk)
foreach(name ${imports})
  if(name IN_LIST allocators OR name MATCHES "^_Zn[wa]|^_Zd[la]")
    message(FATAL_ERROR "the library imports the allocation function ${name}")
  endif()
endforeach()

# The sources of the engine and of the exported functions, in one list:
# every build that compiles the engine in (the library, the fuzz targets, the
# WebAssembly module, and the Python and PostgreSQL builds, which read this
# file) takes them from here. Paths are relative to this folder.
set(ZUN_ENGINE_SOURCES
  calendar/status.cpp
  calendar/rules.cpp
  calendar/day_number.cpp
  calendar/common_era.cpp
  calendar/date_text.cpp
  calendar/arithmetic.cpp
  interface/exports.cpp)
# The folders of the engine's headers: the public one and the internal one.
get_filename_component(zun_include_dir ${CMAKE_CURRENT_LIST_DIR}/../include ABSOLUTE)
set(ZUN_ENGINE_INCLUDE_DIRS ${zun_include_dir} ${CMAKE_CURRENT_LIST_DIR}/calendar)
list(TRANSFORM ZUN_ENGINE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

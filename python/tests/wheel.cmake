# Builds the wheel as python3 -m build does without network (no isolation) into
# OUT, and checks what it carries: the module with the engine compiled in,
# the stub and py.typed, and the version of zun.h (VERSION). Then installs it
# as a user would, with pip from the wheel alone (no index, no other source),
# into a fresh virtual environment that sees none of the system's packages,
# and uses it there, away from the sources.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${OUT})
set(ENV{ZUN_PYTHON_BUILD_DIR} ${OUT}/setuptools)
execute_process(COMMAND ${PYTHON} -m build --no-isolation --wheel --outdir ${OUT} ${PACKAGE}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "python3 -m build failed (${result})")
endif()
file(GLOB wheels ${OUT}/zun-${VERSION}-*.whl)
list(LENGTH wheels count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one wheel zun-${VERSION}-*.whl in ${OUT}, found '${wheels}'")
endif()
file(ARCHIVE_EXTRACT INPUT ${wheels} DESTINATION ${OUT}/unpacked)
foreach(file zun/__init__.py zun/__main__.py zun/_zun.pyi zun/py.typed)
  if(NOT EXISTS ${OUT}/unpacked/${file})
    message(FATAL_ERROR "the wheel lacks ${file}")
  endif()
endforeach()
file(GLOB module ${OUT}/unpacked/zun/_zun*.so)
if(NOT module)
  message(FATAL_ERROR "the wheel lacks the extension module zun/_zun*.so")
endif()
file(READ ${OUT}/unpacked/zun-${VERSION}.dist-info/METADATA metadata)
foreach(line "Version: ${VERSION}" "License: MIT")
  string(FIND "${metadata}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the wheel's METADATA lacks '${line}'")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# pip reads no configuration of this machine (its links to other wheels).
set(ENV{PIP_CONFIG_FILE} /dev/null)
foreach(setting FIND_LINKS INDEX_URL EXTRA_INDEX_URL)
  unset(ENV{PIP_${setting}})
endforeach()
set(ENV{PIP_DISABLE_PIP_VERSION_CHECK} 1)
set(venv ${OUT}/venv)
run(${PYTHON} -m venv ${venv})
run(${venv}/bin/pip install --no-index ${wheels})
# The package and its module are the environment's, and work without numpy,
# which the environment lacks.
run(${venv}/bin/python -c [=[
import sys, zun, zun._zun
assert all(m.__file__.startswith(sys.prefix + "/") for m in (zun, zun._zun)), zun._zun.__file__
d = zun.Date.parse("5-540-1-1")
print(zun.__version__, d.jdn, d.to_date(), d.format("%A %-d %B %Y"))
]=])
set(expected "${VERSION} 2451934 2001-01-24 Wednesday 1 Astarte 540\n")
if(NOT run_output STREQUAL expected)
  message(FATAL_ERROR "the installed wheel says\n${run_output}expected\n${expected}")
endif()
run(${venv}/bin/python -m zun 5-540-1-1)
if(NOT run_output MATCHES "\n5-540-1-1\t5-540-1-1\t196494\t2451934\t2001-01-24\tERR_NONE\t\n$")
  message(FATAL_ERROR "python -m zun of the installed wheel:\n${run_output}")
endif()
message(STATUS "wheel ${wheels}: ok, installed by pip into a fresh environment")

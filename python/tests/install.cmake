# Makes a fresh virtual environment of PYTHON at VENV, with the system's
# packages (numpy, pytest, mypy) visible, and installs the package at PACKAGE
# into it as the README shows: offline, without build isolation. The build's
# files go to BUILD_DIR; WERROR turns compiler warnings into errors.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${VENV} ${BUILD_DIR})
set(ENV{ZUN_PYTHON_BUILD_DIR} ${BUILD_DIR})
if(WERROR)
  set(ENV{ZUN_WERROR} ON)
endif()
run(${PYTHON} -m venv --system-site-packages ${VENV})
run(${VENV}/bin/pip install --no-build-isolation --no-index ${PACKAGE})

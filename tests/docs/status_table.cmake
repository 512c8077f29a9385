# The status table of docs/c.md names the codes of zun.h's status list,
# with the same values, in the same order. Inputs: HEADER, PAGE.
cmake_minimum_required(VERSION 3.20)

# The list's lines end in a backslash, so read them out of the whole text.
file(READ ${HEADER} header_text)
string(REGEX MATCHALL "X\\([0-9]+, ERR_[A-Z0-9_]+," list_entries "${header_text}")
set(header_codes)
foreach(entry ${list_entries})
  string(REGEX REPLACE "^X\\(([0-9]+), (ERR_[A-Z0-9_]+),$" "\\1 \\2" code "${entry}")
  list(APPEND header_codes "${code}")
endforeach()

file(STRINGS ${PAGE} table_lines REGEX "^\\| [0-9]+ \\| `ERR_[A-Z0-9_]+` \\|")
set(readme_codes)
foreach(line ${table_lines})
  string(REGEX REPLACE "^\\| ([0-9]+) \\| `(ERR_[A-Z0-9_]+)` \\|.*$" "\\1 \\2" code "${line}")
  list(APPEND readme_codes "${code}")
endforeach()

list(LENGTH header_codes count)
if(count LESS 2)
  message(FATAL_ERROR "no status list found in ${HEADER}")
endif()
if(NOT header_codes STREQUAL readme_codes)
  message(FATAL_ERROR "The status table of ${PAGE} differs from zun.h's status list:\n"
                      "  zun.h:  ${header_codes}\n  page:   ${readme_codes}")
endif()
message(STATUS "${count} status codes agree")

# Writes the C# file of what the package takes from the public headers, so
# that nothing of them is typed twice: the numeric macros of zun.h and
# zun_format.h (the version, the bounds, the formatter's limits), the status
# list of zun.h and the formatter's failures of zun_format.h (value, name,
# message; each code also a constant of its name), and the record's size and
# offsets that zun.h checks at compile time. Run by the CMake build and by
# Zun.csproj:
#   cmake -DZUN_H=include/zun.h -DZUN_FORMAT_H=include/zun_format.h -DOUT=HeaderLists.g.cs -P header_lists.cmake
# An entry of a list that does not read as X(value, NAME, "message") fails,
# rather than being left out.
cmake_minimum_required(VERSION 3.16)
foreach(input ZUN_H ZUN_FORMAT_H OUT)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "header_lists.cmake needs -D${input}=...")
  endif()
endforeach()

file(READ ${ZUN_H} zun_h)
file(READ ${ZUN_FORMAT_H} zun_format_h)
# The numeric object-like macros: "#define ZUN_NAME 123" or "(-123)", a
# comment after it or none; not those made of other macros (ZUN_STATUS_COUNT).
set(constants "")
file(STRINGS ${ZUN_H} defines REGEX "^#define ZUN_")
file(STRINGS ${ZUN_FORMAT_H} format_defines REGEX "^#define ZUN_")
foreach(define ${defines} ${format_defines})
  if(define MATCHES "^#define (ZUN_[A-Z0-9_]+) +(-?[0-9]+|\\(-?[0-9]+\\)) *(/\\*.*\\*/)?$")
    set(name ${CMAKE_MATCH_1})
    string(REGEX REPLACE "[()]" "" value "${CMAKE_MATCH_2}")
    string(APPEND constants "        internal const int ${name} = ${value};\n")
  endif()
endforeach()
foreach(needed ZUN_VERSION_MAJOR ZUN_VERSION_MINOR ZUN_VERSION_PATCH ZUN_MAX_CYCLE ZUN_EPOCH_JDN
               ZUN_MIN_JDN ZUN_MAX_JDN ZUN_FORMAT_MAX_TEXT)
  if(NOT constants MATCHES " ${needed} = ")
    message(FATAL_ERROR "no numeric #define ${needed} in ${ZUN_H} or ${ZUN_FORMAT_H}")
  endif()
endforeach()
string(REGEX MATCH " ZUN_VERSION_MAJOR = ([0-9]+)" _ "${constants}")
set(major ${CMAKE_MATCH_1})
string(REGEX MATCH " ZUN_VERSION_MINOR = ([0-9]+)" _ "${constants}")
set(minor ${CMAKE_MATCH_1})
string(REGEX MATCH " ZUN_VERSION_PATCH = ([0-9]+)" _ "${constants}")
set(patch ${CMAKE_MATCH_1})

# The entries of a list macro, one on each line of it, each as C# code.
function(list_entries text list out_var)
  # The macro's lines: the #define and each line after one that ends in a backslash.
  string(REGEX MATCH "\n#define ${list}\\(X\\)[^\n]*\\\\\n([^\n]*\\\\\n)*[^\n]*" block "${text}")
  if(NOT block)
    message(FATAL_ERROR "no #define ${list}(X) continued over lines in the headers")
  endif()
  # Semicolons are CMake's list separator: one in a message is put back below.
  string(REPLACE ";" "<semicolon>" block "${block}")
  string(REPLACE "\n" ";" lines "${block}")
  list(POP_FRONT lines)  # the empty text before the first line feed
  list(POP_FRONT lines)  # the #define
  set(entries "")
  set(codes "")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(REGEX REPLACE " *\\\\$" "" line "${line}")
    if(NOT line MATCHES "^X\\(([0-9]+), (ERR_[A-Z0-9_]+), (\"[^\"\\\\]*\")\\)$")
      message(FATAL_ERROR "${list}: not an entry X(value, ERR_NAME, \"message\"): ${line}")
    endif()
    set(value ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    string(REPLACE "<semicolon>" ";" message "${CMAKE_MATCH_3}")
    string(APPEND entries "            new HeaderStatus(${value}, \"${name}\", ${message}),\n")
    string(APPEND codes "        internal const int ${name} = ${value};\n")
  endforeach()
  if(entries STREQUAL "")
    message(FATAL_ERROR "${list} holds no entry")
  endif()
  set(${out_var} "${entries}" PARENT_SCOPE)
  set(${out_var}_codes "${codes}" PARENT_SCOPE)
endfunction()
list_entries("${zun_h}" ZUN_STATUS_LIST status_entries)
list_entries("${zun_format_h}" ZUN_FORMAT_ERROR_LIST format_entries)

# The layout zun.h pins: ZUN_LAYOUT_CHECK_(size, sizeof(zdate) == 32) and
# ZUN_LAYOUT_CHECK_(field, offsetof(zdate, field) == N).
string(REGEX MATCH "ZUN_LAYOUT_CHECK_\\(size, sizeof\\(zdate\\) == ([0-9]+)\\)" _ "${zun_h}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "no ZUN_LAYOUT_CHECK_(size, ...) in ${ZUN_H}")
endif()
set(record_size ${CMAKE_MATCH_1})
string(REGEX MATCHALL "ZUN_LAYOUT_CHECK_\\([a-z_]+, offsetof\\(zdate, [a-z_]+\\) == [0-9]+\\)" checks "${zun_h}")
set(offsets "")
foreach(check ${checks})
  string(REGEX REPLACE "^.*offsetof\\(zdate, ([a-z_]+)\\) == ([0-9]+)\\)$" "\\1;\\2" parts "${check}")
  list(GET parts 0 field)
  list(GET parts 1 offset)
  string(APPEND offsets "            new HeaderField(\"${field}\", ${offset}),\n")
endforeach()

set(text "// Made by dotnet/header_lists.cmake from include/zun.h and include/zun_format.h: do not edit.
using System.Reflection;

[assembly: AssemblyVersion(\"${major}.${minor}.${patch}.0\")]
[assembly: AssemblyFileVersion(\"${major}.${minor}.${patch}.0\")]
[assembly: AssemblyInformationalVersion(\"${major}.${minor}.${patch}\")]

namespace Zun
{
    /// <summary>What the package takes from the public headers, by their names there.</summary>
    internal static class Header
    {
${constants}
        // Each status code of both lists by its name.
${status_entries_codes}${format_entries_codes}
        /// <summary>ZUN_STATUS_LIST of zun.h, in its order.</summary>
        internal static readonly HeaderStatus[] Statuses =
        {
${status_entries}        };

        /// <summary>ZUN_FORMAT_ERROR_LIST of zun_format.h, in its order.</summary>
        internal static readonly HeaderStatus[] FormatErrors =
        {
${format_entries}        };

        /// <summary>sizeof(zdate), as zun.h checks it.</summary>
        internal const int ZdateSize = ${record_size};

        /// <summary>offsetof(zdate, field) of each field, as zun.h checks them, in their order.</summary>
        internal static readonly HeaderField[] ZdateFields =
        {
${offsets}        };
    }
}
")
# Written only when it changes, so an unchanged header rebuilds nothing.
set(draft ${OUT}.new)
file(WRITE ${draft} "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${draft} ${OUT})
file(REMOVE ${draft})

# Writes the manual page of the scripting tool from its own --help and
# --version, so that the page always says what the built program says:
#   cmake -DPROGRAM=path/to/gunes-hesap-cli -DOUTPUT=gunes-hesap-cli.1 -P cli-manpage.cmake
# The usage lines become the SYNOPSIS, the rest of the help the DESCRIPTION,
# kept line for line as the program prints it.

foreach(var PROGRAM OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "cli-manpage.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "cli-manpage.cmake: '${PROGRAM} --help' failed (${status})")
endif()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE version RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT version MATCHES "^gunes-hesap-cli [0-9]")
  message(FATAL_ERROR "cli-manpage.cmake: '${PROGRAM} --version' failed or printed '${version}'")
endif()

# Text lines for roff: backslashes and minus signs escaped, a line that
# begins with a control character guarded.
function(roff_line out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One list element a line. Semicolons would split list elements and square
# brackets would join them: keep those as placeholders until the end.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(description "")
set(part usage)
foreach(line IN LISTS lines)
  if(part STREQUAL "usage")
    if(line STREQUAL "")
      set(part description)
      continue()
    endif()
    # A usage line that goes on from the one above it.
    if(NOT line MATCHES "gunes-hesap-cli" AND NOT synopsis STREQUAL "" AND line MATCHES "^ +([^ ].*)$")
      set(rest " ${CMAKE_MATCH_1}")
      roff_line(rest "${rest}")
      string(REGEX REPLACE "\n$" "" synopsis "${synopsis}")
      string(APPEND synopsis "${rest}\n")
      continue()
    endif()
    # The program's name in bold, the rest as it stands.
    if(NOT line MATCHES "^(Usage:)? *gunes-hesap-cli(.*)$")
      message(FATAL_ERROR "cli-manpage.cmake: not a usage line: '${line}'")
    endif()
    set(rest "${CMAKE_MATCH_2}")
    roff_line(rest "${rest}")
    string(APPEND synopsis "\\fBgunes\\-hesap\\-cli\\fR${rest}\n")
  else()
    roff_line(line "${line}")
    string(APPEND description "${line}\n")
  endif()
endforeach()
if(synopsis STREQUAL "" OR description STREQUAL "")
  message(FATAL_ERROR "cli-manpage.cmake: no usage lines, or nothing after them, in '${PROGRAM} --help'")
endif()
string(REGEX REPLACE "\n+$" "\n" description "${description}")

string(REPLACE " " ";" words "${version}")
list(GET words 1 number)

set(page ".\\\" -*- coding: UTF-8 -*-
.\\\" Made from the output of \"gunes-hesap-cli --help\" when the program is built.
.TH GUNES-HESAP-CLI 1 \"\" \"gunes-hesap ${number}\" \"User Commands\"
.SH NAME
gunes-hesap-cli \\- solar hot-water sizing without the window
.SH SYNOPSIS
.nf
${synopsis}.fi
.SH DESCRIPTION
.nf
${description}.fi
.SH SEE ALSO
.BR gunes-hesap (1),
the window program, on the same sizing engine.
")
string(REPLACE "@SEMICOLON@" ";" page "${page}")
string(REPLACE "@OPEN@" "[" page "${page}")
string(REPLACE "@CLOSE@" "]" page "${page}")
file(WRITE "${OUTPUT}" "${page}")

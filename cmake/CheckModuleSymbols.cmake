# The tool's PDF module holds the report library alone: every function of
# the layers below (the sheet, the engine, the session) it uses comes from
# the tool, so that a process has one copy of them. Fails when the module
# defines code of another namespace than gh::report.
#
#   cmake -DGH_NM=<nm> -DGH_MODULE=<gunes-hesap-pdf.so> -P cmake/CheckModuleSymbols.cmake
execute_process(COMMAND ${GH_NM} -C --defined-only ${GH_MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the symbols of ${GH_MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(foreign "")
foreach(line IN LISTS lines)
  # Code (T, t, W, w) in the program's namespace but not the report's.
  if(line MATCHES "^[0-9a-f]+ [TtWw] gh::" AND NOT line MATCHES " gh::report::"
     AND NOT line MATCHES " gh::[A-Za-z_]+::~?[A-Za-z_]*\\(\\)::" )
    list(APPEND foreign "${line}")
  endif()
endforeach()
if(foreign)
  list(JOIN foreign "\n  " text)
  message(FATAL_ERROR "${GH_MODULE} carries code of the layers below the report:\n  ${text}")
endif()
message(STATUS "${GH_MODULE}: only the report library")

# The source folders are layers. A file of a layer may include the headers
# of its own layer and of the layers listed for it below, nothing else: the
# allowed edges are written out, not implied by an order, so that the two
# front ends (the scripting tool, cli, and the window, ui) stay siblings
# that never include each other, and reach the engine (calc) only through
# the session, which every front end only renders. Only report, ui and app
# include Qt. Run at
# configure time (a forbidden edge stops the build) and as a test:
#
#   cmake -DGH_SOURCE_ROOT=<dir holding the layer folders> -P cmake/CheckLayers.cmake
#
#   data ← sheet ← calc ← session ← {cli, web, report} ← ui ← app
set(GH_LAYER_EDGES
  "data:"
  "sheet:data"
  "calc:sheet data"
  "session:calc sheet data"
  "cli:session sheet data"
  "web:session sheet data"
  "report:session sheet data"
  "ui:report session sheet data"
  "app:ui report session sheet data")
set(GH_QT_LAYERS report ui app)

function(gh_check_layers root)
  set(layers "")
  foreach(entry IN LISTS GH_LAYER_EDGES)
    string(REGEX MATCH "^([a-z]+):(.*)$" _ "${entry}")
    list(APPEND layers "${CMAKE_MATCH_1}")
    string(REPLACE " " ";" allowed_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  set(problems "")
  set(edges "")
  foreach(layer IN LISTS layers)
    file(GLOB_RECURSE files "${root}/${layer}/*.cpp" "${root}/${layer}/*.hpp" "${root}/${layer}/*.in"
         "${root}/${layer}/*.h" "${root}/${layer}/*.c")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      file(RELATIVE_PATH shown "${root}" "${file}")
      foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z_]+)/")
          set(target "${CMAKE_MATCH_1}")
          list(FIND layers "${target}" known)
          if(known GREATER -1 AND NOT target STREQUAL layer)
            list(APPEND edges "${layer}->${target}")
            list(FIND allowed_${layer} "${target}" allowed)
            if(allowed EQUAL -1)
              list(FIND allowed_${target} "${layer}" below)
              set(through "")
              foreach(step IN LISTS allowed_${layer})
                list(FIND allowed_${step} "${target}" under)
                if(under GREATER -1 AND NOT through)
                  set(through "${step}")
                endif()
              endforeach()
              if(below GREATER -1)
                set(what "a layer above it")
              elseif(through)
                set(what "a layer it reaches only through ${through}")
              else()
                set(what "a layer beside it")
              endif()
              list(APPEND problems "${shown}: ${layer} includes ${target}, ${what}: ${line}")
            endif()
          endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z0-9]*|q[a-z0-9_]+\\.h)[>/]")
          list(FIND GH_QT_LAYERS "${layer}" qt)
          if(qt EQUAL -1)
            list(APPEND problems "${shown}: ${layer} includes Qt: ${line}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES edges)
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Layer check failed (a layer includes only the layers allowed for it):\n  ${text}")
  endif()
  list(JOIN edges " " shownEdges)
  message(STATUS "Layers ${layers}: edges ${shownEdges}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED GH_SOURCE_ROOT)
  gh_check_layers("${GH_SOURCE_ROOT}")
endif()

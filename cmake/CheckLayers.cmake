# Fails when an include runs the wrong way. Run with cmake -P:
#   ROOT    the source tree
#   LAYERS  the stand-in's layers as "name=dep,dep;..." (platform/CMakeLists.txt)
#   STAMP   touched when every include is in order (optional)
#
# The rules:
# - Every project include is rooted at the source tree ("platform/gdi/Bitmap.h"), names a
#   file that exists, and holds no "..".
# - A file of platform/LAYER/ reaches only its own layer and the layers below it. The
#   Win32-shaped headers of platform/win32/ belong to the layer that implements them.
# - Inside USER, the model (platform/user/model/) never reaches the API it serves.
# - The product code (animwnd/, app/) sees the platform only through platform/win32/win32.h
#   and the kit in platform/atl/.
# - Nothing in platform/ reaches the product, the tests or the tools.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers: ROOT and LAYERS are required")
endif()

# Direct dependencies.
set(names "")
foreach(entry IN LISTS LAYERS)
  if(entry STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
  set(name ${CMAKE_MATCH_1})
  string(REPLACE "," ";" deps "${CMAKE_MATCH_2}")
  list(APPEND names ${name})
  set(direct_${name} ${deps})
endforeach()

# Everything below each layer.
foreach(name IN LISTS names)
  set(below "")
  set(todo ${direct_${name}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST below)
      list(APPEND below ${next})
      list(APPEND todo ${direct_${next}})
    endif()
  endwhile()
  set(below_${name} ${below})
endforeach()

# Which layer owns each Win32-shaped header.
set(owner_WinTypes.h core)
set(owner_WinVirtualKeys.h core)
set(owner_WinKernel.h kernel)
set(owner_WinGdi.h gdi)
set(owner_WinOle.h ole)
set(owner_WinUser.h user)
set(owner_WinDialogResults.h user)
set(owner_WinShell.h shell)
set(owner_win32.h win32)

# The layer a path under platform/ belongs to, or "" for none.
function(layer_of path out)
  set(layer "")
  if(path MATCHES "^platform/win32/([^/]+)$")
    set(layer "${owner_${CMAKE_MATCH_1}}")
    if(layer STREQUAL "")
      set(layer "win32")
    endif()
  elseif(path MATCHES "^platform/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(roots platform animwnd app tests tools bench fuzz)
set(globs "")
foreach(r IN LISTS roots)
  list(APPEND globs ${ROOT}/${r}/*.h ${ROOT}/${r}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${globs})

set(faults "")
foreach(file IN LISTS files)
  # Fixtures of the check's own test break the rules on purpose.
  if(file MATCHES "^tests/layers/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  layer_of(${file} from)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
    set(where "${file}: #include \"${inc}\"")
    string(REGEX MATCH "^[^/]+" first "${inc}")
    if(NOT first IN_LIST roots OR inc MATCHES "(^|/)\\.\\.?/" OR NOT EXISTS ${ROOT}/${inc})
      list(APPEND faults "${where}: not a path from the source tree")
      continue()
    endif()
    if(file MATCHES "^platform/")
      if(NOT first STREQUAL "platform")
        list(APPEND faults "${where}: the platform reaches above itself")
        continue()
      endif()
      layer_of(${inc} to)
      if(NOT to STREQUAL from AND NOT to IN_LIST below_${from})
        list(APPEND faults "${where}: layer ${from} reaches ${to}, which is not below it")
      elseif(file MATCHES "^platform/user/model/" AND inc MATCHES "^platform/user/api/")
        list(APPEND faults "${where}: USER's model reaches the API it serves")
      endif()
    elseif(file MATCHES "^(animwnd|app)/")
      if(first STREQUAL "platform" AND NOT inc STREQUAL "platform/win32/win32.h" AND NOT inc MATCHES "^platform/atl/")
        list(APPEND faults "${where}: product code sees the platform only through platform/win32/win32.h and platform/atl/")
      elseif(NOT first MATCHES "^(platform|animwnd|app)$")
        list(APPEND faults "${where}: product code reaches tests or tools")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run the wrong way:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()

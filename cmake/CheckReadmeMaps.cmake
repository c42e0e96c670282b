# Fails when a source file of the stand-in is missing from its folder's map. Run with cmake -P:
#   ROOT    the source tree
#
# Every .h and .cpp file under platform/ is named in the README.md nearest above it (its own
# folder, else a parent, up to platform/LAYER/), in backticks, by its path from that README's
# folder: with its extension ("`api/Painting.cpp`"), or without it for a header and its source
# together ("`model/UserLock`"). A layer without a README, or a file no README names, fails.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckReadmeMaps: ROOT is required")
endif()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
list(SORT sources)
set(unmapped "")
foreach(source IN LISTS sources)
  # The nearest README, walking up to the layer's folder.
  get_filename_component(folder ${source} DIRECTORY)
  set(readme "")
  while(folder MATCHES "^platform/[^/]+")
    if(EXISTS ${ROOT}/${folder}/README.md)
      set(readme ${folder}/README.md)
      break()
    endif()
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
  if(NOT readme)
    string(REGEX MATCH "^platform/[^/]+" layer "${source}")
    list(APPEND unmapped "${source} (no README.md in ${layer}/)")
    continue()
  endif()
  if(NOT DEFINED text_${folder})
    file(READ ${ROOT}/${readme} text_${folder})
  endif()
  file(RELATIVE_PATH name ${ROOT}/${folder} ${ROOT}/${source})
  string(REGEX REPLACE "\\.(h|cpp)$" "" stem "${name}")
  string(FIND "${text_${folder}}" "`${name}`" at_name)
  string(FIND "${text_${folder}}" "`${stem}`" at_stem)
  if(at_name EQUAL -1 AND at_stem EQUAL -1)
    list(APPEND unmapped "${source} (not in ${readme})")
  endif()
endforeach()

if(unmapped)
  list(JOIN unmapped "\n  " text)
  message(FATAL_ERROR "Files no README map names:\n  ${text}")
endif()

# animora_add_resources(target file.rc [DEPENDS file...] [INCLUDES dir...]): compiles a
# resource script into the target's resources, the same on both platforms. On Windows the
# script becomes an object linked into the program, as the platform's own programs carry their
# resources; elsewhere binutils' windres compiles it into the standard binary resource format,
# which is embedded in the program and registered with the stand-in at start-up. The script
# stays the one source of truth: both builds compile the same file.
#
# The script sees its own folder, the calling folder, INCLUDES and the package's headers
# (so `#include "platform/win32/win32.h"` works in both builds). windres reports no
# dependencies: list what the script reads or includes as DEPENDS.
#
# This file serves the project's own build and, installed beside the package config, every
# program that finds the package; it refers to nothing outside its own folder.

find_program(ANIMORA_WINDRES NAMES i686-w64-mingw32-windres x86_64-w64-mingw32-windres windres
  DOC "Resource compiler (binutils-mingw-w64-i686)")

function(animora_add_resources target rc_file)
  if(NOT ANIMORA_WINDRES)
    message(FATAL_ERROR "windres not found: install binutils-mingw-w64-i686")
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;INCLUDES" ${ARGN})
  get_filename_component(rc_abs ${rc_file} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  get_filename_component(rc_name ${rc_abs} NAME_WE)
  set(include_args "")
  foreach(dir ${rc_dir} ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
    list(APPEND include_args -I ${dir})
  endforeach()
  set(package_includes "$<TARGET_PROPERTY:AnimoraWnd::animwnd,INTERFACE_INCLUDE_DIRECTORIES>")
  list(APPEND include_args "-I$<JOIN:${package_includes},$<SEMICOLON>-I>")
  # Any C or C++ compiler of the build preprocesses: the script needs no more than #include
  # and #define, and -xc has either read it as C.
  if(CMAKE_C_COMPILER)
    set(preprocessor ${CMAKE_C_COMPILER})
  else()
    set(preprocessor ${CMAKE_CXX_COMPILER})
  endif()
  set(windres ${ANIMORA_WINDRES} --preprocessor=${preprocessor} --preprocessor-arg=-E
               --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED ${include_args} -J rc)
  if(WIN32)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_res.obj)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${windres} -O coff -i ${rc_abs} -o ${obj}
      WORKING_DIRECTORY ${rc_dir}
      DEPENDS ${rc_abs} ${ARG_DEPENDS}
      COMMENT "Compiling resources ${rc_file}"
      COMMAND_EXPAND_LISTS VERBATIM)
    set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE ${obj})
    return()
  endif()
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_res.cpp)
  set(embed ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedResources.cmake)
  add_custom_command(OUTPUT ${res}
    COMMAND ${windres} -O res -i ${rc_abs} -o ${res}
    WORKING_DIRECTORY ${rc_dir}
    DEPENDS ${rc_abs} ${ARG_DEPENDS}
    COMMENT "Compiling resources ${rc_file}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${cpp} -P ${embed}
    DEPENDS ${res} ${embed}
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
  # The embedded bytes register themselves with the stand-in's resource table.
  target_link_libraries(${target} PRIVATE AnimoraWnd::kernel)
endfunction()

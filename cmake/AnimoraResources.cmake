# Compiles a resource script into the standard binary resource format with binutils' windres
# and links the result into a target, which registers it with the stand-in at start-up.
# The script stays the one source of truth: the Windows build compiles the same file.

find_program(ANIMORA_WINDRES NAMES i686-w64-mingw32-windres x86_64-w64-mingw32-windres windres
  DOC "Resource compiler (binutils-mingw-w64-i686)")

function(animora_add_resources target rc_file)
  if(NOT ANIMORA_WINDRES)
    message(FATAL_ERROR "windres not found: install binutils-mingw-w64-i686 (scripts/setup does)")
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;INCLUDES" ${ARGN})
  get_filename_component(rc_abs ${rc_file} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  get_filename_component(rc_name ${rc_abs} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_res.cpp)
  set(include_args "")
  foreach(dir ${rc_dir} ${CMAKE_SOURCE_DIR} ${ARG_INCLUDES})
    list(APPEND include_args -I ${dir})
  endforeach()
  # The Windows build links the compiled script as an object, as the platform's own programs
  # carry their resources; the compiler's preprocessor sees the real Windows headers.
  if(WIN32)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}_res.obj)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${ANIMORA_WINDRES} --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E
              --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED ${include_args}
              -J rc -O coff -i ${rc_abs} -o ${obj}
      WORKING_DIRECTORY ${rc_dir}
      DEPENDS ${rc_abs} ${ARG_DEPENDS}
      COMMENT "Compiling resources ${rc_file}"
      VERBATIM)
    set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE ${obj})
    return()
  endif()
  # The host's C preprocessor stands in for the cross compiler's: the script needs no more
  # than #include and #define.
  add_custom_command(OUTPUT ${res}
    COMMAND ${ANIMORA_WINDRES} --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E
            --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED ${include_args}
            -J rc -O res -i ${rc_abs} -o ${res}
    WORKING_DIRECTORY ${rc_dir}
    DEPENDS ${rc_abs} ${ARG_DEPENDS}
    COMMENT "Compiling resources ${rc_file}"
    VERBATIM)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${cpp} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${res} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
endfunction()

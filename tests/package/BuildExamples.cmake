# Installs the built project into a fresh prefix, builds the programs of examples/ against
# that prefix alone and runs each, checking a frame of what it shows. Run with cmake -P:
#   BUILD_DIR  the project's build tree       EXAMPLES  the examples' folder
#   WORK       a scratch folder (emptied)
#   CXX        the C++ compiler (the Linux build), or
#   TOOLCHAIN  the toolchain file's name in the installed package (the Windows build): the
#              programs are built with it and run under Wine (its emulator, wine-run)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CheckSnapshot.cmake)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(prefix ${WORK}/prefix)
run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(TOOLCHAIN)
  # The package's own toolchain file finds the package: no prefix path is given.
  set(configure --toolchain ${prefix}/lib/cmake/AnimoraWnd/${TOOLCHAIN})
  set(runner ${prefix}/lib/cmake/AnimoraWnd/wine-run)
  set(suffix .exe)
else()
  set(configure -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
  set(runner "")
  set(suffix "")
endif()

foreach(example dialog player)
  run("configuring examples/${example}" ${CMAKE_COMMAND} -S ${EXAMPLES}/${example} -B ${WORK}/${example} -G Ninja
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${configure})
  run("building examples/${example}" ${CMAKE_COMMAND} --build ${WORK}/${example})
endforeach()
file(COPY ${EXAMPLES}/dialog/first.gif ${EXAMPLES}/dialog/second.gif DESTINATION ${WORK})

set(red_blue FF0000 0000FF)
set(green_yellow 00FF00 FFFF00)
# The player shows its two files side by side, 64 x 32 pixels each.
run("running picture-player" ${runner} ${WORK}/player/picture-player${suffix} --snapshot player.bmp first.gif
    second.gif)
check_snapshot(${WORK}/player.bmp 32 16 "${red_blue}")
check_snapshot(${WORK}/player.bmp 96 16 "${green_yellow}")
# The dialog starts with its own two pictures (first.gif and second.gif of its resources);
# its "Next" has put the file named on the command line in the place of the first.
run("running pictures-dialog" ${runner} ${WORK}/dialog/pictures-dialog${suffix} --snapshot dialog.bmp second.gif)
check_snapshot(${WORK}/dialog.bmp 32 16 "${green_yellow}")
check_snapshot(${WORK}/dialog.bmp 96 16 "${green_yellow}")
message(STATUS "both examples built against the installed package, ran and showed their pictures")
file(REMOVE_RECURSE ${WORK})

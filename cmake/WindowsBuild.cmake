# The Windows build, included by the top-level CMakeLists.txt when it runs with the cross
# toolchain (cmake/i686-w64-mingw32.cmake, preset "windows", scripts/build-windows).
#
# app/ and animwnd/ build from their own CMakeLists.txt, unchanged: what they link to by name
# is given here on the real API. The kit (platform/atl/) is header only and brings the system
# libraries; "entry" is what makes a program with WinMain a GUI program of its own.

add_library(atl INTERFACE)
target_include_directories(atl INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:include/animora>)
target_link_libraries(atl INTERFACE user32 gdi32 kernel32 ole32 oleaut32 uuid shell32 Threads::Threads)

# The runtime's startup code asks for WinMain only after every library of the command line has
# been read; asking for it up front pulls it out of the product's static library.
add_library(entry INTERFACE)
target_link_options(entry INTERFACE -mwindows -Wl,--undefined=_WinMain@16)
add_library(AnimoraWnd::atl ALIAS atl)
add_library(AnimoraWnd::entry ALIAS entry)

# The include check reads the stand-in's layers, which this build has not: the Linux build
# runs it.
add_custom_target(layer_check)

add_subdirectory(animwnd)
add_subdirectory(app)
include(AnimoraInstall)

include(CTest)
if(BUILD_TESTING)
  if(EXISTS ${PROJECT_SOURCE_DIR}/tests/portable)
    include(WindowsTests)
  endif()
endif()

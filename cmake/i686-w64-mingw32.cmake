# Cross toolchain for the 32-bit Windows build (Debian's mingw-w64).
#
# The POSIX-threads compilers are named explicitly: the plain i686-w64-mingw32-g++ may be the
# win32-threads variant, whose library has no std::mutex or std::thread, and the kit needs
# both. Programs link statically, so that they need no MinGW runtime DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Installed with the Windows package (beside its config), the file also makes the package
# found: a program configured with this toolchain needs no CMAKE_PREFIX_PATH.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/AnimoraWndConfig.cmake)
  get_filename_component(animora_prefix ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${animora_prefix})
endif()

# Programs built here run under Wine on Linux (wine-run: the caller sets up the prefix and the
# display it needs, as scripts/test-windows does).
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/wine-run)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
else()
  get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ABSOLUTE)
endif()

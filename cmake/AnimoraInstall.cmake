# cmake --install: a package that another program takes with find_package(AnimoraWnd), the
# same targets from the Linux build and from the Windows one:
#   AnimoraWnd::animwnd  the window class CAnimoraWnd, with the kit (AnimoraWnd::atl)
#   AnimoraWnd::entry    what makes a program written for WinMain a program of its own
#   animora_add_resources(target file.rc)  the program's resource script compiled in
# and, from the Linux build, the stand-in's layers those bring and AnimoraWnd::testing
# (headless screenshots and synthetic input for a program's own tests). The Windows package
# holds the cross toolchain file too, beside the package config.
#
# Headers keep their paths from the source tree under include/animora, so the installed ones
# are included exactly as inside this project.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(WIN32)
  set(ANIMORA_INSTALLED_TARGETS atl entry animwnd)
  set(ANIMORA_PACKAGE_DEPENDENCIES "find_dependency(Threads)")
else()
  set(ANIMORA_INSTALLED_TARGETS core codecs kernel gdi ole display user shell win32 atl entry testing animwnd)
  set(ANIMORA_PACKAGE_DEPENDENCIES [[
find_dependency(Threads)
find_dependency(PNG)
find_dependency(JPEG)
# The static GDI library draws text through these.
find_dependency(Freetype)
find_dependency(Fontconfig)
# The static display library shows windows on X11 through these.
find_dependency(X11)]])
endif()
foreach(target ${ANIMORA_INSTALLED_TARGETS})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
  endif()
endforeach()
install(TARGETS ${ANIMORA_INSTALLED_TARGETS} EXPORT AnimoraWndTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(header_root ${CMAKE_INSTALL_INCLUDEDIR}/animora)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/animwnd/ DESTINATION ${header_root}/animwnd FILES_MATCHING PATTERN "*.h")
if(WIN32)
  # The real Windows headers stand behind the one platform header; the kit is the same. The
  # kit also takes the few platform-neutral helpers beside that header, so the whole folder
  # goes (the stand-in's declarations in it are never included on Windows).
  foreach(folder win32 atl)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${folder}/ DESTINATION ${header_root}/platform/${folder}
            FILES_MATCHING PATTERN "*.h")
  endforeach()
else()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${header_root}/platform FILES_MATCHING PATTERN "*.h")
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/AnimoraWnd)
install(EXPORT AnimoraWndTargets NAMESPACE AnimoraWnd:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/AnimoraWndConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/AnimoraWndConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/AnimoraWndConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/AnimoraWndConfig.cmake ${PROJECT_BINARY_DIR}/AnimoraWndConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/AnimoraResources.cmake ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
        DESTINATION ${config_dir})
# Installed beside the config it finds, the toolchain file belongs to the Windows package
# alone: in the Linux one it would find the Linux libraries for a Windows build.
if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/i686-w64-mingw32.cmake DESTINATION ${config_dir})
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/wine-run DESTINATION ${config_dir})
endif()

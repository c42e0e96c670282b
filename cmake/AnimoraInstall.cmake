# cmake --install: the window class, the kit and the stand-in's libraries with their headers,
# and a package config, so that another program does find_package(AnimoraWnd) and links
# AnimoraWnd::animwnd. Headers keep their paths from the source tree under
# include/animora, so the installed ones are included exactly as inside this project.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ANIMORA_INSTALLED_TARGETS core codecs kernel gdi ole display user shell win32 atl animwnd)
foreach(target ${ANIMORA_INSTALLED_TARGETS})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${target})
endforeach()
install(TARGETS ${ANIMORA_INSTALLED_TARGETS} EXPORT AnimoraWndTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/animora/platform
        FILES_MATCHING PATTERN "*.h" PATTERN "testing" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/animwnd/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/animora/animwnd
        FILES_MATCHING PATTERN "*.h")

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/AnimoraWnd)
install(EXPORT AnimoraWndTargets NAMESPACE AnimoraWnd:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/AnimoraWndConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/AnimoraWndConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/AnimoraWndConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/AnimoraWndConfig.cmake ${PROJECT_BINARY_DIR}/AnimoraWndConfigVersion.cmake
        DESTINATION ${config_dir})

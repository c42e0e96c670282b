# Tests of the Windows build, run under Wine (scripts/test-windows): those of the scanner,
# extraction, loading and animation that need none of the stand-in's test hooks, on the real
# GDI and OLE picture objects, built with a GoogleTest compiled here by the cross compiler.
set(ANIMORA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian's googletest package)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${ANIMORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(tools_support ${PROJECT_SOURCE_DIR}/tools/support)
add_library(testsupport STATIC ${tools_support}/GifBuilder.cpp ${tools_support}/LzwEncoder.cpp
                               ${tools_support}/ScannerPriming.cpp ${tools_support}/SubBlockChain.cpp
                               ${tools_support}/BlockWith.cpp ${tools_support}/FileBytes.cpp
                               ${PROJECT_SOURCE_DIR}/tests/support/BmpBuilder.cpp)
target_include_directories(testsupport PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(testsupport PUBLIC animwnd)

file(GLOB portable_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/portable/*.cpp)
add_executable(windows_tests ${PROJECT_SOURCE_DIR}/tests/animwnd/BlockScannerTest.cpp
                             ${PROJECT_SOURCE_DIR}/tests/animwnd/FrameGrammarTest.cpp
                             ${PROJECT_SOURCE_DIR}/tests/animwnd/ResourceShapeTest.cpp
                             ${PROJECT_SOURCE_DIR}/tests/platform/atl/CenterWindowTest.cpp ${portable_sources})
target_link_libraries(windows_tests PRIVATE testsupport gtest gtest_main)
animora_add_resources(windows_tests ${PROJECT_SOURCE_DIR}/tests/portable/portable.rc
                      DEPENDS ${PROJECT_SOURCE_DIR}/res/banner.gif)
# GCC 12 at -O3 takes small vector copies in the fixtures for writes out of bounds.
target_compile_options(windows_tests PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
# One test for the whole program: listing its cases would start Wine once more on every run.
add_test(NAME windows_tests COMMAND windows_tests --gtest_brief=1)
set_tests_properties(windows_tests PROPERTIES TIMEOUT 300 LABELS wine)

# The stand-in's own tests that speak only the Win32 API, run here against the real one (under
# Wine: scripts/test-windows) as a conformance suite. Where the two differ, the test is named in
# tests/platform/wine-differences.txt with the difference and its reason; the run reports each
# listed failure and fails on any other, and on a listed test that passes. The stand-in's tests
# that need its insides (live counts aside, which tests/platform/LiveObjects.h leaves out here)
# stay Linux only: tests/platform/README.md names them.
set(platform_tests ${PROJECT_SOURCE_DIR}/tests/platform)
add_executable(platform_api_tests ${platform_tests}/kernel/MulDivTest.cpp ${platform_tests}/kernel/GlobalMemoryTest.cpp
                                  ${platform_tests}/kernel/EventTest.cpp ${platform_tests}/kernel/ThreadTest.cpp
                                  ${platform_tests}/kernel/ResourceTest.cpp
                                  ${platform_tests}/user/TestWindow.cpp ${platform_tests}/user/WindowDataTest.cpp
                                  ${platform_tests}/user/WindowLifetimeTest.cpp ${platform_tests}/user/MessageLoopTest.cpp
                                  ${platform_tests}/user/GeometryTest.cpp ${platform_tests}/user/PaintingTest.cpp
                                  ${platform_tests}/gdi/ObjectsTest.cpp ${platform_tests}/gdi/BitBltTest.cpp
                                  ${platform_tests}/gdi/FillTest.cpp ${platform_tests}/ole/PictureServiceTest.cpp)
target_include_directories(platform_api_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_api_tests PRIVATE atl testsupport gtest gtest_main)
file(GLOB kernel_test_data ${platform_tests}/kernel/data/*)
animora_add_resources(platform_api_tests ${platform_tests}/kernel/resources.rc DEPENDS ${kernel_test_data})
add_test(NAME platform_api_tests
         COMMAND ${PROJECT_SOURCE_DIR}/tests/platform/ListedDifferences.sh $<TARGET_FILE:platform_api_tests>
                 ${platform_tests}/wine-differences.txt)
set_tests_properties(platform_api_tests PROPERTIES TIMEOUT 300 LABELS wine)

# The program whose surfaces are compared with the stand-in's (scripts/test-windows).
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/compare ${CMAKE_BINARY_DIR}/compare)

# The programs of examples/, built against the installed Windows package with its own
# toolchain file and run under Wine.
add_test(NAME package_examples
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples
                 -DWORK=${CMAKE_BINARY_DIR}/package-examples -DTOOLCHAIN=i686-w64-mingw32.cmake
                 -P ${PROJECT_SOURCE_DIR}/tests/package/BuildExamples.cmake)
set_tests_properties(package_examples PROPERTIES TIMEOUT 300 LABELS wine)

# Cross-builds this folder for Windows with MinGW-w64 (posix thread model) as an
# outside project of the Linux build. Its output folder is published in
# QUORVEL_HELPER_WINDOWS_DIR for the tests that run it under wine.
find_program(QUORVEL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT QUORVEL_MINGW_CXX)
  message(STATUS "quorvelHelperService: x86_64-w64-mingw32-g++-posix not found; "
                 "the Windows build and its wine tests are skipped (scripts/setup installs it)")
  set(QUORVEL_HELPER_WINDOWS_DIR "" CACHE INTERNAL "")
  return()
endif()

# The tests run this build under wine, where its speed hardly matters, while
# optimising Boost.Beast and Asio costs about three times the compile time; CI
# passes -O0 here. Empty keeps the Release flags.
set(QUORVEL_HELPER_WINDOWS_OPTIMIZE "" CACHE STRING
    "Optimisation flag of the Windows helper cross build, e.g. -O0 (empty: Release's own)")

include(ExternalProject)
set(windows_dir "${CMAKE_BINARY_DIR}/helper-windows")
set(windows_args
  -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-w64.cmake
  -DCMAKE_BUILD_TYPE=Release
  -DQUORVEL_WERROR=${QUORVEL_WERROR}
  -DQUORVEL_SANITIZE=OFF
  -DQUORVEL_BUILD_TESTS=OFF
  -DQUORVEL_CORE_SHA256=${QUORVEL_CORE_SHA256}
  -DQUORVEL_HELPER_HOST=${QUORVEL_HELPER_HOST}
  -DQUORVEL_HELPER_PORT=${QUORVEL_HELPER_PORT})
if(QUORVEL_HELPER_WINDOWS_OPTIMIZE)
  list(APPEND windows_args
    "-DCMAKE_CXX_FLAGS_RELEASE=${QUORVEL_HELPER_WINDOWS_OPTIMIZE} -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELEASE=${QUORVEL_HELPER_WINDOWS_OPTIMIZE} -DNDEBUG")
endif()
if(QUORVEL_BUILD_TESTS AND EXISTS "${PROJECT_SOURCE_DIR}/tests/service/windows/CMakeLists.txt")
  list(APPEND windows_args -DQUORVEL_HELPER_EXTRA_DIR=${PROJECT_SOURCE_DIR}/tests/service/windows)
endif()

ExternalProject_Add(quorvel_helper_windows
  SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}"
  BINARY_DIR "${windows_dir}"
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS ${windows_args}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON
  BUILD_BYPRODUCTS "${windows_dir}/quorvelHelperService.exe")
set(QUORVEL_HELPER_WINDOWS_DIR "${windows_dir}" CACHE INTERNAL "Cross-built Windows helper")

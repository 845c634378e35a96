# Cross build of the Qt-free Windows programs (the helper service) with the
# MinGW-w64 compiler, posix thread model (std::thread on winpthreads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only libraries (Boost, nlohmann/json) come from the host's /usr/include,
# but only through a folder that holds links to them alone: the rest of the
# host's headers must never reach the cross compiler.
set(QUORVEL_CROSS_INCLUDE_DIR "${CMAKE_BINARY_DIR}/cross-include")
file(MAKE_DIRECTORY "${QUORVEL_CROSS_INCLUDE_DIR}")
foreach(header_dir boost nlohmann)
  if(NOT EXISTS "${QUORVEL_CROSS_INCLUDE_DIR}/${header_dir}" AND EXISTS "/usr/include/${header_dir}")
    file(CREATE_LINK "/usr/include/${header_dir}" "${QUORVEL_CROSS_INCLUDE_DIR}/${header_dir}" SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM "${QUORVEL_CROSS_INCLUDE_DIR}")

# Build-time settings: cache variables written into one generated header,
# <quorvel/build_settings.h>, that every target can include through
# quorvel_build_settings. Tests override them with -D on the command line.
# Nothing secret is written into a source file; keys come in through here.

set(QUORVEL_APP_NAME "Quorvel" CACHE STRING "Application name shown in the window title")
set(QUORVEL_APP_ID "quorvel" CACHE STRING "Application id: data-folder and executable base name")
set(QUORVEL_ORG_NAME "Quorvel" CACHE STRING "Organisation name used for the application-data folder")

set(QUORVEL_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in"
               "${QUORVEL_GENERATED_DIR}/quorvel/build_settings.h" @ONLY)

add_library(quorvel_build_settings INTERFACE)
target_include_directories(quorvel_build_settings INTERFACE "${QUORVEL_GENERATED_DIR}")

# The client's Windows branches (src/platform/windows, the Windows halves of the
# pipe transport and the core bridge, the other files with Win32 branches) are
# compiled only in a Windows build, which none of our machines runs. This target
# checks them with the MinGW-w64 compiler (posix thread model) against Qt's
# headers: there are no Qt libraries or headers configured for Windows here, so
# the files are checked with -fsyntax-only rather than built, using the host's
# Qt headers (their system detection follows the compiler's own macros, so
# Q_OS_WIN is set). Nothing is linked.
#
# The target is part of every build when QUORVEL_REQUIRE_ALL_TESTS is on (CI),
# and can be built on its own (quorvel_windows_syntax) otherwise.
#
# Nearly all of a file's check is parsing the Qt, QCoro and JSON headers (about
# 25 CPU seconds a file, 38 files), so the files are checked together as one
# translation unit (about 26 CPU seconds for all, 1.3 GB). A file whose helpers
# in anonymous namespaces clash with another's is listed in
# QUORVEL_WINDOWS_SYNTAX_ALONE and checked on its own.

set(QUORVEL_WINDOWS_SYNTAX_SOURCES
  src/platform/*.cpp
  src/platform/windows/*.cpp
  src/core/bridge/*.cpp
  src/common/app_path.cpp
  src/common/file_ext.cpp
  src/common/request.cpp
  src/panel/update_check.cpp
  src/enum/enums.cpp
  src/views/tools/tool_digest.cpp)
# Relative to the top of the tree.
set(QUORVEL_WINDOWS_SYNTAX_ALONE "")

function(quorvel_add_windows_syntax_check)
  find_program(QUORVEL_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  if(NOT QUORVEL_MINGW_CXX)
    message(STATUS "quorvel_windows_syntax: x86_64-w64-mingw32-g++-posix not found; "
                   "the Windows branches are not checked (scripts/setup installs it)")
    return()
  endif()
  # Imported targets are seen only in the folder that found them.
  find_package(QCoro6 QUIET COMPONENTS Core Network)
  foreach(needed quorvel_platform quorvel_core Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core
                 QCoro6::Network)
    if(NOT TARGET ${needed})
      message(STATUS "quorvel_windows_syntax: ${needed} is not part of this build; the check is skipped")
      return()
    endif()
  endforeach()

  set(files "")
  foreach(pattern IN LISTS QUORVEL_WINDOWS_SYNTAX_SOURCES)
    file(GLOB matched CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${pattern}")
    list(APPEND files ${matched})
  endforeach()
  list(SORT files)

  # Header-only libraries come from the host through a folder that holds links
  # to them alone, so no other host header reaches the cross compiler.
  set(cross_include "${CMAKE_BINARY_DIR}/windows-syntax/include")
  file(MAKE_DIRECTORY "${cross_include}")
  foreach(header_dir nlohmann)
    if(NOT EXISTS "${cross_include}/${header_dir}" AND EXISTS "/usr/include/${header_dir}")
      file(CREATE_LINK "/usr/include/${header_dir}" "${cross_include}/${header_dir}" SYMBOLIC)
    endif()
  endforeach()

  set(system_dirs "${cross_include}")
  foreach(library Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core QCoro6::Network)
    get_target_property(dirs ${library} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(APPEND system_dirs ${dirs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES system_dirs)
  # The host's own /usr/include must never reach the cross compiler.
  list(REMOVE_ITEM system_dirs /usr/include /usr/local/include)

  set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic
            -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX
            "-I${PROJECT_SOURCE_DIR}/src" "-I${QUORVEL_GENERATED_DIR}")
  if(QUORVEL_WERROR)
    list(APPEND flags -Werror)
  endif()
  foreach(dir IN LISTS system_dirs)
    list(APPEND flags -isystem "${dir}")
  endforeach()

  # One translation unit is one translation unit's rules: GCC's warning on
  # coroutine frames holding types from an anonymous namespace is about objects
  # shared between units, which a syntax check never makes (the main build
  # turns it off for GCC too).
  list(APPEND flags -Wno-subobject-linkage)

  # Files that compile their moc output with themselves include
  # moc_<name>.cpp; moc does not run for this check, so each file checked finds an
  # empty stand-in of that name (the meta-object code is generated, and the host
  # build compiles it).
  set(moc_stand_ins "${CMAKE_BINARY_DIR}/windows-syntax/moc")
  file(MAKE_DIRECTORY "${moc_stand_ins}")
  list(APPEND flags "-I${moc_stand_ins}")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    file(CONFIGURE OUTPUT "${moc_stand_ins}/moc_${name}.cpp" CONTENT "")
  endforeach()

  set(together "")
  set(alone "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
    if(relative IN_LIST QUORVEL_WINDOWS_SYNTAX_ALONE)
      list(APPEND alone "${file}")
    else()
      string(APPEND together "#include \"${file}\"\n")
    endif()
  endforeach()
  set(inputs "")
  if(together)
    set(batch "${CMAKE_BINARY_DIR}/windows-syntax/together.cpp")
    # Written only when the list changes, so a re-run of CMake checks nothing again.
    file(CONFIGURE OUTPUT "${batch}" CONTENT "${together}")
    list(APPEND inputs "${batch}")
  endif()
  list(APPEND inputs ${alone})

  set(stamps "")
  foreach(file IN LISTS inputs)
    if(file MATCHES "^${CMAKE_BINARY_DIR}/")
      file(RELATIVE_PATH relative "${CMAKE_BINARY_DIR}/windows-syntax" "${file}")
    else()
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
    endif()
    set(stamp "${CMAKE_BINARY_DIR}/windows-syntax/${relative}.checked")
    get_filename_component(stamp_dir "${stamp}" DIRECTORY)
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${stamp_dir}"
      COMMAND ${QUORVEL_MINGW_CXX} ${flags} -MD -MT "${stamp}" -MF "${stamp}.d" "${file}"
      COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
      DEPENDS "${file}"
      DEPFILE "${stamp}.d"
      COMMENT "Checking ${relative} for Windows (MinGW-w64, syntax only)"
      VERBATIM)
    list(APPEND stamps "${stamp}")
  endforeach()

  if(QUORVEL_REQUIRE_ALL_TESTS)
    add_custom_target(quorvel_windows_syntax ALL DEPENDS ${stamps})
  else()
    add_custom_target(quorvel_windows_syntax DEPENDS ${stamps})
  endif()
endfunction()

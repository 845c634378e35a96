# Precompiled headers for the headers nearly every file of the client parses:
# Qt Core, the JSON library, and GoogleTest in the tests. They are applied from
# one place, after the whole tree is configured (quorvel_precompile_headers()
# at the end of the top-level CMakeLists), so a folder that adds a library or a
# test gets them without a line of its own.
#
#   libraries of the client  reuse one of two sets, each compiled once with the
#                            flags every library shares (Qt Core's definition,
#                            position-independent code): quorvel_lib_records_pch
#                            (with the records, the state container and the
#                            providers) for those that use the records,
#                            quorvel_lib_pch for those below them; each made its
#                            own copy of the same headers before, 8-9 CPU
#                            seconds apiece under the CI flags for 22 libraries
#   gtest programs           all reuse the one set of quorvel_test_pch, compiled
#                            once with the flags every gtest program shares
#   Qt Quick Test programs   likewise reuse quorvel_qml_test_pch: Qt Quick Test's
#                            headers and the QML test set-up beside the client's
#
# CI turns them on with Clang, whose precompiled headers load lazily: its test
# files compile in about a third less time with them. GCC loads its whole
# header image into every file, which is why they are off by default.
#
# GCC refuses a precompiled header made with other code-generation flags
# (-Winvalid-pch, an error under QUORVEL_WERROR), and Clang fails on one, so a
# mismatch stops the build rather than silently compiling slower. A target opts out with
#   set_target_properties(<target> PROPERTIES QUORVEL_NO_PCH ON)
#
# ccache caches such builds only with sloppiness=pch_defines,time_macros and
# -fpch-preprocess; both are set here when ccache is the compiler launcher.
option(QUORVEL_PRECOMPILE_HEADERS "Precompile the heaviest headers (Qt Core, the JSON library, GoogleTest)" OFF)

# Headers of the C++ side only: a C file in a target must not get them.
set(QUORVEL_PCH_CORE_HEADERS
  <algorithm> <chrono> <functional> <map> <memory> <optional> <string> <string_view> <tuple> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QPointer> <QRegularExpression>
  <QString> <QStringList> <QUrl> <QVariant>
  <nlohmann/json.hpp>)
set(QUORVEL_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
# The tests' header also holds the client's own heaviest headers (the records, the
# state container and the providers): they are parsed and their templates
# instantiated once, where each heavy test file spent 10-20 CPU seconds on them
# (40-50 % of its time). They are made with the gtest programs' common flags only;
# the extra definitions a program has (QT_QML_LIB, ...) do not change them.
set(QUORVEL_PCH_TEST_PROJECT_HEADERS
  providers/services.h providers/runtime_providers.h providers/derived_state.h
  providers/navigation_providers.h providers/state/container.h
  models/view_state.h models/runtime.h models/core_protocol.h models/config.h
  models/patch_clash_config.h core/bridge/runtime_records.h)
# The libraries that use the records (those linking quorvel_models, and it
# itself) share a second header that holds those same client headers, and the
# logger (which brings <thread>) and the awaitable helpers that about half of
# their files include: each of their heavy files parsed them and instantiated
# the records' field lists anew, about a third of its compile time (the
# providers' batches and registry files 30-40 CPU seconds, of which 7-12 went
# there). A library below the records gets the plain one: it would only load
# what it never uses, about a CPU second per file. The tests' headers go without
# the logger and the helpers: measured side by side, their files compiled no
# faster with them.
set(QUORVEL_PCH_LIB_PROJECT_HEADERS
  common/common_print.h common/completion.h common/debouncer.h
  ${QUORVEL_PCH_TEST_PROJECT_HEADERS})
# The Qt Quick Test mains parse Qt's whole Quick, QML and Test headers and the
# state set-up of the QML tests: 10-15 of their 20-25 CPU seconds.
set(QUORVEL_PCH_QML_TEST_HEADERS <QtQuickTest> <QQmlEngine> <QQmlContext>)
set(QUORVEL_PCH_QML_TEST_PROJECT_HEADERS
  providers/settings_providers.h providers/view_providers.h providers/database_lists.h
  l10n/app_localizations.h)
set(QUORVEL_PCH_QML_TEST_SUPPORT_HEADERS qml_test_setup.h state_qml_test_setup.h)
# The Qt modules and libraries those headers include, for their include folders
# alone (their definitions would have to be in every gtest program).
set(QUORVEL_PCH_TEST_PROJECT_INCLUDES
  Qt6::Qml Qt6::QmlIntegration Qt6::QmlModels Qt6::Quick Qt6::Network Qt6::Concurrent
  QCoro6::Core QCoro6::Network)
# GCC's precompiled header of these is 170-200 MB, and loading it costs a light
# file more than it saves (a moc collection went from 0.2 to several CPU
# seconds), so the moc collections are left without. Every library reuses a
# shared header, however few files it has: no library makes its own any more,
# and the libraries of one or two heavy files (the application's run-time and
# state, the account service, the desktop wiring, the configuration build, the
# actions' QML facade) are among the heaviest steps of the build.

if(QUORVEL_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
  # Set before any target exists: each target copies the launcher when it is made.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  set(QUORVEL_PCH_CCACHE ON)
endif()

# Every target below <dir>, in configuration order.
function(_quorvel_targets_below out dir)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _quorvel_targets_below(more "${sub}")
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether <target> gets the usage requirements (include folders) of <wanted>:
# it links <wanted> itself, or through the public links of what it links.
# $<LINK_ONLY:...> entries (a static library's private links) give none.
function(_quorvel_links out target wanted)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(_quorvel_pch_flags target)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(QUORVEL_PCH_CCACHE)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endfunction()

# The include folders of the Qt modules and libraries the client headers of a
# shared precompiled header include (their definitions would have to be in
# every user).
function(_quorvel_pch_project_includes holder)
  find_package(QCoro6 QUIET COMPONENTS Core Network)
  target_include_directories(${holder} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${QUORVEL_GENERATED_DIR}")
  foreach(library IN LISTS QUORVEL_PCH_TEST_PROJECT_INCLUDES)
    if(NOT TARGET ${library})
      message(FATAL_ERROR "quorvel_precompile_headers: ${library} is not found")
    endif()
    target_include_directories(${holder} SYSTEM PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# The <header> generator expressions of client headers below src/.
function(_quorvel_pch_project_headers out)
  list(TRANSFORM ARGN PREPEND "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/src/" OUTPUT_VARIABLE project)
  list(TRANSFORM project APPEND ">")
  set(${out} "${project}" PARENT_SCOPE)
endfunction()

# A holder of a header the libraries share (the client headers given after
# `core` are added). Its flags must be a subset of each user's: Clang accepts
# definitions the header was made without (a library's QT_QML_LIB, ...), but
# refuses one it was made with that the user lacks, and any other language or
# code-generation option that differs. Every library that gets it links Qt
# Core, whose usage requirements give both QT_CORE_LIB and position-independent
# code.
function(_quorvel_make_library_holder holder core)
  set(source "${CMAKE_BINARY_DIR}/${holder}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Only the holder of the libraries' precompiled header.\n")
  add_library(${holder} STATIC EXCLUDE_FROM_ALL "${source}")
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${holder} PRIVATE Qt6::Core)
  find_package(nlohmann_json QUIET)
  if(TARGET nlohmann_json::nlohmann_json)
    target_include_directories(${holder} SYSTEM PRIVATE
                               $<TARGET_PROPERTY:nlohmann_json::nlohmann_json,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
  set(project "")
  if(ARGN)
    _quorvel_pch_project_headers(project ${ARGN})
    _quorvel_pch_project_includes(${holder})
  endif()
  target_precompile_headers(${holder} PRIVATE ${core} ${project})
  _quorvel_pch_flags(${holder})
endfunction()

# Qt Test defines each program's own source and build folders, and Clang refuses a
# precompiled header made with other definitions. The gtest programs never look
# for test data through them, so the shared header and its users go without.
function(_quorvel_pch_shared_test_flags target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# A holder of the header the test programs of one kind share. Its flags must be
# a subset of each user's: the gtest programs are executables linking
# quorvel_test_main, the Qt Quick Test programs executables linking Qt Quick Test.
function(_quorvel_make_test_holder holder gtest core tests)
  set(main "${CMAKE_BINARY_DIR}/${holder}_main.cpp")
  file(CONFIGURE OUTPUT "${main}" CONTENT "int main() { return 0; }\n")
  add_executable(${holder} EXCLUDE_FROM_ALL "${main}")
  set(project_headers ${QUORVEL_PCH_TEST_PROJECT_HEADERS})
  if(gtest)
    target_link_libraries(${holder} PRIVATE quorvel_test_main)
    set(extra ${tests})
  else()
    target_link_libraries(${holder} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::Qml)
    list(TRANSFORM QUORVEL_PCH_QML_TEST_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE extra)
    list(TRANSFORM extra APPEND ">")
    list(APPEND project_headers ${QUORVEL_PCH_QML_TEST_PROJECT_HEADERS})
    list(TRANSFORM QUORVEL_PCH_QML_TEST_SUPPORT_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/tests/support/"
         OUTPUT_VARIABLE support)
    list(TRANSFORM support APPEND ">")
    list(APPEND extra ${support})
    target_include_directories(${holder} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  endif()
  _quorvel_pch_project_headers(project ${project_headers})
  _quorvel_pch_project_includes(${holder})
  target_precompile_headers(${holder} PRIVATE ${core} ${extra} ${project})
  _quorvel_pch_flags(${holder})
  _quorvel_pch_shared_test_flags(${holder})
endfunction()

function(quorvel_precompile_headers)
  if(NOT QUORVEL_PRECOMPILE_HEADERS)
    return()
  endif()
  list(TRANSFORM QUORVEL_PCH_CORE_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE core)
  list(TRANSFORM core APPEND ">")
  list(TRANSFORM QUORVEL_PCH_TEST_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE tests)
  list(TRANSFORM tests APPEND ">")

  _quorvel_targets_below(targets "${PROJECT_SOURCE_DIR}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(opt_out ${target} QUORVEL_NO_PCH)
    get_target_property(gtest ${target} QUORVEL_GTEST)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$" OR opt_out)
      continue()
    endif()
    # Qt's generated companions of a QML module (plugins, caches, resources)
    # are compiled from Qt's own sources; they are left as Qt makes them.
    if(target MATCHES "(plugin|_qmlcache|_resources_[0-9]+|_init|_tooling)$")
      continue()
    endif()
    _quorvel_links(has_qt ${target} Qt6::Core)
    if(NOT has_qt)
      continue()
    endif()
    get_target_property(qml_test ${target} QUORVEL_QML_TEST)
    if(gtest OR qml_test)
      if(gtest)
        set(holder quorvel_test_pch)
      else()
        set(holder quorvel_qml_test_pch)
      endif()
      if(NOT TARGET ${holder})
        _quorvel_make_test_holder(${holder} ${gtest} "${core}" "${tests}")
      endif()
      target_precompile_headers(${target} REUSE_FROM ${holder})
      _quorvel_pch_flags(${target})
      _quorvel_pch_shared_test_flags(${target})
    elseif(NOT type STREQUAL "EXECUTABLE")
      _quorvel_links(has_records ${target} quorvel_models)
      if(has_records OR target STREQUAL "quorvel_models")
        set(holder quorvel_lib_records_pch)
        set(project_headers ${QUORVEL_PCH_LIB_PROJECT_HEADERS})
      else()
        set(holder quorvel_lib_pch)
        set(project_headers "")
      endif()
      if(NOT TARGET ${holder})
        _quorvel_make_library_holder(${holder} "${core}" ${project_headers})
      endif()
      target_precompile_headers(${target} REUSE_FROM ${holder})
      _quorvel_pch_flags(${target})
    endif()
  endforeach()
endfunction()

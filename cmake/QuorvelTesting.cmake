# Test registration. Every test executable is one ctest entry with a label:
#   unit         headless, QT_QPA_PLATFORM=offscreen
#   integration  real processes on 127.0.0.1 (stand-in core, fake panel, helper), offscreen
#   ui           Qt Quick Test offscreen; with PIXELS, a virtual X server of its own (xvfb-run) and xcb
# intercept_tls_get_addr=0: the sanitizers' record of each thread's dynamic TLS (from
# intercepting __tls_get_addr) is sometimes garbage with this glibc, and the leak
# check at exit then crashed while scanning it ("Tracer caught signal 11", "DTLS 9
# at 0x4646-0x800005748"): about one run in ten of common_test under load, on old
# and new code alike. Without the interception no dynamic TLS is recorded; a
# passing run had none recorded at exit anyway, so the leak check sees the same.
set(QUORVEL_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")

set(QUORVEL_PIXEL_DISPLAY_BASE 140 CACHE STRING "First X display number of the pixel tests' own servers")

function(_quorvel_test_properties name label pixels)
  set(sanitizer_env ${QUORVEL_SANITIZER_ENV})
  if(pixels)
    set(platform "QT_QPA_PLATFORM=xcb")
    # Mesa's shader compiler leaks a few bytes and is unloaded before the leak
    # check runs, so no suppression can name it; leaks in our own code are
    # caught by the offscreen tests, which exercise the same code.
    list(TRANSFORM sanitizer_env REPLACE "detect_leaks=1" "detect_leaks=0")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  # A clean build has no timings of earlier runs, and ctest would start tests in
  # the order they were added; the long ones (pixel scenes, then Qt Quick pages)
  # go first, so that the short ones fill the gaps at the end instead of one long
  # test running alone on a machine of two cores.
  if(pixels)
    set(cost 100)
  elseif(label STREQUAL "ui")
    set(cost 30)
  elseif(label STREQUAL "integration")
    set(cost 10)
  else()
    set(cost 1)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${label}"
    COST ${cost}
    ENVIRONMENT "${platform};QT_QUICK_CONTROLS_STYLE=Material;${sanitizer_env}")
endfunction()

# quorvel_add_gtest(<name> LABEL <unit|integration|ui> [PIXELS] SOURCES ... [LIBS ...])
function(quorvel_add_gtest name)
  cmake_parse_arguments(ARG "PIXELS" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "quorvel_add_gtest(${name}): LABEL is required")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Shares the tests' precompiled header (QuorvelPrecompiledHeaders.cmake).
  set_target_properties(${name} PROPERTIES QUORVEL_GTEST ON)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_LIBS})
  if(NOT ARG_LIBS MATCHES "GTest::gtest_main|quorvel_test_main")
    target_link_libraries(${name} PRIVATE quorvel_test_main)
  endif()
  find_program(QUORVEL_XVFB_RUN xvfb-run)
  if(ARG_PIXELS AND QUORVEL_XVFB_RUN)
    # Each pixel test gets an X server of its own: on a shared one the tests that
    # run side by side move one pointer and send each other's windows hover and
    # leave events, which show in the grabbed colours. Fixed display numbers,
    # one per test, since servers started at once with -a can pick the same one.
    get_property(count GLOBAL PROPERTY QUORVEL_PIXEL_TESTS)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR display "${QUORVEL_PIXEL_DISPLAY_BASE} + ${count}")
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY QUORVEL_PIXEL_TESTS ${count})
    add_test(NAME ${name}
             COMMAND ${QUORVEL_XVFB_RUN} -n ${display} -s "-screen 0 1600x1200x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  _quorvel_test_properties(${name} ${ARG_LABEL} "${ARG_PIXELS}")
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# quorvel_add_qml_test(<name> LABEL <label> DIR <folder with tst_*.qml> [LIBS ...] [MAIN <cpp>])
# MAIN is a C++ file with QUICK_TEST_MAIN_WITH_SETUP when the test needs static QML
# plugins imported; without it a plain quick_test_main is generated.
function(quorvel_add_qml_test name)
  cmake_parse_arguments(ARG "" "LABEL;DIR;MAIN" "LIBS" ${ARGN})
  if(ARG_MAIN)
    set(main "${ARG_MAIN}")
  else()
    set(main "${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp")
    file(WRITE "${main}" "#include <QtQuickTest>\nQUICK_TEST_MAIN(${name})\n")
  endif()
  add_executable(${name} ${main})
  # Shares the Qt Quick Test programs' precompiled header (QuorvelPrecompiledHeaders.cmake).
  set_target_properties(${name} PROPERTIES QUORVEL_QML_TEST ON)
  target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_DIR}")
  target_link_libraries(${name} PRIVATE Qt6::QuickTest Qt6::Quick Qt6::Qml ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} -input "${ARG_DIR}" -import "qrc:/")
  _quorvel_test_properties(${name} ${ARG_LABEL} OFF)
endfunction()

# quorvel_require_tools(<cache variable> <description> ...): stops the
# configuration naming every tool whose find_program() came back empty.
function(quorvel_require_tools)
  set(missing "")
  while(ARGN)
    list(POP_FRONT ARGN var description)
    if(NOT ${var})
      string(APPEND missing "\n  - ${description}")
    endif()
  endwhile()
  if(missing)
    message(FATAL_ERROR "QUORVEL_REQUIRE_ALL_TESTS is on (CI=true) and these tools are missing:${missing}\n"
                        "scripts/setup installs them.")
  endif()
endfunction()

# Every test group whose folder can skip it when something is missing. Under
# QUORVEL_REQUIRE_ALL_TESTS each must exist after the whole tree is configured.
set(QUORVEL_REQUIRED_TARGETS
  "quorvel_helper_windows|the Windows helper cross build"
  "service_windows_wine|the Windows helper's tests under wine"
  "QuorvelCore|the stand-in core"
  "core_bridge_standin_test|the tests against the stand-in core and its fault tests"
  "quorvel_core_config|the core configuration build"
  "core_config_test|the core configuration tests")

function(quorvel_require_test_groups)
  set(missing "")
  foreach(subsystem IN LISTS QUORVEL_ALL_SUBSYSTEMS)
    if(NOT subsystem IN_LIST QUORVEL_SUBSYSTEMS)
      string(APPEND missing "\n  - subsystem ${subsystem} (left out of QUORVEL_SUBSYSTEMS)")
    endif()
  endforeach()
  foreach(entry IN LISTS QUORVEL_REQUIRED_TARGETS)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 description)
    if(NOT TARGET ${target})
      string(APPEND missing "\n  - ${description} (target ${target})")
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "QUORVEL_REQUIRE_ALL_TESTS is on (CI=true) and these would not be built or tested:${missing}\n"
                        "See the status lines above for why.")
  endif()
endfunction()

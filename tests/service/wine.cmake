# The Windows build of the helper, run under wine: its HTTP contract, core
# control and the service entry started from a console.
find_program(QUORVEL_WINE NAMES wine64 wine)
if(NOT QUORVEL_HELPER_WINDOWS_DIR OR NOT TARGET quorvel_helper_windows)
  return()
endif()
if(NOT QUORVEL_WINE)
  message(STATUS "quorvelHelperService: wine not found; the Windows helper's tests are skipped "
                 "(scripts/setup installs it)")
  return()
endif()

quorvel_add_gtest(service_windows_wine LABEL integration TIMEOUT 900
  SOURCES wine_contract_test.cpp "${PROJECT_SOURCE_DIR}/tests/views/tools/tool_digest_wine_test.cpp"
  LIBS quorvel_helper_hub helper_test_support GTest::gtest_main)
set_target_properties(service_windows_wine PROPERTIES AUTOMOC OFF)
add_dependencies(service_windows_wine quorvel_helper_windows)
target_compile_definitions(service_windows_wine PRIVATE
  QUORVEL_WINE="${QUORVEL_WINE}"
  QUORVEL_WINDOWS_SERVICE="${QUORVEL_HELPER_WINDOWS_DIR}/quorvelHelperService.exe"
  QUORVEL_WINDOWS_API_HOST="${QUORVEL_HELPER_WINDOWS_DIR}/extra/helper_api_host.exe"
  QUORVEL_WINDOWS_FIXTURE_CORE="${QUORVEL_HELPER_WINDOWS_DIR}/extra/helper_fixture_core.exe"
  QUORVEL_WINDOWS_FIXTURE_IMPOSTOR="${QUORVEL_HELPER_WINDOWS_DIR}/extra/helper_fixture_impostor.exe"
  QUORVEL_WINDOWS_TOOL_DIGEST_PROBE="${QUORVEL_HELPER_WINDOWS_DIR}/extra/tool_digest_probe.exe")
# The first wine start creates the prefix; that takes a while, hence the
# generous time limit above.
set_tests_properties(service_windows_wine PROPERTIES ENVIRONMENT
  "${QUORVEL_SANITIZER_ENV};WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all")

# Under CI a missing tool or a skipped test group stops the configuration: runs
# the checks of cmake/QuorvelTesting.cmake in child cmake processes and asserts
# that they fail, naming what is missing, and pass when nothing is.
#   cmake -DREPO=<source folder> -P require_all_tests.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT REPO)
  message(FATAL_ERROR "pass -DREPO=<source folder>")
endif()
set(work "${CMAKE_CURRENT_BINARY_DIR}/require_all_tests")
file(MAKE_DIRECTORY "${work}")

# case name | script body | expected exit (0 or 1) | text the output must hold
set(cases
  "tools-missing|set(WINE_PATH WINE_PATH-NOTFOUND)\nset(CXX_PATH /usr/bin/c++)\nquorvel_require_tools(CXX_PATH \"the compiler\" WINE_PATH \"wine (tests)\")|1|wine (tests)"
  "tools-present|set(CXX_PATH /usr/bin/c++)\nquorvel_require_tools(CXX_PATH \"the compiler\")|0|"
  "groups-missing|set(QUORVEL_ALL_SUBSYSTEMS a b)\nset(QUORVEL_SUBSYSTEMS a)\nquorvel_require_test_groups()|1|subsystem b"
  "groups-no-target|set(QUORVEL_ALL_SUBSYSTEMS a)\nset(QUORVEL_SUBSYSTEMS a)\nquorvel_require_test_groups()|1|the stand-in core (target QuorvelCore)")

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 body)
  list(GET entry 2 want_rc)
  list(LENGTH entry n)
  set(want_text "")
  if(n GREATER 3)
    list(GET entry 3 want_text)
  endif()
  string(REPLACE "\\n" "\n" body "${body}")
  file(WRITE "${work}/${name}.cmake" "cmake_minimum_required(VERSION 3.25)\ninclude(\"${REPO}/cmake/QuorvelTesting.cmake\")\n${body}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -P "${work}/${name}.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    set(rc 1)
  endif()
  if(NOT rc EQUAL want_rc)
    string(APPEND failures "\n${name}: exit ${rc}, expected ${want_rc}:\n${out}")
  elseif(want_text AND NOT out MATCHES "QUORVEL_REQUIRE_ALL_TESTS is on")
    string(APPEND failures "\n${name}: no explanation in:\n${out}")
  elseif(want_text)
    string(FIND "${out}" "${want_text}" at)
    if(at EQUAL -1)
      string(APPEND failures "\n${name}: '${want_text}' not named in:\n${out}")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "all cases passed")

# Build switches and the warning/sanitizer policy shared by every target.
option(QUORVEL_BUILD_TESTS "Build the tests" ON)
option(QUORVEL_BUILD_BENCHMARKS "Build the benchmarks under bench/" OFF)
option(QUORVEL_WERROR "Treat compiler warnings as errors" OFF)
option(QUORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(QUORVEL_WERROR)
  add_compile_options(-Werror)
endif()

# UBSan's null and alignment checks are left out: AddressSanitizer already
# stops on a null dereference with its stack, x86 tolerates misaligned access,
# and these two checks alone double the size of every object (a descriptor per
# pointer use) and the cost of every link.
if(QUORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  # Clang's check of indirect calls' function types writes data before each
  # function that its assembler cannot place for coroutines in batched files
  # ("Cannot represent a difference across sections"); GCC has no such check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# LLVM's linker links the sanitized test programs several times faster than
# GNU ld, and a clean build links about a hundred of them. The Windows cross
# build keeps its toolchain's own linker.
option(QUORVEL_USE_LLD "Link with lld when the compiler accepts -fuse-ld=lld" ON)
if(QUORVEL_USE_LLD AND NOT CMAKE_CROSSCOMPILING)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QUORVEL_HAVE_LLD)
  if(QUORVEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Under CI every test group must be built: a tool that is missing there (the
# MinGW-w64 cross compiler, wine) would otherwise only skip its tests with a
# status line and let the run pass without them.
if(DEFINED ENV{CI} AND "$ENV{CI}" STREQUAL "true")
  set(_quorvel_require_default ON)
else()
  set(_quorvel_require_default OFF)
endif()
option(QUORVEL_REQUIRE_ALL_TESTS
       "Fail the configuration when a test group would be skipped (on by default when CI=true)"
       ${_quorvel_require_default})

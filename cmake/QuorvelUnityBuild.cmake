# Unity builds: one compiler run for several files of a target. Under the CI
# flags (Debug, ASan/UBSan) most of a file's time goes to the Qt, QCoro and
# JSON headers and to the inline code they bring, which every file compiles
# and instruments again; a batch pays for them once. Applied from one place,
# after the whole tree is configured (quorvel_unity_build() at the end of the
# top-level CMakeLists), so a folder that adds a target gets it unchanged.
#
#   hand-written files     batches of QUORVEL_UNITY_BATCH_SIZE, in listing order,
#                          with a QML module's type registrations
#   QML compiled to C++    batches of QUORVEL_UNITY_QML_BATCH_SIZE (qmlcachegen's
#                          files are small and share all their headers)
#   everything else        alone (moc collections, qmlcache loaders, plugins)
#
# Files of one batch share one translation unit, so two helpers of the same
# name in anonymous namespaces clash there. Folders listed in
# QUORVEL_UNITY_SEPARATE_DIRS keep their hand-written files apart; a single
# file opts out with the source property SKIP_UNITY_BUILD_INCLUSION, a whole
# target with set_target_properties(<target> PROPERTIES QUORVEL_NO_UNITY ON).
#
# Off by default: an edited file then recompiles alone. scripts/test turns it
# on for CI, where every file is compiled once from scratch.
option(QUORVEL_UNITY_BUILD "Compile the files of each target in batches (faster clean builds)" OFF)
set(QUORVEL_UNITY_BATCH_SIZE 8 CACHE STRING "Hand-written C++ files per unity batch")
set(QUORVEL_UNITY_QML_BATCH_SIZE 24 CACHE STRING "QML files compiled to C++ per unity batch")
# Relative to the top of the tree. Files there are compiled one by one (none
# now: a folder being reworked can be listed while its helpers' names clash).
# The tests' files go in smaller batches: they take the most memory to compile,
# and a test file whose small helpers share names with its neighbours' opts out
# with SKIP_UNITY_BUILD_INCLUSION.
set(QUORVEL_UNITY_SEPARATE_DIRS "")
set(QUORVEL_UNITY_TEST_BATCH_SIZE 3 CACHE STRING "Hand-written C++ files per unity batch in the tests")

# Assigns UNITY_GROUP <prefix><n> to <files>, <size> at a time. A group of one
# file is left without, so it keeps its plain object file.
function(_quorvel_unity_groups target prefix size files)
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  # As many batches as the size demands, filled evenly: 9 files at 8 make
  # batches of 5 and 4 rather than 8 and 1.
  math(EXPR batches "(${count} + ${size} - 1) / ${size}")
  set(index 0)
  foreach(file IN LISTS files)
    math(EXPR group "${index} * ${batches} / ${count}")
    list(APPEND group_${group} "${file}")
    math(EXPR index "${index} + 1")
  endforeach()
  math(EXPR last "${batches} - 1")
  foreach(group RANGE ${last})
    list(LENGTH group_${group} members)
    if(members GREATER 1)
      set_source_files_properties(${group_${group}} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${prefix}${group}")
      set(${target}_unity ON PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

function(quorvel_unity_build)
  if(NOT QUORVEL_UNITY_BUILD)
    return()
  endif()
  set(separate "")
  foreach(dir IN LISTS QUORVEL_UNITY_SEPARATE_DIRS)
    list(APPEND separate "${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()

  _quorvel_targets_below(targets "${PROJECT_SOURCE_DIR}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(opt_out ${target} QUORVEL_NO_UNITY)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR opt_out)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(hand "")
    set(qml "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        continue()
      endif()
      if(path MATCHES "/\\.rcc/qmlcache/" AND NOT path MATCHES "_qmlcache_loader\\.cpp$")
        list(APPEND qml "${path}")
        continue()
      endif()
      # Hand-written means in the source tree but not in the build folder,
      # which may lie inside it (build/ci). A QML module's type registrations
      # include the same headers as its files, so they join them.
      string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_tree)
      string(FIND "${path}" "${PROJECT_BINARY_DIR}/" in_build)
      if(path MATCHES "_qmltyperegistrations\\.cpp$" OR (in_tree EQUAL 0 AND NOT in_build EQUAL 0))
        set(apart OFF)
        foreach(dir IN LISTS separate)
          string(FIND "${path}" "${dir}" at)
          if(at EQUAL 0)
            set(apart ON)
          endif()
        endforeach()
        if(NOT apart)
          list(APPEND hand "${path}")
        endif()
      endif()
    endforeach()
    set(${target}_unity OFF)
    set(size ${QUORVEL_UNITY_BATCH_SIZE})
    string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
    if(in_tests EQUAL 0)
      set(size ${QUORVEL_UNITY_TEST_BATCH_SIZE})
    endif()
    _quorvel_unity_groups(${target} "src" ${size} "${hand}")
    _quorvel_unity_groups(${target} "qml" ${QUORVEL_UNITY_QML_BATCH_SIZE} "${qml}")
    if(${target}_unity)
      # GROUP mode: a file without a group is compiled on its own.
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
      # GCC spares only the main file from -Wsubobject-linkage. In a batch every
      # file is an included one, and a coroutine's frame holding a local type
      # would then fail the build under -Werror, though nothing is shared.
      target_compile_options(${target} PRIVATE $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
    endif()
  endforeach()
endfunction()

# SPDX-License-Identifier: Apache-2.0
# One CTest test per binary (or per share of a long one): under Wine every process start costs
# time.
find_package(GTest REQUIRED)

# MOVES_POINTER: the tests drive the one mouse pointer every window under the display shares, so
# no other binary that shows windows runs meanwhile; another binary's windows under the pointer
# would take its input. Binaries that show no window (under Wine, console programs) run beside it.
# TAKES_FOREGROUND: the tests show active windows and popups, which close or stop taking keys when
# their program loses the activation, so no two such binaries run at once.
# KELVANE_TESTS_SHOW_WINDOWS, set in a folder: its binaries show windows, which may run beside each
# other but not beside one that moves the pointer.
function(kelvane_add_test_binary name)
  cmake_parse_arguments(ARG "MOVES_POINTER;TAKES_FOREGROUND;OPTIMISED" "TIMEOUT;SHARDS;WINE_SHARDS" "SOURCES;LIBS;ALONE" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # The sanitizers' build and the Windows build compile a test program's own sources without
  # optimisation: that halves their compile, most of either build's time, while the code they test
  # keeps its level (the Windows installer is made from that code). OPTIMISED keeps a test whose
  # point is what the optimiser makes of it at its tree's level.
  if((KELVANE_SANITIZE OR WIN32) AND NOT ARG_OPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
    # A header precompiled for optimised code is refused here (cmake/ClassLibPrecompiled.cmake).
    set_property(TARGET ${name} PROPERTY KELVANE_UNOPTIMISED TRUE)
  endif()
  target_compile_definitions(${name} PRIVATE
    KELVANE_CORPUS_DIR="${KELVANE_CORPUS_DIR}"
    KELVANE_SOURCE_DIR="${KELVANE_SOURCE_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # A long native binary runs as several CTest tests, each a share of its cases, so that they run
  # side by side and none nears its time limit on a busy machine. Under Wine every process start
  # costs time: there a binary stays one test unless WINE_SHARDS says otherwise. ALONE names suites
  # that cost as much as a share on their own: each runs as a test of its own, and the shares divide
  # the rest, so that no share gathers the heavy suites by the chance of their order.
  set(_tests ${name})
  if(ARG_SHARDS AND NOT CMAKE_CROSSCOMPILING)
    set(_tests)
    set(_rest)
    foreach(_suite ${ARG_ALONE})
      add_test(NAME ${name}_${_suite} COMMAND ${name} --gtest_filter=${_suite}.*)
      list(APPEND _tests ${name}_${_suite})
      list(APPEND _rest "${_suite}.*")
    endforeach()
    set(_filter)
    if(_rest)
      list(JOIN _rest ":" _rest)
      set(_filter --gtest_filter=-${_rest})
    endif()
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_index RANGE ${_last})
      add_test(NAME ${name}_${_index} COMMAND ${name} ${_filter})
      set_tests_properties(${name}_${_index} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index}")
      list(APPEND _tests ${name}_${_index})
    endforeach()
  elseif(ARG_WINE_SHARDS AND CMAKE_CROSSCOMPILING)
    # Under Wine a binary that alone takes most of the stage's time (its cases build and run
    # programs one after another) runs as WINE_SHARDS shares instead, started before the others,
    # so that the processors share it rather than wait for it at the end.
    kelvane_wine_shards(${name} ${ARG_WINE_SHARDS} _tests)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${_tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  set(_locks)
  if(ARG_MOVES_POINTER)
    kelvane_display_locks(ALL _locks)
  elseif(KELVANE_TESTS_SHOW_WINDOWS)
    kelvane_display_locks(ONE _locks)
  endif()
  if(ARG_TAKES_FOREGROUND)
    list(APPEND _locks foreground)
  endif()
  if(_locks)
    set_tests_properties(${_tests} PROPERTIES RESOURCE_LOCK "${_locks}")
  endif()
  # The binaries that hold the foreground or the pointer run one after another: under Wine their
  # chain is the stage's longest road. They start first (above the shares' cost) even in a fresh
  # tree, and the other tests fill the processors beside them.
  if(CMAKE_CROSSCOMPILING AND (ARG_MOVES_POINTER OR ARG_TAKES_FOREGROUND))
    set_tests_properties(${_tests} PROPERTIES COST 2000)
  endif()
endfunction()

# The display as a resource that several window-showing binaries share but one that moves the
# pointer holds alone. CTest's locks are exclusive, so it is cut into slots: a binary that shows
# windows takes one slot (in turn, so that such binaries spread over them), one that moves the
# pointer takes every slot. ALL or ONE; the lock names into out.
set(KELVANE_DISPLAY_SLOTS 4)
function(kelvane_display_locks how out)
  math(EXPR _last "${KELVANE_DISPLAY_SLOTS} - 1")
  if(how STREQUAL "ALL")
    set(_locks)
    foreach(_slot RANGE ${_last})
      list(APPEND _locks display_${_slot})
    endforeach()
  else()
    get_property(_next GLOBAL PROPERTY KELVANE_NEXT_DISPLAY_SLOT)
    if(NOT _next)
      set(_next 0)
    endif()
    set(_locks display_${_next})
    math(EXPR _next "(${_next} + 1) % ${KELVANE_DISPLAY_SLOTS}")
    set_property(GLOBAL PROPERTY KELVANE_NEXT_DISPLAY_SLOT ${_next})
  endif()
  set(${out} ${_locks} PARENT_SCOPE)
endfunction()

# Tests that build a generated project with make for what the project does, not for how its copy of
# the support library builds: they link the library this tree built from the same sources
# (tests/tools/prebuilt_support.sh) instead of compiling the whole copy once more per project.
function(kelvane_tests_link_prebuilt_support)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "KELVANE_PREBUILT_TESSARO=$<TARGET_FILE:tessaro>")
endfunction()

# The shares of a test binary under Wine, each a CTest test of its own (their names into out), each
# one's cases chosen by the test framework's sharding (every count-th case).
function(kelvane_wine_shards name count out)
  set(tests)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}_${index} COMMAND ${name})
    # CTest starts the tests of most cost first when it knows no times of earlier runs.
    set_tests_properties(${name}_${index} PROPERTIES COST 1000
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index}")
    list(APPEND tests ${name}_${index})
  endforeach()
  set(${out} ${tests} PARENT_SCOPE)
endfunction()

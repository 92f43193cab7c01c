# SPDX-License-Identifier: Apache-2.0
# The Windows targets written on the class library (the class library itself, the toolkit, the
# program, the tests of all three) spend most of each source's compile parsing <windows.h>, the
# standard library and the class library's headers: they are parsed once, into a header precompiled
# for the class library, which every other such target reuses. About half of each source's time.
# Sources see those headers first, as every one of them includes the class library anyway.
set(KELVANE_CLASSLIB_PRECOMPILED
  [["classlib/ClassLib.h"]] <commctrl.h> <algorithm> <cstring> <functional> <map> <memory> <string> <vector>)

# The build-system targets of a folder and of every folder below it.
function(kelvane_targets_below folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below ${folders})
    kelvane_targets_below(${below} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets that compile C++ sources of their own and whose folder lies under one of the source
# folders named.
function(kelvane_compiled_targets_under out)
  kelvane_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(found)
  foreach(target ${targets})
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set(under FALSE)
    foreach(top ${ARGN})
      if(folder STREQUAL top OR folder MATCHES "^${top}/")
        set(under TRUE)
      endif()
    endforeach()
    if(under AND sources AND type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every compiled C++ target whose folder lies under one of the source folders named reuses the class
# library's precompiled header.
function(kelvane_precompile_classlib_users)
  if(NOT TARGET kelvane_classlib)
    return()
  endif()
  target_precompile_headers(kelvane_classlib PRIVATE ${KELVANE_CLASSLIB_PRECOMPILED})
  kelvane_compiled_targets_under(targets ${ARGN})
  list(REMOVE_ITEM targets kelvane_classlib)
  foreach(target ${targets})
    get_target_property(unoptimised ${target} KELVANE_UNOPTIMISED)
    if(unoptimised)
      kelvane_unoptimised_classlib_header()
      target_precompile_headers(${target} REUSE_FROM kelvane_classlib_unoptimised)
    else()
      target_precompile_headers(${target} REUSE_FROM kelvane_classlib)
    endif()
  endforeach()
endfunction()

# Test programs compile their own sources without optimisation (cmake/KelvaneTesting.cmake), where
# the compiler refuses a header precompiled for optimised code: they share one of their own.
function(kelvane_unoptimised_classlib_header)
  kelvane_unoptimised_header(kelvane_classlib_unoptimised kelvane_classlib ${KELVANE_CLASSLIB_PRECOMPILED})
endfunction()

# A target of the name that makes a header precompiled without optimisation of the headers given (as
# the library named lets them be found) and compiles nothing else, once: CMake precompiles only for a
# target with a source.
function(kelvane_unoptimised_header name library)
  if(TARGET ${name})
    return()
  endif()
  set(empty ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "")
  add_library(${name} OBJECT ${empty})
  target_link_libraries(${name} PRIVATE ${library})
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

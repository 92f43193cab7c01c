# SPDX-License-Identifier: Apache-2.0
# The Windows targets written on the class library (the class library itself, the toolkit, the
# program, the tests of the first two) spend most of each source's compile parsing <windows.h>, the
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

# Every compiled C++ target whose folder lies under one of the source folders named reuses the class
# library's precompiled header.
function(kelvane_precompile_classlib_users)
  if(NOT TARGET kelvane_classlib)
    return()
  endif()
  target_precompile_headers(kelvane_classlib PRIVATE ${KELVANE_CLASSLIB_PRECOMPILED})
  kelvane_targets_below(${CMAKE_SOURCE_DIR} targets)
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
    if(under AND sources AND NOT target STREQUAL kelvane_classlib AND
       type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_precompile_headers(${target} REUSE_FROM kelvane_classlib)
    endif()
  endforeach()
endfunction()

# SPDX-License-Identifier: Apache-2.0
# The Windows test programs not written on the class library spend much of each unit's compile
# parsing the test framework's and the standard library's headers: they are parsed once, into a
# header precompiled without optimisation (as test programs compile their own sources), which every
# such program reuses. The class library's users keep the class library's header, which they need.
set(KELVANE_GTEST_PRECOMPILED <gtest/gtest.h> <algorithm> <cstring> <functional> <map> <memory> <string> <vector>)

# Every test program under the named source folders that reuses no precompiled header yet reuses
# the test framework's.
function(kelvane_precompile_gtest_users)
  kelvane_compiled_targets_under(targets ${ARGN})
  foreach(target ${targets})
    get_target_property(unoptimised ${target} KELVANE_UNOPTIMISED)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(unoptimised AND NOT reused)
      kelvane_unoptimised_header(kelvane_gtest_unoptimised GTest::gtest ${KELVANE_GTEST_PRECOMPILED})
      target_precompile_headers(${target} REUSE_FROM kelvane_gtest_unoptimised)
    endif()
  endforeach()
endfunction()

# SPDX-License-Identifier: Apache-2.0
# The support library as a shared library with what a -dev package installs beside it: the
# headers under include/tessaro, a pkg-config file and a CMake package, each finding the prefix
# from where it lies. Installed components: libtessaro (the library) and libtessaro-dev.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/include/tessaro_version.h _header_version REGEX "define TESSARO_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" _header_version "${_header_version}")
if(NOT _header_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "tessaro_version.h says ${_header_version}, the project ${PROJECT_VERSION}")
endif()

add_library(tessaro_shared SHARED EXCLUDE_FROM_ALL ${KELVANE_TESSARO_SOURCES})
target_include_directories(tessaro_shared PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_compile_definitions(tessaro_shared PRIVATE _FORTIFY_SOURCE=2)
target_compile_options(tessaro_shared PRIVATE -fstack-protector-strong)
target_link_options(tessaro_shared PRIVATE -Wl,-z,relro -Wl,-z,now -Wl,--as-needed)
target_link_libraries(tessaro_shared PRIVATE ${KELVANE_TESSARO_LIBS})
set_target_properties(tessaro_shared PROPERTIES OUTPUT_NAME tessaro C_STANDARD 99 C_EXTENSIONS ON
  VERSION ${PROJECT_VERSION}.0 SOVERSION ${PROJECT_VERSION_MAJOR}
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/runtime/lib/shared)

# Debian's multiarch folder where the compiler has one.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KELVANE_TESSARO_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
  set(KELVANE_PC_TO_PREFIX ../../..)
  set(KELVANE_CMAKE_TO_PREFIX ../../../..)
else()
  set(KELVANE_TESSARO_LIBDIR lib)
  set(KELVANE_PC_TO_PREFIX ../..)
  set(KELVANE_CMAKE_TO_PREFIX ../../..)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessaro.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tessaro.pc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessaroConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/tessaroConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tessaroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY ExactVersion)

install(TARGETS tessaro_shared LIBRARY DESTINATION ${KELVANE_TESSARO_LIBDIR} COMPONENT libtessaro
  NAMELINK_SKIP OPTIONAL)
install(TARGETS tessaro_shared LIBRARY DESTINATION ${KELVANE_TESSARO_LIBDIR} COMPONENT libtessaro-dev
  NAMELINK_ONLY OPTIONAL)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION include/tessaro COMPONENT libtessaro-dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tessaro.pc DESTINATION ${KELVANE_TESSARO_LIBDIR}/pkgconfig
  COMPONENT libtessaro-dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tessaroConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/tessaroConfigVersion.cmake
  DESTINATION ${KELVANE_TESSARO_LIBDIR}/cmake/tessaro COMPONENT libtessaro-dev)

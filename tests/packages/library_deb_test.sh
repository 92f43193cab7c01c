#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The shared support library's packages as a user meets them: libtessaro1 holds the library alone
# (its soname's link and the .so link are the -dev package's), and installed with libtessaro-dev
# into a scratch root (dpkg -x) a project kvgen writes links it in place of its own copy, found by
# pkg-config, and its programs call the example service; a CMake project finds it with
# find_package(tessaro), the project's own CMakeLists.txt among them; a project whose version
# differs builds its own copy as before, by make and by CMake.
#   library_deb_test.sh KVGEN_DEB LIBRARY_DEB DEV_DEB WORK_DIR
set -euo pipefail
# The last argument is a folder this removes: an argument more or less must not shift another into it.
[ $# -eq 4 ] || { echo "usage: $0 KVGEN_DEB LIBRARY_DEB DEV_DEB WORK_DIR" >&2; exit 2; }
kvgen_deb=$1 library_deb=$2 dev_deb=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
dpkg-deb -c "$library_deb" | awk '{print $6}' | grep -E 'libtessaro\.so' >"$work/library.files"
grep -Eq '/libtessaro\.so\.1\.[0-9.]+$' "$work/library.files"
! grep -Eq '/libtessaro\.so$' "$work/library.files"
dpkg-deb -c "$dev_deb" | awk '{print $6}' >"$work/dev.files"
for wanted in '/libtessaro\.so$' '/pkgconfig/tessaro\.pc$' '/cmake/tessaro/tessaroConfig\.cmake$' '/include/tessaro/tessaro_version\.h$'; do
  grep -Eq "$wanted" "$work/dev.files" || { echo "libtessaro-dev lacks $wanted" >&2; exit 1; }
done
dpkg-deb -f "$library_deb" Package Depends | grep -q '^Depends: .*libssl'

root="$work/root"
for deb in "$kvgen_deb" "$library_deb" "$dev_deb"; do dpkg -x "$deb" "$root"; done
libdir=$(dirname "$(find "$root/usr/lib" -name tessaro.pc)")/..
export PKG_CONFIG_PATH="$libdir/pkgconfig" LD_LIBRARY_PATH="$libdir"
kvgen="$root/usr/bin/kvgen" examples="$root/usr/share/doc/kvgen/examples"
(cd "$work" && "$kvgen" --out project calculator "$examples/calculator.wsdl" >/dev/null)
cp "$examples/calculator_server.c" "$work/project/"
make -C "$work/project" --no-print-directory calculator_demo calculator_server >/dev/null
[ ! -e "$work/project/lib/bin/redhat/libtessaro.a" ] || { echo "the project built its own copy" >&2; exit 1; }
for program in calculator_demo calculator_server; do
  readelf -d "$work/project/$program" | grep -q 'NEEDED.*libtessaro\.so\.1'
done
# The guide's client, built by CMake against the installed package, calls the project's server.
mkdir -p "$work/client"
cp "$examples/add.c" "$work/project/calculator_api.c" "$work/project/calculator_api.h" "$work/client/"
cat >"$work/client/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.13)
project(client C)
find_package(tessaro 1.15 EXACT REQUIRED CONFIG)
add_executable(add add.c calculator_api.c)
target_link_libraries(add PRIVATE tessaro::tessaro)
CMAKE
cmake -S "$work/client" -B "$work/client/build" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/client.log" 2>&1 ||
  { cat "$work/client.log" >&2; exit 1; }
cmake --build "$work/client/build" >>"$work/client.log" 2>&1 || { cat "$work/client.log" >&2; exit 1; }
coproc SERVER { cd "$work/project" && exec timeout 120 ./calculator_server 0 1; }
server_pid=$SERVER_PID
exec 3<&"${SERVER[0]}"
read -r listening <&3
[ "$("$work/client/build/add" "http://${listening##* }/calculator")" = "2 + 3 = 5" ]
wait "$server_pid"

# The project's own CMakeLists.txt takes the installed library too, and installs only its own.
cmake_project() { # build dir: configured against the scratch root, built and installed beside it
  cmake -S "$work/project" -B "$1" -DCMAKE_PREFIX_PATH="$root/usr" >"$1.log" 2>&1 &&
    cmake --build "$1" >>"$1.log" 2>&1 && cmake --install "$1" --prefix "$1-installed" >>"$1.log" 2>&1 ||
    { cat "$1.log" >&2; exit 1; }
}
cmake_project "$work/cmake-shared"
[ -z "$(find "$work/cmake-shared" -name 'libtessaro.a')" ] || { echo "CMake built the project's own copy" >&2; exit 1; }
readelf -d "$work/cmake-shared/calculator_demo" | grep -q 'NEEDED.*libtessaro\.so\.1'
[ -f "$work/cmake-shared-installed/lib/libcalculator_api.a" ]
[ ! -e "$work/cmake-shared-installed/include/tessaro" ] || { echo "CMake installed a support library the system has" >&2; exit 1; }

# Another version installed: the project keeps to its own copy.
sed -i 's/TESSARO_VERSION "[^"]*"/TESSARO_VERSION "0.0"/' "$work/project/lib/include/tessaro_version.h"
make -C "$work/project" --no-print-directory clean >/dev/null
make -C "$work/project" --no-print-directory calculator_demo >/dev/null
[ -f "$work/project/lib/bin/redhat/libtessaro.a" ]
! readelf -d "$work/project/calculator_demo" | grep -q 'NEEDED.*libtessaro'
cmake_project "$work/cmake-own"
[ -n "$(find "$work/cmake-own" -name 'libtessaro.a')" ]
! readelf -d "$work/cmake-own/calculator_demo" | grep -q 'NEEDED.*libtessaro'
[ -f "$work/cmake-own-installed/include/tessaro/tessaro_version.h" ]
echo "the shared support library links in place of a project's copy of its version"

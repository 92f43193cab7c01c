#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the packages with scripts/package from the Release trees named, then tests each: the
# .deb installed into a scratch root, the installer under Wine.
#   packages_run.sh NATIVE_RELEASE_TREE WINDOWS_RELEASE_TREE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/packages"
# Packages of an earlier version left in the folder would match the names below beside the new ones.
rm -f "$out"/*.deb "$out"/kelvane-*-setup.exe
"$root/scripts/package" --native "$1" --windows "$2" --out "$out"
shared="$root/../shared"
[ -d "$shared/corpus" ] || shared=/work/shared
"$here/deb_test.sh" "$out"/kvgen_*.deb "$root" "$shared/corpus/wsdl" "$out/deb-test"
"$here/library_deb_test.sh" "$out"/kvgen_*.deb "$out"/libtessaro1_*.deb "$out"/libtessaro-dev_*.deb "$out/library-deb-test"
"$here/installer_test.sh" "$out"/kelvane-*-setup.exe "$root/scripts/wine-run" "$out/installer-test"

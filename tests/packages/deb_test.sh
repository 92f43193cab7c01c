#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Debian package of kvgen as a user meets it: it holds the files listed in kvgen-deb.files and
# no other, its control names what kvgen loads and its version a Debian revision, and installed
# into a scratch root (dpkg -x) its kvgen runs from there: it reads the schemas and catalog
# installed beside it (a document that imports the SOAP encoding by its address is served the
# installed copy, with no network), writes the example's project from the installed example,
# whose make builds it, and the guide's client built there calls the example service built there;
# the man page reads and points to the guide and the example, and the guide is the source's.
#   deb_test.sh DEB SOURCE_DIR CORPUS_WSDL_DIR WORK_DIR
set -euo pipefail
# The last argument is a folder this removes: an argument more or less must not shift another into it.
[ $# -eq 4 ] || { echo "usage: $0 DEB SOURCE_DIR CORPUS_WSDL_DIR WORK_DIR" >&2; exit 2; }
deb=$1 source=$2 corpus=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | sort >"$work/files"
diff -u "$here/kvgen-deb.files" "$work/files"
dpkg-deb -f "$deb" Package Version Depends | tee "$work/control"
grep -q '^Depends: .*libc6.*libcurl4' "$work/control"
grep -Eq '^Version: [0-9.]+-[0-9]+$' "$work/control"

dpkg -x "$deb" "$work/root"
kvgen="$work/root/usr/bin/kvgen"
"$kvgen" --version | grep -q '^kvgen (Kelvane) '
"$kvgen" -v --list "$corpus/zeep/wsdl_files/soap_import_2.wsdl" >"$work/list.out"
grep -Fx "catalog: http://schemas.xmlsoap.org/soap/encoding/ -> $work/root/usr/share/kelvane/soap-schemas/soap-encoding.xsd" \
  "$work/list.out"
docs="$work/root/usr/share/doc/kvgen"
(cd "$work" && "$kvgen" --out project calculator "$docs/examples/calculator.wsdl" >kvgen.txt)
[ "$(tail -n1 "$work/kvgen.txt")" = "next: cd project && make" ]
cmp "$work/root/usr/share/kelvane/make/Make.rules" "$work/project/Make.rules"
make -C "$work/project" --no-print-directory >/dev/null
[ -x "$work/project/calculator_demo" ]
(cd "$work/project" && timeout 120 ./calculator_demo 0 >demo.txt)
# The example as the guide builds it, from the installed files alone: the service on a free port,
# which it prints first and leaves after the one call.
cp "$docs/examples/add.c" "$docs/examples/calculator_server.c" "$work/project/"
for program in add calculator_server; do
  (cd "$work/project" && gcc -I. -Ilib/include -I/usr/include/libxml2 "$program.c" calculator_api.c -Llib/bin/redhat \
    -ltessaro -lxml2 -lssl -lcrypto -lpthread -o "$program")
done
coproc SERVER { cd "$work/project" && exec timeout 120 ./calculator_server 0 1; }
server_pid=$SERVER_PID
exec 3<&"${SERVER[0]}"
read -r listening <&3
[ "$("$work/project/add" "http://${listening##* }/calculator")" = "2 + 3 = 5" ]
wait "$server_pid"
zcat "$work/root/usr/share/man/man1/kvgen.1.gz" | man -l - 2>/dev/null >"$work/man.txt"
grep -q -- '--auth=A' "$work/man.txt"
grep -q '^SEE ALSO' "$work/man.txt"
grep -q '/usr/share/doc/kvgen/kvgen.md.gz' "$work/man.txt"
zcat "$docs/kvgen.md.gz" | cmp - "$source/docs/kvgen.md"
echo "the package installs kvgen, which runs from where it was installed"

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The side-by-side runner against stand-in programs: of all its copies one fails, after writing more
# lines than a glance at its end shows, and the runner fails naming that copy alone, with every line
# it wrote.
#   side_by_side_test.sh SIDE_BY_SIDE WORK_DIR
set -euo pipefail
runner=$1 work=$2
rm -rf "$work"
mkdir -p "$work/build/tests/runtime" "$work/build/tests/generator"
# The first copy to take the marker fails; its first and last lines are what a cut output loses.
cat >"$work/build/tests/runtime/tessaro_tests.exe" <<STANDIN
#!/usr/bin/env bash
mkdir "$work/failed" 2>/dev/null || exit 0
echo "first line of the failing copy"
for i in \$(seq 1 300); do echo "line \$i"; done
echo "last line of the failing copy"
exit 3
STANDIN
printf '#!/usr/bin/env bash\necho "passes: $*"\n' >"$work/build/tests/generator/generator_tests.exe"
chmod +x "$work/build/tests/runtime/tessaro_tests.exe" "$work/build/tests/generator/generator_tests.exe"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/run"
chmod +x "$work/run"

status=0
SIDE_BY_SIDE_RUNNER="$work/run" "$runner" "$work/build" >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
[ "$status" -ne 0 ] || { echo "the runner passed with a failing copy"; exit 1; }
[ "$(grep -c 'failed with status 3; its whole output:' "$work/out.txt")" -eq 1 ]
grep -qx 'first line of the failing copy' "$work/out.txt"
grep -qx 'last line of the failing copy' "$work/out.txt"
[ "$(grep -c '^line [0-9]*$' "$work/out.txt")" -eq 300 ]
grep -qx 'runtime and transport tests, 6 copies at once, 2 rounds: 1 copies failed' "$work/out.txt"
echo "the runner failed the one failing copy and kept all its output"

#!/usr/bin/env bash
# The 32-bit check of scripts/setup, scripts/test and the Wine launcher: the temporary folder has
# no say in the answer (hardened machines mount it noexec), and a probe that cannot be run is an
# error that says why, never a "no".
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# "yes", "no", or what the check said when it stopped.
answer() {
  (
    source "$root/scripts/lib/common.sh"
    if runs_32bit_programs; then echo yes; else echo no; fi
  ) 2>&1
}

usual=$(answer)
case $usual in
  yes | no) ;;
  *) fail "the check itself failed: $usual" ;;
esac

# /dev/null/... can be neither made nor written, whoever runs the test.
without_temp=$(TMPDIR=/dev/null/tmp answer)
[ "$without_temp" = "$usual" ] || fail "an unusable temporary folder turned \"$usual\" into \"$without_temp\""

without_cache=$(KORVELL_DEPS_CACHE=/dev/null/cache answer)
case $without_cache in
  *"error: cannot make /dev/null/cache for the 32-bit probe") ;;
  *) fail "a probe folder that cannot be made gave \"$without_cache\" instead of an error" ;;
esac

# The Wine launcher asks the same check: on a "no" it skips an i686 run (CTest's skip code) with
# its reason; on a "yes" it goes on to run it (here: into a missing template, which fails).
launcher=$(python3 "$root/tests/harness/run_wine.py" --arch i686 --template /dev/null/template -- /dev/null/test.exe 2>&1)
status=$?
case $usual in
  no) [ $status = 77 ] && [[ $launcher == *"refuses 32-bit programs"* ]] ||
        fail "on a machine that refuses 32-bit programs an i686 run gave $status: $launcher" ;;
  yes) [ $status != 77 ] || fail "on a machine that runs 32-bit programs an i686 run was skipped: $launcher" ;;
esac
launcher=$(KORVELL_DEPS_CACHE=/dev/null/cache python3 "$root/tests/harness/run_wine.py" --arch i686 \
  --template /dev/null/template -- /dev/null/test.exe 2>&1)
status=$?
[ $status != 77 ] && [[ $launcher == *"cannot make /dev/null/cache for the 32-bit probe"* ]] ||
  fail "a 32-bit check that cannot run gave the launcher $status: $launcher"

[ $failures = 0 ] && echo "the 32-bit check answers \"$usual\", reports a probe that cannot run, and the Wine launcher follows it"
exit $((failures > 0))

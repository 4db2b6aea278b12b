#!/usr/bin/env bash
# The 32-bit check of scripts/setup and scripts/test: the temporary folder has no say in the
# answer (hardened machines mount it noexec), and a probe that cannot be run is an error that
# says why, never a "no".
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

[ $failures = 0 ] && echo "the 32-bit check answers \"$usual\" and reports a probe that cannot run"
exit $((failures > 0))

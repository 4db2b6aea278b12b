#!/usr/bin/env bash
# The shipped files keep no symbols of their code or data (only the import entries that
# --strip-unneeded leaves), yet their debug files still turn an address into a function and a
# source line, and the DLLs still export what their import libraries name.
# usage: shipped_symbols_test.sh SOURCE_ROOT BUILD_DIR TOOL_PREFIX FILE[:IMPORT_LIBRARY]...
set -u
root=$1 build=$2 tools=$3
shift 3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Exported names of a DLL, one a line.
exports_of() {
  "${tools}objdump" -p "$1" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $NF; next } on { on = 0 }' | sort
}

# The names an import library binds to, in the DLL's spelling: a 32-bit import library puts one
# more underscore before each name.
imported_by() {
  "${tools}nm" "$1" | awk '$2 == "I" && $3 ~ /^__imp_/ { print substr($3, 7) }' |
    if [[ $tools == i686-* ]]; then sed 's/^_//'; else cat; fi | sort -u
}

for shipped in "$@"; do
  name=${shipped%%:*} import_library=${shipped#*:}
  file=$build/bin/$name debug=$build/debug/$name.debug
  kept=$("${tools}nm" "$file" 2>/dev/null | awk '$(NF - 1) !~ /^[Ii]$/')
  [ -z "$kept" ] || fail "$name still names code or data: $(head -n 2 <<<"$kept")"

  # Functions of ours, looked up by address the way a crash address is: name and source line.
  resolved=$("${tools}nm" --defined-only "$debug" | awk '$2 == "T" { print "0x" $1 }' |
    "${tools}addr2line" -f -e "$debug" | paste - - | grep -c "	$root/.*:[1-9]")
  [ "$resolved" -gt 0 ] || fail "$name.debug turns no function address into a line of our sources"

  if [ "$import_library" != "$shipped" ]; then
    exported=$(exports_of "$file")
    imported=$(imported_by "$import_library")
    [ -n "$exported" ] || fail "$name exports nothing"
    [ "$exported" = "$imported" ] ||
      fail "$name exports differ from $import_library: $(diff <(echo "$exported") <(echo "$imported") | head -n 5)"
  fi
done

[ $failures = 0 ] && echo "$# shipped files without symbols of their own; their debug files resolve addresses; the DLLs' exports match their import libraries"
exit $((failures > 0))

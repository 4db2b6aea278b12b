# Shared helpers of the build and test scripts.
log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
die() { log "error: $*"; exit 1; }

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Outside the work tree so that fresh clones and CI reuse it.
cache_root() { echo "${KORVELL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvell-deps}"; }

# Debian source packages the prefix is built from.
DEP_SOURCES=(curl libjsoncpp mupdf freetype jbig2dec openjpeg2 libjpeg-turbo harfbuzz pugixml)

# A tree unpacked from a source archive holds this file ("source version" lines): the versions the
# archive's dependency prefix was built from, whose files the archive carries. Such a tree builds
# exactly those again and never asks apt, which may know other versions or none.
pinned_versions_file() { echo "$(repo_root)/scripts/deps/source-versions"; }
sources_pinned() { [ -f "$(pinned_versions_file)" ]; }

# The version of a source package to build: the pinned one, otherwise the newest apt knows.
source_version() {
  if sources_pinned; then
    awk -v name="$1" '$1 == name { print $2 }' "$(pinned_versions_file)"
    return
  fi
  apt-cache showsrc --only-source "$1" 2>/dev/null |
    awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

# The cache key: the recipe itself and the versions of every source it builds.
prefix_key() {
  local root; root=$(repo_root)
  {
    cat "$root/scripts/deps/build-prefix" "$root"/scripts/deps/patches/* "$root"/cmake/toolchain-*.cmake
    for s in "${DEP_SOURCES[@]}"; do echo "$s $(source_version "$s")"; done
    dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  } | sha256sum | cut -c1-16
}

prefix_dir() { echo "$(cache_root)/prefix-$(prefix_key)/$1"; }

# Whether this machine runs 32-bit x86 programs (some kernels refuse them): runs a 96-byte
# 32-bit Linux program whose only work is to exit with 42. The probe runs from the dependency
# cache, not from the temporary folder, which hardened machines often mount noexec. Only the
# kernel's refusal of the format ("Exec format error") means no; any other failure to run the
# probe ends the script and says what happened.
runs_32bit_programs() {
  local folder probe out rc=0
  folder=$(cache_root)
  mkdir -p "$folder" 2>/dev/null || die "cannot make $folder for the 32-bit probe"
  probe=$(mktemp "$folder/probe32.XXXXXX" 2>/dev/null) || die "cannot write the 32-bit probe into $folder"
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xbb\x2a\x00\x00\x00\xb8\x01\x00\x00\x00\xcd\x80' >"$probe"
  chmod +x "$probe"
  out=$(export LC_ALL=C; "$probe" 2>&1) || rc=$?
  rm -f "$probe"
  case $rc in
    42) return 0 ;;
    126) [[ $out == *"Exec format error"* ]] && return 1 ;;
  esac
  local what="exit code $rc${out:+: $out}"
  [[ $out == *"Permission denied"* ]] && what+="; is $folder mounted noexec?"
  die "the 32-bit probe could not run in $folder ($what)"
}

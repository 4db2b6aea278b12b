# Shared helpers of the build and test scripts.
log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
die() { log "error: $*"; exit 1; }

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Outside the work tree so that fresh clones and CI reuse it.
cache_root() { echo "${KORVELL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvell-deps}"; }

# Debian source packages the prefix is built from.
DEP_SOURCES=(curl libjsoncpp mupdf freetype jbig2dec openjpeg2 libjpeg-turbo harfbuzz pugixml)

source_version() {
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

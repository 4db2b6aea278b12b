#!/usr/bin/env python3
"""The source archive beside the ship folder holds its corresponding source: the project's tree at
the commit the archive names, file for file and byte for byte, and the Debian source package of
every library the notices name, each exactly as the dependency prefix keeps it. The tree also names
the version of every source the prefix was built from, and the archive holds those versions."""
import argparse
import hashlib
import os
import re
import subprocess
import sys
import tarfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import make_notices  # noqa: E402
from make_source_archive import PINNED_VERSIONS, PROJECT_FOLDER, SOURCES_FOLDER, UNAVAILABLE, top_folder  # noqa: E402

# The compiler's runtime (libgcc, libstdc++, winpthreads) and the mingw-w64 C runtime come with the
# compiler and implement standard interfaces: the licence's System Libraries, whose source the
# archive need not carry.
COMPILER_RUNTIME_SOURCES = {"gcc-mingw-w64", "mingw-w64"}

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def git(root, *arguments):
    return subprocess.run(["git", "-C", root, *arguments], capture_output=True, check=True).stdout


def read_archive(path):
    """(commit, top folder, {member name: (kind, bytes)}) of the archive."""
    members = {}
    with tarfile.open(path, "r:xz") as archive:
        for member in archive:
            if member.isfile():
                members[member.name] = ("file", archive.extractfile(member).read())
            elif member.issym():
                members[member.name] = ("link", member.linkname.encode())
        commit = archive.pax_headers.get("comment", "")
    return commit, top_folder(path), members


def check_project(root, commit, members, top):
    """The files under <top>/Korvell_OCR are the commit's tree: the same paths, modes and contents,
    and the pinned versions besides."""
    prefix = f"{top}/{PROJECT_FOLDER}/"
    archived = {name[len(prefix):]: kind_data for name, kind_data in members.items() if name.startswith(prefix)}
    archived.pop(PINNED_VERSIONS, None)
    expected = {}
    for line in git(root, "ls-tree", "-r", "-z", commit).decode().split("\0"):
        if line:
            info, path = line.split("\t", 1)
            mode, _, blob = info.split()
            expected[path] = (mode, blob)
    missing = sorted(set(expected) - set(archived))
    extra = sorted(set(archived) - set(expected))
    if missing:
        fail(f"{len(missing)} files of the commit are not in the archive, e.g. {missing[:3]}")
    if extra:
        fail(f"{len(extra)} files in the archive are not in the commit, e.g. {extra[:3]}")
    for path in sorted(set(expected) & set(archived)):
        mode, blob = expected[path]
        kind, data = archived[path]
        if (kind == "link") != (mode == "120000") or blob_id(data) != blob:
            fail(f"{path} in the archive is not the commit's file")
    if not any(path.startswith("scripts/deps/patches/") for path in archived):
        fail("the archive holds none of our patches to the dependencies")
    return len(archived)


def blob_id(data):
    return hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()


def without_epoch(version):
    return version.split(":", 1)[-1]


def dsc_checksums(text):
    """{file name: (sha256, size)} from a .dsc's Checksums-Sha256 field."""
    found, inside = {}, False
    for line in text.splitlines():
        if line.startswith("Checksums-Sha256:"):
            inside = True
        elif inside and line.startswith(" "):
            digest, size, name = line.split()
            found[name] = (digest, int(size))
        else:
            inside = False
    return found


def holds_source(sources, package, version):
    """Why the Debian source of package version is not in sources ({name: bytes}); "" when it is:
    its .dsc with every file it names, checksums right, or else (the .dsc of a security upload may
    be missing on the mirror) its .debian tarball with the upstream tarball."""
    version = without_epoch(version)
    dsc = f"{package}_{version}.dsc"
    if dsc in sources:
        for name, (digest, size) in dsc_checksums(sources[dsc].decode("utf-8", errors="replace")).items():
            if name not in sources:
                return f"{name}, named by {dsc}, is missing"
            if len(sources[name]) != size or hashlib.sha256(sources[name]).hexdigest() != digest:
                return f"{name} is not the file {dsc} names"
        return ""
    upstream = re.sub(r"-[^-]*$", "", version)
    debian = [n for n in sources if n.startswith(f"{package}_{version}.debian.tar.")]
    orig = [n for n in sources if n.startswith(f"{package}_{upstream}.orig.tar.") and not n.endswith(".asc")]
    return "" if debian and orig else f"neither {dsc} nor the .debian and .orig tarballs"


def source_of_notice(prefix, package, version):
    """(source package, version) behind a notice: the prefix's notices name the source package
    itself, the toolchain's name the installed package; None for a package of neither."""
    if os.path.isdir(os.path.join(prefix, "share", "copyright", package)):
        return package, version
    found = subprocess.run(["dpkg-query", "-W", "-f=${source:Package} ${source:Version}", package],
                           capture_output=True, text=True).stdout.split()
    return tuple(found) if len(found) == 2 else None


def check_pinned_versions(args, members, top, sources, unavailable):
    """The tree names each source the prefix was built from at the version the prefix keeps, and
    the archive holds that version: a tree unpacked from it builds the same prefix again."""
    kind, data = members.get(f"{top}/{PROJECT_FOLDER}/{PINNED_VERSIONS}", ("", b""))
    pinned = dict(line.split(" ", 1) for line in data.decode().splitlines() if line)
    folder = os.path.join(args.prefix, "share", "copyright")
    built = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name, "version")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as kept:
                built[name] = kept.read().strip()
    if kind != "file" or pinned != built:
        fail(f"{PINNED_VERSIONS} in the archive pins {pinned}, the prefix was built from {built}")
    for name, version in sorted(pinned.items()):
        missing = holds_source(sources, name, version)
        if missing and f"{name} {version}" not in unavailable:
            fail(f"the pinned source {name} {version} is not in the archive: {missing}")


def check_dependencies(args, members, top):
    prefix = f"{top}/{SOURCES_FOLDER}/"
    sources = {name[len(prefix):]: data for name, (kind, data) in members.items() if name.startswith(prefix)}
    # Sources the mirror did not serve are named instead; the output lists them.
    unavailable = set(sources.pop(UNAVAILABLE, b"").decode().splitlines())
    check_pinned_versions(args, members, top, sources, unavailable)
    kept_folder = os.path.join(args.prefix, "share", "source")
    kept = sorted(os.listdir(kept_folder))
    if sorted(sources) != kept:
        fail(f"the archive's Debian sources are not those the prefix keeps: missing "
             f"{sorted(set(kept) - set(sources))}, extra {sorted(set(sources) - set(kept))}")
    for name in set(sources) & set(kept):
        with open(os.path.join(kept_folder, name), "rb") as downloaded:
            if downloaded.read() != sources[name]:
                fail(f"{name} in the archive is not the file that was downloaded")
    with open(args.notices, encoding="utf-8-sig") as notices:
        headings = make_notices.read_sections(notices.read().replace("\r\n", "\n"))
    checked = set()
    for heading in headings:
        package, version = heading.split(": ", 1)[0].split(" ", 1)
        found = source_of_notice(args.prefix, package, version)
        if not found:
            fail(f"{package} in the notices is neither a source of the prefix nor an installed package")
            continue
        source, source_version = found
        if source in COMPILER_RUNTIME_SOURCES or (source, source_version) in checked:
            continue
        checked.add((source, source_version))
        missing = holds_source(sources, source, source_version)
        if missing and f"{source} {source_version}" in unavailable:
            print(f"not in the archive, named in its {UNAVAILABLE}: {source} {source_version}")
            checked.discard((source, source_version))
        elif missing:
            fail(f"the source of {source} {source_version} ({package} in the notices) is not in the archive: {missing}")
    if not checked:
        fail("the notices name no library: the check saw nothing")
    return len(checked)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--archive", required=True)
    parser.add_argument("--notices", required=True)
    parser.add_argument("--root", required=True, help="the project's git checkout")
    parser.add_argument("--prefix", required=True, help="the dependency prefix")
    args = parser.parse_args()
    commit, top, members = read_archive(args.archive)
    if not re.fullmatch(r"[0-9a-f]{40}", commit):
        fail(f"the archive names no commit: {commit!r}")
        return 1
    if subprocess.run(["git", "-C", args.root, "cat-file", "-e", commit + "^{commit}"]).returncode != 0:
        fail(f"the archive's commit {commit} is not in {args.root}")
        return 1
    files = check_project(args.root, commit, members, top)
    packages = check_dependencies(args, members, top)
    if not failures:
        print(f"the archive holds the {files} files of {commit[:12]} and the Debian sources of the "
              f"{packages} source packages the notices name")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

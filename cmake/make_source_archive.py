#!/usr/bin/env python3
"""Writes the corresponding source of the ship folder as one .tar.xz beside it:

  <name>/Korvell_OCR/      the project's tree at the built commit (git archive); our patches to the
                           dependencies are in it, in scripts/deps/patches; and one file more,
                           scripts/deps/source-versions, the Debian source versions the prefix was
                           built from (<prefix>/share/copyright/<source>/version), which such a tree
                           builds again instead of asking apt
  <name>/debian-sources/   the Debian source files (.dsc, .orig and .debian tarballs) that
                           scripts/deps/build-prefix built the dependency prefix from, byte for byte
                           as downloaded, kept in <prefix>/share/source; and UNAVAILABLE.txt, which
                           names the source packages of linked libraries that the mirror did not
                           serve (<prefix>/share/source-unavailable), where there are any

where <name> is the archive's file name without ".tar.xz". The tar's global header names the
commit, as git archive's does (git get-tar-commit-id reads it). Uncommitted changes are not in the
archive: a warning says so.

  make_source_archive.py --root TREE --record-commit FILE
      writes the commit HEAD into FILE when it differs from what FILE holds
  make_source_archive.py --root TREE --commit-file FILE --prefix PREFIX --output ARCHIVE
"""
import argparse
import io
import os
import subprocess
import sys
import tarfile

PROJECT_FOLDER = "Korvell_OCR"
# Where scripts/lib/common.sh looks for the versions to build.
PINNED_VERSIONS = "scripts/deps/source-versions"
SOURCES_FOLDER = "debian-sources"
UNAVAILABLE = "UNAVAILABLE.txt"
UNAVAILABLE_INTRO = """\
The Debian source packages below went into the shipped files, but the mirror that the build
fetched the sources from did not serve them, so they are not in this archive. Each is in
Debian's archive under this name and version.

"""


def git(root, *arguments):
    return subprocess.run(["git", "-C", root, *arguments], capture_output=True, check=True).stdout


def record_commit(root, path):
    commit = git(root, "rev-parse", "--verify", "HEAD^{commit}").decode().strip() + "\n"
    if os.path.exists(path):
        with open(path, encoding="ascii") as recorded:
            if recorded.read() == commit:
                return
    with open(path, "w", encoding="ascii") as recorded:
        recorded.write(commit)


def top_folder(output):
    name = os.path.basename(output)
    return name[:-len(".tar.xz")] if name.endswith(".tar.xz") else name


def prefix_sources(prefix):
    folder = os.path.join(prefix, "share", "source")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    if not names:
        raise OSError(f"{folder} holds no source files (a prefix built before it kept them: run scripts/setup)")
    return [os.path.join(folder, name) for name in names]


def built_versions(prefix):
    """The "source version" lines of the Debian sources the prefix was built from."""
    folder = os.path.join(prefix, "share", "copyright")
    lines = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name, "version")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as kept:
                lines.append(f"{name} {kept.read().strip()}\n")
    if not lines:
        raise OSError(f"{folder} names no source version (a prefix built before it kept them: run scripts/setup)")
    return "".join(lines)


def unavailable_sources(prefix):
    """The lines "source version" of linked libraries whose source the prefix could not fetch."""
    path = os.path.join(prefix, "share", "source-unavailable")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as listed:
        return sorted({line.strip() for line in listed if line.strip()})


def warn_about_changes(root, commit):
    changed = git(root, "status", "--porcelain").decode().splitlines()
    if changed:
        print(f"make_source_archive: warning: the archive holds the commit {commit[:12]}; "
              f"{len(changed)} uncommitted changes of the tree are not in it", file=sys.stderr)


def write_archive(root, commit, prefix, output):
    top = top_folder(output)
    sources = prefix_sources(prefix)
    versions = built_versions(prefix)
    unavailable = unavailable_sources(prefix)
    warn_about_changes(root, commit)
    if unavailable:
        print(f"make_source_archive: warning: not in the archive, the mirror did not serve them: "
              f"{', '.join(unavailable)}", file=sys.stderr)
    temporary = output + ".part"
    try:
        pack(root, commit, top, sources, versions, unavailable, temporary)
    except BaseException:
        if os.path.exists(temporary):
            os.remove(temporary)
        raise
    os.replace(temporary, output)


def pack(root, commit, top, sources, versions, unavailable, output):
    with open(output, "wb") as packed:
        # The contents are mostly compressed tarballs already: the fastest preset costs nothing in size.
        xz = subprocess.Popen(["xz", "-0", "--threads=0", "-c"], stdin=subprocess.PIPE, stdout=packed)
        with tarfile.open(fileobj=xz.stdin, mode="w|", format=tarfile.PAX_FORMAT,
                          pax_headers={"comment": commit}) as archive:
            tree = subprocess.Popen(["git", "-C", root, "archive", "--format=tar",
                                     f"--prefix={top}/{PROJECT_FOLDER}/", commit], stdout=subprocess.PIPE)
            mtime = 0
            with tarfile.open(fileobj=tree.stdout, mode="r|") as project:
                for member in project:
                    mtime = member.mtime
                    archive.addfile(member, project.extractfile(member) if member.isfile() else None)
            if tree.wait() != 0:
                raise OSError(f"git archive of {commit} failed")
            add_file(archive, f"{top}/{PROJECT_FOLDER}/{PINNED_VERSIONS}", versions.encode(), mtime)
            for source in sources:
                with open(source, "rb") as data:
                    add_file(archive, f"{top}/{SOURCES_FOLDER}/{os.path.basename(source)}", data.read(), mtime)
            if unavailable:
                text = UNAVAILABLE_INTRO + "".join(line + "\n" for line in unavailable)
                add_file(archive, f"{top}/{SOURCES_FOLDER}/{UNAVAILABLE}", text.encode(), mtime)
        xz.stdin.close()
        if xz.wait() != 0:
            raise OSError("xz failed")


def add_file(archive, name, data, mtime):
    member = tarfile.TarInfo(name)
    member.size = len(data)
    member.mtime = mtime
    member.mode = 0o644
    member.uname = member.gname = "root"
    archive.addfile(member, io.BytesIO(data))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the project's git checkout")
    parser.add_argument("--record-commit", help="the file that holds the commit to archive")
    parser.add_argument("--commit-file")
    parser.add_argument("--prefix", help="the dependency prefix")
    parser.add_argument("--output", help="the archive, ending in .tar.xz")
    args = parser.parse_args()
    try:
        if args.record_commit:
            record_commit(args.root, args.record_commit)
            return 0
        if not (args.commit_file and args.prefix and args.output):
            parser.error("--commit-file, --prefix and --output are required")
        with open(args.commit_file, encoding="ascii") as recorded:
            commit = recorded.read().strip()
        write_archive(args.root, commit, args.prefix, args.output)
    except (OSError, subprocess.CalledProcessError) as error:
        detail = error.stderr.decode(errors="replace").strip() if getattr(error, "stderr", None) else error
        print(f"make_source_archive: {detail}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the notices file that ships beside the program.

Which libraries went into the shipped files comes from their linker maps; each library's text
is its source package's own copyright file: for the dependency prefix the copy that
scripts/deps/build-prefix keeps, for the toolchain's libraries the installed package's
/usr/share/doc/<package>/copyright. A library whose package or text cannot be found stops the
build: a shipped file must not carry a library without its notice.

It opens with the program's own licence and where its source is, and is written as every text
beside the program is (cmake/notepad_text.py).
"""
import argparse
import os
import re
import subprocess
import sys

from notepad_text import read_text, write_notepad_text

RULE = "=" * 78
SUBRULE = "-" * 78
# The program itself: MuPDF and jbig2dec, linked in, are AGPL-3.0-or-later, which the whole
# program then is; FreeType's other option, its own licence, does not go with that one.
OWN_LICENCE = [
    "Korvell OCR 按 GNU Affero 通用公共许可证第 3 版或（由您选择）任何更新版本（AGPL-3.0-or-later）授权，"
    "许可证全文见同一文件夹中的 {licence}。本版本的完整对应源代码（本项目的源代码树，以及构建时所用每个库的 Debian "
    "源码包和我们的补丁）在与本程序一同分发的 {archive} 中。其中的 FreeType 按其 GNU 通用公共许可证第 2 版或更新版本的选项使用。",
    "Korvell OCR is licensed under the GNU Affero General Public License, version 3 or (at your",
    "option) any later version (AGPL-3.0-or-later); its full text is in {licence} beside this file.",
    "The complete corresponding source of this release (the project's source tree, and the Debian",
    "source package of every library built into it, with our patches) is in {archive},",
    "distributed together with this program. FreeType is used in it under its GNU General Public",
    "License, version 2 or later option.",
    "",
]
INTRO = [
    "Korvell OCR 包含下列第三方软件。每一节先列出软件包、版本及其所在的库文件，然后是该软件的版权声明和许可证全文。",
    "Korvell OCR contains the third-party software below. Each section names the package, its",
    "version and the library files it went into, followed by its copyright notices and licence text.",
]


class NoticeError(Exception):
    pass


# "archive(member)" at the start of a line of the map's first section, the referring file after
# it; an archive's name need not end in .a (import libraries may be called NetWork.lib).
ARCHIVE_MEMBER = re.compile(r"^(\S+)\([^)]*\)(?:\s|$)")
LOADED_OBJECT = re.compile(r"^LOAD (\S+\.o(?:bj)?)$")


def linked_files(map_path, link_folder):
    """Archives that gave members to the link, and object files it loaded (start-up code).
    The linker ran in link_folder: relative paths in the map start there."""
    found = set()
    in_members = False
    with open(map_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if line.startswith("Archive member included"):
                in_members = True
                continue
            if in_members and line and not line[0].isspace() and not ARCHIVE_MEMBER.match(line):
                in_members = False
            match = ARCHIVE_MEMBER.match(line) if in_members else LOADED_OBJECT.match(line)
            if match:
                found.add(os.path.realpath(os.path.join(link_folder, match.group(1))))
    return found


class Owners:
    """Finds the package, version and copyright file of a library file."""

    def __init__(self, prefix, prefix_sources, own):
        self.prefix_lib = os.path.realpath(os.path.join(prefix, "lib")) + os.sep
        self.prefix = prefix
        self.own = os.path.realpath(own) + os.sep
        self.sources = {}
        with open(prefix_sources, encoding="utf-8") as lines:
            for line in lines:
                parts = line.split()
                if len(parts) == 2:
                    self.sources[parts[0]] = parts[1]
        self.installed = {}

    def is_own(self, path):
        return path.startswith(self.own)

    def look_up(self, paths):
        """Asks the package database once for every installed file among paths: it reads all
        its file lists at each call, so a call per file would cost seconds each on a busy
        machine."""
        wanted = sorted({p for p in paths if not self.is_own(p) and not p.startswith(self.prefix_lib)
                         and p not in self.installed})
        if wanted:
            self.installed.update(installed_owners(wanted))

    def owner(self, path):
        """(package, version, copyright file) of a library file that is not our own."""
        if path.startswith(self.prefix_lib):
            return self._prefix_owner(path)
        self.look_up([path])
        return self.installed[path]

    def _prefix_owner(self, path):
        source = self.sources.get(os.path.basename(path))
        if not source:
            raise NoticeError(f"{path}: no source package is known for this prefix library "
                              "(cmake/Dependencies.cmake names one for each)")
        folder = os.path.join(self.prefix, "share", "copyright", source)
        copyright_file = os.path.join(folder, "copyright")
        if not os.path.isfile(copyright_file):
            raise NoticeError(f"{path}: the prefix keeps no copyright file of {source} "
                              "(a prefix built before it kept them: run scripts/setup)")
        with open(os.path.join(folder, "version"), encoding="utf-8") as version:
            return source, version.read().strip(), copyright_file


def installed_owners(paths):
    """{path: (package, version, copyright file)} for installed files, in two queries."""
    # "package[:arch][, package...]: path" a line; diversions add lines of their own.
    found = subprocess.run(["dpkg-query", "-S", *paths], capture_output=True, text=True)
    wanted = set(paths)
    package_of = {}
    for line in found.stdout.splitlines():
        if line.startswith(("diversion by ", "local diversion ")):
            continue
        packages, separator, path = line.partition(": ")
        if separator and path in wanted and path not in package_of:
            package_of[path] = packages.split(",")[0].split(":")[0].strip()
    for path in paths:
        if path not in package_of:
            raise NoticeError(f"{path}: no installed package holds this file")
    packages = sorted(set(package_of.values()))
    listed = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Version}\n", *packages],
                            capture_output=True, text=True, check=True).stdout
    version_of = {}
    for line in listed.splitlines():
        package, _, version = line.partition("\t")
        version_of.setdefault(package, version)
    owners = {}
    for path, package in package_of.items():
        copyright_file = f"/usr/share/doc/{package}/copyright"
        if not os.path.isfile(copyright_file):
            raise NoticeError(f"{path}: package {package} has no {copyright_file}")
        owners[path] = package, version_of[package], copyright_file
    return owners


def sections(maps, owners):
    """[(heading lines, text)]: one section for each distinct text, packages sharing it together."""
    linked = set()
    for map_path in maps:
        linked |= {path for path in linked_files(map_path, owners.own) if not owners.is_own(path)}
    owners.look_up(linked)
    files_of = {}
    for path in sorted(linked):
        files_of.setdefault(owners.owner(path), set()).add(os.path.basename(path))
    by_text = {}
    for (package, version, copyright_file), files in sorted(files_of.items()):
        heading = f"{package} {version}: {', '.join(sorted(files))}"
        by_text.setdefault(read_text(copyright_file), []).append(heading)
    return sorted(((headings, text) for text, headings in by_text.items()), key=lambda s: s[0])


def notices_text(maps, owners, licence, archive):
    lines = [line.format(licence=licence, archive=archive) for line in OWN_LICENCE] + INTRO
    for headings, text in sections(maps, owners):
        lines += ["", RULE, *headings, SUBRULE, text]
    return "\n".join(lines) + "\n"


def read_sections(text):
    """{heading line: section text} of notices text with LF line ends: what notices_text wrote."""
    found = {}
    for block in text.split("\n" + RULE + "\n")[1:]:
        headings, _, body = block.partition("\n" + SUBRULE + "\n")
        for heading in headings.split("\n"):
            found[heading] = body.rstrip("\n")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--prefix", required=True, help="the dependency prefix")
    parser.add_argument("--prefix-sources", required=True, help="lines 'library.a source-package'")
    parser.add_argument("--own", required=True, help="the build folder: its libraries are our own")
    parser.add_argument("--licence", required=True, help="the name of the program's licence file beside it")
    parser.add_argument("--source-archive", required=True, help="the name of the program's source archive")
    parser.add_argument("--output", required=True)
    parser.add_argument("maps", nargs="+", help="linker maps of the shipped files")
    args = parser.parse_args()
    try:
        text = notices_text(args.maps, Owners(args.prefix, args.prefix_sources, args.own), args.licence,
                            args.source_archive)
    except (NoticeError, OSError, UnicodeDecodeError) as error:
        print(f"make_notices: {error}", file=sys.stderr)
        # An older file must not pass for the notices of the new build.
        if os.path.exists(args.output):
            os.remove(args.output)
        return 1
    write_notepad_text(args.output, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

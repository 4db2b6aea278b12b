#!/usr/bin/env python3
"""The notices beside the program: they open with the program's own licence, whose text is beside
them, and its source archive; every library that the linker maps show inside a shipped file, from
the dependency prefix or from the toolchain, has its package's copyright text there, in a form
Notepad shows right; and a library whose notice cannot be found stops the notices instead of
being left out."""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
import make_notices  # noqa: E402

failures = []


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def read_notepad_text(path):
    """The text of a file beside the program, with LF line ends; fails unless Notepad shows it right."""
    with open(path, "rb") as shipped:
        raw = shipped.read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        fail(f"{os.path.basename(path)} has no UTF-8 byte order mark")
    if raw.replace(b"\r\n", b"").count(b"\n") or raw.replace(b"\r\n", b"").count(b"\r"):
        fail(f"{os.path.basename(path)} has line ends other than CR LF")
    return raw.decode("utf-8-sig").replace("\r\n", "\n")


def check_own_licence(args, notices):
    """The licence beside the program is the project's, and the notices open with it and the source."""
    licence = read_notepad_text(args.licence)
    if licence.rstrip("\n") != make_notices.read_text(args.licence_text):
        fail(f"{args.licence} is not the text of {args.licence_text}")
    opening = notices.split(make_notices.RULE, 1)[0]
    for wanted in ("GNU Affero General Public License, version 3 or", os.path.basename(args.licence),
                   args.source_archive, "FreeType is used in it under its GNU General Public"):
        if wanted not in opening.replace("\n", " "):
            fail(f"the notices do not open with \"{wanted}\"")


def check_shipped(args):
    notices = read_notepad_text(args.notices)
    check_own_licence(args, notices)
    sections = make_notices.read_sections(notices)
    owners = make_notices.Owners(args.prefix, args.prefix_sources, args.own)
    linked = {map_path: make_notices.linked_files(map_path, owners.own) for map_path in args.maps}
    owners.look_up(set().union(*linked.values()))
    seen = set()
    for map_path in args.maps:
        for path in linked[map_path]:
            if owners.is_own(path) or path in seen:
                continue
            seen.add(path)
            package, version, copyright_file = owners.owner(path)
            name = os.path.basename(path)
            heading = next((h for h in sections
                            if h.startswith(f"{package} {version}: ") and name in h.split(": ", 1)[1].split(", ")),
                           None)
            if heading is None:
                fail(f"{name} ({package}), linked into {os.path.basename(map_path)}, has no notice")
            elif sections[heading] != make_notices.read_text(copyright_file):
                fail(f"the notice of {package} is not the text of {copyright_file}")
    prefix_lib = os.path.realpath(os.path.join(args.prefix, "lib"))
    if not any(p.startswith(prefix_lib + os.sep) for p in seen):
        fail("the maps show no library of the dependency prefix: the check saw nothing")
    return len(seen)


def check_refusals(args):
    """The notices are not written when a linked library cannot be placed."""
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        os.makedirs(os.path.join(prefix, "lib"))
        os.makedirs(os.path.join(prefix, "share", "copyright", "known"))
        for library in ("libunnamed.a", "libknown.a", "libtextless.a"):
            open(os.path.join(prefix, "lib", library), "wb").close()
        with open(os.path.join(prefix, "share", "copyright", "known", "copyright"), "w") as text:
            text.write("Copyright known\n")
        with open(os.path.join(prefix, "share", "copyright", "known", "version"), "w") as version:
            version.write("1.0-1\n")
        sources = os.path.join(work, "sources.txt")
        with open(sources, "w") as listing:
            listing.write("libknown.a known\nlibtextless.a textless\n")
        cases = [
            ("a prefix library of no known source", "libunnamed.a"),
            ("a prefix library whose source kept no copyright file", "libtextless.a"),
            ("a file no installed package holds, named as import libraries may be", os.path.join(work, "stray.lib")),
        ]
        for what, library in cases:
            library_path = library if os.path.isabs(library) else os.path.join(prefix, "lib", library)
            map_path = os.path.join(work, "test.map")
            with open(map_path, "w") as linker_map:
                linker_map.write("Archive member included to satisfy reference by file (symbol)\n\n"
                                 f"{os.path.join(prefix, 'lib', 'libknown.a')}(a.o)\n"
                                 f"                              main.o (a)\n"
                                 f"{library_path}(b.o)  main.o (b)\n\nDiscarded input sections\n")
            output = os.path.join(work, "notices.txt")
            open(output, "w").close()  # an older file must not survive
            run = subprocess.run([sys.executable, make_notices.__file__, "--prefix", prefix,
                                  "--prefix-sources", sources, "--own", os.path.join(work, "build"),
                                  "--licence", "LICENSE.txt", "--source-archive", "source.tar.xz",
                                  "--output", output, map_path], capture_output=True, text=True)
            if run.returncode == 0 or os.path.exists(output):
                fail(f"{what} did not stop the notices")
            elif os.path.basename(library_path) not in run.stderr:
                fail(f"{what}: the error does not name the library: {run.stderr.strip()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--notices", required=True)
    parser.add_argument("--licence", required=True, help="the licence file beside the program")
    parser.add_argument("--licence-text", required=True, help="the project's licence")
    parser.add_argument("--source-archive", required=True, help="the source archive's name")
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--prefix-sources", required=True)
    parser.add_argument("--own", required=True)
    parser.add_argument("maps", nargs="+")
    args = parser.parse_args()
    count = check_shipped(args)
    check_refusals(args)
    if not failures:
        print(f"{count} linked libraries, each with its notice; unplaceable libraries stop the notices")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

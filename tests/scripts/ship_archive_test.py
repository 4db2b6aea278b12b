#!/usr/bin/env python3
"""Whatever target builds the ship folder, the source archive beside it is of the commit its
programs were built from.

A small project in a git repository of its own, with a copy of this tree's cmake/ folder, uses
cmake/Shipping.cmake as the program's build does, with one part that stands in for the programs
(it notes the commit it was built at); after each new commit one target is built and the archive
must name that commit. In this build's own graph, every target that builds the ship folder writes
the archive."""
import argparse
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

failures = []

# (target built after a new commit, whether it builds the programs too)
STEPS = [
    ("ship", True),            # a build of the ship folder alone, in a fresh build folder
    ("source_archive", False),
    ("ship", True),            # the archive of the commit before is there already
    ("all", True),
]

TRIAL_CMAKELISTS = """\
cmake_minimum_required(VERSION 3.20)
project(ShipTrial NONE)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake)
include(Shipping)
add_custom_target(programs ALL COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse HEAD > ${CMAKE_BINARY_DIR}/built-from.txt)
korvell_ship_folder_part(programs)
korvell_source_archive()
korvell_ship_target()
"""

VERSION_HEADER = "".join(f"#define KORVELL_VERSION_{part} {number}\n"
                         for part, number in [("MAJOR", 1), ("MINOR", 2), ("BUILD", 3), ("REVISION", 4)])
ARCHIVE = "Korvell_OCR-1.2.3.4-source.tar.xz"


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def run(*command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def archived_commit(path):
    with tarfile.open(path, "r:xz") as archive:
        return archive.pax_headers.get("comment", "")


def make_trial(temp, root):
    prefix = os.path.join(temp, "prefix")
    write(os.path.join(prefix, "share", "source", "example_1.0-1.dsc"), "Source: example\n")
    write(os.path.join(prefix, "share", "copyright", "example", "version"), "1.0-1\n")
    tree = os.path.join(temp, "tree")
    shutil.copytree(os.path.join(root, "cmake"), os.path.join(tree, "cmake"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    write(os.path.join(tree, "CMakeLists.txt"), TRIAL_CMAKELISTS)
    write(os.path.join(tree, "core", "VersionNumbers.h"), VERSION_HEADER)
    run("git", "init", "-q", tree)
    return prefix, tree


def commit(tree, number):
    write(os.path.join(tree, "change.txt"), f"change {number}\n")
    run("git", "-C", tree, "add", "-A")
    run("git", "-C", tree, "commit", "-q", "-m", f"change {number}")
    return run("git", "-C", tree, "rev-parse", "HEAD").strip()


def check_trial(args):
    os.environ.update(GIT_AUTHOR_NAME="trial", GIT_AUTHOR_EMAIL="trial@localhost",
                      GIT_COMMITTER_NAME="trial", GIT_COMMITTER_EMAIL="trial@localhost")
    with tempfile.TemporaryDirectory() as temp:
        prefix, tree = make_trial(temp, args.root)
        build = os.path.join(temp, "build")
        commit(tree, 0)
        run("cmake", "-S", tree, "-B", build, "-G", "Ninja", f"-DKORVELL_DEPS_PREFIX={prefix}",
            f"-DCMAKE_OBJCOPY={args.objcopy}")
        for number, (target, builds_programs) in enumerate(STEPS, 1):
            head = commit(tree, number)
            run("cmake", "--build", build, "--target", target)
            archive = os.path.join(build, ARCHIVE)
            if not os.path.exists(archive):
                fail(f"step {number}: building {target} left no source archive")
                continue
            got = archived_commit(archive)
            if got != head:
                fail(f"step {number}: after building {target} at {head[:12]} the archive is of {got[:12] or 'no commit'}")
            if builds_programs:
                with open(os.path.join(build, "built-from.txt"), encoding="ascii") as noted:
                    built = noted.read().strip()
                if built != got:
                    fail(f"step {number}: {target} built the programs at {built[:12]}, the archive at {got[:12]}")


def check_own_graph(args):
    """The archive is written by what `ship` and `all` of this build run."""
    for target in ("ship", "all"):
        commands = run("ninja", "-C", args.build, "-t", "commands", target).splitlines()
        if not any(f"--output {args.archive}" in command for command in commands):
            fail(f"building {target} in {args.build} does not write {os.path.basename(args.archive)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="the project's tree")
    parser.add_argument("--objcopy", required=True, help="the toolchain's objcopy")
    parser.add_argument("--build", required=True, help="this build folder")
    parser.add_argument("--archive", required=True, help="this build's source archive")
    args = parser.parse_args()
    try:
        check_trial(args)
        check_own_graph(args)
    except RuntimeError as error:
        fail(str(error))
    if not failures:
        print(f"after {len(STEPS)} commits each build of the ship folder carried the archive of its own commit")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

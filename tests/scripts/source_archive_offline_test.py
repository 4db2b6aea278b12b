#!/usr/bin/env python3
"""A tree unpacked from the source archive, with the archive's debian-sources/ as the download
cache's sources (as the README says), finds every dependency source at the version its prefix was
built from and unpacks it: without a network, whatever apt's lists say. The trial stops before
compiling (scripts/deps/build-prefix --unpack-only) and leaves no prefix behind."""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
from make_source_archive import PINNED_VERSIONS, PROJECT_FOLDER, SOURCES_FOLDER, top_folder  # noqa: E402

failures = []

# apt's lists as they may be on the machine that rebuilds: (what they say, apt-cache to put first on PATH)
NEWER_UPLOAD = """\
#!/bin/sh
# Names an upload newer than any pinned one for every source package asked about.
[ "$1" = showsrc ] || exit 100
for name; do :; done
printf 'Package: %s\\nVersion: 99:1.0-1\\n\\n' "$name"
"""
CASES = [
    ("apt knows none of the sources", None),
    ("apt names a newer upload of each", NEWER_UPLOAD),
]


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}")


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    os.chmod(path, mode)


def empty_apt(folder):
    """An apt configuration with no sources and no lists: apt can neither name nor fetch a source."""
    os.makedirs(os.path.join(folder, "lists", "partial"))
    os.makedirs(os.path.join(folder, "sources.list.d"))
    write(os.path.join(folder, "sources.list"), "")
    config = os.path.join(folder, "apt.conf")
    write(config, f'Dir::State::Lists "{folder}/lists";\n'
                  f'Dir::Etc::SourceList "{folder}/sources.list";\n'
                  f'Dir::Etc::SourceParts "{folder}/sources.list.d";\n'
                  'Dir::Cache::pkgcache "";\nDir::Cache::srcpkgcache "";\n')
    return config


def without_network():
    """The command prefix that cuts the trial off any network, where this machine allows it."""
    if subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode == 0:
        return ["unshare", "-n"]
    print("note: unshare -n is not allowed here; apt has no sources to fetch from all the same")
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--archive", required=True)
    parser.add_argument("--arch", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as temp:
        subprocess.run(["tar", "-xJf", args.archive, "-C", temp], check=True)
        unpacked = os.path.join(temp, top_folder(args.archive))
        tree = os.path.join(unpacked, PROJECT_FOLDER)
        cache = os.path.join(temp, "cache")
        os.makedirs(cache)
        os.rename(os.path.join(unpacked, SOURCES_FOLDER), os.path.join(cache, "sources"))
        pins = os.path.join(tree, PINNED_VERSIONS)
        if not os.path.exists(pins):
            fail(f"the archive's tree names no source versions ({PINNED_VERSIONS})")
            return 1
        with open(pins, encoding="utf-8") as listed:
            pinned = sorted(line for line in listed.read().splitlines() if line)
        apt_config = empty_apt(os.path.join(temp, "apt"))
        isolate = without_network()
        trials = []
        for number, (what, apt_cache) in enumerate(CASES):
            path = os.environ["PATH"]
            if apt_cache:
                stubs = os.path.join(temp, f"stubs-{number}")
                write(os.path.join(stubs, "apt-cache"), apt_cache, 0o755)
                path = stubs + os.pathsep + path
            environment = dict(os.environ, PATH=path, APT_CONFIG=apt_config, KORVELL_DEPS_CACHE=cache)
            command = isolate + ["bash", os.path.join(tree, "scripts", "deps", "build-prefix"), args.arch,
                                 "--unpack-only"]
            trials.append((what, subprocess.Popen(command, env=environment, stdout=subprocess.PIPE,
                                                  stderr=subprocess.PIPE, text=True)))
        for what, trial in trials:
            out, err = trial.communicate()
            found = sorted(line for line in out.splitlines() if line)
            if trial.returncode != 0:
                fail(f"{what}: the sources were not all found and unpacked ({trial.returncode}):\n{err.strip()}")
            elif found != pinned:
                fail(f"{what}: unpacked {found}, the tree pins {pinned}")
        left = sorted(set(os.listdir(cache)) - {"sources"})
        if left:
            fail(f"the trials left {left} in the dependency cache")
    if not failures:
        print(f"with no network, each of {len(CASES)} states of apt's lists: the {len(pinned)} pinned "
              f"sources found in the archive's files and unpacked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

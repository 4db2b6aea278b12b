#!/usr/bin/env python3
"""Renders the 100-page text PDF of the fixtures to JPEG files through the program's PDF road
(under wine64) and with the host's mutool at the same resolution (72 dpi), and prints both times,
their ratio and the Wine process's peak memory.

  run_benchmark.py BUILD_FOLDER      (e.g. build/x86_64, after a build)

Debian's mutool writes no JPEG, so its side is `mutool draw` to PPM followed by cjpeg
(libjpeg-turbo-progs) for each page."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "..", "harness", "run_wine.py")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_ours(build, pdf, out):
    template = os.path.join(build, "wine-template")
    subprocess.run([sys.executable, RUNNER, "--make-template", template], check=True)
    program = os.path.join(build, "bin", "pdf_render_benchmark.exe")
    started = time.monotonic()
    result = subprocess.run(
        ["/usr/bin/time", "-v", sys.executable, RUNNER, "--template", template,
         "--work-root", os.path.join(build, "wine-runs"), "--", program, windows_path(pdf), windows_path(out)],
        capture_output=True, text=True)
    wall = time.monotonic() - started
    if result.returncode != 0:
        sys.exit("benchmark program failed:\n" + result.stdout + result.stderr)
    pages, seconds = re.search(r"pages (\d+) seconds ([\d.]+)", result.stdout).groups()
    peak_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))
    return int(pages), float(seconds), wall, peak_kb


def run_mutool(pdf, out):
    started = time.monotonic()
    subprocess.run(["mutool", "draw", "-q", "-r", "72", "-o", os.path.join(out, "%d.ppm"), pdf],
                   check=True, stderr=subprocess.DEVNULL)
    for name in sorted(os.listdir(out)):
        base = os.path.join(out, name[:-4])
        subprocess.run(["cjpeg", "-outfile", base + ".jpg", base + ".ppm"], check=True)
    return time.monotonic() - started


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/x86_64")
    pdf = os.path.join(build, "tests", "pdf", "fixtures", "bench-100.pdf")
    work = tempfile.mkdtemp(prefix="pdf-bench-")
    try:
        ours_out, mutool_out = os.path.join(work, "ours"), os.path.join(work, "mutool")
        os.makedirs(ours_out)
        os.makedirs(mutool_out)
        pages, seconds, wall, peak_kb = run_ours(build, pdf, ours_out)
        mutool_seconds = run_mutool(pdf, mutool_out)
        print("pages rendered:            %d" % pages)
        print("ours, page loop:           %.3f s" % seconds)
        print("ours, whole Wine run:      %.3f s" % wall)
        print("mutool draw + cjpeg:       %.3f s" % mutool_seconds)
        print("ratio (page loop/mutool):  %.2f" % (seconds / mutool_seconds))
        print("ratio (Wine run/mutool):   %.2f" % (wall / mutool_seconds))
        print("peak memory of Wine run:   %.1f MB" % (peak_kb / 1024.0))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

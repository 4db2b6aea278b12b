#!/usr/bin/env python3
"""Renders the 100-page text PDF of the fixtures to JPEG files through the program's PDF road
(under wine64) and with the host's mutool at the same resolution (72 dpi), then recognises the
same PDF in a whole recognition run (kind 2, .txt output) against the local stand-ins, which
answer at once. Prints the times, their ratios to mutool's, the run's stages and peak memory, and
the run with the OCR stand-in closing each connection after its answer against keeping them,
with the TLS handshakes of each.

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


def run_wine(build, program, arguments, standins=False):
    """Runs a benchmark program of the build under Wine; its output, wall time and peak RSS."""
    template = os.path.join(build, "wine-template")
    subprocess.run([sys.executable, RUNNER, "--make-template", template], check=True)
    options = ["--standins"] if standins else []
    started = time.monotonic()
    result = subprocess.run(
        ["/usr/bin/time", "-v", sys.executable, RUNNER, "--template", template,
         "--work-root", os.path.join(build, "wine-runs")] + options +
        ["--", os.path.join(build, "bin", program)] + arguments,
        capture_output=True, text=True)
    wall = time.monotonic() - started
    if result.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (program, result.stdout, result.stderr))
    peak_kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr).group(1))
    return result.stdout, wall, peak_kb


def run_ours(build, pdf, out):
    output, wall, peak_kb = run_wine(build, "pdf_render_benchmark.exe", [windows_path(pdf), windows_path(out)])
    pages, seconds = re.search(r"pages (\d+) seconds ([\d.]+)", output).groups()
    return int(pages), float(seconds), wall, peak_kb


def run_recognition(build, pdf):
    output, wall, peak_kb = run_wine(build, "recog_run_benchmark.exe", [windows_path(pdf)], standins=True)
    run = re.search(r"run pages (\d+) seconds ([\d.]+) peak_mb ([\d.]+)", output).groups()
    stages = re.search(r"stages pages (\d+) drawing ([\d.]+) encoding ([\d.]+) preparation ([\d.]+) "
                       r"round_trip ([\d.]+) statistics ([\d.]+)", output).groups()
    connections = {int(found[0]): (int(found[1]), float(found[2]), int(found[3]), float(found[4]), int(found[5]))
                   for found in re.findall(r"connections keep_alive (\d) pages (\d+) seconds ([\d.]+) handshakes (-?\d+) "
                                           r"round_trip ([\d.]+) round_trip_handshakes (-?\d+)", output)}
    return {"pages": int(run[0]), "seconds": float(run[1]), "peak_mb": float(run[2]), "connections": connections,
            "drawing": float(stages[1]), "encoding": float(stages[2]), "preparation": float(stages[3]),
            "round_trip": float(stages[4]), "statistics": float(stages[5]), "wall": wall, "peak_kb": peak_kb}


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

        run = run_recognition(build, pdf)
        stage_keys = ("drawing", "encoding", "preparation", "round_trip", "statistics")
        stages = sum(run[key] for key in stage_keys)
        print()
        print("whole recognition run (kind 2, .txt, stand-ins answering at once)")
        print("pages recognised:          %d" % run["pages"])
        print("run, Start to end message: %.3f s" % run["seconds"])
        print("ratio (run/mutool):        %.2f   (target: at most 1.5)" % (run["seconds"] / mutool_seconds))
        print("stages, timed apart on the same pages:")
        for name, key in (("page drawing (MuPDF, DDB)", "drawing"), ("JPEG encoding (GDI+)", "encoding"),
                          ("upload preparation", "preparation"), ("OCR round trip", "round_trip"),
                          ("statistics queuing", "statistics")):
            print("  %-27s %.3f s  %.1f ms/page  %4.1f%%" % (
                name + ":", run[key], 1000 * run[key] / run["pages"], 100 * run[key] / run["seconds"]))
        print("  %-27s %.3f s  (progress, items, output, and the stand-ins sharing one Python process)"
              % ("rest of the run:", run["seconds"] - stages))
        print("OCR connections, best of two rounds (run; OCR round trips alone):")
        for keep, label in ((0, "stand-in closes each one"), (1, "stand-in keeps them")):
            pages, seconds, handshakes, round_trip, round_trip_handshakes = run["connections"][keep]
            print("  %-27s %.1f ms/page, %d TLS handshakes; %.1f ms/page, %d TLS handshakes" % (
                label + ":", 1000 * seconds / pages, handshakes, 1000 * round_trip / pages, round_trip_handshakes))
        print("peak working set of run:   %.1f MB   (target: under 150)" % run["peak_mb"])
        print("peak RSS of Wine process:  %.1f MB" % (run["peak_kb"] / 1024.0))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

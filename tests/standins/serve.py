#!/usr/bin/env python3
"""Runs the local stand-ins of the cloud OCR service and of the web service on their own, for a
local run of the program: starts them, points the program in PROGRAM_FOLDER at them through the
section "service" of the config.ini beside it (its other settings stay), prints "ready" and serves
until it is stopped (Ctrl+C or SIGTERM).

  serve.py PROGRAM_FOLDER [--certs FOLDER]
"""
import argparse
import os
import signal
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from harness.run_wine import windows_path, write_service_settings  # noqa: E402
from standins.base import Answer  # noqa: E402
from standins.stack import StandinStack  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program_folder")
    parser.add_argument("--certs", help="folder of the test certificates (made when missing)")
    args = parser.parse_args()
    folder = os.path.abspath(args.program_folder)
    certs = os.path.abspath(args.certs or os.path.join(folder, "..", "certs"))
    stopped = threading.Event()
    for signum in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signum, lambda *_: stopped.set())
    stack = StandinStack(certs, windows_path).start()
    try:
        # The start's silent update check finds nothing, so that a local run opens without an
        # update offer; the menu's update check gets the stand-in's usual offer.
        stack.web.script("System.Upgrade", [Answer.json({"success": False})])
        environment = stack.environment()
        write_service_settings(folder, environment)
        for name, value in sorted(environment.items()):
            print("%s=%s" % (name, value))
        print("ready", flush=True)
        stopped.wait()
    finally:
        stack.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

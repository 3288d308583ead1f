#!/usr/bin/env python3
"""Window start-up: from starting the game to its first frame on screen, against a limit.

Run on a display, e.g. `xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup/startup.py BINARY`.
The time runs from just before the process starts to the moment it logs its first presented
frame; the audio device and the rest of the machine are left as they are.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT_MS = 150.0
MARK = "Window: first frame shown"


def one_run(binary, data_dir):
    start = time.monotonic()
    game = subprocess.Popen([binary, "--data-dir", data_dir], stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            text=True)
    shown = None
    for line in game.stderr:
        if MARK in line:
            shown = (time.monotonic() - start) * 1000.0
            break
    game.send_signal(signal.SIGTERM)
    game.communicate(timeout=30)
    if shown is None:
        sys.exit(f"the game never showed a frame (exit status {game.returncode})")
    return shown


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run under xvfb-run")
    with tempfile.TemporaryDirectory() as data:
        one_run(args.binary, data)  # warms the file cache and writes the first save
        times = [one_run(args.binary, data) for _ in range(args.runs)]
    best, median = min(times), statistics.median(times)
    verdict = "met" if median <= LIMIT_MS else "not met"
    print(f"start to first frame: min {best:.0f} ms, median {median:.0f} ms over {args.runs} runs "
          f"(limit {LIMIT_MS:.0f} ms: {verdict})")


if __name__ == "__main__":
    main()

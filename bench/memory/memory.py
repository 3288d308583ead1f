#!/usr/bin/env python3
"""Resident memory of the game against its limits: headless at the menu and in a level, headless
over the whole game (the bot plays all nine stages), and in the window at the menu.

`bench/memory/memory.py BINARY` runs each case five times with `--rss` and reports the minimum and
median of what the game logs. The window case needs a display; it runs under `xvfb-run` when
DISPLAY is not set and xvfb-run is installed.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

REPORT = re.compile(r"Memory: ([0-9.]+) MiB (resident at the menu|resident in a level|peak resident over the run)")

# (what, command-line arguments, logged figure, limit in MiB or None)
CASES = [
    ("headless, at the menu", ["--headless", "--seconds", "3"], "resident at the menu", None),
    ("headless, in a level", ["--headless", "--autoplay"], "resident in a level", 64.0),
    ("headless, whole game", ["--headless", "--autoplay"], "peak resident over the run", 80.0),
    ("window, at the menu", [], "resident at the menu", 96.0),
]


def run(binary, args, window):
    command = [binary, "--rss"] + args
    if window and not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            return None
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    with tempfile.TemporaryDirectory() as data:
        done = subprocess.run(command + ["--data-dir", data], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {done.returncode}:\n{done.stderr[-2000:]}")
    return {m.group(2): float(m.group(1)) for m in REPORT.finditer(done.stderr)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    results = {}
    for what, case_args, figure, limit in CASES:
        window = "--headless" not in case_args
        key = (tuple(case_args), window)
        if key not in results:
            results[key] = [run(args.binary, case_args, window) for _ in range(args.runs)]
        if any(r is None for r in results[key]):
            print(f"{what}: skipped (no display)")
            continue
        values = [r[figure] for r in results[key] if figure in r]
        if len(values) != args.runs:
            sys.exit(f"{what}: the game did not report '{figure}' on every run")
        best, median = min(values), statistics.median(values)
        verdict = "" if limit is None else f" (limit {limit:.0f} MiB: {'met' if median <= limit else 'not met'})"
        print(f"{what}: min {best:.1f} MiB, median {median:.1f} MiB over {args.runs} runs{verdict}")


if __name__ == "__main__":
    main()

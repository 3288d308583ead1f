#!/usr/bin/env python3
"""The bot playing all nine stages headless (`--headless --autoplay`), wall and CPU time, against a limit.

    bench/autoplay/autoplay.py build/release/app/scrapbeat --runs 5
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT_S = 4.0


def one_run(binary):
    with tempfile.TemporaryDirectory() as data:
        before = os.times()
        start = time.monotonic()
        done = subprocess.run([binary, "--headless", "--autoplay", "--data-dir", data],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.monotonic() - start
        after = os.times()
    if done.returncode != 0:
        sys.exit(f"the autoplay run failed with exit status {done.returncode}")
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return wall, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    runs = [one_run(args.binary) for _ in range(args.runs)]
    walls, cpus = [w for w, _ in runs], [c for _, c in runs]
    median = statistics.median(walls)
    verdict = "met" if median <= LIMIT_S else "not met"
    print(f"all nine stages: wall min {min(walls):.2f} s, median {median:.2f} s; CPU min {min(cpus):.2f} s, "
          f"median {statistics.median(cpus):.2f} s over {args.runs} runs (limit {LIMIT_S:.0f} s wall: {verdict})")


if __name__ == "__main__":
    main()

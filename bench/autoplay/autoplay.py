#!/usr/bin/env python3
"""The bot playing all nine stages headless (`--headless --autoplay`), wall and CPU time, against a limit.

    bench/autoplay/autoplay.py build/release/app/scrapbeat --runs 5
    bench/autoplay/autoplay.py build/release/app/scrapbeat --draw-every-frame --cpu 3

With --draw-every-frame the screen is drawn every frame, as a player sees it (limit 5 s); --cpu pins
the game to one CPU.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT_S = 4.0
DRAWING_LIMIT_S = 5.0


def one_run(binary, draw, cpu):
    command = [binary, "--headless", "--autoplay"] + (["--draw-every-frame"] if draw else [])
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    with tempfile.TemporaryDirectory() as data:
        before = os.times()
        start = time.monotonic()
        done = subprocess.run(command + ["--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
    parser.add_argument("--draw-every-frame", action="store_true", help="draw the screen every frame")
    parser.add_argument("--cpu", type=int, help="pin the game to this one CPU (taskset)")
    args = parser.parse_args()
    runs = [one_run(args.binary, args.draw_every_frame, args.cpu) for _ in range(args.runs)]
    walls, cpus = [w for w, _ in runs], [c for _, c in runs]
    median = statistics.median(walls)
    limit = DRAWING_LIMIT_S if args.draw_every_frame else LIMIT_S
    verdict = "met" if median <= limit else "not met"
    what = ("drawing every frame" if args.draw_every_frame else "without drawing") + (
        f", CPU {args.cpu} only" if args.cpu is not None else "")
    print(f"all nine stages ({what}): wall min {min(walls):.2f} s, median {median:.2f} s; CPU min {min(cpus):.2f} s, "
          f"median {statistics.median(cpus):.2f} s over {args.runs} runs (limit {limit:.0f} s wall: {verdict})")


if __name__ == "__main__":
    main()

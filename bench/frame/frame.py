#!/usr/bin/env python3
"""Level 1-1 as a player sees it: the headless game draws the screen every frame
(`--draw-every-frame FILE`), and the frames of the level (from its start to eight seconds in) give
a median and a 95th percentile; five runs give the min and median of each, against the goals.

    bench/frame/frame.py build/release/app/scrapbeat --runs 5 --cpu 3
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

# One core's frame budget at each size.
GOALS_MS = {"540x960": 3.0, "1080x1920": 8.0}
SCRIPT = "until MENU 30\nclick play\nuntil INGAME 20\ndump {start}\nwait 8\n"


def percentile(sorted_values, share):
    return sorted_values[min(len(sorted_values) - 1, int(share * len(sorted_values)))]


def level_frames(binary, size, cpu):
    """The drawing times (ms) of the level's frames in one run."""
    with tempfile.TemporaryDirectory() as data:
        start, times, script = (os.path.join(data, name) for name in ("start.json", "times.txt", "level.txt"))
        with open(script, "w") as out:
            out.write(SCRIPT.format(start=start))
        command = [binary, "--headless", "--script", script, "--frames", "0", "--size", size,
                   "--draw-every-frame", times, "--data-dir", data]
        if cpu is not None:
            command = ["taskset", "-c", str(cpu)] + command
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode != 0:
            sys.exit(f"the level run at {size} failed with exit status {done.returncode}")
        with open(start) as f:
            first = json.load(f)["frame"]
        with open(times) as f:
            rows = [line.split() for line in f]
    return sorted(float(ms) for frame, ms in rows if int(frame) > first)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="pin the game to this one CPU (taskset)")
    parser.add_argument("--sizes", nargs="*", default=list(GOALS_MS))
    args = parser.parse_args()
    where = f"CPU {args.cpu} only" if args.cpu is not None else "every CPU"
    for size in args.sizes:
        medians, p95s = [], []
        for _ in range(args.runs):
            frames = level_frames(args.binary, size, args.cpu)
            medians.append(statistics.median(frames))
            p95s.append(percentile(frames, 0.95))
        goal = GOALS_MS.get(size)
        verdict = "" if goal is None else f" (goal {goal:g} ms: {'met' if statistics.median(medians) <= goal else 'not met'})"
        print(f"level 1-1 at {size}, {where}: frame median min {min(medians):.2f} ms, median {statistics.median(medians):.2f} ms; "
              f"95th percentile min {min(p95s):.2f} ms, median {statistics.median(p95s):.2f} ms over {args.runs} runs{verdict}")


if __name__ == "__main__":
    main()

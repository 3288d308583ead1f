#!/usr/bin/env python3
"""Level 1-1 as a player sees it: the headless game draws the screen every frame
(`--draw-every-frame FILE`), and the frames of the level (from its start to eight seconds in) give
a median and a 95th percentile; five runs give the min and median of each, against the goals.
Then a sticker is dragged across the page for three seconds: its frames, which redraw only what
changed, against a whole frame of the same level (render_bench replaying bench/scenes on the same
CPU), goal at most a quarter.

    bench/frame/frame.py build/release/app/scrapbeat --runs 5 --cpu 3 \
        --render-bench build/release/bench/render/render_bench
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# One core's frame budget at each size.
GOALS_MS = {"540x960": 3.0, "1080x1920": 8.0}
SCRIPT = "until MENU 30\nclick play\nuntil INGAME 20\ndump {start}\nwait 8\n"
# The apple from the pencil case up onto the page, in screen pixels at 540 x 960 (scaled for others).
DRAG = "until MENU 30\nclick play\nuntil INGAME 20\nwait 2\ndump {start}\ndrag {x0} {y0} {x1} {y1} 3\ndump {end}\n"
DRAG_GOAL = 0.25


def percentile(sorted_values, share):
    return sorted_values[min(len(sorted_values) - 1, int(share * len(sorted_values)))]


def level_frames(binary, size, cpu, drag=False):
    """The drawing times (ms) of the level's frames in one run, and the shares of the screen drawn."""
    with tempfile.TemporaryDirectory() as data:
        start, end, times, script = (os.path.join(data, name)
                                     for name in ("start.json", "end.json", "times.txt", "level.txt"))
        scale = int(size.split("x")[0]) / 540
        with open(script, "w") as out:
            out.write(DRAG.format(start=start, end=end, x0=125 * scale, y0=155 * scale, x1=300 * scale,
                                  y1=600 * scale) if drag else SCRIPT.format(start=start))
        command = [binary, "--headless", "--script", script, "--frames", "0", "--size", size,
                   "--draw-every-frame", times, "--data-dir", data]
        if cpu is not None:
            command = ["taskset", "-c", str(cpu)] + command
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode != 0:
            sys.exit(f"the level run at {size} failed with exit status {done.returncode}")
        with open(start) as f:
            first = json.load(f)["frame"]
        last = None
        if drag:
            with open(end) as f:
                last = json.load(f)["frame"]
        with open(times) as f:
            rows = [[float(v) for v in line.split()] for line in f]
    rows = [r for r in rows if r[0] > first and (last is None or r[0] <= last)]
    return sorted(r[1] for r in rows), sorted(r[2] for r in rows)


def whole_frame_ms(render_bench, size, cpu):
    """One thread's whole frame of level 1-1 at the size, replayed by render_bench."""
    name = f"BM_Game/level-1-1-{size}/ours:1"
    command = [render_bench, f"--benchmark_filter={name}"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    out = re.sub(r"\x1b\[[0-9;]*m", "", subprocess.run(command, capture_output=True, text=True, check=True).stdout)
    found = re.search(re.escape(name) + r"/real_time\s+([0-9.]+) ms", out)
    if not found:
        sys.exit(f"render_bench did not report {name}")
    return float(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, help="pin the game to this one CPU (taskset)")
    parser.add_argument("--sizes", nargs="*", default=list(GOALS_MS))
    parser.add_argument("--render-bench", help="render_bench, for the whole frame the drag is measured against")
    args = parser.parse_args()
    where = f"CPU {args.cpu} only" if args.cpu is not None else "every CPU"
    for size in args.sizes:
        medians, p95s = [], []
        for _ in range(args.runs):
            frames, _ = level_frames(args.binary, size, args.cpu)
            medians.append(statistics.median(frames))
            p95s.append(percentile(frames, 0.95))
        goal = GOALS_MS.get(size)
        verdict = "" if goal is None else f" (goal {goal:g} ms: {'met' if statistics.median(medians) <= goal else 'not met'})"
        print(f"level 1-1 at {size}, {where}: frame median min {min(medians):.2f} ms, median {statistics.median(medians):.2f} ms; "
              f"95th percentile min {min(p95s):.2f} ms, median {statistics.median(p95s):.2f} ms over {args.runs} runs{verdict}")
    if not args.render_bench:
        return
    for size in args.sizes:
        ratios, shares = [], []
        for _ in range(args.runs):
            frames, redrawn = level_frames(args.binary, size, args.cpu, drag=True)
            ratios.append(statistics.median(frames) / whole_frame_ms(args.render_bench, size, args.cpu))
            shares.append(statistics.median(redrawn))
        median = statistics.median(ratios)
        print(f"level 1-1 at {size}, a sticker dragged, {where}: frame / whole frame min {min(ratios):.2f}, "
              f"median {median:.2f} (screen redrawn: median {statistics.median(shares):.2f}) over {args.runs} runs "
              f"(goal <= {DRAG_GOAL}: {'met' if median <= DRAG_GOAL else 'not met'})")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The renderer's ratios over several runs of render_bench, each against its goal.

Each run is one `render_bench` process (repetitions interleaved at random, so that a busy moment of
the machine hits every renderer alike); a ratio is taken within its run, and the minimum and median
over the runs are reported. The llvmpipe peer needs a display: run under `xvfb-run -a`.

    xvfb-run -a bench/render/runs.py build/release/bench/render/render_bench --runs 5
"""
import argparse
import re
import statistics
import subprocess
import sys

# (scene, the ratio's label in render_bench's output, goal)
GOALS = [
    ("opaque", "SDL2 software, 1 vs 1 thread", 30.0),
    ("translucent", "SDL2 software, 1 vs 1 thread", 25.0),
    ("opaque", "pixman, 1 vs 1 thread", 15.0),
    ("translucent", "pixman, 1 vs 1 thread", 15.0),
    ("opaque", "llvmpipe, all vs all threads", 10.0),
    ("translucent", "llvmpipe, all vs all threads", 10.0),
    ("opaque", "ours, 1 thread / 2 threads", 1.8),
    ("translucent", "ours, 1 thread / 2 threads", 1.8),
]
# The game's recorded scenes: full redraw, one thread each against SDL2 and pixman, all threads
# each against llvmpipe.
GAME_GOALS = [("SDL2", 20.0), ("pixman", 12.0), ("llvmpipe", 10.0)]
GAME_LINE = re.compile(r"\s*(\S+)\s+ours\s+([0-9.]+) ms \(1 thread\)\s+([0-9.]+) ms \(all\)\s+SDL2\s+([0-9.]+)x\s+"
                       r"pixman\s+([0-9.]+)x\s+llvmpipe\s+([0-9.]+)x\s+hidden\s+([0-9.]+) %")
REPORTED = [
    "llvmpipe, 1 vs 1 thread",
    "ours, 1 thread / all threads",
    "ours, 1 thread / memset floor",
    "ours, 1 thread / bilinear floor",
]


def one_run(binary, repetitions):
    out = subprocess.run([binary, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true", "--benchmark_color=false"],
                         capture_output=True, text=True, check=True).stdout
    ratios, scene = {}, None
    for line in out.splitlines():
        game = GAME_LINE.match(line)
        if game:
            name = game.group(1)
            for i, key in enumerate(["ours 1 thread ms", "ours all threads ms", "SDL2", "pixman", "llvmpipe", "hidden %"]):
                ratios[("game " + name, key)] = float(game.group(i + 2))
            continue
        heading = re.match(r"\s*(opaque|translucent) scene:", line)
        if heading:
            scene = heading.group(1)
            continue
        value = re.match(r"\s*(.+?):\s+([0-9.]+)x\s*$", line)
        if value and scene:
            ratios[(scene, value.group(1))] = float(value.group(2))
    return ratios


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=3, help="repetitions within a run (median kept)")
    args = parser.parse_args()
    runs = [one_run(args.binary, args.repetitions) for _ in range(args.runs)]
    for scene, label in [(s, l) for s, l, _ in GOALS] + [(s, l) for s in ("opaque", "translucent") for l in REPORTED]:
        if any((scene, label) not in r for r in runs):
            sys.exit(f"render_bench did not report '{label}' for the {scene} scene")

    def summary(key):
        values = [r[key] for r in runs]
        return min(values), statistics.median(values)

    print(f"over {args.runs} runs (min / median):")
    for scene, label, goal in GOALS:
        low, median = summary((scene, label))
        verdict = "met" if median >= goal else "not met"
        print(f"  {scene:11} {label:32} {low:6.2f} / {median:6.2f}x  (goal >= {goal}x: {verdict})")
    for scene in ("opaque", "translucent"):
        for label in REPORTED:
            low, median = summary((scene, label))
            print(f"  {scene:11} {label:32} {low:6.2f} / {median:6.2f}x")
    games = sorted({k[0] for k in runs[0] if k[0].startswith("game ")})
    if games:
        print("game scenes, full redraw (min / median; SDL2 and pixman one thread each, llvmpipe all threads each):")
        print(f"  {'scene':22} {'ours 1 thread':>15} {'ours all':>15} {'vs SDL2':>15} {'vs pixman':>15} {'vs llvmpipe':>15}  hidden")
        for game in games:
            if any((game, "SDL2") not in r for r in runs):
                sys.exit(f"a run of render_bench did not report the {game[5:]} scene")
            cells = []
            for key, unit in [("ours 1 thread ms", " ms"), ("ours all threads ms", " ms"), ("SDL2", "x"), ("pixman", "x"),
                              ("llvmpipe", "x")]:
                low, median = summary((game, key))
                cells.append(f"{low:.2f} / {median:.2f}{unit}".rjust(15))
            print(f"  {game[5:]:22} {' '.join(cells)}  {summary((game, 'hidden %'))[1]:.1f} %")
        for key, goal in GAME_GOALS:
            medians = [summary((game, key))[1] for game in games]
            verdict = "met" if min(medians) >= goal else "not met"
            print(f"  every game scene vs {key}: median of the runs at least {min(medians):.2f}x "
                  f"(goal >= {goal}x: {verdict})")


if __name__ == "__main__":
    main()

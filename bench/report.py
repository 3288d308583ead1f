#!/usr/bin/env python3
"""Runs every bench of the optimised build and writes what they print to bench/results.md, with the
machine and its load: the figures the README's "Measured" section points to.

    python3 bench/report.py                  # every bench, five runs each
    python3 bench/report.py --runs 3 --cpu 5 # fewer runs; one-core figures pinned to CPU 5

The renderer, start-up and window memory benches need a display; they run under `xvfb-run -a`
when DISPLAY is not set.
"""
import argparse
import datetime
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
GAME = os.path.join(BUILD, "app", "scrapbeat")
RENDER_BENCH = os.path.join(BUILD, "bench", "render", "render_bench")
AUDIO_BENCH = os.path.join(BUILD, "bench", "audio", "bench_audio")


def display(command):
    if os.environ.get("DISPLAY") or not shutil.which("xvfb-run"):
        return command
    return ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command


def benches(runs, cpu):
    py = [sys.executable]
    one = ["--cpu", str(cpu)]
    return [
        ("Renderer: synthetic and recorded game scenes against SDL2 software, pixman and llvmpipe",
         display(py + [os.path.join(ROOT, "bench/render/runs.py"), RENDER_BENCH, "--runs", str(runs)])),
        ("A level's frame as a player sees it, one CPU; a dragged sticker against a whole frame",
         py + [os.path.join(ROOT, "bench/frame/frame.py"), GAME, "--runs", str(runs), "--render-bench",
               RENDER_BENCH] + one),
        ("The nine stages played headless, without drawing", py + [os.path.join(ROOT, "bench/autoplay/autoplay.py"),
                                                               GAME, "--runs", str(runs)]),
        ("The nine stages played headless, drawing every frame, one CPU",
         py + [os.path.join(ROOT, "bench/autoplay/autoplay.py"), GAME, "--runs", str(runs), "--draw-every-frame"] + one),
        ("Resident memory", display(py + [os.path.join(ROOT, "bench/memory/memory.py"), GAME, "--runs", str(runs)])),
        ("Window start to first frame", display(py + [os.path.join(ROOT, "bench/startup/startup.py"), GAME, "--runs",
                                                       str(runs)])),
        ("Stripped binary size", py + [os.path.join(ROOT, "bench/size/size.py"), GAME]),
        ("Mixer", [AUDIO_BENCH]),
    ]


def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} hardware threads, {len(os.sched_getaffinity(0))} usable by this process"


def load():
    one, five, fifteen = os.getloadavg()
    return f"{one:.1f} / {five:.1f} / {fifteen:.1f} (1 / 5 / 15 min)"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=0, help="the CPU one-core figures are pinned to")
    parser.add_argument("--out", default=os.path.join(ROOT, "bench", "results.md"))
    args = parser.parse_args()
    for binary in (GAME, RENDER_BENCH, AUDIO_BENCH):
        if not os.path.exists(binary):
            sys.exit(f"{binary} is missing: build the release preset first")
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    lines = ["# Measured", "",
             f"Written by `bench/report.py` on {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC "
             f"at commit {commit}; every figure below is what the bench printed.", "",
             f"- Machine: {machine()}.",
             f"- Load average at the start: {load()}. Figures on a shared, loaded machine vary from run "
             "to run; ratios are taken within one run.", ""]
    failed = False
    for title, command in benches(args.runs, args.cpu):
        print(f"== {title}", flush=True)
        start = time.monotonic()
        done = subprocess.run(command, capture_output=True, text=True)
        output = done.stdout.strip()
        if title == "Mixer":  # the bench's own table is long; its summary lines are what count
            output = "\n".join(line for line in output.splitlines() if not line.startswith(("-", "Run on", "CPU Caches",
                                                                                                "  L", "Load Average")))
        shown = " ".join(os.path.relpath(c, ROOT) if c.startswith(ROOT) else c for c in command if c != sys.executable)
        lines += [f"## {title}", "", f"`{shown}` ({time.monotonic() - start:.0f} s, load then {load()}):", "", "```",
                  output or "(no output)"]
        if done.returncode != 0:
            failed = True
            lines += [f"exit status {done.returncode}: {done.stderr.strip()[-2000:]}"]
        lines += ["```", ""]
        print(output, flush=True)
    lines += [f"Load average at the end: {load()}.", ""]
    with open(args.out, "w") as out:
        out.write("\n".join(lines))
    print(f"wrote {args.out}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

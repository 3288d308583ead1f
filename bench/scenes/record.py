#!/usr/bin/env python3
"""Records the game's own frames for render_bench: the menu, level 1-1 (with its lamp beam), a
drawing page with strokes, a filling page mid-fill and a result screen, each at 540 x 960 and
1080 x 1920, through the headless harness's `record` command, into bench/scenes (the frames) and
bench/scenes/textures (their textures, shared).

    bench/scenes/record.py build/release/app/scrapbeat
"""
import argparse
import os
import subprocess
import sys
import tempfile

SIZES = ("540x960", "1080x1920")
SCRIPT = """\
until MENU 30
wait 1
record {out}/menu-{size}.frame
click play
until INGAME 20
wait 2
record {out}/level-1-1-{size}.frame
finish
wait 1
record {out}/result-{size}.frame
wait 0.6
click nextStage0
until INGAME 20
finish
wait 0.6
click nextStage0
until INGAME 20
place all
wait 2.5
wdrag -2 2 2 2 0.3
wdrag -2 -1 1 1 0.3
wdrag 1 -2 -1 2 0.3
wait 0.5
record {out}/drawing-{size}.frame
click goToResult
until RESULT 10
ad close
wait 0.6
click nextStage0
until FINALRESULT 10
wait 1.5
click nextStage0
until INGAME 20
finish
wait 0.6
click nextStage0
until INGAME 20
wait 1
click matchingButton2
wait 0.6
place all
wait 2
wdown 0.15 1.26
wait 1.5
record {out}/filling-{size}.frame
wup 0.15 1.26
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    args = parser.parse_args()
    out = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        with tempfile.TemporaryDirectory() as data:
            script = os.path.join(data, "record.txt")
            with open(script, "w") as f:
                f.write(SCRIPT.format(out=out, size=size))
            done = subprocess.run([args.binary, "--headless", "--script", script, "--frames", "0", "--size", size,
                                   "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if done.returncode != 0:
                sys.exit(f"recording at {size} failed with exit status {done.returncode}")
    print(f"recorded the scenes into {out}")


if __name__ == "__main__":
    main()

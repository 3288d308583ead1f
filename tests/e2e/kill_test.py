#!/usr/bin/env python3
"""Kills the game at random moments while it saves, and checks the store after every kill.

Each round starts the headless game on one data folder: it toggles the settings many times (each
toggle saves) and then lets the soak bot play levels (each finished level saves), until the round's
random moment comes and the process is killed with SIGKILL. After every kill:
- the store loads: prefs.json is there and is one JSON object (a missing main file is counted), and
  the next start of the game reports no unreadable or corrupt preferences;
- the record under "_data" parses as the player record;
- progress (the highest unlocked stage) never goes back;
- every page record in the album folder parses and names a whole picture that is there, and the next
  start reports no unreadable album file.
A round in which the game exits by itself with an error, or never starts, is a failed start.

With --copies 2 every round starts a second copy on the same folder a random moment after the
first, and each copy is killed at a moment of its own. While one copy holds the folder the other
must refuse to save (and say so), a save of either must never fail for the other's doing, and
progress must still never go back.

  tests/e2e/kill_test.py --bin build/release/app/scrapbeat --kills 1000     # the long form
  tests/e2e/kill_test.py --bin build/release/app/scrapbeat --kills 500 --copies 2

The first run is killed right after its first save and sets the pace: later kills land at random
between 0.3 times that moment and --span seconds after it.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

TOGGLES = ["sound", "music", "vibrate"]
UNREADABLE = ("cannot be read", "is corrupt", "neither")


def script(path, toggles):
    lines = ["until MENU 60", "click setting", "until SETTINGS 5"]
    for i in range(toggles):
        lines += ["click " + TOGGLES[i % len(TOGGLES)], "wait 0.02"]
    lines += ["click accept", "until MENU 5"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def record_of(folder):
    """The stored record, or a reason why the store does not load."""
    path = os.path.join(folder, "prefs.json")
    if not os.path.exists(path):
        return None, "missing"
    try:
        with open(path, "rb") as f:
            values = json.loads(f.read().decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as e:
        return None, "unreadable store: %s" % e
    if not isinstance(values, dict):
        return None, "unreadable store: not an object"
    if "_data" not in values:
        return {}, None
    try:
        record = json.loads(values["_data"])
        stage = record["stage"]
        if not isinstance(record, dict) or not isinstance(stage, int):
            raise ValueError("no stage")
    except (ValueError, TypeError, KeyError) as e:
        return None, "record does not parse: %s" % e
    return record, None


def album_of(folder):
    """Why the album folder does not hold whole pages (None when it does), and how many it holds."""
    album = os.path.join(folder, "album")
    if not os.path.isdir(album):
        return None, 0
    pages = 0
    for name in sorted(os.listdir(album)):
        if not (name.startswith("page-") and name.endswith(".json")):
            continue
        try:
            with open(os.path.join(album, name), "rb") as f:
                record = json.loads(f.read().decode("utf-8"))
            picture = os.path.join(album, record["picture"])
            with open(picture, "rb") as f:
                data = f.read()
        except (OSError, ValueError, UnicodeDecodeError, KeyError, TypeError) as e:
            return "album page %s does not load: %s" % (name, e), pages
        if not data.startswith(b"\x89PNG") or not data.endswith(b"IEND\xaeB`\x82"):
            return "album page %s names a picture that is not a whole PNG file" % name, pages
        pages += 1
    return None, pages


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--span", type=float, default=4.0,
                        help="kills land up to this many seconds after the first save of a run")
    parser.add_argument("--progress", type=int, default=0, help="print the counts every N rounds")
    parser.add_argument("--work", default=None, help="data folder (a new temporary one by default)")
    parser.add_argument("--copies", type=int, choices=(1, 2), default=1,
                        help="copies of the game running on the folder at once")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = args.work or tempfile.mkdtemp(prefix="scrapbeat-kill-")
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    toggles = os.path.join(work, "toggles.txt")
    script(toggles, 60)

    counts = {"kills": 0, "unreadable": 0, "lost": 0, "failed": 0, "missing": 0, "saved": 0, "album": 0,
              "pages": 0, "refused": 0, "clashes": 0}
    problems = []
    highest = 0
    started = time.time()
    first_save = None  # seconds from start to the first save, measured on the first run
    def start(log):
        return subprocess.Popen(
            [args.bin, "--headless", "--data-dir", data, "--script", toggles, "--autoplay", "100000",
             "--seed", str(rng.randrange(1 << 30))], stdout=log, stderr=subprocess.STDOUT)

    for round_ in range(args.kills):
        log_paths = [os.path.join(work, "round-%d.log" % copy) for copy in range(args.copies)]
        logs = [open(path, "wb") for path in log_paths]
        begun = time.time()
        games = [start(logs[0])]
        if first_save is None:
            # The first run is killed right after its first save; it sets the pace of the others.
            main_file = os.path.join(data, "prefs.json")
            while not os.path.exists(main_file) and games[0].poll() is None and time.time() < begun + 300:
                time.sleep(0.005)
            first_save = time.time() - begun
            deadlines = [time.time()]
        else:
            deadlines = [begun + rng.uniform(0.3 * first_save, first_save + args.span)]
        if args.copies == 2:
            # The second copy starts while the first loads, saves or plays, and ends on its own moment.
            second_start = begun + rng.uniform(0, first_save + args.span / 2)
            deadlines.append(second_start + rng.uniform(0.3 * first_save, first_save + args.span))
        codes = [None] * args.copies
        while any(code is None for code in codes):
            now = time.time()
            if len(games) < args.copies and now >= second_start:
                games.append(start(logs[1]))
            for copy, game in enumerate(games):
                if codes[copy] is not None:
                    continue
                if game.poll() is None and now >= deadlines[copy]:
                    game.send_signal(signal.SIGKILL)
                    counts["kills"] += 1
                    codes[copy] = game.wait()
                elif game.poll() is not None:
                    codes[copy] = game.wait()
            if len(games) < args.copies and all(code is not None for code in codes[:len(games)]):
                games.append(start(logs[1]))  # the first copy ended before the second's moment came
            time.sleep(0.005)
        for log in logs:
            log.close()
        for copy, log_path in enumerate(log_paths):
            with open(log_path, "rb") as f:
                text = f.read().decode("utf-8", "replace")
            code = codes[copy]
            if code not in (0, -signal.SIGKILL):
                counts["failed"] += 1
                problems.append("round %d copy %d: the game exited with %d:\n%s" % (round_, copy, code, text[-2000:]))
            # The start of this round loaded what the previous kill left.
            for line in text.splitlines():
                if "Prefs:" in line and any(u in line for u in UNREADABLE):
                    counts["unreadable"] += 1
                    problems.append("round %d copy %d: %s" % (round_, copy, line))
                if "Prefs: cannot save" in line:
                    counts["clashes"] += 1
                    problems.append("round %d copy %d: %s" % (round_, copy, line))
            counts["refused"] += "another copy of the game is using the data folder" in text
        if any(name.startswith("prefs.json.corrupt-") for name in os.listdir(data)):
            counts["unreadable"] += 1
            problems.append("round %d: a stored file was set aside as corrupt" % round_)
            for name in os.listdir(data):
                if name.startswith("prefs.json.corrupt-"):
                    os.rename(os.path.join(data, name), os.path.join(work, name))
        for line in text.splitlines():
            if "Album:" in line and ("cannot be read" in line or "is not a page record" in line):
                counts["album"] += 1
                problems.append("round %d: %s" % (round_, line))
        why, pages = album_of(data)
        counts["pages"] = max(counts["pages"], pages)
        if why:
            counts["album"] += 1
            problems.append("round %d: %s" % (round_, why))
        if args.progress and (round_ + 1) % args.progress == 0:
            print("after %d rounds: %s" % (round_ + 1, counts), flush=True)
        record, why = record_of(data)
        if why == "missing":
            if highest > 0 or os.path.exists(os.path.join(data, "prefs.json.bak")):
                counts["missing"] += 1
            continue
        if why:
            counts["unreadable"] += 1
            problems.append("round %d: %s" % (round_, why))
            continue
        counts["saved"] += 1 if record else 0
        stage = record.get("stage", 0)
        if stage < highest:
            counts["lost"] += 1
            problems.append("round %d: stage went back from %d to %d" % (round_, highest, stage))
        highest = max(highest, stage)

    minutes = (time.time() - started) / 60
    print("kill test (seed %d, %d %s): %d rounds in %.1f min, %d kills (first save %.1f s after start); %d "
          "unreadable stores, %d times progress lost, %d failed starts, main file missing after %d kills; highest "
          "stage %d; %d album pages kept, %d broken album files"
          % (seed, args.copies, "copy" if args.copies == 1 else "copies", args.kills, minutes, counts["kills"],
             first_save or 0, counts["unreadable"], counts["lost"], counts["failed"], counts["missing"], highest,
             counts["pages"], counts["album"]))
    if args.copies == 2:
        print("a copy found the folder held by the other in %d rounds; saves failed %d times"
              % (counts["refused"], counts["clashes"]))
    for p in problems[:20]:
        print(p)
    bad = (counts["unreadable"] + counts["lost"] + counts["failed"] + counts["missing"] + counts["album"]
           + counts["clashes"])
    if counts["kills"] < args.kills // 2:
        print("too few rounds were killed: the game ended by itself")
        bad += 1
    if highest == 0:
        print("no round saved any progress: kills came too early")
        bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

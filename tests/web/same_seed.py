#!/usr/bin/env python3
"""Same seed, same game, on any machine under any load: plays one seeded script twice with each
build given (a path ending in .js runs under node), the second run slowed (pinned to one CPU that
another process keeps busy, and the promotion server answering late), and checks that both runs
give the same dump (log included, times aside) and the same screenshot bytes.

usage: same_seed.py BUILD [BUILD...]
"""
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = """until MENU 30
click play
until INGAME 20
wait 0.5
click matchingButton2
wait 0.5
place 0
wait 0.15
screenshot {shot}
finish
wait 1
background
wait 0.5
"""
RECORD = {"sound": True, "vibrate": True, "BGM": True, "stage": 2, "level": 1, "currStage": 2,
          "tutorialControl": False, "tutorialMatching": False, "tutorialDrawing": False,
          "tutorialFilling": False}


class Promotion(http.server.BaseHTTPRequestHandler):
    """Refuses every request, after the delay the run sets."""
    delay = 0.0

    def do_GET(self):
        time.sleep(Promotion.delay)
        self.send_response(503)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def without_times(value):
    if isinstance(value, dict):
        return {k: without_times(v) for k, v in value.items() if not re.search("time", k, re.I)}
    if isinstance(value, list):
        return [without_times(v) for v in value if not (isinstance(v, str) and "resident memory" in v)]
    return value


def play(build, work, assets, slow):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "prefs.json"), "w") as f:
        json.dump({"_data": json.dumps(RECORD)}, f)
    shot, dump, script = (os.path.join(work, n) for n in ("drop.png", "dump.json", "script.txt"))
    with open(script, "w") as f:
        f.write(SCRIPT.format(shot=shot))
    command = (["node", build] if build.endswith(".js") else [build]) + [
        "--headless", "--assets", assets, "--data-dir", data, "--script", script, "--dump", dump, "--debug",
        "--seed", "1"]
    neighbour = None
    if slow:
        cpu = min(os.sched_getaffinity(0))
        command = ["taskset", "-c", str(cpu)] + command
        neighbour = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        os.sched_setaffinity(neighbour.pid, {cpu})
        Promotion.delay = 0.4
    try:
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    finally:
        Promotion.delay = 0.0
        if neighbour:
            neighbour.kill()
            neighbour.wait()
    if run.returncode != 0:
        sys.exit(f"{build}: the run failed with status {run.returncode}:\n{run.stdout.decode()[-2000:]}")
    with open(dump) as f:
        state = json.load(f)
    if not any("HTTP status 503" in line for line in state["log"]):
        sys.exit(f"{build}: the promotion server was not asked")
    with open(shot, "rb") as f:
        return without_times(state), f.read()


def main():
    builds = sys.argv[1:]
    if not builds:
        sys.exit(__doc__)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Promotion)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="scrapbeat-same-seed-")
    # The assets with the promotion server moved to this machine.
    assets = os.path.join(work, "assets")
    os.makedirs(assets)
    source = os.path.join(ROOT, "assets")
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if os.path.isdir(path):
            os.symlink(path, os.path.join(assets, name))
        else:
            shutil.copy(path, assets)
    with open(os.path.join(assets, "CrossPromotion.json"), "w") as f:
        json.dump({"serverAddress": f"http://127.0.0.1:{server.server_address[1]}"}, f)
    failed = False
    for build in builds:
        first = play(build, work, assets, False)
        again = play(build, work, assets, True)
        same_dump, same_pixels = first[0] == again[0], first[1] == again[1]
        print(f"{build}: slowed run gives the same dump: {same_dump}, the same screenshot bytes: {same_pixels}")
        if not same_dump:
            for key in sorted(set(first[0]) | set(again[0])):
                if first[0].get(key) != again[0].get(key):
                    print(f"  {key}: {json.dumps(first[0].get(key))[:300]}\n  vs {json.dumps(again[0].get(key))[:300]}")
        failed |= not (same_dump and same_pixels)
    server.shutdown()
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Drives every race level on the autopilot and writes each level's star limits from its lap.

The rule, with L the autopilot's lap time in seconds (from the race's own clock, the countdown
not counted):

    Star1Time = L x 1.15, rounded up to the half second   -> the autopilot earns one star
    Star2Time = L x 0.97, rounded down to the half second -> beat the autopilot
    Star3Time = L x 0.90, rounded down to the half second -> a good human lap

The autopilot drives safe lines and lifts for every braking point, so a player who drifts the
long bends and brakes late beats it by about a tenth; that is where three stars sit. The 15 %
margin over its lap keeps the first star for the autopilot when the handling is retuned a
little; run this again after every change of the handling or of a track.

    scripts/star_limits.py [--game build/sideways] [--level N ...] [--dry-run]
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
TRACKS = os.path.join(ROOT, "content", "tracks")
LEVELS = 12

SCRIPT = "wait 4\nautopilot on\nuntil GameUI.gameFinished true 400\ndump race\nquit\n"


def lap_time(game, level):
    with tempfile.TemporaryDirectory() as store:
        run = subprocess.run([game, "--headless", "--store", os.path.join(store, "prefs.db"), "--scene", str(level),
                              "--script", "-"], input=SCRIPT, capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        raise SystemExit(f"level {level}: the autopilot did not finish (exit {run.returncode}): {run.stderr.strip()[-300:]}")
    for line in run.stdout.splitlines():
        race = json.loads(line).get("race")
        if race:
            return race["playerBestTime"]
    raise SystemExit(f"level {level}: no race state in the output")


def limits(lap):
    up = math.ceil(lap * 1.15 * 2) / 2
    two = math.floor(lap * 0.97 * 2) / 2
    three = math.floor(lap * 0.90 * 2) / 2
    return [up, two, three]


def write(level, stars):
    path = os.path.join(TRACKS, f"level{level:02d}.track.json")
    with open(path) as f:
        text = f.read()
    line = f'  "stars": {json.dumps(stars)},'
    if re.search(r'^  "stars": .*,$', text, flags=re.M):
        text = re.sub(r'^  "stars": .*,$', line, text, count=1, flags=re.M)
    else:
        text = re.sub(r'^(  "finish": .*,)$', r"\1\n" + line, text, count=1, flags=re.M)
    with open(path, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "sideways"))
    parser.add_argument("--level", type=int, action="append")
    parser.add_argument("--dry-run", action="store_true")
    args = parser.parse_args()
    for level in args.level or range(1, LEVELS + 1):
        lap = lap_time(args.game, level)
        stars = limits(lap)
        print(f"level {level:2d}: autopilot lap {lap:6.2f} s -> stars {stars[0]} / {stars[1]} / {stars[2]} s")
        if not args.dry_run:
            write(level, stars)


if __name__ == "__main__":
    sys.exit(main())

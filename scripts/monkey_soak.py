#!/usr/bin/env python3
"""Random but valid play across every scene, at headless speed, for many seeds.

Each seed starts the game on a fresh store and, step after step, taps what `dump ui` shows as usable,
presses keys of the game's key table, touches and drags, tilts, and waits. It checks that the game
never crashes or reports a sanitizer finding, that "GameScore" never goes below 0, that the store holds
only keys of the game's key table, and that memory stays flat.

    scripts/monkey_soak.py --binary build/sideways --minutes 1 --seeds 3
"""
import argparse
import json
import os
import random
import re
import select
import subprocess
import sys
import tempfile
import time

KEYS = ["up", "down", "left", "right", "space", "return", "lalt", "lctrl", "lshift", "tab", "backspace",
        "a", "d", "w", "s", "p", "q", "e", "n", "h"]
STORE_KEYS = re.compile(
    r"^(GameScore|CurrentVehicle|CurrentLevelNumber|CurrentLevelUnlocked|ControlMode|Sensitivity|VibrationActive|"
    r"AudioActive|MusicActive|QualitySettings|donsunmu|nitro|slowmotion|secilenRenk|giyilenRenk|secilenTeker|"
    r"takilanTeker|Finish|GhostActive|DriftAssistOff|"
    r"(BoughtVehicle|VehicleWheelsColor|VehicleSmokeColor|BestTime|LevelStar|GhostLap)[0-9]+|"
    r"(renk|teker|para)[0-9]+alindi)$")
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer")


class Ended(Exception):
    """The game ended by itself; its exit status."""

    def __init__(self, status):
        super().__init__(f"the game ended with status {status}")
        self.status = status


class Game:
    def __init__(self, binary, store, seed, log):
        self.proc = subprocess.Popen([binary, "--headless", "--store", store, "--seed", str(seed), "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, bufsize=0)
        self.buffer = b""

    def ask(self, command, timeout=120.0):
        """Sends a command that prints one line and returns that line as JSON."""
        self.send(command)
        end = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise RuntimeError(f"no answer to {command!r}")
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                raise Ended(self.proc.wait())
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def send(self, command):
        try:
            self.proc.stdin.write((command + "\n").encode())
        except BrokenPipeError:
            raise Ended(self.proc.wait())

    def rss_mb(self):
        with open(f"/proc/{self.proc.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0


def step(game, rng, usable):
    """One random action a player could take."""
    roll = rng.random()
    if usable and roll < 0.45:
        # The exit button ends the game; a player presses it now and then, not every few seconds.
        choices = [e for e in usable if "Exit" not in e.get("handler", "")] if rng.random() < 0.9995 else usable
        if not choices:
            return
        x, y, w, h = rng.choice(choices)["rect"]
        px, py = x + w * rng.uniform(0.3, 0.7), y + h * rng.uniform(0.3, 0.7)
        finger = rng.randrange(3)
        game.send(f"touch down {finger} {px:.1f} {py:.1f}")
        game.send(f"frames {rng.randint(1, 4)}")
        game.send(f"touch up {finger} {px:.1f} {py:.1f}")
    elif roll < 0.65:
        key = rng.choice(KEYS)
        game.send(f"key down {key}")
        game.send(f"frames {rng.randint(1, 90)}")
        game.send(f"key up {key}")
    elif roll < 0.75:
        x0, y0 = rng.uniform(0, 1280), rng.uniform(0, 720)
        game.send(f"touch down 5 {x0:.1f} {y0:.1f}")
        for _ in range(rng.randint(1, 5)):
            game.send(f"frames {rng.randint(1, 10)}")
            game.send(f"touch move 5 {rng.uniform(0, 1280):.1f} {rng.uniform(0, 720):.1f}")
        game.send(f"touch up 5 {rng.uniform(0, 1280):.1f} {rng.uniform(0, 720):.1f}")
    elif roll < 0.85:
        game.send(f"tilt {rng.uniform(-1.0, 1.0):.3f}")
        game.send(f"frames {rng.randint(1, 60)}")
    else:
        game.send(f"wait {rng.uniform(0.0, 4.0):.2f}")


def soak(binary, seed, seconds, work, memory_check):
    rng = random.Random(seed)
    store = os.path.join(work, f"soak-{seed}.db")
    if os.path.exists(store):
        os.remove(store)
    log_path = os.path.join(work, f"soak-{seed}.log")
    problems = []
    with open(log_path, "wb") as log:
        game = Game(binary, store, seed, log)
        steps = 0
        restarts = 0
        start = time.monotonic()
        rss = []
        scenes = set()
        try:
            while time.monotonic() - start < seconds:
                try:
                    ui = game.ask("dump ui")["ui"]
                except Ended as ended:
                    # A tap on the quit button or its key is play too: the player starts the game again.
                    if ended.status != 0:
                        raise
                    restarts += 1
                    game = Game(binary, store, seed + restarts * 7919, log)
                    continue
                usable = [e for e in ui if e.get("usable") and "rect" in e]
                try:
                    for _ in range(rng.randint(1, 6)):
                        step(game, rng, usable)
                        steps += 1
                except Ended as ended:
                    if ended.status != 0:
                        raise
                    continue
                if steps % 10 < 6:
                    try:
                        values = game.ask("dump store")["store"]
                    except Ended as ended:
                        if ended.status != 0:
                            raise
                        continue
                    coins = values.get("GameScore", {}).get("int", 0)
                    if coins < 0:
                        problems.append(f"GameScore {coins} below 0")
                    strange = [k for k in values if not STORE_KEYS.match(k)]
                    if strange:
                        problems.append(f"keys outside the key table: {strange}")
                    try:
                        scenes.add(game.ask("dump scene")["scene"]["name"])
                        rss.append((game.proc.pid, game.rss_mb()))
                    except (Ended, FileNotFoundError):
                        pass
                if problems:
                    break
            try:
                game.send("quit")
                game.proc.stdin.close()
            except Ended:
                pass
            status = game.proc.wait(timeout=120)
            if status != 0:
                problems.append(f"exit status {status}")
        except (Ended, RuntimeError, subprocess.TimeoutExpired) as e:
            problems.append(str(e))
            game.proc.kill()
            game.proc.wait()
    with open(log_path, "rb") as log:
        text = log.read()
    if SANITIZER.search(text):
        problems.append(f"sanitizer report in {log_path}")
    # Flat: over the longest-lived game process, the last quarter's memory within a margin of the first
    # quarter's (the first minutes warm caches).
    if rss:
        longest = max({pid for pid, _ in rss}, key=lambda pid: sum(1 for p, _ in rss if p == pid))
        rss = [mb for pid, mb in rss if pid == longest]
    quarter = max(1, len(rss) // 4)
    first, last = (sum(rss[:quarter]) / quarter, sum(rss[-quarter:]) / quarter) if rss else (0, 0)
    if memory_check and rss and last > first * 1.25 + 30:
        problems.append(f"memory grew from {first:.1f} to {last:.1f} MB")
    return {"seed": seed, "steps": steps, "restarts": restarts, "minutes": round((time.monotonic() - start) / 60, 2),
            "scenes": sorted(scenes), "rssStartMB": round(rss[0], 1) if rss else None,
            "rssEndMB": round(rss[-1], 1) if rss else None, "problems": problems}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--minutes", type=float, default=1.0, help="per seed")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--dir")
    parser.add_argument("--no-memory-check", action="store_true",
                        help="for a sanitizer build, whose quarantine of freed memory grows by design")
    args = parser.parse_args()
    work = args.dir or tempfile.mkdtemp(prefix="sideways-soak-")
    os.makedirs(work, exist_ok=True)
    failed = False
    for seed in range(args.first_seed, args.first_seed + args.seeds):
        result = soak(args.binary, seed, args.minutes * 60, work, not args.no_memory_check)
        print(json.dumps(result), flush=True)
        failed = failed or bool(result["problems"])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

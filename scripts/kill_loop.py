#!/usr/bin/env python3
"""Kills scripted play at random moments and checks that nothing it printed was lost.

Each round starts the game on one store, sends random writes (`prefs set`), zero to three frames and
`dump store` lines, reads every printed line, and SIGKILLs the game at a random moment. Afterwards
the store must pass `pragma integrity_check`, and every value a printed dump showed must be on disk,
unless a later write of the same key (sent after that dump) replaced it.

    scripts/kill_loop.py --binary build/sideways --kills 100 [--seed 1] [--dir /tmp/kills]
"""
import argparse
import json
import os
import random
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def disk_values(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    try:
        check = con.execute("pragma integrity_check").fetchone()[0]
        rows = {k: (kind, v) for k, kind, v in con.execute("SELECT key, kind, value FROM prefs")}
    finally:
        con.close()
    return check, rows


def as_printed(entry):
    """A dump entry {"int": 5} as (kind, value) in the file's terms."""
    kind, value = next(iter(entry.items()))
    return kind, value


def same(kind, printed, stored):
    if kind == "float":
        return stored is not None and abs(float(stored) - float(printed)) <= 1e-6 * max(1.0, abs(float(printed)))
    return stored == printed


def one_round(binary, db, rng, log):
    scene = rng.choice(["menu", "level1", "freeDrive"])
    game = subprocess.Popen([binary, "--headless", "--store", db, "--scene", scene, "--seed", str(rng.randrange(1 << 30)),
                             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, bufsize=0)
    # key -> [(number of the dump the write comes before, kind, value)]
    writes = {}
    # key -> (kind, value, number of the dump that showed it), as the last printed dump showed it
    printed = {}
    dumps_read = 0
    deadline = time.monotonic() + rng.uniform(0.05, 1.5)
    buffer = b""
    sent_dumps = 0
    try:
        if rng.random() < 0.5:
            game.stdin.write(b"autopilot on\n")
        while time.monotonic() < deadline:
            lines = []
            for _ in range(rng.randint(1, 4)):
                key = f"Probe{rng.randrange(8)}"
                kind = rng.choice(["int", "float", "string"])
                value = {"int": str(rng.randrange(-2**31, 2**31)), "float": repr(rng.uniform(-1e6, 1e6)),
                         "string": f"v{rng.randrange(10**9)}"}[kind]
                lines.append(f"prefs set {key} {kind} {value}")
                writes.setdefault(key, []).append((sent_dumps + 1, kind, value))
            frames = rng.randint(0, 3)
            if frames:
                lines.append(f"frames {frames}")
            lines.append("dump store")
            game.stdin.write(("\n".join(lines) + "\n").encode())
            sent_dumps += 1
            # Read what has come back so far; a dump line moves the keys it shows from pending to printed.
            while select.select([game.stdout], [], [], 0.0 if rng.random() < 0.7 else 0.05)[0]:
                chunk = os.read(game.stdout.fileno(), 1 << 16)
                if not chunk:
                    break
                buffer += chunk
                while b"\n" in buffer:
                    line, buffer = buffer.split(b"\n", 1)
                    store = json.loads(line).get("store")
                    if store is None:
                        continue
                    dumps_read += 1
                    for key, entry in store.items():
                        if key.startswith("Probe"):
                            printed[key] = (*as_printed(entry), dumps_read)
    except BrokenPipeError:
        pass
    game.send_signal(signal.SIGKILL)
    game.wait()
    # Values written after the last line read may or may not be on disk; what was printed must be.
    check, rows = disk_values(db)
    lost = 0
    for key, (kind, value, dump) in printed.items():
        stored_kind, stored = rows.get(key, (None, None))
        if stored_kind == kind and same(kind, value, stored):
            continue
        # Replaced by a write sent after the dump that showed it, which may have reached the disk.
        later = [(k, v) for d, k, v in writes.get(key, []) if d > dump]
        if any(k == stored_kind and same(k, int(v) if k == "int" else (float(v) if k == "float" else v), stored)
               for k, v in later):
            continue
        lost += 1
        print(f"  lost {key}: printed {kind} {value}, on disk {stored_kind} {stored}", file=sys.stderr)
    return check, len(printed), lost


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dir")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.dir or tempfile.mkdtemp(prefix="sideways-kills-")
    os.makedirs(work, exist_ok=True)
    db = os.path.join(work, "prefs.db")
    checked = lost = bad = 0
    started = time.monotonic()
    with open(os.path.join(work, "game.log"), "ab") as log:
        for kill in range(args.kills):
            check, shown, missing = one_round(args.binary, db, rng, log)
            checked += shown
            lost += missing
            if check != "ok":
                bad += 1
                print(f"  kill {kill + 1}: integrity_check says {check}", file=sys.stderr)
    minutes = (time.monotonic() - started) / 60
    print(json.dumps({"kills": args.kills, "printedValuesChecked": checked, "valuesLost": lost,
                      "integrityFailures": bad, "minutes": round(minutes, 2), "store": db}))
    return 1 if lost or bad else 0


if __name__ == "__main__":
    sys.exit(main())

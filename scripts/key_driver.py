#!/usr/bin/env python3
"""Drives a level with the keys a player has (up, down, left, right, space) and reports the lap.

The game runs live over `--script -`. Every few frames the tool reads the car's pose and the race
state from the dumps and decides which keys are held, as a player watching the road would: steer
toward a point ahead on the track's nodes (left or right held, or neither), throttle, brake for the
next bend from how sharp it is, and, with --drift, a tap of the handbrake into the long bends with
the throttle held after it so the drift assist holds the slide. There is no analog input anywhere:
the game's own ramp turns a held key into steering.

Per run it prints one JSON line: finished, lap time and stars against the level's limits, wrong-way
signs, put-backs, wall hits (camera shakes), drift coins, the worst slip angle and whether the car
spun (slip past 100 degrees above 15 km/h).

    scripts/key_driver.py --level N [--drift] [--autopilot] [--game build/sideways] [--store DIR]
                          [--window] [--shots DIR] [--shot-at SECONDS ...] [--trace FILE]

--level 13 is free drive (one loop of its nodes is driven). --shots saves screenshots of the
first slides past 15 degrees; --shot-at one at that race clock, with the controls dumped to
standard error. --trace writes what the driver saw and held at every look (JSON Lines).
--autopilot lets the game's autopilot drive the same lap, for comparison. The run is the same
every time: the game runs at its fixed frame time and the driver decides from the dumps alone.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
TRACKS = os.path.join(ROOT, "content", "tracks")

STEP_FRAMES = 3  # frames between two looks at the road (0.05 s at 60 frames a second)
SPIN_SLIP = 100.0


def wrap(a):
    while a > math.pi:
        a -= 2 * math.pi
    while a < -math.pi:
        a += 2 * math.pi
    return a


class Game:
    def __init__(self, args):
        self.store_dir = args.store or tempfile.mkdtemp(prefix="key_driver_")
        os.makedirs(self.store_dir, exist_ok=True)
        cmd = [args.game, "--store", os.path.join(self.store_dir, "prefs.db"), "--scene", str(args.level),
               "--script", "-"]
        cmd.insert(1, "--window" if args.window else "--headless")
        self.log = tempfile.TemporaryFile(mode="w+")  # the game's own messages, shown if it stops
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                     text=True, bufsize=1)
        self.held = set()

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read(self):
        line = self.proc.stdout.readline()
        if not line:
            self.proc.wait()
            self.log.seek(0)
            said = [l for l in self.log.read().splitlines() if not l.startswith("info:")]
            raise SystemExit("the game stopped" + (": " + said[-1] if said else ""))
        return json.loads(line)

    def keys(self, wanted):
        for k in sorted(self.held - wanted):
            self.send(f"key up {k}")
        for k in sorted(wanted - self.held):
            self.send(f"key down {k}")
        self.held = set(wanted)

    def look(self):
        self.send(f"frames {STEP_FRAMES}", "dump race", 'dump object "Player Vehicle"', "dump fields CameraShake")
        race = self.read()["race"]
        obj = self.read()["object"]
        fields = self.read()["fields"]
        shake = fields[0]["values"]["strength"] if fields else 0.0
        return race, obj, shake

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=30)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.proc.kill()


class Track:
    def __init__(self, level):
        name = "free_drive" if level == 13 else f"level{level:02d}"
        with open(os.path.join(TRACKS, f"{name}.track.json")) as f:
            data = json.load(f)
        self.points = [(n["position"][0], n["position"][2]) for n in data["nodes"]]
        self.brake = [n.get("brake", False) for n in data["nodes"]]
        self.stars = data.get("stars")
        self.width = data.get("roadWidth", 12.0)
        n = len(self.points)
        self.seg = [math.dist(self.points[i], self.points[(i + 1) % n]) for i in range(n)]

    def project(self, p, hint):
        """Index of the segment nearest to p, searched a few segments around hint, and the fraction along it."""
        n = len(self.points)
        best = None
        for k in range(-3, 8):
            i = (hint + k) % n
            a, b = self.points[i], self.points[(i + 1) % n]
            dx, dz = b[0] - a[0], b[1] - a[1]
            ll = dx * dx + dz * dz or 1e-6
            t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / ll))
            q = (a[0] + t * dx, a[1] + t * dz)
            d = math.dist(p, q)
            if best is None or d < best[0]:
                best = (d, i, t)
        return best

    def ahead(self, i, t, dist):
        """The point `dist` metres along the nodes from segment i, fraction t."""
        n = len(self.points)
        left = dist + t * self.seg[i]
        while left > self.seg[i]:
            left -= self.seg[i]
            i = (i + 1) % n
        a, b = self.points[i], self.points[(i + 1) % n]
        f = left / (self.seg[i] or 1e-6)
        return (a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]))

    def locate(self, i, t, dist):
        """Segment and fraction `dist` metres along the nodes from segment i, fraction t."""
        n = len(self.points)
        left = dist + t * self.seg[i]
        while left > self.seg[i]:
            left -= self.seg[i]
            i = (i + 1) % n
        return i, left / (self.seg[i] or 1e-6)

    def direction(self, i):
        n = len(self.points)
        a, b = self.points[i], self.points[(i + 1) % n]
        return math.atan2(b[0] - a[0], b[1] - a[1])

    def bends(self, i, t, reach):
        """(distance ahead, turn radius, signed turn) for the segments within `reach` metres."""
        n = len(self.points)
        out = []
        s = -t * self.seg[i]
        j = i
        while s < reach:
            # How much the road turns over the next three segments around j.
            turn = wrap(self.direction((j + 2) % n) - self.direction(j))
            length = self.seg[j] + self.seg[(j + 1) % n]
            radius = length / max(abs(turn), 1e-3)
            out.append((max(0.0, s), radius, turn))
            s += self.seg[j]
            j = (j + 1) % n
        return out


class Thumb:
    """What a held key does to the wheel, as the game's key ramp moves it (PlayerControlsSettings).

    A player feels how far the wheel has turned from how the car answers; the tool keeps the same
    sense by running the ramp itself and picking, every look, the key (or none) that brings the
    wheel nearest to where it wants it: short taps for small corrections, a hold for a full turn.
    """

    STEER_RATE, FAST_STEER_RATE, FAST_SPEED, RETURN_RATE = 3.5, 1.4, 120.0, 6.0

    def __init__(self):
        self.steer = 0.0

    def after(self, steer, key, kmh, dt):
        if key == 0:
            return max(0.0, abs(steer) - self.RETURN_RATE * dt) * (1 if steer > 0 else -1)
        outward = key * steer >= 0
        fast = max(0.0, min(1.0, kmh / self.FAST_SPEED))
        rate = self.STEER_RATE + fast * (self.FAST_STEER_RATE - self.STEER_RATE) if outward else self.RETURN_RATE
        step = rate * dt
        if abs(key - steer) <= step:
            return float(key)
        return steer + step * (1 if key > steer else -1)

    def choose(self, wanted, kmh, dt):
        key = min((0, 1, -1), key=lambda k: abs(self.after(self.steer, k, kmh, dt) - wanted))
        self.steer = self.after(self.steer, key, kmh, dt)
        return key


def heading_of(q):
    x, y, z, w = q
    fx = 2 * (x * z + w * y)
    fz = 1 - 2 * (x * x + y * y)
    return math.atan2(fx, fz)


def drive(args):
    track = Track(args.level)
    game = Game(args)
    stats = {"level": args.level, "drift": args.drift, "finished": False, "lap": None, "stars": None,
             "limits": track.stars, "wrongWaySigns": 0, "wrongWaySeconds": 0.0, "putBacks": 0, "wallHits": 0,
             "driftCoins": 0, "worstSlip": 0.0, "spun": False, "stuck": 0, "offRoadSeconds": 0.0}
    trace = open(args.trace, "w") if args.trace else None
    dt = STEP_FRAMES / 60.0
    # Wait for the count-down, revving nothing: the clock starts at the green light. Free drive has
    # no clock; its car is free once the scene is up.
    waited = 0.0
    while True:
        race, obj, shake = game.look()
        waited += STEP_FRAMES / 60.0
        if race["playerCurrentTime"] > 0.05 or (args.level == 13 and waited > 4.0):
            break
    if args.autopilot:
        game.send("autopilot on")
    hint = 0
    prev_pos = None
    prev_shake = shake
    prev_wrong = False
    slow_time = 0.0
    reverse_left = 0.0
    handbrake_left = 0.0
    drift_cooldown = 0.0
    in_slide = False
    shots = 0
    driven = 0.0
    prev_index = None
    elapsed = 0.0
    thumb = Thumb()
    shot_at = sorted(args.shot_at or [])
    start = race["playerCurrentTime"] if args.level != 13 else 0.0
    while True:
        race, obj, shake = game.look()
        elapsed += dt
        clock = race["playerCurrentTime"] if args.level != 13 else elapsed
        pos = (obj["position"][0], obj["position"][2])
        yaw = heading_of(obj["rotation"])
        speed = race["speed"] / 3.6  # m/s
        if race["gameFinished"]:
            stats["finished"] = True
            stats["lap"] = race["playerBestTime"]
            stats["penalty"] = race["penaltyTime"]
            break
        if clock - start > args.limit or (args.level == 13 and driven > sum(track.seg)):
            stats["lap"] = None
            stats["clock"] = clock
            break
        # Where the car is on the road.
        d, i, t = track.project(pos, hint)
        if d > 25.0:
            # Lost (put back far away): search the whole chain.
            d, i, t = min(track.project(pos, k) for k in range(0, len(track.points), 8))
        if prev_index is not None and i != prev_index:
            step = (i - prev_index) % len(track.points)
            if step < len(track.points) // 2:
                driven += sum(track.seg[(prev_index + k) % len(track.points)] for k in range(step))
        prev_index = i
        hint = i
        if d > track.width / 2:
            stats["offRoadSeconds"] += dt
        # Course and slip from the last step's movement.
        course, slip = yaw, 0.0
        if prev_pos is not None:
            jump = math.dist(pos, prev_pos)
            if jump > max(4.0, speed * dt * 3 + 2.0):
                stats["putBacks"] += 1
            elif speed > 15 / 3.6 and jump > 0.05:
                course = math.atan2(pos[0] - prev_pos[0], pos[1] - prev_pos[1])
                slip = math.degrees(wrap(course - yaw))
        prev_pos = pos
        if speed > 15 / 3.6:
            stats["worstSlip"] = max(stats["worstSlip"], abs(slip))
            if abs(slip) > SPIN_SLIP:
                stats["spun"] = True
        if shake > prev_shake + 0.01:
            stats["wallHits"] += 1
        prev_shake = shake
        if race["carWrongWay"] and not prev_wrong:
            stats["wrongWaySigns"] += 1
        if race["carWrongWay"]:
            stats["wrongWaySeconds"] += dt
        prev_wrong = race["carWrongWay"]
        stats["driftCoins"] = race["totalDriftCoins"]

        # Steering: toward a point ahead; a sliding car is aimed by where it goes, not where it points.
        look = max(8.0, min(26.0, 5.0 + 0.55 * speed))
        target = track.ahead(i, t, look)
        if args.cut > 0:
            # Toward the inside of the bend the aim point sits in, up to a car's width off the edge.
            ti, tt = track.locate(i, t, look)
            n = len(track.points)
            turn = wrap(track.direction((ti + 2) % n) - track.direction((ti - 1) % n))
            shift = max(-1.0, min(1.0, turn / math.radians(30))) * args.cut * (track.width / 2 - 2.0)
            theta = track.direction(ti)
            target = (target[0] + shift * math.cos(theta), target[1] - shift * math.sin(theta))
        want = math.atan2(target[0] - pos[0], target[1] - pos[1])
        sliding = abs(slip) > 10.0
        err = math.degrees(wrap(want - (course if sliding else yaw)))
        # Speed: brake so that every bend ahead is met at a speed its radius allows.
        grip = args.grip
        allowed = 99.0
        sharpest = None
        for s, radius, turn in track.bends(i, t, 90.0):
            v_bend = math.sqrt(grip * radius)
            allowed = min(allowed, math.sqrt(v_bend * v_bend + 2 * args.decel * s))
            if abs(turn) > math.radians(35) and (sharpest is None or s < sharpest[0]):
                sharpest = (s, turn, radius)
        keys = set()
        if reverse_left > 0:
            reverse_left -= dt
            keys.add("down")
            keys.add("left" if err > 0 else "right")  # backing out turns the nose toward the road
            thumb.steer = thumb.after(thumb.steer, -1 if err > 0 else 1, speed * 3.6, dt)
        else:
            wanted = err / args.steer_gain
            if sliding and not in_slide:
                # A slide nobody asked for: the wheels toward where the car is going, which the
                # assist reads as "straighten".
                wanted += slip / args.catch
            key = thumb.choose(max(-1.0, min(1.0, wanted)), speed * 3.6, dt)
            if key:
                keys.add("right" if key > 0 else "left")
            # Running wide with the wheel at full lock: off the throttle, so the tail comes back and
            # the front bites, as a player lifts when the nose will not come round.
            wide = abs(err) > args.lift_at and abs(thumb.steer) > 0.9 and not in_slide and speed > 30 / 3.6
            if speed > allowed + 1.5 and not in_slide:
                keys.add("down")
            elif (speed < allowed - args.coast or in_slide) and not wide:
                keys.add("up")
            # A player's drift: into a bend at speed, a short handbrake, then power on and steer.
            if args.drift and handbrake_left <= 0 and drift_cooldown <= 0 and sharpest is not None:
                s, turn, radius = sharpest
                if s < 6.0 + 0.3 * speed and speed > 40 / 3.6 and radius < 40.0:
                    handbrake_left = 0.2
                    drift_cooldown = 2.0
                    in_slide = True
                    keys.discard("down")
                    keys.add("up")
                    keys.discard("left")
                    keys.discard("right")
                    keys.add("right" if turn > 0 else "left")
                    thumb.steer = thumb.after(thumb.steer, 1 if turn > 0 else -1, speed * 3.6, dt)
            if handbrake_left > 0:
                handbrake_left -= dt
                keys.add("space")
            if in_slide and drift_cooldown < 1.0 and abs(slip) < 8.0:
                in_slide = False
            drift_cooldown -= dt
        # Stuck against something: back out as a player would.
        if speed < 2 / 3.6 and reverse_left <= 0:
            slow_time += dt
            if slow_time > 2.0:
                stats["stuck"] += 1
                reverse_left = 1.5
                slow_time = 0.0
        else:
            slow_time = 0.0
        if args.shots and abs(slip) > 15.0 and shots < args.max_shots and stats["worstSlip"] >= abs(slip):
            game.send(f"screenshot {os.path.join(args.shots, f'level{args.level:02d}-{shots:02d}.png')}")
            shots += 1
        if args.autopilot:
            keys = set()
        while shot_at and clock >= shot_at[0]:
            when = shot_at.pop(0)
            folder = args.shots or "."
            game.send(f"screenshot {os.path.join(folder, f'level{args.level:02d}-at{when:05.1f}.png')}",
                      "dump fields VehicleController")
            print(json.dumps({"at": when, "keys": sorted(keys), "race": race, "object": obj,
                              "controller": game.read()["fields"][0]["values"]}), file=sys.stderr)
        game.keys(keys)
        if trace:
            trace.write(json.dumps({"t": round(clock, 2), "x": round(pos[0], 1), "z": round(pos[1], 1),
                                    "node": i, "off": round(d, 1), "kmh": round(speed * 3.6, 1),
                                    "allowed": round(allowed * 3.6, 1), "slip": round(slip, 1),
                                    "err": round(err, 1), "keys": sorted(keys), "wrong": race["carWrongWay"],
                                    "shake": round(shake, 2)}) + "\n")
    game.keys(set())
    game.close()
    if stats["finished"] and track.stars:
        lap = stats["lap"] + stats.get("penalty", 0.0)
        stats["stars"] = sum(1 for limit in track.stars if lap < limit)
    stats["worstSlip"] = round(stats["worstSlip"], 1)
    stats["wrongWaySeconds"] = round(stats["wrongWaySeconds"], 2)
    stats["offRoadSeconds"] = round(stats["offRoadSeconds"], 2)
    if trace:
        trace.close()
    return stats


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--level", type=int, required=True)
    parser.add_argument("--drift", action="store_true", help="handbrake into the long bends and hold the slide")
    parser.add_argument("--autopilot", action="store_true", help="let the autopilot drive instead, for comparison")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "sideways"))
    parser.add_argument("--store", help="a folder for the store (default: a fresh temporary one)")
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--shots")
    parser.add_argument("--shot-at", type=float, action="append", help="race clock (s) of a screenshot and a dump of the controls, to stderr")
    parser.add_argument("--max-shots", type=int, default=6)
    parser.add_argument("--trace")
    parser.add_argument("--limit", type=float, default=240.0, help="give up after this many seconds of race clock")
    parser.add_argument("--grip", type=float, default=10.0, help="m/s2 of cornering the speed plan allows")
    parser.add_argument("--decel", type=float, default=7.0, help="m/s2 of braking the speed plan allows")
    parser.add_argument("--cut", type=float, default=1.0, help="0 … 1: how far toward a bend's inside the aim point goes")
    parser.add_argument("--lift-at", type=float, default=25.0, help="degrees of aim error at full lock that lift the throttle")
    parser.add_argument("--coast", type=float, default=0.5, help="m/s under the planned speed below which the throttle is held (negative: held up to that much over it)")
    parser.add_argument("--catch", type=float, default=10.0, help="degrees of unwanted slip that ask for full counter-steer")
    parser.add_argument("--steer-gain", type=float, default=25.0, help="degrees of aim error that ask for full lock")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)  # the game refuses to write into a missing folder
    print(json.dumps(drive(args)))


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the game's track files (content/tracks/*.track.json) from short layouts.

A layout is a closed polygon of corners; each corner is rounded into an arc of its radius, the
straights join the arcs, and the road is cut into nodes about NODE_SPACING metres apart. Heights
are given per corner and blend smoothly along the road between them. A corner may also lean the
road into itself (a bank in degrees): full through its arc, eased in and out over BANK_RAMP metres;
the road is lifted there (eased over LIFT_RAMP) so that the low edge of its run-off stays on the
corner's height. The
script checks what a driver needs: no two parts of the road (or their barriers) overlap unless one passes well above
the other, no climb is steeper than MAX_GRADE, and every corner fits between its neighbours.

    scripts/make_tracks.py            # rewrite the files
    scripts/make_tracks.py --plot DIR # also draw each layout from above as DIR/<file>.png

The star limits are not made here: scripts/star_limits.py drives every level on the autopilot and
writes them into the files; this script keeps the limits a file already holds.
"""
import json
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TRACKS = os.path.join(HERE, "..", "content", "tracks")

NODE_SPACING = 11.0  # m between nodes along the road
BARRIER_GAP = 3.0    # m between the road's edge and its barrier (the track builder's)
CLEARANCE = 5.5      # m one road must pass above another to cross it
MAX_GRADE = 0.12     # rise per metre
BRAKE_RADIUS = 32.0  # m: corners this tight get braking points before them
BRAKE_AHEAD = 30.0   # m before a tight corner where braking points begin
BANK_RAMP = 60.0     # m before and after a banked corner's arc over which its bank eases in and out
LIFT_RAMP = 100.0    # m over which the road rises to hold a bank (longer: a crest throws a fast car)
SHOULDER = 0.8       # m of run-off past each barrier on raised road (the scenery builder's)

# name, theme, road width (m), corners [(x, z, radius, height[, bank])] in driving order; the bank
# (degrees) always leans the road into its corner.
LEVELS = [
    # 2: wide and flowing, one slow corner at the quay
    ("level02", "Harbour Loop", "harbour", 14.0,
     [(0, 210, 40, 0), (130, 250, 45, 0), (200, 160, 40, 0), (150, 90, 26, 0), (210, 0, 40, 0),
      (130, -80, 45, 0), (10, -70, 40, 0)]),
    # 3: forest road with esses and a first hairpin
    ("level03", "Pine Forest", "forest", 13.0,
     [(0, 180, 30, 0), (70, 250, 35, 2), (170, 230, 40, 3), (170, 130, 22, 2), (100, 90, 30, 1),
      (190, 20, 40, 0), (130, -90, 20, 0), (40, -40, 20, 0), (-20, -130, 20, 0)]),
    # 4: canyon floor, long drift bends between the rocks
    ("level04", "Red Canyon", "canyon", 13.0,
     [(0, 220, 55, 0), (150, 300, 60, 0), (290, 230, 45, 0), (230, 110, 35, 0), (300, 0, 50, 0),
      (180, -110, 55, 0), (60, -40, 28, 0), (-40, -120, 35, 0)]),
    # 5: airfield, a fast runway straight and a tight return
    ("level05", "Airfield", "airfield", 14.0,
     [(0, 320, 28, 0), (90, 360, 40, 0), (150, 260, 30, 0), (110, 170, 40, 0), (200, 60, 30, 0),
      (140, -140, 24, 0), (20, -150, 40, 0)]),
    # 6: night streets: square blocks, chicanes
    ("level06", "Night City", "city", 12.0,
     [(0, 160, 20, 0), (60, 180, 16, 0), (80, 240, 20, 0), (200, 240, 22, 0), (200, 100, 18, 0),
      (140, 80, 16, 0), (150, 0, 20, 0), (220, -20, 22, 0), (200, -120, 20, 0), (40, -120, 20, 0),
      (20, -70, 16, 0)]),
    # 7: industrial yard: hairpins between the sheds, a climb over the rail spur
    ("level07", "Steel Yard", "industrial", 12.0,
     [(0, 200, 18, 0), (110, 210, 18, 4), (110, 130, 20, 5), (50, 110, 16, 3), (60, 30, 18, 0),
      (180, 20, 30, 0), (220, -100, 18, 0), (120, -140, 25, 0), (20, -100, 18, 0)]),
    # 8: snow: slippery sweepers and a hairpin on the hill
    ("level08", "Frozen Lake", "snow", 12.0,
     [(0, 220, 40, 0), (80, 300, 30, 3), (200, 290, 20, 6), (160, 200, 30, 5), (240, 120, 50, 3, 10),
      (210, -20, 25, 0), (90, -40, 18, 0), (120, -130, 25, 0), (20, -160, 30, 0), (-40, -90, 25, 0)]),
    # 9: mountain pass: climbs, hairpins, a drop back to the valley
    ("level09", "Mountain Pass", "mountain", 12.0,
     [(0, 200, 25, 0), (60, 280, 20, 5), (170, 270, 18, 10), (110, 200, 18, 13), (200, 150, 18, 14),
      (250, 60, 25, 12), (170, -10, 16, 9), (250, -90, 22, 5), (150, -170, 25, 2), (30, -140, 20, 0),
      (-20, -70, 25, 0)]),
    # 10: a figure of eight; the second crossing goes over a bridge
    ("level10", "Crossover", "sunset", 12.0,
     [(0, 150, 30, 0), (-20, 260, 45, 0, 10), (-150, 280, 55, 0, 12), (-170, 170, 45, 2, 10), (-90, 120, 20, 7),
      (90, -40, 30, 7), (200, -40, 50, 4, 12), (210, -170, 50, 0, 12), (80, -190, 40, 0, 10), (40, -100, 25, 0)]),
    # 11: autumn woods: long and technical, every kind of corner
    ("level11", "Autumn Ridge", "autumn", 11.5,
     [(0, 200, 22, 0), (30, 290, 25, 3), (140, 320, 35, 6), (260, 280, 20, 6), (220, 190, 16, 4),
      (130, 180, 18, 2), (160, 90, 30, 1), (280, 60, 22, 0), (300, -60, 25, 0), (200, -110, 16, 2),
      (180, -30, 16, 3), (90, -50, 18, 2), (110, -160, 40, 0, 10), (10, -190, 38, 0, 10), (-30, -100, 20, 0)]),
    # 12: volcano at night: the longest and tightest
    ("level12", "Volcano Night", "volcano", 11.0,
     [(0, 230, 18, 0), (50, 300, 20, 4), (150, 330, 30, 8, 10), (250, 290, 16, 9), (200, 220, 14, 7),
      (270, 150, 22, 5), (350, 170, 25, 5), (380, 60, 20, 4), (300, 0, 16, 2), (330, -100, 22, 0),
      (230, -170, 16, 0), (150, -110, 14, 2), (90, -180, 20, 3), (-10, -170, 25, 1), (-40, -70, 18, 0),
      (30, 10, 16, 0), (-20, 100, 20, 0)]),
]

# Free drive: a loop road round a drift pad, with a few bends; the pads are open asphalt.
FREE_DRIVE = ("free_drive", "Free Drive", "freedrive", 14.0,
              [(0, 170, 35, 0), (120, 240, 40, 0), (260, 200, 30, 0), (300, 60, 45, 0), (260, -100, 25, 0),
               (140, -60, 30, 0), (80, -180, 35, 0), (-60, -170, 40, 0), (-110, -40, 30, 0),
               (-40, 30, 25, 0)])
FREE_DRIVE_PADS = [{"center": [130.0, 0.0, 90.0], "size": [140.0, 110.0]}]


def normalize(x, z):
    n = math.hypot(x, z)
    return x / n, z / n


def centre_line(corners, step=1.0):
    """Points every `step` metres along the rounded polygon, each (x, z, corner index or -1)."""
    n = len(corners)
    arcs = []
    for i in range(n):
        px, pz = corners[i - 1][0], corners[i - 1][1]
        cx, cz, r = corners[i][0], corners[i][1], corners[i][2]
        nx, nz = corners[(i + 1) % n][0], corners[(i + 1) % n][1]
        dinx, dinz = normalize(cx - px, cz - pz)
        doutx, doutz = normalize(nx - cx, nz - cz)
        cross = dinx * doutz - dinz * doutx
        turn = math.atan2(cross, dinx * doutx + dinz * doutz)
        t = r * math.tan(abs(turn) / 2)
        t1 = (cx - dinx * t, cz - dinz * t)
        t2 = (cx + doutx * t, cz + doutz * t)
        # Centre of the arc: to the side the road turns to.
        side = 1.0 if cross > 0 else -1.0
        ox, oz = -dinz * side, dinx * side
        centre = (t1[0] + ox * r, t1[1] + oz * r)
        arcs.append((t1, t2, centre, r, turn, t))
    for i in range(n):
        length = math.dist(corners[i][:2], corners[(i + 1) % n][:2])
        if arcs[i][5] + arcs[(i + 1) % n][5] > length:
            raise ValueError(f"corners {i + 1} and {(i + 1) % n + 1}: radii too large for the straight between them")
    pts = []
    for i in range(n):
        t1, t2, centre, r, turn, _ = arcs[i]
        a0 = math.atan2(t1[1] - centre[1], t1[0] - centre[0])
        arc_len = abs(turn) * r
        k = max(1, int(arc_len / step))
        for j in range(k):
            a = a0 + turn * j / k
            pts.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a), i))
        nt1 = arcs[(i + 1) % n][0]
        length = math.dist(t2, nt1)
        k = max(1, int(length / step))
        for j in range(k):
            f = j / k
            pts.append((t2[0] + (nt1[0] - t2[0]) * f, t2[1] + (nt1[1] - t2[1]) * f, -1))
    return pts, arcs


def resample(corners, width):
    fine, arcs = centre_line(corners)
    n = len(fine)
    # Distance along the road of each fine point.
    s = [0.0]
    for i in range(1, n):
        s.append(s[-1] + math.dist(fine[i][:2], fine[i - 1][:2]))
    total = s[-1] + math.dist(fine[-1][:2], fine[0][:2])
    # Heights: each corner's at the middle of its arc, blended with a cosine between them.
    mids = []
    for c in range(len(corners)):
        idx = [i for i in range(n) if fine[i][2] == c]
        mids.append((s[idx[len(idx) // 2]], corners[c][3]))
    mids.sort()

    def base_height(at):
        for k in range(len(mids)):
            s0, y0 = mids[k]
            s1, y1 = mids[(k + 1) % len(mids)]
            if k + 1 == len(mids):
                s1 += total
            a = at if at >= s0 else at + total
            if s0 <= a <= s1:
                f = (a - s0) / (s1 - s0)
                return y0 + (y1 - y0) * (1 - math.cos(math.pi * f)) / 2
        s0, y0 = mids[-1]
        return y0

    # Banks: each banked corner's over its arc, eased out to nothing BANK_RAMP metres beyond it;
    # where two reach the same place the steeper holds. + leans the right-hand edge down.
    banked = []
    for c in range(len(corners)):
        if len(corners[c]) > 4 and corners[c][4]:
            idx = [i for i in range(n) if fine[i][2] == c]
            # The layout's turns count + from +x toward +z: to the left, seen along the road
            # with the game's axes, where a bank + lowers the right-hand edge.
            lean = corners[c][4] * (-1.0 if arcs[c][4] > 0 else 1.0)
            banked.append((s[idx[0]], s[idx[-1]], lean))

    def eased(at, s0, s1, ramp):
        """1 over the arc s0 … s1, easing to 0 ramp metres beyond either end (either way round)."""
        d = min(0.0 if s0 <= a <= s1 else min(abs(a - s0), abs(a - s1)) for a in (at - total, at, at + total))
        return (1 + math.cos(math.pi * d / ramp)) / 2 if d < ramp else 0.0

    def bank(at):
        best = 0.0
        for s0, s1, lean in banked:
            value = lean * eased(at, s0, s1, BANK_RAMP)
            if abs(value) > abs(best):
                best = value
        return best

    # The road tilts about its centre line: lifted by this much, the low edge of its run-off
    # stays on the corner's own height. The lift eases in over a longer run than the bank, so
    # that a fast car is not thrown off the top of the rise.
    half = width / 2 + BARRIER_GAP + SHOULDER

    def lift(at):
        return max([half * math.tan(math.radians(abs(lean))) * eased(at, s0, s1, LIFT_RAMP)
                    for s0, s1, lean in banked] + [0.0])

    def height(at):
        return base_height(at) + lift(at)

    count = max(3, round(total / NODE_SPACING))
    spacing = total / count
    # The lap starts halfway along the straight into the first corner.
    last_arc_end = max(i for i in range(n) if fine[i][2] == len(corners) - 1)
    offset = (s[last_arc_end] + total) / 2 - total
    nodes = []
    j = 0
    for k in range(count):
        at = (k * spacing + offset) % total
        j = 0 if at < s[j] else j
        while j + 1 < n and s[j + 1] <= at:
            j += 1
        nxt = (j + 1) % n
        seg = (s[nxt] if nxt else total) - s[j]
        f = (at - s[j]) / seg if seg > 0 else 0
        x = fine[j][0] + (fine[nxt][0] - fine[j][0]) * f
        z = fine[j][1] + (fine[nxt][1] - fine[j][1]) * f
        nodes.append([round(x, 2), round(height(at), 2), round(z, 2), round(bank(at), 1)])
    # Braking points: the nodes leading into and through the first part of a tight corner.
    brake = [False] * count
    for c, (t1, t2, centre, r, turn, _) in enumerate(arcs):
        if r >= BRAKE_RADIUS or abs(turn) < math.radians(60):
            continue
        idx = [i for i in range(n) if fine[i][2] == c]
        entry = s[idx[0]]
        for k in range(count):
            d = (entry - (k * spacing + offset)) % total
            if d <= BRAKE_AHEAD:
                brake[k] = True
    return nodes, brake, total, fine, s, height


def check(name, width, nodes, fine, s, height, total):
    """Stops on a layout whose road or barriers would overlap, or that climbs too steeply."""
    reach = width + 2 * BARRIER_GAP + 3.0
    pts = [(p[0], height(s[i]), p[1]) for i, p in enumerate(fine)][::3]
    ss = s[::3]
    for i in range(len(pts)):
        for j in range(i + 1, len(pts)):
            along = min(ss[j] - ss[i], total - (ss[j] - ss[i]))
            if along < 3 * reach:
                continue
            horizontal = math.hypot(pts[i][0] - pts[j][0], pts[i][2] - pts[j][2])
            if horizontal < reach and abs(pts[i][1] - pts[j][1]) < CLEARANCE:
                raise SystemExit(f"{name}: the road comes within {horizontal:.1f} m of itself at "
                                 f"({pts[i][0]:.0f}, {pts[i][2]:.0f}), {abs(pts[i][1] - pts[j][1]):.1f} m apart in height")
    for i in range(len(nodes)):
        a, b = nodes[i], nodes[(i + 1) % len(nodes)]
        run = math.hypot(a[0] - b[0], a[2] - b[2])
        if abs(a[1] - b[1]) > MAX_GRADE * run:
            raise SystemExit(f"{name}: node {i + 1} climbs {abs(a[1] - b[1]) / run:.0%}")


def old_stars(path):
    try:
        with open(path) as f:
            return json.load(f).get("stars")
    except (OSError, ValueError):
        return None


def write_track(file, name, theme, width, nodes, brake, closed=True, extra=None):
    path = os.path.join(TRACKS, file + ".track.json")
    track = {"name": name, "theme": theme, "closed": closed, "roadWidth": width,
             "start": {"node": 1, "ahead": 3.0},
             "finish": {"node": len(nodes), "size": [width + 2.0, 6.0, 2.0]}}
    stars = old_stars(path)
    if stars:
        track["stars"] = stars
    if extra:
        track.update(extra)
    lines = ["{"]
    for key, value in track.items():
        lines.append(f'  "{key}": {json.dumps(value)},')
    lines.append('  "nodes": [')
    for i, (p, b) in enumerate(zip(nodes, brake)):
        comma = "," if i + 1 < len(nodes) else ""
        lean = f', "bank": {p[3]}' if len(p) > 3 and p[3] else ""
        lines.append(f'    {{"position": [{p[0]}, {p[1]}, {p[2]}], "brake": {"true" if b else "false"}{lean}}}{comma}')
    lines.append("  ]")
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def plot(path, nodes, width, extra_rects=()):
    """A small top view: road nodes in white, higher parts brighter red."""
    size = 512
    xs = [p[0] for p in nodes]
    zs = [p[2] for p in nodes]
    lo = min(min(xs), min(zs)) - 40
    hi = max(max(xs), max(zs)) + 40
    scale = (size - 1) / (hi - lo)
    img = bytearray(size * size * 3)

    def dot(x, z, rgb, r):
        cx, cy = int((x - lo) * scale), int((hi - z) * scale)
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if 0 <= cx + dx < size and 0 <= cy + dy < size and dx * dx + dy * dy <= r * r:
                    o = ((cy + dy) * size + cx + dx) * 3
                    img[o:o + 3] = bytes(rgb)

    for i, p in enumerate(nodes):
        q = nodes[(i + 1) % len(nodes)]
        for k in range(8):
            f = k / 8
            h = min(255, int(p[1] * 20))
            dot(p[0] + (q[0] - p[0]) * f, p[2] + (q[2] - p[2]) * f, (255, 255 - h, 255 - h), max(1, int(width * scale / 2)))
    dot(nodes[0][0], nodes[0][2], (0, 255, 0), 4)
    raw = b"".join(b"\x00" + bytes(img[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def level_one():
    """Level 1 keeps the hand-made ring the game was first tuned on."""
    with open(os.path.join(TRACKS, "test_ring.track.json")) as f:
        ring = json.load(f)
    nodes = [[n["position"][0], n["position"][1], n["position"][2]] for n in ring["nodes"]]
    brake = [n.get("brake", False) for n in ring["nodes"]]
    return nodes, brake


def main():
    plot_dir = None
    if "--plot" in sys.argv:
        plot_dir = sys.argv[sys.argv.index("--plot") + 1]
        os.makedirs(plot_dir, exist_ok=True)
    nodes, brake = level_one()
    write_track("level01", "Green Valley", "valley", 14.0, nodes, brake)
    if plot_dir:
        plot(os.path.join(plot_dir, "level01.png"), nodes, 14.0)
    for file, name, theme, width, corners in LEVELS + [FREE_DRIVE]:
        try:
            nodes, brake, total, fine, s, height = resample(corners, width)
        except ValueError as e:
            raise SystemExit(f"{name}: {e}")
        check(name, width, nodes, fine, s, height, total)
        extra = {"barriers": False, "pads": FREE_DRIVE_PADS} if file == "free_drive" else None
        path = write_track(file, name, theme, width, nodes, brake, extra=extra)
        print(f"{os.path.relpath(path)}: {len(nodes)} nodes, {total:.0f} m, "
              f"{sum(brake)} braking points, heights {min(p[1] for p in nodes):.1f} … {max(p[1] for p in nodes):.1f} m"
              + (f", banked up to {max(abs(p[3]) for p in nodes):.0f}°" if any(len(p) > 3 and p[3] for p in nodes) else ""))
        if plot_dir:
            plot(os.path.join(plot_dir, file + ".png"), nodes, width)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the benchmarks and writes docs/performance.md: each figure beside its target.

    scripts/performance.py [--build DIR] [--cores 0,1] [--headless-core N] [--runs 3] [--level-rounds 2] [--out docs/performance.md]

Needs a Release build (cmake -DCMAKE_BUILD_TYPE=Release) with the benchmarks, and a display for the
windowed figures (DISPLAY; else they are measured offscreen). Rendered figures run pinned to the
given cores with taskset; each is the median of --runs runs taken in turn (GL, then ES, then GL …),
so a busy machine slows both contexts alike. Every level is also raced at the top quality, --level-rounds times
(forwards, then backwards: the host drifts by more than the levels differ).
With heaptrack installed, one more race splits the heap at its peak into the game's own and the GL
driver's.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from datetime import datetime, timezone


def run(cmd, env=None, stdin=None):
    result = subprocess.run(cmd, capture_output=True, text=True, env=env, input=stdin)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit(f"failed: {' '.join(cmd)}")
    return result.stdout


def game(args, build, cores, env_extra=None, stdin=None):
    env = dict(os.environ)
    env.update(env_extra or {})
    with tempfile.TemporaryDirectory() as tmp:
        cmd = ["taskset", "-c", cores, os.path.join(build, "sideways"), "--store", os.path.join(tmp, "prefs.db")]
        out = run(cmd + args, env, stdin)
    return json.loads(out.strip().splitlines()[-1])


# The game's own code; an allocation whose stack, read from the allocation outwards, reaches one of
# these before any frame without symbols (the GL driver, LLVM, X) is the game's.
OWN_PREFIXES = ("sw::", "content::", "game::", "app::", "ui::", "render::", "main")


def heap_owners(build, cores):
    """MB of heap at its peak in a windowed race: (the game's own, the driver's and the rest)."""
    if shutil.which("heaptrack") is None or shutil.which("heaptrack_print") is None:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        record = os.path.join(tmp, "heap")
        run(["taskset", "-c", cores, "heaptrack", "-o", record, os.path.join(build, "sideways"), "--store",
             os.path.join(tmp, "prefs.db"), "--bench", "render", "--bench-frames", "300"])
        data = next(os.path.join(tmp, f) for f in os.listdir(tmp) if f.startswith("heap"))
        stacks = os.path.join(tmp, "stacks.txt")
        run(["heaptrack_print", "-f", data, "--print-peaks", "0", "--print-allocators", "0", "--print-temporary",
             "0", "--print-leaks", "0", "-F", stacks, "--flamegraph-cost-type", "peak"])
        own = other = 0
        with open(stacks) as f:
            for line in f:
                stack, _, n = line.rstrip().rpartition(" ")
                frames = stack.split(";")
                mine = [i for i, fr in enumerate(frames) if fr.startswith(OWN_PREFIXES)]
                if mine and not any(fr.startswith("0x") for fr in frames[mine[-1] + 1:]):
                    own += int(n)
                else:
                    other += int(n)
    return own / 2**20, other / 2**20


def bench_json(build, core, pattern):
    # Pinned like the rendered runs: left to the scheduler, a benchmark lands on whichever core is
    # free at the moment, next to other work or moved between cores mid-run.
    out = run(["taskset", "-c", core, os.path.join(build, "sideways_bench"), f"--benchmark_filter={pattern}",
               "--benchmark_format=json", "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"])
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            rows[b["run_name"]] = b
    return rows


def mark(ok):
    return "met" if ok else "**not met**"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build-rel")
    p.add_argument("--cores", default="0,1")
    p.add_argument("--headless-core", help="the one core of the headless benchmarks (default: the first of --cores)")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--level-rounds", type=int, default=2, help="rounds of the rendered race over every level")
    p.add_argument("--out", default="docs/performance.md")
    a = p.parse_args()
    med = statistics.median

    # Rendered race, both contexts, interleaved.
    renders = {"gl": [], "es": []}
    for _ in range(a.runs):
        renders["gl"].append(game(["--bench", "render"], a.build, a.cores))
        renders["es"].append(game(["--bench", "render", "--gles"], a.build, a.cores))
    gl, es = renders["gl"], renders["es"]
    # Every level once, at the top quality (the build list's races are named level1 …), over as many
    # frames as the headline race: the timed frames are a stretch of the lap, and a shorter one
    # (the first 300 frames after the lead-in) leaves out the fast, streaked part that follows.
    # The host drifts between runs by more than the levels differ, so the levels go round
    # --level-rounds times, forwards and then backwards, and each level's figure is its median.
    names = [n["name"] for n in game(["--headless", "--script", "-"], a.build, a.cores,
                                     stdin="dump scene")["scene"]["buildList"] if n["name"].startswith("level")]
    level_runs = {n: [] for n in names}
    for round_ in range(a.level_rounds):
        for name in (names if round_ % 2 == 0 else names[::-1]):
            level_runs[name].append(game(["--bench", "render", "--scene", name], a.build, a.cores))
    levels = {n: {"fps": med([r["fps"] for r in runs]),
                  "frameMs": {q: med([r["frameMs"][q] for r in runs]) for q in ("p50", "p95")},
                  **{k: med([r[k] for r in runs])
                     for k in ("blurredOverSharp", "worstAfterCountdownOverMedian", "peakMemoryMB")}}
              for n, runs in level_runs.items() if runs}
    owners = heap_owners(a.build, a.cores)

    def m(runs, *path):
        vals = []
        for r in runs:
            v = r
            for k in path:
                v = v[k]
            vals.append(v)
        return med(vals)

    # Start-up with Mesa's shader cache emptied, then warm.
    # The game's sound runs as a player's does, on SDL's dummy device: this machine has no sound
    # device or server, and SDL's search for one (about 120 ms here) is a cost of the machine, not
    # of the game. One more set of warm runs keeps that search, so its cost stays in view.
    cold, warm, probed = [], [], []
    dummy = {"SDL_AUDIODRIVER": "dummy"}
    cache = tempfile.mkdtemp(prefix="mesa-cache-")
    for _ in range(a.runs):
        cold.append(game(["--bench", "startup"], a.build, a.cores,
                         {**dummy, "MESA_SHADER_CACHE_DIR": tempfile.mkdtemp(prefix="mesa-empty-")}))
    game(["--bench", "startup"], a.build, a.cores, {**dummy, "MESA_SHADER_CACHE_DIR": cache})
    for _ in range(a.runs):
        warm.append(game(["--bench", "startup"], a.build, a.cores, {**dummy, "MESA_SHADER_CACHE_DIR": cache}))
        probed.append(game(["--bench", "startup"], a.build, a.cores, {"MESA_SHADER_CACHE_DIR": cache}))

    headless_core = a.headless_core or a.cores.replace("-", ",").split(",")[0]
    headless = bench_json(a.build, headless_core, "BM_LevelBuild|BM_RaceFrame|BM_RaceCars|BM_UntilPoll|FixedStep")
    builds = {r["label"]: r["real_time"] for n, r in headless.items() if n.startswith("BM_LevelBuild")}
    frames = {r["label"]: r["cpu_time"] for n, r in headless.items() if n.startswith("BM_RaceFrame")}
    until_us = next(r["cpu_time"] for n, r in headless.items() if n.startswith("BM_UntilPoll"))
    step1 = next(r["cpu_time"] for n, r in headless.items() if n == "FixedStep/1")
    step8 = next(r["cpu_time"] for n, r in headless.items() if n == "FixedStep/8")
    race1 = next(r["cpu_time"] for n, r in headless.items() if n == "BM_RaceCars/1")
    race8 = next(r["cpu_time"] for n, r in headless.items() if n == "BM_RaceCars/8")
    worst_frame = max(frames.values())
    lap_factor = 1e6 / 60.0 / (worst_frame + until_us)

    fps = m(gl, "fps")
    p95 = m(gl, "frameMs", "p95")
    # Only runs that had blurred frames say how much dearer they are.
    blurred_runs = [r for r in gl if r["blurredShare"] > 0] or gl
    blur_ratio = m(blurred_runs, "blurredOverSharp")
    worst_ratio = m(gl, "worstAfterCountdownOverMedian")
    pause_ratio = m(gl, "worstPauseFrameOverMedian")
    es_fps = m(es, "fps")
    slowest = min(levels, key=lambda n: levels[n]["fps"]) if levels else None
    rows = [
        ("race at Ultra, 2 cores: median fps", f"{fps:.1f}", "≥ 60", mark(fps >= 60)),
        ("race at Ultra, 2 cores: the slowest level's fps (median of its rounds)",
         f"{levels[slowest]['fps']:.1f} ({slowest})" if slowest else "-", "≥ 60",
         mark(slowest is not None and levels[slowest]["fps"] >= 60)),
        ("race at Ultra, 2 cores: p95 frame", f"{p95:.1f} ms", "≤ 20 ms", mark(p95 <= 20)),
        ("blurred frames / sharp frames (medians)", f"{blur_ratio:.2f}×", "≤ 1.15×", mark(blur_ratio <= 1.15)),
        ("worst frame after the countdown starts / median frame", f"{worst_ratio:.2f}×", "≤ 2×", mark(worst_ratio <= 2)),
        ("the race paused and resumed: the slowest frame from the press that pauses until 30 frames after "
         "the race runs again / the race's median frame (a paused frame draws the scene and the pause's "
         "blur)", f"{pause_ratio:.2f}×", "", ""),
        ("programs built after the race's first frame", f"{m(gl, 'programsAfterFirstFrame'):.0f}", "0",
         mark(m(gl, "programsAfterFirstFrame") == 0)),
        ("cold start, Mesa shader cache emptied: the first menu frame (the menu's panel; the showroom "
         "comes in behind it), with sound on SDL's dummy device", f"{m(cold, 'firstFrameMs'):.0f} ms", "≤ 500 ms",
         mark(m(cold, "firstFrameMs") <= 500)),
        ("cold start: the frame the whole menu with the showroom shows (fully in)",
         f"{m(cold, 'wholeSceneMs'):.0f} ms ({m(cold, 'fadedInMs'):.0f} ms)", "", ""),
        ("warm start: the first menu frame", f"{m(warm, 'firstFrameMs'):.0f} ms", "≤ 200 ms",
         mark(m(warm, "firstFrameMs") <= 200)),
        ("warm start: the frame the whole menu with the showroom shows (fully in)",
         f"{m(warm, 'wholeSceneMs'):.0f} ms ({m(warm, 'fadedInMs'):.0f} ms)", "", ""),
        ("warm start: the first menu frame with SDL searching this machine for a sound device (it has none)",
         f"{m(probed, 'firstFrameMs'):.0f} ms", "", ""),
        ("headless race frame, one core (slowest level)", f"{worst_frame:.1f} µs", "≤ 8 µs", mark(worst_frame <= 8)),
        ("lap script with `until`, from the frame costs", f"{lap_factor:.0f}× real time", "≥ 600×",
         mark(lap_factor >= 600)),
        ("level build, headless (slowest level)", f"{max(builds.values()):.1f} ms", "≤ 10 ms",
         mark(max(builds.values()) <= 10)),
        ("windowed first race frame (the first one shown)", f"{m(gl, 'firstRaceFrameMs'):.0f} ms", "≤ 50 ms",
         mark(m(gl, "firstRaceFrameMs") <= 50)),
        ("the frame before it, which builds the race's programs behind the loading screen",
         f"{m(gl, 'loadingFrameMs'):.0f} ms", "", ""),
        ("8 cars / 1 car: a headless race frame on level 1 with 7 more cars on the autopilot (physics, tyres, "
         "autopilot; no model, effects or sound) over the same frame with the player's car alone",
         f"{race8 / race1:.2f}× ({race8:.1f} / {race1:.1f} µs)", "≤ 4×", mark(race8 / race1 <= 4)),
        ("8 cars / 1 car, the physics step alone (cars on a bare loop road: almost nothing but the cars)",
         f"{step8 / step1:.2f}× ({step8:.1f} / {step1:.1f} µs)", "", ""),
        ("windowed race peak memory", f"{m(gl, 'peakMemoryMB'):.0f} MB", "≤ 120 MB", mark(m(gl, "peakMemoryMB") <= 120)),
        ("windowed race peak memory, paused once: the same race after its timed frames, paused for 30 "
         "frames (the pause's blur and panel drawn) and resumed for 30",
         f"{m(gl, 'pausedPeakMemoryMB'):.0f} MB" if all(r["paused"] for r in gl) else "did not pause", "≤ 120 MB",
         mark(all(r["paused"] for r in gl) and m(gl, "pausedPeakMemoryMB") <= 120)),
        ("heap in use in the windowed race (ours and the driver's)", f"{m(gl, 'heapMB'):.0f} MB", "", ""),
        ("our own heap in the windowed race, at the heap's peak (heaptrack)",
         f"{owners[0]:.1f} MB (the driver's {owners[1]:.0f} MB)" if owners else "not measured (no heaptrack)",
         "≤ 30 MB", mark(owners is not None and owners[0] <= 30)),
        ("ES 3.0 context: fps / desktop fps", f"{es_fps / fps:.2f}", "within 10 %", mark(abs(es_fps / fps - 1) <= 0.10)),
    ]
    lines = [
        "# Performance",
        "",
        "Written by `scripts/performance.py` from the benchmarks (`sideways --bench render|startup`,",
        "`sideways_bench`); do not edit by hand. Rendered figures: Mesa's llvmpipe at 1280×720,",
        f"`taskset -c {a.cores}`, median of {a.runs} runs taken in turn on the desktop and ES contexts.",
        f"Headless figures: `sideways_bench` on one core (`taskset -c {headless_core}`), the median of 3 repetitions.",
        f"Measured {datetime.now(timezone.utc).strftime('%Y-%m-%d %H:%M UTC')} on `{os.uname().nodename}`"
        f" ({os.cpu_count()} cores; a shared machine is noisy: compare ratios).",
        "",
        "| figure | measured | target | |",
        "|---|---|---|---|",
    ]
    lines += [f"| {f} | {v} | {t} | {s} |" for f, v, t, s in rows]
    lines += ["", "## Per level (headless)", "", "| level | build | race frame |", "|---|---|---|"]
    for name in sorted(builds, key=lambda n: int(''.join(c for c in n if c.isdigit()) or 0)):
        lines.append(f"| {name} | {builds[name]:.1f} ms | {frames.get(name, float('nan')):.1f} µs |")
    lines += ["", f"## Rendered race per level (Ultra, the headline race's 600 frames, median of {a.level_rounds} "
              "rounds over the levels, forwards then backwards)", "",
              "| level | fps | / level 1 | p50 ms | p95 ms | blurred / sharp | worst / median | peak MB |",
              "|---|---|---|---|---|---|---|---|"]
    first = levels.get("level1", {}).get("fps")
    for name in sorted(levels, key=lambda n: int(''.join(c for c in n if c.isdigit()) or 0)):
        r = levels[name]
        share = f"{r['fps'] / first:.2f}" if first else "-"
        lines.append(f"| {name} | {r['fps']:.1f} | {share} | {r['frameMs']['p50']:.1f} | {r['frameMs']['p95']:.1f} | "
                     f"{r['blurredOverSharp']:.2f}× | {r['worstAfterCountdownOverMedian']:.2f}× | {r['peakMemoryMB']:.0f} |")
    lines += ["", "## Rendered race, desktop and ES", "", "| | OpenGL 3.3 core | OpenGL ES 3.0 |", "|---|---|---|"]
    for label, path in [("fps", ("fps",)), ("p50 ms", ("frameMs", "p50")), ("p95 ms", ("frameMs", "p95")),
                        ("sharp frame ms", ("sharpMs",)),
                        ("processor ms per frame", ("cpuMsPerFrame",)), ("peak memory MB", ("peakMemoryMB",))]:
        lines.append(f"| {label} | {m(gl, *path):.1f} | {m(es, *path):.1f} |")
    blurred_es = [r for r in es if r["blurredShare"] > 0] or es
    lines.append(f"| blurred frame ms | {m(blurred_runs, 'blurredMs'):.1f} | {m(blurred_es, 'blurredMs'):.1f} |")
    lines.append("")
    os.makedirs(os.path.dirname(a.out) or ".", exist_ok=True)
    with open(a.out, "w") as f:
        f.write("\n".join(lines))
    print("\n".join(lines))


if __name__ == "__main__":
    main()

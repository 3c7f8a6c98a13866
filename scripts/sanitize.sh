#!/usr/bin/env bash
# The fault-finding run: a clang build with AddressSanitizer and UndefinedBehaviorSanitizer, the unit
# and scenario tests in it, a short run of each fuzz target, a SIGKILL loop and a monkey soak, each
# of which fails the run on a finding. CI runs the short form; the long form is for by hand:
#   FUZZ_SECONDS=600 KILLS=500 SOAK_MINUTES=20 SOAK_SEEDS=6 scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
KILLS=${KILLS:-30}
SOAK_MINUTES=${SOAK_MINUTES:-0.5}
SOAK_SEEDS=${SOAK_SEEDS:-2}
build=${SANITIZE_BUILD:-build-sanitize}

# -O1 and line tables only: what the sanitizers' reports need, at a fraction of -O2 -g's build time
# on a two-core CI machine.
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIDEWAYS_SANITIZE=ON \
  -DSIDEWAYS_FUZZ=ON -DSIDEWAYS_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only"
cmake --build "$build" -j"$(nproc)"

# Leaks inside the GL driver, X and D-Bus are theirs, not the game's (scripts/lsan.supp).
# The leak checker's own bookkeeping of dynamic thread-local storage goes wrong once Mesa's driver has
# been loaded and its threads have ended: at exit it reads a bogus range and its tracer crashes, which
# failed a picture test now and then. Without that bookkeeping the heap is still checked for leaks.
export ASAN_OPTIONS=detect_leaks=1:exitcode=86:intercept_tls_get_addr=0
# The suppressions are read from a copy outside the tree: the install test hides the source and build
# folders from the game it runs, and a sanitizer that cannot read its file stops the program.
supp=$(mktemp --suffix=.supp)
trap 'rm -f "$supp"' EXIT
cp scripts/lsan.supp "$supp"
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# Each fuzz target starts from a few well-formed inputs; a crash leaves its input in $build/fuzz.
corpus=$build/fuzz-corpus
mkdir -p "$corpus"/{fuzz_color_value,fuzz_script_parser,fuzz_track_loader,fuzz_store_loader}
cp content/tracks/*.json "$corpus/fuzz_track_loader/"
printf 'AAAAgD8AAAAAAAAAAM3MTD4=' >"$corpus/fuzz_color_value/smoke"
printf 'frames 3\nprefs set K string "a b"\n# note\ndump store\nuntil GameUI.gameStarted true 5\n' \
  >"$corpus/fuzz_script_parser/script"
python3 - "$corpus/fuzz_store_loader/store.db" <<'PY'
import os, sqlite3, sys
if os.path.exists(sys.argv[1]):
    os.remove(sys.argv[1])
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL)")
db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", [("GameScore", "int", 4321), ("Sensitivity", "float", 0.5),
                                                      ("ControlMode", "string", "Buttons"), ("BestTime1", "float", "nan")])
db.commit()
db.close()
PY
for target in fuzz_color_value fuzz_script_parser fuzz_track_loader fuzz_store_loader; do
  (cd "$build/fuzz" && ./"$target" -max_total_time="$FUZZ_SECONDS" -max_len=8192 -print_final_stats=1 \
    "../fuzz-corpus/$target" 2>"$target.log") || { tail -50 "$build/fuzz/$target.log"; exit 1; }
  echo "$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$target.log" | grep -o '[0-9]*$') executions in ${FUZZ_SECONDS} s"
done

python3 scripts/kill_loop.py --binary "$build/sideways" --kills "$KILLS"
# Memory is watched in the plain build (scripts/test.sh): AddressSanitizer keeps freed memory aside.
python3 scripts/monkey_soak.py --binary "$build/sideways" --minutes "$SOAK_MINUTES" --seeds "$SOAK_SEEDS" --no-memory-check

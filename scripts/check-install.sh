#!/usr/bin/env bash
# Installs the game into an empty prefix, moves the prefix elsewhere and starts the game from
# there: a race level (its track read from the data folder) and a screenshot (its text drawn with
# the installed font). Where user namespaces allow it, the source and build folders are hidden
# from the game by empty folders mounted over them. The run must also fail once the prefix's data
# is gone (no frame drawn, the missing folder named), which shows it reads nothing from elsewhere.
#   scripts/check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sideways-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
mv "$work/prefix" "$work/moved"
game="$work/moved/bin/sideways"
[ -x "$game" ] || { echo "no game in the installed prefix" >&2; exit 1; }

cat >"$work/race.script" <<'SCRIPT'
wait 1
dump race
screenshot shot.png
SCRIPT

# Runs the installed game in $work/run with the store there; output in $work/run/out.jsonl.
run_game() {
    rm -rf "$work/run" && mkdir "$work/run"
    local cmd=(env -u SIDEWAYS_DATA_DIR "$game" --headless --scene level1 --store "$work/run/prefs.db"
               --script "$work/race.script")
    if [ "$hidden" = yes ]; then
        # A new mount namespace: tmpfs over the build folder, then the source folder (which may hold
        # it), then the game.
        (cd "$work/run" && unshare -rm sh -c 'mount -t tmpfs none "$2" && mount -t tmpfs none "$1" && shift 2 && exec "$@"' \
            sh "$source" "$build" "${cmd[@]}" >out.jsonl 2>err.log)
    else
        (cd "$work/run" && "${cmd[@]}" >out.jsonl 2>err.log)
    fi
}

hidden=no
if unshare -rm sh -c "mount -t tmpfs none '$source'" 2>/dev/null; then
    hidden=yes
else
    echo "note: no user namespaces here; the source and build folders stay visible to the game"
fi

run_game || { echo "the installed game failed:" >&2; cat "$work/run/err.log" >&2; exit 1; }
grep -q '"race"' "$work/run/out.jsonl" || { echo "no race dump from the installed game" >&2; cat "$work/run/err.log" >&2; exit 1; }
[ -s "$work/run/shot.png" ] || { echo "no screenshot from the installed game" >&2; cat "$work/run/err.log" >&2; exit 1; }
if grep -q '^error' "$work/run/err.log"; then
    echo "the installed game logged errors:" >&2; cat "$work/run/err.log" >&2; exit 1
fi
echo "installed game ran from $work/moved (source and build hidden: $hidden)"

# Without its data the installed game must not find any.
rm -rf "$work/moved/share/sideways"
run_game || true
if [ -s "$work/run/shot.png" ]; then
    echo "the installed game drew a frame without its data folder: it reads data from somewhere else" >&2
    exit 1
fi
grep -q "data folder is missing" "$work/run/err.log" || { echo "no word of the missing data folder:" >&2; cat "$work/run/err.log" >&2; exit 1; }
echo "without share/sideways it stops and says why"

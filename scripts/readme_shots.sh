#!/bin/sh
# Takes the README's pictures through the automation interface, so they show the game as it is:
# the menu, the garage, a drift, the results of a lap, and two of the levels.
#
#     scripts/readme_shots.sh [build/sideways]
#
# Each picture is drawn offscreen (no display needed) on a fresh store, into docs/screenshots/.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/sideways}
out=$here/docs/screenshots
mkdir -p "$out"
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT

shoot() { # name, script, extra arguments
    name=$1; script=$2; shift 2
    rm -f "$store/prefs.db"*
    printf '%s\nscreenshot %s\n' "$script" "$out/$name.png" |
        "$game" --headless --store "$store/prefs.db" --script - "$@" >/dev/null
    echo "$out/$name.png"
}

shoot menu "frames 30"
shoot garage "frames 5
tap @CurrentPanel(1)
frames 30"
# On the first long bend the autopilot brings the car up to speed, then a flick with the
# handbrake throws the tail out.
shoot drift "wait 4
autopilot on
wait 9
autopilot off
key down up
key down right
key down space
wait 0.3
key up space
wait 0.3
key up right
wait 1.2" --scene 1
# The lap finds every coin bag, so the bonus offer comes up over the results: turn it down.
shoot results "wait 4
autopilot on
until GameUI.gameFinished true 240
frames 60
tap @pasgec
frames 30" --scene 1
shoot level-canyon "wait 4
autopilot on
wait 14" --scene 4
shoot level-night-city "wait 4
autopilot on
wait 11" --scene 6

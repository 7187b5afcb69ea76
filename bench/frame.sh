#!/bin/bash
# Plays the newcomer's first road (tests/scenarios/new-game.play) in the optimised build, off screen, with the
# software rasteriser, and measures every frame's game logic: the game thread's processor time for the turns of
# the loop that lead to and run the frame. Frames under the loading overlay, and the launcher's unpacking and
# loading before the main program runs, are left out. The figure is the longest frame in milliseconds; the peak
# memory of the game's process is given beside it.
# usage: scripts/bench frame [SCENARIO]
set -euo pipefail

scenario=${1:-tests/scenarios/new-game.play}
# The goals: a frame within half of one sixtieth of a second, and the memory of a small phone's share.
longest_ms=8
memory_mb=400

report=$(mktemp)
trap 'rm -f "$report"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ASHVALE_FRAME_REPORT=$report
JOBS=${JOBS:-3} PRESET=release scripts/play "$scenario" >/dev/null 2>&1 || {
    echo "the scenario failed: PRESET=release scripts/play $scenario shows why" >&2
    exit 1
}

grep -v '^longest [0-9.]*$\|^memory ' "$report"
longest=$(sed -n 's/^longest \([0-9.]*\)$/\1/p' "$report" | sort -g | tail -1)
memory=$(sed -n 's/^memory //p' "$report" | sort -g | tail -1)
echo "peak memory $memory MB (at most $memory_mb)"
echo "longest frame $longest ms (at most $longest_ms)"
echo "frame $longest"
awk -v l="$longest" -v m="$memory" -v ll=$longest_ms -v mm=$memory_mb 'BEGIN { exit !(l <= ll && m <= mm) }'

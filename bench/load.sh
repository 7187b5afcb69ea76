#!/bin/bash
# Times the loads of a new warrior's first road in the optimised build, off screen, with the software
# rasteriser: the town after the character choice, the world map, the forest, the town again and the cave.
# A load lasts from the turns that lead to the frame that puts up the loading overlay to the end of its fade.
# Each is given in the game thread's processor time and on the wall clock, as the median of several runs. The
# figure is the longest of them in the game thread's milliseconds; the launcher's unpacking and loading before
# the main program runs is left out of it.
# usage: scripts/bench load [RUNS]
set -euo pipefail
runs=${1:-5}
scripts/build release play >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/scenarios/steps bench/load/loads.play "$work/"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe ASHVALE_FRAME_REPORT=$work/report
for run in $(seq "$runs"); do
    if ! build/release/bin/play "$work/loads.play" >"$work/log" 2>&1; then
        tail -40 "$work/log"
        echo "the loads failed in run $run" >&2
        exit 1
    fi
    echo "run $run" >>"$work/report"
done

# One row a load: its place in the run, the game thread's and the wall clock's milliseconds, and where it led.
sed -n 's/^load \([0-9]*\) ms of the game thread, \([0-9]*\) ms of the wall clock.* into "\([^"]*\)".*/\1 \2 \3/p; /^run /p' \
    "$work/report" | awk '/^run / { n = 0; next } { print ++n, $1, $2, $3 }' >"$work/loads"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
longest=0
for place in $(cut -d' ' -f1 "$work/loads" | sort -un); do
    rows=$(awk -v p="$place" '$1 == p' "$work/loads")
    cpu=$(cut -d' ' -f2 <<<"$rows" | median)
    wall=$(cut -d' ' -f3 <<<"$rows" | median)
    into=$(head -1 <<<"$rows" | cut -d' ' -f4)
    echo "$place. ${into:-the launcher, up to the character choice}: $cpu ms of the game thread, $wall ms of the wall clock"
    if [ "$place" -gt 1 ] && [ "$cpu" -gt "$longest" ]; then longest=$cpu; fi
done
echo "load $longest"

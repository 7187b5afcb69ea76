#!/bin/bash
# Plays round trips from the town through the forest's fight and its settlement screen, and compares the live
# objects, the bytes of the live textures and the heap in use after the last trip with those after the fifth.
# The figure is the worst of the three ratios, and the run fails above the goal.
# usage: scripts/bench soak [TRIPS [FIRST-SAMPLED]]
set -euo pipefail
trips=${1:-50}
sampled=${2:-5}
# What the footprint may grow by over the trips: it should stay as it was.
most=1.02
scripts/build release play >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/scenarios/steps bench/soak "$work/"
{
    cat bench/soak/start.play
    for trip in $(seq "$trips"); do
        cat bench/soak/trip.play
        if [ "$trip" = "$sampled" ] || [ "$trip" = "$trips" ]; then echo footprint; fi
    done
    echo quit
} >"$work/soak.play"

log=build/release/soak.log
started=$(date +%s)
if ! build/release/bin/play "$work/soak.play" 2>"$log"; then
    tail -40 "$log"
    echo "the soak failed; its log is $log" >&2
    exit 1
fi
echo "$trips trips in $(($(date +%s) - started)) s of the wall clock"
grep '^footprint ' "$log" | awk -v first="$sampled" -v last="$trips" -v most="$most" '
    { for (i = 2; i < NF; i += 2) value[NR, $i] = $(i + 1) }
    END {
        if (NR != 2) {
            print "the soak logged " NR " footprints, not one after each of two trips" > "/dev/stderr"
            exit 1
        }
        worst = 0
        split("objects textures heap", kinds, " ")
        for (k = 1; k <= 3; ++k) {
            kind = kinds[k]
            ratio = value[1, kind] > 0 ? value[2, kind] / value[1, kind] : 1
            printf "%s after trip %d: %d, after trip %d: %d, ratio %.4f\n", kind, first, value[1, kind], last, value[2, kind], ratio
            if (ratio > worst) worst = ratio
        }
        printf "soak %.3f\n", worst
        exit worst > most
    }'

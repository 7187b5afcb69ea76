#!/bin/bash
# Stands a new warrior in the town, where nothing is pressed and nothing needs him, on the wall clock in the
# optimised build with the software rasteriser, drawing every frame, and measures for some seconds how much of
# the wall-clock time the game thread was busy: the rest it slept, waiting for the next frame. The figure is
# that busy share. The run fails when the game did not keep sixty frames a second, was busy for more than a
# quarter of the time, or woke more than twice a frame, as a loop that polls instead of sleeping would.
# usage: scripts/bench idle [SECONDS]
set -euo pipefail
seconds=${1:-10}
# A loop that never slept would be busy all the time; one frame's work in the town takes far less than a frame.
most_busy=0.25
most_turns=2
least_rate=55
scripts/build release play >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r tests/scenarios/steps "$work/"
cat >"$work/idle.play" <<EOF
launch
include steps/choose-hero.play
until ShowStageLogic.instance.stageObj.name == "无明之城"
until ShowCurrScriptLogic.instance.isEffectFin == true
until-shown Skip
tap Skip
until StoryLogic.instance.checkIsHold() == false
wait 3000
idle $((seconds * 1000))
quit
EOF

log=build/release/idle.log
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=${LP_NUM_THREADS:-2} ASHVALE_REAL_TIME=1
if ! build/release/bin/play "$work/idle.play" 2>"$log"; then
    tail -40 "$log"
    echo "the idle run failed; its log is $log" >&2
    exit 1
fi
grep '^idle ' "$log" | awk -v most="$most_busy" -v least="$least_rate" -v wakes="$most_turns" '
    { frames = $3; turns = $5; wall = $7; busy = $9; all = $11 }
    END {
        if (NR != 1 || wall <= 0) {
            print "the run logged no idle span" > "/dev/stderr"
            exit 1
        }
        rate = frames / wall * 1000
        share = busy / wall
        printf "%d frames in %.0f ms of the wall clock, %.1f a second\n", frames, wall, rate
        printf "the event loop woke %d times, %.2f a frame\n", turns, turns / frames
        printf "the game thread was busy for %.0f ms, %.1f ms a frame\n", busy, busy / frames
        printf "the whole process took %.0f ms of processor time, %.3f of one core\n", all, all / wall
        printf "idle %.3f\n", share
        exit !(share <= most && rate >= least && turns <= wakes * frames)
    }'

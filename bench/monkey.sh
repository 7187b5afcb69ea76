#!/bin/bash
# Plays the game at random under AddressSanitizer and UBSan, each seed in a fresh game for some minutes of game
# time, every other one on a phone: taps on what takes touches and anywhere, drags, keys, pauses, deactivations
# and context losses. The figure counts the seeds whose game crashed, hung, or left the player no way to get
# control back; each is listed with the command that plays it again, move for move. The run fails with any.
# usage: scripts/bench monkey [SEEDS [MINUTES [FIRST-SEED]]]
set -euo pipefail
seeds=${1:-20}
minutes=${2:-10}
first=${3:-1}
scripts/build sanitize play >&2

out=build/sanitize/monkey
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
# The software rasteriser would take every core.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}

playSeed() {
    local seed=$1
    # Every other seed plays on a phone, with its splash and store.
    local device=""
    [ $((seed % 2)) = 0 ] && device=" --device android"
    # The seeds that play side by side must not contend for the developer link's port, or a seed played again
    # alone would not meet what it met among the others.
    local port=" --debug-udp-port $((first_port + seed % 20000))"
    printf 'launch%s%s\nrandom-play %d %d\n' "$device" "$port" "$seed" "$((minutes * 60000))" >"$out/seed-$seed.play"
    rm -rf "$out/seed-$seed"
    mkdir -p "$out/seed-$seed"
    build/sanitize/bin/play "$out/seed-$seed.play" --shots "$out/seed-$seed" 2>"$out/seed-$seed.log" || true
}
export -f playSeed
first_port=40000
export out minutes first_port

started=$(date +%s)
seq "$first" "$((first + seeds - 1))" | xargs -P "${JOBS:-2}" -I{} bash -c 'playSeed {}'

failed=0
for seed in $(seq "$first" "$((first + seeds - 1))"); do
    log=$out/seed-$seed.log
    errors=$(grep -c '^ *[0-9]* ERROR ' "$log" || true)
    if grep -q '^Played to its end\.' "$log"; then
        echo "seed $seed: played through, $errors error lines"
        continue
    fi
    failed=$((failed + 1))
    what=$(grep -m1 -A1 '^FAILED ' "$log" | tail -1 | cut -c1-200)
    grep -q 'ERROR: AddressSanitizer\|runtime error:' "$log" && what="sanitizer: $(grep -m1 'ERROR: AddressSanitizer\|runtime error:' "$log" | cut -c1-200)"
    echo "seed $seed FAILED: $what"
    echo "    log $log; again: scripts/bench monkey 1 $minutes $seed"
done
echo "$seeds seeds of $minutes game minutes in $(($(date +%s) - started)) s of the wall clock"
echo "error lines the game logged, by count:"
for seed in $(seq "$first" "$((first + seeds - 1))"); do cat "$out/seed-$seed.log"; done | grep '^ *[0-9]* ERROR ' | sed 's/^ *[0-9]* ERROR //' | cut -c1-120 | sort | uniq -c | sort -rn | head -20 || true
echo "monkey $failed"
[ "$failed" = 0 ]

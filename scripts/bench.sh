#!/usr/bin/env bash
# Builds the benchmarks (bench/, docs/PERFORMANCE.md) and runs each against its goals, then sums
# them up: one line per goal, PASS or FAIL. Exits 1 when a goal was missed or a benchmark could
# not run. Figures on a busy machine are slower: run it on a quiet one.
#
#   bash scripts/bench.sh [NAME ...]    only the benchmarks named, e.g. bench_scan bench_list
#
# The start-up runs under X: on $DISPLAY when it is set, otherwise in xvfb-run
# (scripts/install-deps.sh --with-x). BUILD_DIR chooses the build folder (build).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

all=(bench_scan bench_playlist bench_list bench_quickplay_progress bench_editor bench_game
    bench_startup idle_cpu bench_audio_open_seek bench_audio_decode_cpu bench_audio_damaged
    bench_audio_formats)
chosen=("$@")
[ ${#chosen[@]} -eq 0 ] && chosen=("${all[@]}")
for name in "${chosen[@]}"; do
    if [[ ! " ${all[*]} " == *" $name "* ]]; then
        echo "bench.sh: no benchmark $name (there are: ${all[*]})" >&2
        exit 2
    fi
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
cmake --build "$build" -j"$(nproc)" --target "${chosen[@]}" || exit 2

export QT_QPA_PLATFORM=offscreen QUIZOTUNE_AUDIO=null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The command line of each benchmark: enough runs for steady medians.
command_of() {
    local bin=$build/bench
    case $1 in
    bench_scan) echo "$bin/bench_scan $work 21" ;;
    bench_playlist) echo "$bin/bench_playlist $work 21" ;;
    bench_list) echo "$bin/bench_list 21" ;;
    bench_quickplay_progress) echo "$bin/bench_quickplay_progress 21" ;;
    bench_editor) echo "$bin/bench_editor $work 9" ;;
    bench_game) echo "$bin/bench_game 21 5000" ;;
    bench_startup) echo "$bin/bench_startup 21" ;;
    idle_cpu) echo "$bin/idle_cpu 3000" ;;
    bench_audio_open_seek) echo "$bin/audio/bench_audio_open_seek 101" ;;
    bench_audio_decode_cpu) echo "$bin/audio/bench_audio_decode_cpu 9" ;;
    bench_audio_damaged) echo "$bin/audio/bench_audio_damaged 21" ;;
    bench_audio_formats) echo "$bin/audio/bench_audio_formats 51" ;;
    esac
}

summary=$work/summary
for name in "${chosen[@]}"; do
    read -r -a command <<<"$(command_of "$name")"
    if [ "$name" = bench_startup ]; then
        if [ -n "${DISPLAY:-}" ]; then
            command=(env QT_QPA_PLATFORM=xcb "${command[@]}")
        elif command -v xvfb-run >/dev/null; then
            command=(xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb "${command[@]}")
        else
            echo "== $name: not run, no X (install xvfb: scripts/install-deps.sh --with-x)"
            echo "FAIL	$name	not run: no X server" >>"$summary"
            continue
        fi
    fi
    echo "== $name: ${command[*]}"
    "${command[@]}" 2>"$work/$name.err" | tee "$work/$name.out"
    status=${PIPESTATUS[0]}
    grep -v -e '^QStandardPaths:' -e 'does not support raise' "$work/$name.err" >&2
    awk -F'\t' -v name="$name" '$1 == "goal" { print $3 "\t" name "\t" $2 }' \
        "$work/$name.out" >>"$summary"
    if [ "$status" -ne 0 ] && ! grep -q "^goal.*FAIL$" "$work/$name.out"; then
        echo "FAIL	$name	ended with status $status" >>"$summary"
    fi
    echo
done

echo "== goals"
awk -F'\t' '{ printf "%-4s  %-24s  %s\n", $1, $2, $3 }' "$summary"
met=$(grep -c '^PASS' "$summary")
missed=$(grep -c '^FAIL' "$summary")
echo "goals: $met met, $missed missed"
[ "$missed" -eq 0 ]

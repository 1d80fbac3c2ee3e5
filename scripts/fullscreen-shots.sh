#!/usr/bin/env bash
# Screenshots of the installed build on a screen of a given size, full screen (or, given a
# scale, in a window at QT_SCALE_FACTOR=SCALE), driven by keys: the menu, the single-player
# games, the chooser, the Play screen and the first question with its titles.
#   bash scripts/fullscreen-shots.sh WIDTHxHEIGHT OUT_FOLDER [SCALE]
# Needs a built build/ and what scripts/install-deps.sh --with-x installs.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:?usage: fullscreen-shots.sh WIDTHxHEIGHT OUT_FOLDER [SCALE]}
out=${2:?usage: fullscreen-shots.sh WIDTHxHEIGHT OUT_FOLDER [SCALE]}
scale=${3:-}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Quizotune" "$work/run" "$out"
chmod 700 "$work/run"
cmake --install build --prefix "$work/prefix" >/dev/null
if [ -z "$scale" ]; then
    printf '[Display]\nFullScreen=1\n' >"$work/home/.config/Quizotune/Quizotune.ini"
else
    export QT_SCALE_FACTOR=$scale
fi
export HOME=$work/home XDG_RUNTIME_DIR=$work/run QUIZOTUNE_LOCK_DIR=$work/run \
    XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=xcb QUIZOTUNE_AUDIO=null
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
"$work/prefix/bin/quizotune" >"$work/app.log" 2>&1 &
pids+=($!)
shot() { sleep "$1"; import -window root "$out/$2.png"; }
shot 4 menu
xdotool key Down; sleep 0.3; xdotool key Return
shot 2.5 games
xdotool key Return
shot 2 chooser
xdotool key p; sleep 2
xdotool type --delay 10 "$work/home/.local/share/Quizotune/PlayList/Demo.m3u"
xdotool key Return
shot 3 play
xdotool key space
shot 2.5 question
echo "screenshots in $out"

#!/usr/bin/env bash
# Plays Quizotune as a person would: the real program in a private X server with a window
# manager, driven with xdotool at the places its screens put their buttons, checked from
# screenshots and from the files it writes.
#   play_through.sh BUILD_FOLDER [SHOT_FOLDER [HUNG_SOUND_SERVER]]
# The program is installed into a prefix of its own and started through its launcher. Given the
# hung sound server (tests/e2e/HungSoundServer.cpp), it plays instead with sound output asked
# of a server that never answers, starts one song and checks that closing the game ends the
# process at once.
# Exits 77 (skipped) only where Xvfb is missing; every other missing tool is a failure.
set -euo pipefail

build=${1:?usage: play_through.sh BUILD_FOLDER [SHOT_FOLDER [HUNG_SOUND_SERVER]]}
hung_server=${3:-}
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed (scripts/install-deps.sh --with-x)"; exit 77; }
for tool in xdotool import convert openbox; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh --with-x)"; exit 1; }
done

work=$(mktemp -d)
shots=${2:-$work/shots}
mkdir -p "$shots" "$work/home" "$work/run"
rm -f "$shots"/*.png "$shots"/*.log "$shots"/memory.txt
chmod 700 "$work/run"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    sleep 0.2
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; echo "(screens so far in $shots)" >&2; cp "$work"/*.log "$shots"/ 2>/dev/null || true; exit 1; }
step() { echo "--- $*"; }

# Installed as a user installs it: high scores and playlists are written beside the program.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install"
program=$work/prefix/lib/quizotune
launcher=$work/prefix/bin/quizotune

export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
export QT_QPA_PLATFORM=xcb QUIZOTUNE_AUDIO=null
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY SESSION_MANAGER
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

if [ -n "$hung_server" ]; then
    "$hung_server" "$work/run/pulse.socket" >"$work/hung-server.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -S "$work/run/pulse.socket" ] && break; sleep 0.1; done
    [ -S "$work/run/pulse.socket" ] || fail "the hung sound server did not start"
    unset QUIZOTUNE_AUDIO
    export PULSE_SERVER=unix:$work/run/pulse.socket
fi

ini=$XDG_CONFIG_HOME/Quizotune/Quizotune.ini
start_program() {
    "$launcher" >>"$work/quizotune.log" 2>&1 &
    app=$!
    pids+=($app)
}

# Screenshots and pixels; X and Y are the window's own pixels (it is centred on the screen).
wx=0 wy=0
shot() { import -window root "$work/now.png"; }
keep() { cp "$work/now.png" "$shots/$1.png"; }
read_pixel() { # X Y: sets r g b from the last screenshot
    local text
    text=$(convert "$work/now.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- | tail -1)
    text=${text#*(}
    IFS=', ' read -r r g b _ <<<"${text%%)*}"
    r=${r%.*} g=${g%.*} b=${b%.*}
}
# Waits until every "X Y condition" holds on one screenshot (conditions on r, g and b).
wait_screen() { # WHAT SECONDS "X Y COND" ...
    local what=$1 seconds=$2
    shift 2
    local checks=("$@") deadline=$((SECONDS + seconds)) ok check
    while :; do
        shot
        ok=1
        for check in "${checks[@]}"; do
            set -- $check
            read_pixel "$1" "$2"
            shift 2
            (( $* )) || { ok=0; break; }
        done
        [ $ok -eq 1 ] && return 0
        [ $SECONDS -ge $deadline ] && { keep "failed-$(echo "$what" | tr ' ' _)"; fail "$what (pixel r=$r g=$g b=$b)"; }
        sleep 0.2
    done
}
click() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)); sleep 0.05; xdotool click 1; }
visible_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
window_of_size() { # WIDTH: the visible "Quizotune" window that wide
    local id
    for id in $(visible_windows '^Quizotune$'); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -eq "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}
wait_window() { # TITLE: a visible window of that title, within 15 s
    local deadline=$((SECONDS + 15)) id=
    until id=$(visible_windows "^$1\$" | head -1) && [ -n "$id" ]; do
        [ $SECONDS -ge $deadline ] && { shot; keep "failed-$(echo "$1" | tr ' ' _)"; fail "no window \"$1\""; }
        sleep 0.2
    done
    echo "$id"
}
small_window() { # the first visible "Quizotune" window narrower than the screens (a dialog)
    local id
    for id in $(visible_windows '^Quizotune$'); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -lt 700 ] && { echo "$id"; return 0; }
    done
    return 1
}
wait_small_window() { # WHAT
    local deadline=$((SECONDS + 15)) id=
    until id=$(small_window); do
        [ $SECONDS -ge $deadline ] && { shot; keep "failed-$1"; fail "no $1 window"; }
        sleep 0.2
    done
    echo "$id"
}
find_main_window() {
    local deadline=$((SECONDS + 15)) id=
    until id=$(window_of_size 800); do
        [ $SECONDS -ge $deadline ] && fail "no 800 x 600 Quizotune window"
        sleep 0.2
    done
    eval "$(xdotool getwindowgeometry --shell "$id")"
    wx=$X wy=$Y
}

# The row (1 to 4) whose title is the song playing: the program holds the song's file open,
# and a demo song's title is its file name. The rows are told apart by the width of their
# white caption, against the title drawn in the same font (Liberation Serif, 19 pixels).
# What the program holds in memory, as the kernel counts it (reported, never judged here: the
# figures go to docs/PERFORMANCE.md).
memory() {
    echo "memory $1: $(grep -E '^(VmRSS|VmHWM)' /proc/"$app"/status | tr -s ' \t' ' ' | paste -sd' ')" |
        tee -a "$shots/memory.txt"
}
right_row() {
    local song title expected row best=1 best_gap=100000 width gap
    song=$(for fd in /proc/"$app"/fd/*; do readlink "$fd"; done 2>/dev/null | grep '\.mp3$' | head -1)
    title=$(basename "$song" .mp3)
    expected=$(convert -font Liberation-Serif -pointsize 19 label:"$title" -trim -format %w info:)
    for row in 1 2 3 4; do
        width=$(convert "$work/now.png" -crop "512x40+$((wx + 144))+$((wy + 224 + 54 * (row - 1)))" \
                    +repage -fuzz 15% -fill black +opaque white -trim -format %w info:)
        gap=$((width + 5 - expected))
        gap=${gap#-}
        [ "$gap" -lt "$best_gap" ] && best=$row best_gap=$gap
    done
    echo "$best"
}

BLUE_PILL="b > r + 40"
MENU="400 255 $BLUE_PILL"

step "start: the menu"
start_program
find_main_window
wait_screen "the menu" 15 "$MENU" "230 370 r < 90 && b < 120"
keep menu
[ -f "$ini" ] && grep -qx "AppPath=$program" "$ini" || fail "AppPath was not written as $program"

step "single player: the slide and the two games"
click 400 255
wait_screen "the single player picture at top 100 and Normal Play" 10 \
    "400 135 $BLUE_PILL" "210 225 b > 150 && r < 100" "400 255 r < 120 && b < 180"
keep menu-single

step "Normal Play: the song source chooser"
click 400 225
wait_screen "the chooser's three red buttons" 15 "210 230 r > b + 60" "210 310 r > b + 60" "210 390 r > b + 60"
find_main_window
keep chooser

step "PlayList: the file dialog in the PlayList folder"
click 400 310
dialog=$(wait_window "Load Playlist")
sleep 0.5
shot
keep file-dialog
timeout 5 xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 10 "$program/PlayList/Demo.m3u"
xdotool key Return

PLAY="342 300 r > 150 && g > 100 && b < 120"
ANSWER_1="150 245 b > 90 && b > r"
CONTINUE="310 566 g > r + 30 && b > r + 30"
for round in 1 2 3 4 5 6; do
    step "round $round: Play, an answer, the result, Continue"
    wait_screen "the Play button of round $round" 20 "$PLAY"
    find_main_window
    [ "$round" -eq 1 ] && keep question
    memory "at the question of round $round"
    click 400 300
    wait_screen "the four titles of round $round" 10 "$ANSWER_1" "150 299 b > 90 && b > r" "150 353 b > 90" "150 407 b > 90"
    [ "$round" -eq 1 ] && keep titles
    if [ -n "$hung_server" ]; then
        step "the song runs (silently: the server never answered); the game's close button"
        click $((800 - 23)) 30
        closed=$SECONDS
        for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$app" 2>/dev/null && fail "the program still runs 10 s after the game's close button"
        wait "$app" && code=0 || code=$?
        [ "$code" -eq 0 ] || fail "the program ended with $code"
        echo "PASS: ended $((SECONDS - closed)) s after the close button with the sound server hung"
        exit 0
    fi
    click 400 $((245 + 54 * ($(right_row) - 1)))
    wait_screen "the result of round $round" 10 "$CONTINUE"
    [ "$round" -eq 1 ] && keep result
    click 400 566
done

step "the final scores, Continue"
wait_screen "the final scores" 15 "$CONTINUE" "400 190 b > 150"
keep final-scores
memory "at the final scores"
click 400 566

step "a high score: the name"
name_window=$(wait_small_window name)
sleep 0.3
shot
keep name-entry
timeout 5 xdotool windowactivate --sync "$name_window" 2>/dev/null || true
xdotool type --delay 10 "Tester One"
xdotool key Return

step "the high scores, Continue: the menu again"
wait_screen "the high-score table" 15 "$CONTINUE"
keep high-scores
click 400 566
wait_screen "a fresh menu" 15 "$MENU"
grep -aq "Tester One" "$program/H1.dat" || fail "H1.dat does not hold the name"
played=$(grep -c '^#Quizotune:1' "$program/PlayList/Demo.m3u" || true)
[ "$played" -eq 6 ] || fail "the demo playlist marks $played songs as played, not 6"

step "the editor from the menu: add the demo folder, save a playlist"
click 400 555
wait_screen "the editor" 15 "68 557 g > r + 60" "370 504 g > r + 60"
find_main_window
keep editor
click 68 557
folder_dialog=$(wait_window "Add Folder")
sleep 0.5
shot
keep editor-add-folder
timeout 5 xdotool windowactivate --sync "$folder_dialog" 2>/dev/null || true
xdotool type --delay 10 "$program/Demo Songs"
xdotool key Return
# Once the dialog is gone, rows of light text in the list: its black band is lit.
deadline=$((SECONDS + 15))
while :; do
    [ -n "$(visible_windows '^Add Folder$')" ] && { sleep 0.2; continue; }
    shot
    lit=$(convert "$work/now.png" -crop "500x360+$((wx + 20))+$((wy + 122))" +repage -colorspace Gray \
              -threshold 50% -format '%[fx:int(mean*10000)]' info:)
    [ "$lit" -gt 100 ] && break
    [ $SECONDS -ge $deadline ] && { keep failed-editor-rows; fail "no songs listed after Add Directory"; }
    sleep 0.2
done
keep editor-songs
click 370 504
save_dialog=$(wait_window "Save Playlist")
sleep 0.5
timeout 5 xdotool windowactivate --sync "$save_dialog" 2>/dev/null || true
xdotool type --delay 10 "$program/PlayList/Mine"
xdotool key Return
deadline=$((SECONDS + 15))
until [ -f "$program/PlayList/Mine.m3u" ]; do
    [ $SECONDS -ge $deadline ] && { shot; keep failed-save; fail "no playlist saved"; }
    sleep 0.2
done
sleep 0.3
saved=$(grep -c "^$program/Demo Songs/.*\.mp3" "$program/PlayList/Mine.m3u" || true)
[ "$saved" -eq 14 ] || fail "the saved playlist lists $saved demo songs, not 14"
click 553 504
wait_screen "the menu after Exit Editor" 15 "$MENU"

step "a second copy is refused and leaves one window"
rm -f "$ini"
"$launcher" >"$work/second.log" 2>&1 &
second=$!
pids+=($second)
box=$(wait_small_window refusal)
sleep 0.5
shot
keep second-copy
timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait "$second" && second_code=0 || second_code=$?
[ "$second_code" -eq 1 ] || fail "the second copy ended with $second_code, not 1"
[ ! -f "$ini" ] || fail "the second copy wrote the settings"
[ "$(visible_windows '^Quizotune$' | wc -l)" -eq 1 ] || fail "not one Quizotune window after the refusal"

step "the editor from the chooser, Play Game, then the chooser's close button ends the program"
find_main_window
click 400 335
wait_screen "several players: the count box and the games" 10 "400 135 r > b - 40 && b > g + 40" "210 225 b > 150 && r < 100"
keep menu-multi
click 400 285
wait_screen "the chooser for Betting" 15 "210 230 r > b + 60" "210 390 r > b + 60"
click 400 390
wait_screen "the editor from the chooser" 15 "68 557 g > r + 60" "553 504 b > 150 && r < 100"
keep editor-from-chooser
click 553 504
wait_screen "the chooser again after Play Game" 15 "210 230 r > b + 60" "210 390 r > b + 60"
click $((800 - 23)) 30
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { shot; keep failed-close; fail "the program still runs after the chooser's close button"; }
wait "$app" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "PASS: played through; screens in $shots"

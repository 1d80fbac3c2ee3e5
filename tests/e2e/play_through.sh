#!/usr/bin/env bash
# Plays Quizotune as a person would: the real program in a private X server with a window
# manager, driven with xdotool at the places its screens put their buttons, checked from
# screenshots and from the files it writes.
#   play_through.sh [--keys] BUILD_FOLDER [SHOT_FOLDER [HUNG_SOUND_SERVER]]
#   play_through.sh --installed LAUNCHER PROGRAM_FOLDER [SHOT_FOLDER]
# The program is installed into a prefix of its own and started through its launcher, or, with
# --installed, the one installed on the machine (the package's /usr/bin/quizotune and
# /usr/share/quizotune) is played. High scores and playlists go to the user's folder in a home
# of the test's own; the program folder is only read. Given the
# hung sound server (tests/e2e/HungSoundServer.cpp), it plays instead with sound output asked
# of a server that never answers, starts one song and checks that closing the game ends the
# process at once. With --keys it plays the single-player game by the keyboard alone, from the
# menu to the high-score table, and ends there.
# Exits 77 (skipped) only where Xvfb is missing; every other missing tool is a failure.
set -euo pipefail

usage="usage: play_through.sh [--keys] BUILD_FOLDER [SHOT_FOLDER [HUNG_SOUND_SERVER]]
       play_through.sh --installed LAUNCHER PROGRAM_FOLDER [SHOT_FOLDER]"
by_keys=""
if [ "${1:-}" = --keys ]; then
    by_keys=1
    shift
fi
installed_launcher=""
if [ "${1:-}" = --installed ]; then
    installed_launcher=${2:?$usage}
    installed_program=${3:?$usage}
    shift 3
    set -- - "$@"
fi
build=${1:?$usage}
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

if [ -n "$installed_launcher" ]; then
    program=$installed_program
    launcher=$installed_launcher
else
    # Installed as a user installs it with cmake.
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install"
    program=$work/prefix/lib/quizotune
    launcher=$work/prefix/bin/quizotune
fi
# The user's own files: high scores, playlists and their copy of the demo playlist.
userdata=$work/home/.local/share/Quizotune
shipped_demo=$(cat "$program/PlayList/Demo.m3u")

# A lock of its own: a program the tests run must not meet a copy the user or another test runs.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run QUIZOTUNE_LOCK_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
unset XDG_DATA_HOME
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
# Fast compression: a screenshot is written many times a second while a screen is awaited.
shot() { import -window root -quality 10 "$work/now.png"; }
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
# A key to the 800 x 600 window, which the window manager has made the active one.
key_to_screen() { timeout 5 xdotool windowactivate --sync "$(window_of_size 800)" 2>/dev/null || true; xdotool key "$1"; }
# Played with --keys, the single-player game presses KEY; else it clicks at X Y.
press() { # KEY X Y
    if [ -n "$by_keys" ]; then key_to_screen "$1"; else click "$2" "$3"; fi
}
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
type_into() { # WINDOW TEXT: types a path into a dialog's name box and presses Return
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool type --delay 10 "$2"
    xdotool key Return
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

# What the program holds in memory, as the kernel counts it (reported, never judged here: the
# figures go to docs/PERFORMANCE.md).
memory() {
    echo "memory $1: $(grep -E '^(VmRSS|VmHWM)' /proc/"$app"/status | tr -s ' \t' ' ' | paste -sd' ')" |
        tee -a "$shots/memory.txt"
}
# The song of the question: the program holds its file open.
song_playing() { for fd in /proc/"$app"/fd/*; do readlink "$fd"; done 2>/dev/null | grep -E '\.(mp3|flac)$' | head -1; }
# The row (1 to 4) whose title is the song playing: a demo song's title is its file name. Each
# row's white caption is scaled to the title drawn in the same font (Liberation Sans Bold, 19
# pixels) and compared with it, both blurred a little: widths alone cannot tell "Jingle Bells"
# from "Canon in D", and ImageMagick's glyphs stand a pixel or two off Qt's.
right_row() {
    local title row best=1 best_distance=2 size distance
    title=$(basename "$(song_playing)")
    title=${title%.*}
    convert -background black -fill white -font Liberation-Sans-Bold -pointsize 19 label:"$title" \
        -trim +repage -colorspace gray -blur 0x1 "$work/title.png"
    size=$(identify -format %wx%h "$work/title.png")
    for row in 1 2 3 4; do
        convert "$work/now.png" -crop "512x40+$((wx + 144))+$((wy + 224 + 54 * (row - 1)))" \
            +repage -fuzz 15% -fill black +opaque white -trim +repage -colorspace gray \
            -resize "$size!" -blur 0x1 "$work/row.png"
        distance=$(compare -metric RMSE "$work/row.png" "$work/title.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
        awk -v d="$distance" -v b="$best_distance" 'BEGIN { exit !(d < b) }' &&
            best=$row best_distance=$distance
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

# In the user's copy of the demo list, the first song becomes a FLAC of the same tune and tags.
# Eight other songs are marked played, so that the six questions of the first game are the six
# songs left, the FLAC among them; those eight are unmarked after that game.
demo=$userdata/PlayList/Demo.m3u
[ -f "$demo" ] || fail "no copy of the demo playlist in $userdata/PlayList"
demo_songs() { tr -d '\r' <"$demo" | grep -v '^#'; }
mkdir -p "$work/songs"
first_song=$(demo_songs | head -1)
flac=$work/songs/$(basename "$first_song" .mp3).flac
ffmpeg -nostdin -loglevel error -i "$first_song" -map_metadata 0 -c:a flac "$flac" ||
    fail "ffmpeg could not make a FLAC of $first_song"
demo_songs | sed -n '2,9p' >"$work/steered"
{
    printf '#EXTM3U\r\n'
    n=0
    while IFS= read -r song; do
        n=$((n + 1))
        [ "$n" -eq 1 ] && song=$flac
        printf '#Quizotune:%d\r\n%s\r\n' "$([ "$n" -ge 2 ] && [ "$n" -le 9 ] && echo 1 || echo 0)" "$song"
    done < <(demo_songs)
} >"$work/demo.m3u"
cat "$work/demo.m3u" >"$demo"

step "single player: the slide and the two games"
[ -n "$by_keys" ] && key_to_screen Down
press Return 400 255
# Reached by keys, Normal Play is lit violet, the focus's colour.
wait_screen "the single player picture at top 100 and Normal Play" 10 \
    "400 135 $BLUE_PILL" "210 225 b > 150 && r < $([ -n "$by_keys" ] && echo 160 || echo 100)" \
    "400 255 r < 120 && b < 180"
keep menu-single

step "Normal Play: the song source chooser"
press Return 400 225
wait_screen "the chooser's three red buttons" 15 "210 230 r > b + 60" "210 310 r > b + 60" "210 390 r > b + 60"
find_main_window
keep chooser

step "PlayList: the file dialog in the PlayList folder"
press p 400 310
dialog=$(wait_window "Load Playlist")
sleep 0.5
shot
keep file-dialog
type_into "$dialog" "$userdata/PlayList/Demo.m3u"
if [ -n "$hung_server" ]; then
    # The sound output never opens: the game says so once as it starts, before its questions.
    step "no sound output: the game says so, OK"
    note=$(wait_small_window "no-sound message")
    shot
    keep no-sound
    timeout 5 xdotool windowactivate --sync "$note" 2>/dev/null || true
    xdotool key Return
fi

PLAY="342 300 r > 150 && g > 100 && b < 120"
ANSWER_1="150 245 b > 90 && b > r"
CONTINUE="310 566 g > r + 30 && b > r + 30"
asked=()
for round in 1 2 3 4 5 6; do
    step "round $round: Play, an answer, the result, Continue"
    wait_screen "the Play button of round $round" 20 "$PLAY"
    find_main_window
    [ "$round" -eq 1 ] && keep question
    memory "at the question of round $round"
    press space 400 300
    wait_screen "the four titles of round $round" 10 "$ANSWER_1" "150 299 b > 90 && b > r" "150 353 b > 90" "150 407 b > 90"
    [ "$round" -eq 1 ] && keep titles
    asked+=("$(song_playing)")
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
    row=$(right_row)
    press "$row" 400 $((245 + 54 * (row - 1)))
    wait_screen "the result of round $round" 10 "$CONTINUE"
    [ "$round" -eq 1 ] && keep result
    press Return 400 566
done

step "the final scores, Continue"
wait_screen "the final scores" 15 "$CONTINUE" "400 190 b > 150"
keep final-scores
memory "at the final scores"
press Return 400 566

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
press Return 400 566
wait_screen "a fresh menu" 15 "$MENU"
grep -aq "Tester One" "$userdata/H1.dat" || fail "H1.dat does not hold the name"
if [ -n "$by_keys" ]; then
    echo "PASS: played one game by keys alone; screens in $shots"
    exit 0
fi
played=$(grep -c '^#Quizotune:1' "$demo" || true)
[ "$played" -eq 14 ] || fail "the demo playlist marks $played songs as played, not all 14"
printf '%s\n' "${asked[@]}" | grep -qx "$flac" || fail "no question played the FLAC (asked: ${asked[*]})"
[ "$(printf '%s\n' "${asked[@]}" | sort -u | wc -l)" -eq 6 ] || fail "the game asked a song twice: ${asked[*]}"
# The eight songs marked before the game are unplayed again: six played, as a first game leaves.
awk 'NR == FNR { steered[$0] = 1; next }
     { line = $0; sub(/\r$/, "", line) }
     /^#Quizotune:/ { marker = line; next }
     { if (marker != "") print ((line in steered) ? "#Quizotune:0" : marker) "\r"; marker = ""; print line "\r" }' \
    "$work/steered" "$demo" >"$work/demo.m3u"
cat "$work/demo.m3u" >"$demo"
[ "$(grep -c '^#Quizotune:1' "$demo")" -eq 6 ] || fail "the eight steered songs were not unmarked"

# The played flags of a playlist: one "FLAG PATH" line a song.
played_flags() { tr -d '\r' <"$1" | awk '/^#Quizotune:/ { flag = substr($0, 12, 1); next } /^#/ { next } { print flag " " $0 }'; }
# The time display, as the bytes of its pixels in the last screenshot.
time_display() { convert "$work/now.png" -crop "120x52+$((wx + 400))+$((wy + 85))" +repage rgb:- | md5sum; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# A visible window of the program narrower than 100 pixels: the count box's list.
count_list() {
    local id
    for id in $(xdotool search --onlyvisible --class '^quizotune$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -lt 100 ] && { echo "$id"; return 0; }
    done
    return 1
}

step "Multi Player, 2 picked from the count box's list, Betting"
unplayed_before=$(played_flags "$userdata/PlayList/Demo.m3u" | sed -n 's/^0 //p' | sort)
click 400 335
wait_screen "several players: the count box and the games" 10 "400 135 r > b - 40 && b > g + 40" "210 285 b > 150 && r < 100"
click 465 187
deadline=$((SECONDS + 10))
until list=$(count_list); do
    [ $SECONDS -ge $deadline ] && { shot; keep failed-count-list; fail "the count box's list did not open"; }
    sleep 0.1
done
shot
keep bet-count-list
eval "$(xdotool getwindowgeometry --shell "$list")"
# Its rows are "2" to "8": the first. The list takes no click in its first moments (Qt's
# double-click time), so the row is clicked again while the list stays open.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 14))
deadline=$((SECONDS + 10))
while count_list >/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the count box's list stayed open after clicks on its row \"2\""
    xdotool click 1
    for _ in 1 2 3 4 5; do sleep 0.1; count_list >/dev/null || break; done
done
click 400 285
# The names screen: a white box for each of the two players and none for a third. Player 1's
# box has the focus with its default selected: typing replaces it, Return goes on to player 2,
# whose default stays, and Return on the last box goes on.
NAMES="530 182 r > 240 && g > 240 && b > 240"
wait_screen "the names of the two players" 15 "$NAMES" "530 226 r > 240 && g > 240 && b > 240" \
    "530 270 b < 150"
keep bet-names
timeout 5 xdotool windowactivate --sync "$(window_of_size 800)" 2>/dev/null || true
xdotool type --delay 10 "Anna"
xdotool key Return
sleep 0.2
xdotool key Return
wait_screen "the chooser for Betting" 15 "210 230 r > b + 60" "210 390 r > b + 60"
find_main_window
click 400 310
dialog=$(wait_window "Load Playlist")
sleep 0.5
type_into "$dialog" "$userdata/PlayList/Demo.m3u"

# Each turn, players 1 and 2 in every round: the bet (the button, 1 to 4) and a right (R) or
# wrong (W) answer. Player 1 bets by key and answers by click, player 2 the other way round.
turns=(1R 2R  1R 1W  1W 3R  1R 1R  1W 1W  4R 1W)
bet_seconds=(0 1 2 3 5) bet_points=(0 140000 70000 35000 25000)
scores=(0 0 0) songs=()
for turn in "${!turns[@]}"; do
    round=$((turn / 2 + 1)) player=$((turn % 2 + 1)) bet=${turns[turn]:0:1} answer=${turns[turn]:1}
    step "betting round $round, player $player: bet $bet, Play, the time runs out, answer $answer"
    wait_screen "the bets of round $round, player $player" 20 "$ANSWER_1" "150 299 b > 90 && b > r" \
        "150 353 b > 90" "150 407 b > 90" "310 566 !(g > r + 30 && b > r + 30)"
    if [ "$turn" -eq 0 ]; then
        find_main_window
        keep bet
        timeout 5 xdotool windowactivate --sync "$(window_of_size 800)" 2>/dev/null || true
    fi
    # Whose turn it is, in gold under the round.
    gold=$(convert "$work/now.png" -crop "200x40+$((wx + 8))+$((wy + 116))" +repage \
               -fx 'r > 0.9 && g > 0.7 && b < 0.45' -format '%[fx:int(mean * 10000)]' info:)
    [ "$gold" -gt 0 ] || { keep "failed-turn-label-$turn"; fail "no turn label on the bets of round $round, player $player"; }
    if [ "$player" -eq 1 ]; then
        xdotool key "$bet"
    else
        click 400 $((245 + 54 * (bet - 1)))
        xdotool mousemove $((wx + 400)) $((wy + 470))
    fi
    wait_screen "the Play button of round $round, player $player" 10 "$PLAY"
    xdotool key space
    wait_screen "the four titles of round $round, player $player" 10 "$ANSWER_1" "150 299 b > 90 && b > r" \
        "150 353 b > 90" "150 407 b > 90"
    # The clock ran from before the titles showed: once the bet's time has passed here, a time
    # display that holds still has stopped.
    ends=$(($(now_ms) + 1000 * bet_seconds[bet])) deadline=$((SECONDS + bet_seconds[bet] + 10)) last=
    while :; do
        shot
        display=$(time_display)
        [ "$(now_ms)" -ge "$ends" ] && [ "$display" = "$last" ] && break
        last=$display
        [ $SECONDS -ge $deadline ] && { keep failed-bet-time; fail "the time display still runs ${bet_seconds[bet]} s after a bet of $bet"; }
        sleep 0.2
    done
    [ "$turn" -eq 0 ] && keep bet-time-out
    songs+=("$(song_playing)")
    row=$(right_row)
    cp "$work/now.png" "$work/question.png"
    [ "$answer" = R ] || row=$((row % 4 + 1))
    if [ "$player" -eq 1 ]; then
        click 400 $((245 + 54 * (row - 1)))
        xdotool mousemove $((wx + 400)) $((wy + 470))
    else
        xdotool key "$row"
    fi
    wait_screen "the result of round $round, player $player" 10 "$CONTINUE"
    [ "$turn" -le 1 ] && keep "bet-result-$answer"
    # A wrong answer shows the right title in green where a right one shows its points in red.
    green=$(convert "$work/now.png" -crop "120x30+$((wx + 340))+$((wy + 368))" +repage \
                -fx 'g > 0.75 && r < 0.4' -format '%[fx:int(mean * 10000)]' info:)
    if { [ "$green" -eq 0 ] && [ "$answer" = W ]; } || { [ "$green" -ne 0 ] && [ "$answer" = R ]; }; then
        keep "failed-bet-result-$turn"
        cp "$work/question.png" "$shots/failed-bet-question-$turn.png"
        fail "round $round, player $player: the answer at row $row was meant $answer, the result says otherwise (${songs[-1]})"
    fi
    if [ "$answer" = R ]; then
        scores[player]=$((scores[player] + bet_points[bet]))
    fi
    xdotool key Return
done

step "the final scores of the two players, Continue"
wait_screen "the final scores" 15 "$CONTINUE" "400 190 b > 150"
keep bet-final-scores
click 400 566

step "both players have a high score: their names"
# One dialog asks for both names; it is shown again with player 2's prompt, its first line:
# a prompt drawn (more than one colour) and another than before. Each box starts with the
# player's name, selected: player 1 keeps "Anna" with Return alone, player 2 types over
# "Player 2".
prompt() {
    import -window "$name_window" -quality 10 "$work/dialog.png" &&
        convert "$work/dialog.png" -crop 515x25+10+12 +repage -format '%k %#' info:
}
asked=
for name in "" "Ben Bet"; do
    deadline=$((SECONDS + 15))
    until name_window=$(small_window) && now_asked=$(prompt) && [ "${now_asked%% *}" -gt 1 ] &&
        [ "$now_asked" != "$asked" ]; do
        [ $SECONDS -ge $deadline ] && { shot; keep failed-bet-name; fail "no name dialog for \"$name\""; }
        sleep 0.2
    done
    asked=$now_asked
    shot
    shown=${name:-Anna}
    keep "bet-name-${shown% *}"
    timeout 5 xdotool windowactivate --sync "$name_window" 2>/dev/null || true
    [ -z "$name" ] || xdotool type --delay 10 "$name"
    xdotool key Return
done

step "the betting high scores, Continue: the menu again"
wait_screen "the betting high-score table" 15 "$CONTINUE"
keep bet-high-scores
click 400 566
wait_screen "a fresh menu after Betting" 15 "$MENU"
# The plan gives player 1 more points, so player 1 stands first.
expected=$(printf '%s\n' "Anna" "${scores[1]}" "Ben Bet" "${scores[2]}" Blank 0)
table=$(tr -d '\r' <"$userdata/H2.dat" | sed -n '1,2p;4,5p;7,8p')
[ "$table" = "$expected" ] || fail "H2.dat begins $(echo $table), not $(echo $expected)"
[ "$(wc -l <"$userdata/H2.dat")" -eq 30 ] || fail "H2.dat does not hold 30 lines"
# The fourteen songs: first the unplayed ones; once all are played the list starts over, and
# the game passes over the songs it has asked already, so its twelve songs are twelve
# different ones. The file marks the songs of the turns after the start, and of the songs
# asked before it only those the draw passed over.
fresh=$(echo "$unplayed_before" | wc -l)
first=$(printf '%s\n' "${songs[@]:0:fresh}" | sort)
[ "$first" = "$unplayed_before" ] || fail "the first $fresh betting songs were not the unplayed ones"
[ "$(printf '%s\n' "${songs[@]}" | sort -u | wc -l)" -eq 12 ] ||
    fail "the betting game asked a song twice: $(printf '%s, ' "${songs[@]}")"
marked=$(played_flags "$userdata/PlayList/Demo.m3u" | sed -n 's/^1 //p' | sort)
after=$(printf '%s\n' "${songs[@]:fresh}" | sort)
[ -z "$(comm -13 <(echo "$marked") <(echo "$after"))" ] ||
    fail "Demo.m3u does not mark every song played after it started over"
[ -z "$(comm -23 <(echo "$marked") <(printf '%s\n' "${songs[@]}" | sort))" ] ||
    fail "Demo.m3u marks a song the betting game did not ask"

step "the editor from the menu: add the demo folder, save a playlist"
click 400 555
# The buttons' colours are read at their left ends, clear of their captions.
wait_screen "the editor" 15 "18 557 g > r + 60" "309 504 g > r + 60"
find_main_window
keep editor
click 68 557
folder_dialog=$(wait_window "Add Folder")
sleep 0.5
shot
keep editor-add-folder
type_into "$folder_dialog" "$program/Demo Songs"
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
type_into "$save_dialog" "$userdata/PlayList/Mine"
deadline=$((SECONDS + 15))
until [ -f "$userdata/PlayList/Mine.m3u" ]; do
    [ $SECONDS -ge $deadline ] && { shot; keep failed-save; fail "no playlist saved"; }
    sleep 0.2
done
sleep 0.3
saved=$(grep -c "^$program/Demo Songs/.*\.mp3" "$userdata/PlayList/Mine.m3u" || true)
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
wait_screen "the names of the players" 15 "$NAMES"
# Continue, the names as they are.
click 400 563
wait_screen "the chooser for Betting" 15 "210 230 r > b + 60" "210 390 r > b + 60"
click 400 390
wait_screen "the editor from the chooser" 15 "18 557 g > r + 60" "500 504 b > 150 && r < 100"
keep editor-from-chooser
click 553 504
wait_screen "the chooser again after Play Game" 15 "210 230 r > b + 60" "210 390 r > b + 60"
click $((800 - 23)) 30
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { shot; keep failed-close; fail "the program still runs after the chooser's close button"; }
wait "$app" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"
[ "$(cat "$program/PlayList/Demo.m3u")" = "$shipped_demo" ] ||
    fail "the program folder's demo playlist was written"
[ ! -e "$program/H1.dat" ] && [ ! -e "$program/H2.dat" ] || fail "high scores in the program folder"
echo "PASS: played through; screens in $shots"

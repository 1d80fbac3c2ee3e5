#!/usr/bin/env bash
# Installs the build into a prefix of its own and checks what a user gets: the program folder
# (writable, with its pictures, the demo songs and a demo playlist naming them), the launcher
# on bin/ and the desktop entry with its icon.
#   check_install.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_FOLDER}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
folder=$prefix/lib/quizotune
[ -x "$folder/quizotune" ] || fail "no program in $folder"
[ -f "$folder/Images/Back.bmp" ] || fail "no pictures in $folder/Images"
[ -d "$folder/PlayList" ] && [ -w "$folder" ] || fail "the program folder is not writable"
[ ! -e "$folder/H1.dat" ] || fail "a high-score file came from the build"
first_song=$(grep -v '^#' "$folder/PlayList/Demo.m3u" | head -1 | tr -d '\r')
[[ $first_song == "$folder/Demo Songs/"* ]] && [ -f "$first_song" ] ||
    fail "the demo playlist names $first_song, not an installed song"

launcher=$prefix/bin/quizotune
[ -x "$launcher" ] || fail "no launcher $launcher"
grep -qF "exec \"$folder/quizotune\" \"\$@\"" "$launcher" || fail "the launcher does not start $folder/quizotune"

entry=$prefix/share/applications/quizotune.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=\"$launcher\"" "$entry" || fail "the desktop entry does not run the launcher"
grep -qx "Icon=quizotune" "$entry" || fail "the desktop entry has no icon"
[ -f "$prefix/share/icons/hicolor/256x256/apps/quizotune.png" ] || fail "no icon installed"
echo "PASS: installed into $prefix"

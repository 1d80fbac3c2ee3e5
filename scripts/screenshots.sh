#!/usr/bin/env bash
# Makes the README's screenshots from the real program: plays it through in a private X server
# (tests/e2e/play_through.sh) and keeps the menu and the first question with its titles, cut to the window.
#   bash scripts/screenshots.sh [OUT_FOLDER]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
bash scripts/install-deps.sh --with-x
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
bash tests/e2e/play_through.sh build "$shots"
mkdir -p "$out"
# The screens are centred on the 1024 x 768 screen of the play-through; the question is shown
# with its four titles. 256 colours keep the files small for the repository.
cut() { convert "$shots/$1.png" -crop 800x600+112+84 +repage -colors 256 "PNG8:$out/$2.png"; }
cut menu menu
cut titles question
echo "screenshots in $out: menu.png question.png"

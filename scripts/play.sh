#!/usr/bin/env bash
# Builds Quizotune, installs it for this user and starts it: the program folder goes to
# ~/.local/lib/quizotune, the launcher to ~/.local/bin/quizotune and a desktop entry to
# ~/.local/share/applications; high scores and playlists go to ~/.local/share/Quizotune.
# Only the program is built; scripts/test.sh builds the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quizotune_program -j"$(nproc)"
prefix="$HOME/.local"
cmake --install build --prefix "$prefix" >/dev/null
echo "Quizotune is installed in $prefix/lib/quizotune; start it again with $prefix/bin/quizotune"
exec "$prefix/bin/quizotune" "$@"

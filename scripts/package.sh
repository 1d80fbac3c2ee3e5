#!/usr/bin/env bash
# Builds the Debian package build-deb/quizotune_VERSION_ARCH.deb and checks it: lintian and
# appstreamcli with no errors, the desktop entry valid. With --install it then installs the
# package with apt and plays it through (tests/e2e/play_through.sh) as a user who is not root,
# against the installed /usr/bin/quizotune; that needs root (or sudo) and the X tools
# (scripts/install-deps.sh --with-x).
#   package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=no
for flag in "$@"; do
    case $flag in
    --install) install=yes ;;
    *) echo "package.sh: unknown flag $flag" >&2; exit 2 ;;
    esac
done
bash scripts/install-deps.sh --with-package

# Debian's build flags (hardening, optimisation), as a package built by dpkg-buildpackage has.
build=build-deb
# cpack installs what the program target built; it is not to build every test first.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DQUIZOTUNE_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target quizotune_program -j"${JOBS:-$(nproc)}"
rm -f "$build"/quizotune_*.deb
(cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/quizotune_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb"

lintian --fail-on error --info "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
appstreamcli validate --no-net --explain "$contents"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$contents/usr/share/applications/quizotune.desktop"
# What the package holds: the programs, the program folder with only what ships, the demo
# playlist naming the installed songs, the icon at every size, the manual pages.
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(readlink "$contents/usr/bin/quizotune")" = ../games/quizotune ] || fail "no /usr/bin/quizotune"
for f in usr/games/quizotune usr/bin/quizotune-tool usr/share/quizotune/Images/Back.bmp \
         usr/share/man/man6/quizotune.6.gz usr/share/man/man1/quizotune-tool.1.gz \
         usr/share/doc/quizotune/copyright usr/share/doc/quizotune/changelog.gz; do
    [ -f "$contents/$f" ] || fail "no /$f in the package"
done
for size in 16 22 24 32 48 64 128 256; do
    [ "$(file -b "$contents/usr/share/icons/hicolor/${size}x$size/apps/quizotune.png" | cut -d, -f2)" = \
      " $size x $size" ] || fail "no ${size}x$size icon"
done
[ "$(ls "$contents/usr/share/quizotune/PlayList")" = Demo.m3u ] || fail "the PlayList folder holds more than Demo.m3u"
first_song=$(grep -v '^#' "$contents/usr/share/quizotune/PlayList/Demo.m3u" | head -1 | tr -d '\r')
[[ $first_song == "/usr/share/quizotune/Demo Songs/"* ]] && [ -f "$contents$first_song" ] ||
    fail "the demo playlist names $first_song, not an installed song"
[ -z "$(find "$contents" -name 'H[12].dat')" ] || fail "a high-score file in the package"

[ "$install" = yes ] || exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y --reinstall "./$deb"
[ -x /usr/bin/quizotune ] && [ -x /usr/bin/quizotune-tool ] || { echo "FAIL: not installed" >&2; exit 1; }
# The play-through as a user who is not root, in a home of its own; the screens go to
# build-deb/shots.
player=$(id -un)
if [ "$(id -u)" -eq 0 ]; then player=nobody; fi
shots=$(mktemp -d)
chmod 755 "$shots"
[ "$player" = "$(id -un)" ] || chown "$player" "$shots"
code=0
if [ "$player" = "$(id -un)" ]; then
    bash tests/e2e/play_through.sh --installed /usr/bin/quizotune /usr/share/quizotune "$shots" || code=$?
else
    runuser -u "$player" -- bash tests/e2e/play_through.sh --installed /usr/bin/quizotune \
        /usr/share/quizotune "$shots" || code=$?
fi
rm -rf "$build/shots" && cp -r "$shots" "$build/shots" && rm -rf "$shots"
exit $code

#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quizotune need.
set -euo pipefail
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-multimedia-dev   # windows, painting, dialogs, settings; audio output
    libmpg123-dev                     # MP3 decoding, length and seeking
    # The other formats (FLAC, Ogg Vorbis, Opus, AAC/M4A, WAV, AIFF): FFmpeg decodes them.
    libavformat-dev libavcodec-dev libswresample-dev
    libtag1-dev                       # titles and artists from ID3v2 tags
    libebur128-dev                    # a clip's loudness (EBU R128), so that every clip plays at one level
    libmp3lame-dev                    # encodes the demo songs and the test fixtures
    # Tests only: encode the other formats' fixtures, and decode them for reference.
    flac vorbis-tools opus-tools ffmpeg
    fonts-liberation                  # metric-compatible Times New Roman / Arial
    pulseaudio pulseaudio-utils       # a sound server of its own: the real sound output test, the clip benchmark
)
for flag in "$@"; do
    case $flag in
    --with-x) packages+=(xvfb xdotool imagemagick openbox) ;;
    # The sanitizer build and the fuzz targets: clang with its ASan, UBSan and libFuzzer.
    --with-clang) packages+=(clang libclang-rt-14-dev) ;;
    # The Debian package: cpack's dependencies from the libraries (dpkg-shlibdeps) and its checks.
    --with-package) packages+=(dpkg-dev fakeroot file lintian appstream desktop-file-utils) ;;
    # The clip benchmark on PipeWire (bench_audio_clips --pipewire): the server, its PulseAudio
    # side, the session manager and the bus that it needs.
    --with-pipewire) packages+=(pipewire pipewire-pulse wireplumber dbus-daemon) ;;
    *) echo "install-deps.sh: unknown flag $flag" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"

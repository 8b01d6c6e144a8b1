#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with. Idempotent: when all
# packages are present it only checks and returns.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache
    juce-modules-source
    libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev ffmpeg
    nlohmann-json3-dev libgtest-dev libgmock-dev libcpp-httplib-dev libebur128-dev
    libsecret-1-dev libcurl4-gnutls-dev libpng-dev libjpeg-dev gnome-keyring dbus-x11 libsecret-tools
    fonts-inter fonts-symbola fonts-wqy-microhei libfontconfig-dev libfreetype-dev
    xvfb xauth xdotool xcompmgr imagemagick
    pulseaudio libasound2-plugins alsa-utils
    curl binutils libssl-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

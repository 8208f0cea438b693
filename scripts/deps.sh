#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test. Safe to run again: it
# only calls apt when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # Screens: Qt 6 Widgets, Test and D-Bus (brings the GL headers its CMake files ask for and the
  # offscreen platform the screen tests run on); an X server, xauth and a session bus for running
  # the screens without a desktop.
  qt6-base-dev xvfb xauth dbus
  # xprop: the tool runner's tests read what the window system is told about a window coming back.
  x11-utils
  # The serial devices of the machine (USB adapters) offered for the Online line.
  qt6-serialport-dev
  # Communication library: FTP through libcurl, CRC-32 from zlib; its tests and benchmarks run a
  # local FTP server, a pseudo-terminal pair and curl itself as the FTP baseline.
  libcurl4-openssl-dev zlib1g-dev python3-pyftpdlib socat curl
  # Graphic message sender: serial ports through Qt Serial Port.
  qt6-serialport-dev
  # Installation and the Debian package: the checkers of desktop entries, metainfo and file
  # types, gio to ask the file type database as a file manager does, and what cpack and lintian
  # need to make and check the package.
  desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev fakeroot file lintian
  # Sound conversion: playback through Qt Multimedia and its GStreamer back-end (without both
  # plugin sets the player can crash on any file).
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The benchmark scripts time the suite beside the tools a user could pick instead: ImageMagick
  # (logo and touch keys), vim (opening a large file), GNU parallel (many ECRs), bc for their sums.
  imagemagick vim parallel bc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

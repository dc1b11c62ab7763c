#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Idempotent:
# it asks apt only for what is missing and updates the package lists only then.
set -euo pipefail
packages=(cmake g++ make qtbase5-dev libqt5svg5-dev libqcustomplot-dev fonts-dejavu-core fonts-urw-base35 poppler-utils
  # the Qt 6 build (libqcustomplot-dev carries the CMake files of both builds)
  qt6-base-dev qt6-svg-dev libqcustomplot2.1-qt6
  # roots and optima (goal seeks, optima, off-design matching): Boost.Math
  # (header-only) and NLopt
  libboost-dev libnlopt-cxx-dev
  # the off-design matching on maps: Eigen's hybrid nonlinear solver
  libeigen3-dev
  # the validators of the desktop entry and the metainfo; the Debian package
  desktop-file-utils appstream dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

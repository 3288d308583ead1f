#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, when they are missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsdl2-dev libbox2d-dev libfreetype-dev libstb-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libpixman-1-dev libhwy-dev libvorbis-dev
  xvfb xauth python3 clang-format
)
"$(dirname "$0")/install-packages.sh" "${packages[@]}"

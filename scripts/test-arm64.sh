#!/usr/bin/env bash
# Builds the runtime's core, assets and renderer for 64-bit ARM with Debian's cross compiler and
# runs their tests under qemu-user: the NEON kernels must give the pixels of the golden images and
# of the scalar kernels, as on x86.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(g++-aarch64-linux-gnu qemu-user libfreetype-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libstb-dev:arm64 libhwy-dev:arm64)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
scripts/install-packages.sh "${packages[@]}"
cmake -S . -B build/arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DSCRAPBEAT_BENCH=OFF "-DSCRAPBEAT_ONLY=engine/core;engine/assets;engine/render"
cmake --build build/arm64 -j "$(nproc)"
ctest --test-dir build/arm64 -j "$(nproc)" --output-on-failure

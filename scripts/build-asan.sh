#!/usr/bin/env bash
# Configures and builds the checked build into build-asan/: clang, every unit
# and test under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# libFuzzer targets of fuzz/. Compiles go through ccache when it is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make clang libclang-rt-14-dev ccache qt6-base-dev libquazip1-qt6-dev libgl-dev \
  fonts-liberation fonts-dejavu-core
[ -d /usr/lib/ccache ] && export PATH="/usr/lib/ccache:$PATH"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQUORVIA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"

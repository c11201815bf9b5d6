#!/usr/bin/env bash
# Builds Quorvia in release mode (into build-release/, apart from the build
# the tests use) and runs the benchmark of its full-archive commands:
#
#   scripts/bench.sh [CUSTOMERS] [--runs R] [--folder DIR]
#
# CUSTOMERS customer cards (default 100000) and twice as many register cards
# are written into a temporary program folder (or into DIR, which is kept and
# reused by the next run with the same CUSTOMERS); every figure is the median
# of R runs (default 5) with the page cache warm. Prints one table: path,
# median, limit, ratio, goal; then where the memory went.
#
#   scripts/bench.sh --towns [NAMES]
#
# times instead the lookup of a place of birth by name while typing (the
# codice fiscale window), keystroke by keystroke over NAMES names of the table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make g++ qt6-base-dev libquazip1-qt6-dev qt6-charts-dev libgl-dev fonts-liberation fonts-dejavu-core grep coreutils
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = --towns ]; then
  shift
  cmake --build build-release --target town_lookup_bench -j"$(nproc)" >/dev/null
  exec build-release/bench/town_lookup_bench "$@"
fi
cmake --build build-release --target quorvia_bench -j"$(nproc)" >/dev/null
QT_QPA_PLATFORM=offscreen exec build-release/bench/quorvia_bench "$@"

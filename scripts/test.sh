#!/usr/bin/env bash
# Builds Quorvia and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh poppler-utils libreoffice-calc-nogui
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The checked build: every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding fails it), each fuzz target's
# corpus replayed, then 20 seconds of fuzzing for every target.
scripts/build-asan.sh
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh 20

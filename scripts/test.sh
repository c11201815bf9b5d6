#!/usr/bin/env bash
# Builds Quorvia and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh poppler-utils libreoffice-calc-nogui mount python3
# The print test prints through a private CUPS server (scripts/with-cups.sh)
# into a PDF queue; Qt reaches CUPS through its print support plugin.
scripts/install-deps.sh cups printer-driver-cups-pdf libqt6printsupport6
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The checked build: every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding fails it), each fuzz target's
# corpus replayed, then 20 seconds of fuzzing for every target.
scripts/build-asan.sh
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh 20

# The distributions a shop gets (scripts/package.sh), proved on a minimal
# Debian 12 made with debootstrap: the portable folder with no Qt installed,
# then the Debian package installed with apt.
scripts/test-package.sh

#!/usr/bin/env bash
# Configures and builds Quorvia into build/ (build/ holds no user data).
# Compiles go through ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make g++ qt6-base-dev libquazip1-qt6-dev qt6-charts-dev qt6-translations-l10n libqt6opengl6-dev libgl-dev fonts-liberation fonts-dejavu-core ccache
[ -d /usr/lib/ccache ] && export PATH="/usr/lib/ccache:$PATH"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

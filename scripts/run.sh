#!/usr/bin/env bash
# Builds Quorvia, lays out the program folder programma/ (git ignores it; the
# archives in it are user data, so nothing here ever deletes it) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cmake --install build --prefix "$PWD/programma" >/dev/null
exec "$PWD/programma/quorvia" "$@"

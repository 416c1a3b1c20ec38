#!/usr/bin/env bash
# Builds the editor and starts it; arguments go to the program (for example /u).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target pulsora
exec ./build/pulsora "$@"

#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI set, warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSORA_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

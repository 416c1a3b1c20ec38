#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI set, warnings are errors.
# --sanitize builds and runs it in build-asan under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSORA_WERROR="$([ -n "${CI:-}" ] && echo ON || echo OFF)")
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  options+=(-DPULSORA_SANITIZE=ON)
fi
cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

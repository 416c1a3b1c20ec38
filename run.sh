#!/usr/bin/env bash
# Builds the editor, and the command-line tool with its manual page, then starts the editor in
# the directory this was started from, where it keeps its files; arguments go to the program
# (for example /u).
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
. "$checkout/scripts/ensure-packages.sh"
cmake -S "$checkout" -B "$checkout/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$checkout/build" -j"$(nproc)" --target pulsora pulsora-wfm pulsora-wfm-manual
exec "$checkout/build/pulsora" "$@"

#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30) from its seed corpus.
# The corpus grows in build-fuzz/corpus, not in the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
extra_packages="clang libclang-rt-14-dev"
. scripts/ensure-packages.sh
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target wfm_reader_fuzz cut_buffer_reader_fuzz undo_reader_fuzz \
  text_table_reader_fuzz formula_fuzz edit_chain_fuzz sound_file_reader_fuzz
# The targets work in a scratch directory of their own, so every path they get is absolute.
top=$PWD
for target in wfm_reader cut_buffer_reader undo_reader text_table_reader formula edit_chain sound_file_reader; do
  mkdir -p "build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  echo "fuzzing $target for ${seconds}s"
  if ! "build-fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$top/build-fuzz/$target-" "$top/build-fuzz/corpus/$target" "$top/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $target failed; the input is in build-fuzz/$target-*" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log"
done

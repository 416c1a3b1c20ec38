#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30) from its seed corpus.
# The corpus grows in build-fuzz/corpus, not in the checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
extra_packages="clang libclang-rt-14-dev"
. scripts/ensure-packages.sh
# The instruments' native readers, whose seeds their writers make in build-fuzz/corpus.
native_readers="keysight_arb siglent_bin siglent_csv rigol_raf tek_tfw hantek_arb"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSORA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target wfm_reader_fuzz cut_buffer_reader_fuzz undo_reader_fuzz \
  text_table_reader_fuzz formula_fuzz edit_chain_fuzz sound_file_reader_fuzz native_fuzz_seeds $(printf '%s_reader_fuzz ' $native_readers)
# The targets work in a scratch directory of their own, so every path they get is absolute.
top=$PWD
build-fuzz/native_fuzz_seeds build-fuzz/corpus
for target in wfm_reader cut_buffer_reader undo_reader text_table_reader formula edit_chain sound_file_reader \
    $(printf '%s_reader ' $native_readers); do
  mkdir -p "build-fuzz/corpus/$target"
  # Committed seeds where a target has them; the native readers' come from native_fuzz_seeds.
  corpora=("$top/build-fuzz/corpus/$target")
  if [ -d "fuzz/corpus/$target" ]; then corpora+=("$top/fuzz/corpus/$target"); fi
  log="build-fuzz/$target.log"
  echo "fuzzing $target for ${seconds}s"
  if ! "build-fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$top/build-fuzz/$target-" "${corpora[@]}" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $target failed; the input is in build-fuzz/$target-*" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log"
done

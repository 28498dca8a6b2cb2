#!/usr/bin/env bash
# Builds the save file reader's libFuzzer target with clang, under the address and
# undefined-behaviour sanitizers, and runs it for $1 seconds (default 60) from the seeds in
# fuzz/corpus/nrbf/. New inputs it finds go to build/fuzz/corpus/, a failing input to build/fuzz/.
# The seeds are the stream tests' layouts, written by fuzz/nrbf_seeds.cpp:
#   build/ci/tests/nrbf-seeds fuzz/corpus/nrbf
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz

./tools/setup.sh  # clang and its fuzzer runtime

mkdir -p "${out}/corpus"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -Wall -Wextra -Werror)
clang++ "${flags[@]}" -I . fuzz/nrbf_fuzz.cpp platform/storage/nrbf*.cpp -o "${out}/nrbf-fuzz"

echo "== fuzz: nrbf reader for ${seconds} s"
log="${out}/nrbf-fuzz.log"
if ! "${out}/nrbf-fuzz" -max_total_time="${seconds}" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="${out}/" \
    "${out}/corpus" fuzz/corpus/nrbf >"${log}" 2>&1; then
  tail -n 80 "${log}"
  echo "fuzz: nrbf reader FAILED; the input is in ${out}/ (log: ${log})"
  exit 1
fi
grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "${log}" || true
echo "fuzz: nrbf reader ok"

#!/usr/bin/env bash
# Runs the pipeline and TIFF benchmarks in one go, pinned to one core, with random interleaving
# and repetitions, and prints each scaler's median time as a multiple of memcpy's for the same
# output bytes (the TIFF benchmark prints its own ratios to libtiff).
#   bench/run_pinned.sh BUILD_DIR [CORE]     e.g. bench/run_pinned.sh build/native 3
set -eu
build=$1
core=${2:-0}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
flags=(--benchmark_enable_random_interleaving=true --benchmark_repetitions=5
       --benchmark_report_aggregates_only=true --benchmark_min_time=0.1)
taskset -c "$core" "$build/bench/pipeline/pipeline_bench" "${flags[@]}" \
  --benchmark_out="$out/pipeline.json" --benchmark_out_format=json >/dev/null
taskset -c "$core" "$build/bench/tiff/tiff_bench" "${flags[@]}" | grep -E "speed of libtiff|median"
python3 - "$out/pipeline.json" <<'PY'
import json, sys
medians = {b["run_name"]: b["cpu_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
for size in ("1920x1080", "3840x2160"):
    memcpy = medians["Memcpy/" + size]
    print(f"\n{size}: CPU time as a multiple of memcpy's ({memcpy / 1e3:.0f} us)")
    for name, t in medians.items():
        if name.endswith(size) and not name.startswith("Memcpy"):
            print(f"  {name:40s} {t / memcpy:6.2f}")
for name in ("Resample/down_4000x3000_to_1440x1080", "Smooth/down_4000x3000_to_1440x1080"):
    print(f"\n{name}: {medians[name] / 1e6:.2f} ms")
PY

#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer, address and
# undefined-behaviour sanitizers) into build-fuzz/ and runs each for SECONDS
# (default 10), several at once; fails when any target finds something.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET as in fuzz/CMakeLists.txt
#
# Each target's corpus grows in build-fuzz/corpus/TARGET/ and is kept between
# runs (it is not committed); it starts from fuzz/corpus/TARGET/ and the files
# of the sample BBS. What a target finds is saved as
# build-fuzz/artifacts/TARGET-crash-... (or -timeout-, -leak-, -oom-); run
# the target on that file to see it again. Each target's output is in
# build-fuzz/logs/TARGET.log.
#
# Settings: FUZZ_JOBS (targets run at once; default the number of cores),
# FUZZ_SEED (libFuzzer's random seed; default a new one each run),
# FUZZ_CORPUS (where the corpora grow; default build-fuzz/corpus),
# FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=10
if (($# > 0)) && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
jobs=${FUZZ_JOBS:-$(nproc)}
corpora=${FUZZ_CORPUS:-$build/corpus}
# The targets write their BBS files afresh for every input: in memory when
# the machine allows, several times faster than on a disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

"$top/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 -DPORTIX_FUZZ=ON >/dev/null
ninja -C "$build" fuzz_targets >/dev/null

# The seeds: a sample BBS, written afresh in a temporary directory (its
# files name it by absolute path, which must be short).
sample_root=$(mktemp -d)
trap 'rm -rf "$sample_root"' EXIT
sample=$sample_root/bbs
"$build/tools/sample_bbs/make-sample-bbs" "$sample" >/dev/null

declare -A seeds=()
all=()
while read -r name files; do
  [ -n "$name" ] || continue
  all+=("$name")
  seeds[$name]=${files:-}
done <"$build/fuzz/targets.txt"
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for name in "${targets[@]}"; do
  [ -n "${seeds[$name]+set}" ] || { echo "no fuzz target $name (have: ${all[*]})" >&2; exit 2; }
done

mkdir -p "$build/logs" "$build/artifacts"

# Runs one target; its output goes to its log.
run_target() {
  local name=$1 corpus=$corpora/$1 seed_dir=$build/seeds/$1
  mkdir -p "$corpus"
  rm -rf "$seed_dir"
  mkdir -p "$seed_dir"
  local file
  for file in ${seeds[$name]//,/ }; do cp "$sample/$file" "$seed_dir/"; done
  # An AVATAR pattern inside a pattern may rightly expand a few bytes into
  # megabytes of output, which takes seconds under the sanitizers: only a
  # minute for one input counts as a hang.
  local args=(-max_total_time="$seconds" -timeout=60 -print_final_stats=1
              -artifact_prefix="$build/artifacts/$name-")
  [ -z "${FUZZ_SEED:-}" ] || args+=(-seed="$FUZZ_SEED")
  [ -f "$top/fuzz/$name.dict" ] && args+=(-dict="$top/fuzz/$name.dict")
  local dirs=("$corpus" "$seed_dir")
  [ -d "$top/fuzz/corpus/$name" ] && dirs+=("$top/fuzz/corpus/$name")
  "$build/fuzz/fuzz_$name" "${args[@]}" "${dirs[@]}" >"$build/logs/$name.log" 2>&1
}

echo "Fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
declare -A pids=()
failed=()
finish_one() {
  local pid name
  wait -n -p pid "${!pids[@]}" && status=0 || status=$?
  name=${pids[$pid]}
  unset "pids[$pid]"
  local runs
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$build/logs/$name.log" | tail -1)
  if ((status == 0)); then
    printf '  %-16s %12s runs, clean\n' "$name" "${runs:-?}"
  else
    printf '  %-16s FOUND A FAULT (exit %d); see %s\n' "$name" "$status" "$build/logs/$name.log"
    failed+=("$name")
  fi
}
for name in "${targets[@]}"; do
  while ((${#pids[@]} >= jobs)); do finish_one; done
  run_target "$name" &
  pids[$!]=$name
done
while ((${#pids[@]})); do finish_one; done

if ((${#failed[@]})); then
  for name in "${failed[@]}"; do
    echo "--- $name" >&2
    grep -E -A30 "^==[0-9]+==ERROR|FINDING|runtime error|ALARM|out-of-memory|deadly signal" "$build/logs/$name.log" | head -60 >&2 || true
  done
  exit 1
fi

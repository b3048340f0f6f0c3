#!/usr/bin/env bash
# Builds everything and runs every test, then each fuzz target for a moment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300

# The fuzz targets, briefly: a fresh corpus and a fixed seed, so that every run
# tries the same inputs in the same order, as many as the time allows
# (scripts/fuzz.sh runs them for longer).
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
FUZZ_SEED=1 FUZZ_CORPUS="$fuzz_corpus" "$top/scripts/fuzz.sh" "${FUZZ_SECONDS:-5}"

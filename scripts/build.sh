#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR), saying what it
# does: the packages it installs first (scripts/setup.sh), then the build's
# progress as ninja shows it (one line that counts the steps on a terminal, a
# line a step otherwise; "no work to do" when it is up to date).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  echo "Configuring the build in $build (CMake, Ninja)..." >&2
  mkdir -p "$build"
  if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    exit 1
  fi
fi
echo "Building in $build (ninja)..." >&2
cd "$build"
ninja >&2

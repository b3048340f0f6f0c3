#!/usr/bin/env bash
# Builds the door, writes the sample BBS into a scratch directory and starts the
# picker there in local mode on this terminal. Extra arguments go to zonepick
# (for example MAIL, AREA, CENTER).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
# The BBS's files hold paths of at most 60 characters: keep the scratch
# directory short.
sample=${ZONEPICK_SAMPLE_DIR:-/tmp/zonepick-sample}
rm -rf "$sample"
"$build/tools/sample_bbs/make-sample-bbs" "$sample" >/dev/null
: >>"$sample/ra/RA.LOG"  # the BBS's log, which the door appends to
# A sysop links the one installed binary into the door's directory, beside
# ZONEPICK.CFG; the BBS starts it in the node's directory.
ln -sf "$build/picker/zonepick" "$sample/door/zonepick"
cd "$sample/ra"
set +e
"$sample/door/zonepick" "$@"
code=$?
set -e
echo
echo "zonepick ended with exit code $code; the BBS's log is $sample/ra/RA.LOG"

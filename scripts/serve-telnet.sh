#!/usr/bin/env bash
# Serves the sample BBS to telnet callers: ./scripts/serve-telnet.sh [PORT] [WORD...]
#
# Listens on TCP port PORT (default 2323) of $ZONEPICK_BIND (default 127.0.0.1,
# this machine only; 0.0.0.0 lets other machines call) with socat, one caller
# at a time.
# Each caller gets a fresh sample BBS in $ZONEPICK_SAMPLE_DIR (default
# /tmp/zonepick-telnet): a remote session at 38400 bps with an ANSI terminal,
# the picker on the connection speaking telnet (PORTIX_PORT=telnet:0), which
# asks the caller's terminal whether it speaks UTF-8 (PORTIX_CHARSET=auto
# unless set). WORDs go to zonepick (MAIL, AREA, CENTER). When this runs on a
# terminal, that terminal is the sysop's screen of the call; the screen is also
# in screen.bin of the sample directory. After each call the caller's choice is
# printed; the BBS's files stay there until the next caller. Ctrl-C stops
# serving.
#
# ZONEPICK_NO_BUILD=1 uses the binaries in the build directory as they are.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
export BUILD_DIR=$build
export ZONEPICK_SAMPLE_DIR=${ZONEPICK_SAMPLE_DIR:-/tmp/zonepick-telnet}
bind=${ZONEPICK_BIND:-127.0.0.1}

# One call, run by socat with the connection as standard input and output:
# nothing but the door may write there.
if [ "${1:-}" = "--answer" ]; then
  shift
  sample=$ZONEPICK_SAMPLE_DIR
  rm -rf "$sample"
  "$build/tools/sample_bbs/make-sample-bbs" "$sample" --baud 38400 >/dev/null
  ln -s "$build/picker/zonepick" "$sample/door/zonepick"
  cd "$sample/ra"
  export PORTIX_CHARSET=${PORTIX_CHARSET:-auto}
  set +e
  PORTIX_PORT=telnet:0 PORTIX_VIDEO="$sample/screen.bin" PORTIX_LOCAL="${ZONEPICK_SYSOP_SCREEN:-none}" \
    "$sample/door/zonepick" "$@"
  code=$?
  set -e
  field() { od -An -tu2 -j "$1" -N2 "$sample/ra/EXITINFO.BBS" | tr -d ' '; }
  echo "Call ended (exit code $code): file group $(field 1199), file area $(field 1196)," \
    "message group $(field 1207), message area $(field 1194). Log: $sample/ra/RA.LOG" >&2
  exit 0
fi

port=${1:-2323}
[ $# -gt 0 ] && shift
case $port in
  '' | *[!0-9]*) echo "usage: $0 [PORT] [WORD...]" >&2; exit 2 ;;
esac
if [ -z "${ZONEPICK_NO_BUILD:-}" ]; then
  "$top/scripts/build.sh" >/dev/null
fi
command -v socat >/dev/null || "$top/scripts/setup.sh"
# The terminal this runs on shows the call as the sysop sees it.
if [ -z "${ZONEPICK_SYSOP_SCREEN:-}" ] && [ -t 2 ]; then
  export ZONEPICK_SYSOP_SCREEN=tty
fi

# socat runs the answer as it is (nofork): the connection is its standard
# input and output. The script is named relative to its directory, which
# keeps socat's address syntax clear of the checkout's path.
cd "$top/scripts"
while true; do
  echo "Waiting for a telnet caller on $bind port $port (telnet localhost $port); Ctrl-C stops." >&2
  socat TCP-LISTEN:"$port",bind="$bind",reuseaddr EXEC:"./serve-telnet.sh --answer $*",nofork || exit 1
done

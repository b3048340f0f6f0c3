#!/usr/bin/env bash
# Serves the sample BBS to telnet callers: ./scripts/serve-telnet.sh [PORT] [WORD...]
#
# Listens on TCP port PORT (default 2323) of $ZONEPICK_BIND (default 127.0.0.1,
# this machine only; 0.0.0.0 lets other machines call) with socat, and serves
# several callers at once, each on a node of his own: the sample BBS is a
# multi-line system of $ZONEPICK_NODES nodes (default 4) in
# $ZONEPICK_SAMPLE_DIR (default /tmp/zonepick-telnet), written afresh when
# serving starts. A caller takes the lowest free node, held by a lock for as
# long as his call lasts (nodeN.lock); when every node is busy he is told so.
# Each call starts from its node's drop files as they were written: a remote
# session at 38400 bps with an ANSI terminal, the picker on the connection
# speaking telnet (PORTIX_PORT=telnet:0), which asks the caller's terminal
# whether it speaks UTF-8 (PORTIX_CHARSET=auto unless set). WORDs go to zonepick (MAIL, AREA,
# CENTER). Each node's sysop screen is in nodeN/screen.bin and its sysop's
# keys go into the FIFO nodeN/keys: the commands that watch them with
# zonepick-monitor are printed at the start. Each call's start and end (with
# the caller's choice) are printed; the BBS's files stay until serving starts
# again. Ctrl-C stops serving.
#
# ZONEPICK_NO_BUILD=1 uses the binaries in the build directory as they are.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
export BUILD_DIR=$build
export ZONEPICK_SAMPLE_DIR=${ZONEPICK_SAMPLE_DIR:-/tmp/zonepick-telnet}
export ZONEPICK_NODES=${ZONEPICK_NODES:-4}
sample=$ZONEPICK_SAMPLE_DIR
nodes=$ZONEPICK_NODES
bind=${ZONEPICK_BIND:-127.0.0.1}

# One call, run by socat with the connection as standard input and output:
# nothing but the door may write there.
if [ "${1:-}" = "--answer" ]; then
  shift
  node=
  for ((n = 1; n <= nodes; n++)); do
    # The door inherits the lock, so the node stays taken while it runs.
    exec {lock}>"$sample/node$n.lock"
    if flock -n "$lock"; then
      node=$n
      break
    fi
    exec {lock}>&-
  done
  caller="a caller from ${SOCAT_PEERADDR:-somewhere}"
  if [ -z "$node" ]; then
    printf 'All %s nodes are busy; please call again later.\r\n' "$nodes"
    echo "All $nodes nodes busy for $caller." >&2
    exit 0
  fi
  dir=$sample/node$node
  cp "$sample/fresh/node$node/"* "$dir/"
  echo "Node $node: $caller." >&2
  cd "$dir"
  export PORTIX_CHARSET=${PORTIX_CHARSET:-auto}
  set +e
  RA="$sample/ra" PORTIX_PORT=telnet:0 PORTIX_LOCAL=none PORTIX_VIDEO="$dir/screen.bin" PORTIX_KEYS="$dir/keys" \
    "$sample/door/zonepick" "$@"
  code=$?
  set -e
  field() { od -An -tu2 -j "$1" -N2 "$dir/EXITINFO.BBS" | tr -d ' '; }
  echo "Node $node: call ended (exit code $code): file group $(field 1199), file area $(field 1196)," \
    "message group $(field 1207), message area $(field 1194)." >&2
  exit 0
fi

port=${1:-2323}
[ $# -gt 0 ] && shift
case $port in
  '' | *[!0-9]*) echo "usage: $0 [PORT] [WORD...]" >&2; exit 2 ;;
esac
case $nodes in
  '' | *[!0-9]* | 0) echo "$0: ZONEPICK_NODES must be a number of nodes from 1 to 255" >&2; exit 2 ;;
esac
if ((nodes > 255)); then
  echo "$0: ZONEPICK_NODES must be a number of nodes from 1 to 255" >&2
  exit 2
fi
if [ -z "${ZONEPICK_NO_BUILD:-}" ]; then
  "$top/scripts/build.sh"
fi
command -v socat >/dev/null || "$top/scripts/setup.sh"

rm -rf "$sample"
"$build/tools/sample_bbs/make-sample-bbs" "$sample" --baud 38400 --multi-line --nodes "$nodes" >/dev/null
ln -s "$build/picker/zonepick" "$sample/door/zonepick"
: >>"$sample/ra/RA.LOG"
echo "Serving the sample BBS of $sample to telnet callers on $bind port $port" \
  "(telnet localhost $port), $nodes nodes; Ctrl-C stops." >&2
echo "Watch a node's door, and type its sysop's keys, from another terminal:" >&2
for ((n = 1; n <= nodes; n++)); do
  # Each call gets the node's drop files as they are now.
  mkdir -p "$sample/fresh/node$n"
  cp "$sample/node$n/"* "$sample/fresh/node$n/"
  mkfifo "$sample/node$n/keys"
  echo "  node $n: $build/tools/monitor/zonepick-monitor $sample/node$n/screen.bin $sample/node$n/keys" >&2
done
echo "The BBS's log: $sample/ra/RA.LOG" >&2

# socat answers each caller in a process of its own (fork) and runs the answer
# as it is (nofork): the connection is its standard input and output. The
# script is named relative to its directory, which keeps socat's address
# syntax clear of the checkout's path.
cd "$top/scripts"
socat TCP-LISTEN:"$port",bind="$bind",reuseaddr,fork EXEC:"./serve-telnet.sh --answer $*",nofork

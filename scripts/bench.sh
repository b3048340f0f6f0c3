#!/usr/bin/env bash
# Builds and runs the benchmarks and prints their figures. Not part of the
# tests: the figures depend on the machine.
#
# output_bench: CPU per byte of a megabyte of ANSI screen text written through
# the output channel to a caller whose line discards everything; the goal is
# below 20 ns per byte, for a UTF-8 terminal's caller (PORTIX_CHARSET=utf8)
# too. Then the same for a caller on a socket, without and
# with stop keys set (as while a display file is shown): the stop-key check
# looks at the keyboards once per send to the line, not per piece.
#
# line_bench: the real showfile door shows a 2 MB ANSI file to a caller who
# reads as fast as he can, over a socket pair and over a pseudo-terminal, and
# over a line that throws everything away; cat of the same file beside it.
# CPU per byte of the whole process (goal: over a socket and a pseudo-terminal
# at most 5 times, aim 3 times, what cat of the file to the same kind of line
# costs, cat's figure taken as at least 1 ns per byte), wall time, peak
# resident memory (goal: at most 2.5 MB, aim 1.7 MB), and with strace the
# system calls per MB and the sends (goal: at most one per 4 KB).
#
# session_watch_bench: a door waiting for a key for 10 seconds (CPU and wakes;
# goals below 1 ms and at most one wake a second), the caller hanging up
# while it waits (goal: the door has ended within a second), and the time
# from a caller's key arriving to GetKey returning it (goal: within 2 ms), and
# how often the wait for output to drain looks at the line while a slow caller
# takes 64 KB (goal: a few dozen times, not once a millisecond).
#
# picker_bench: on a BBS with 999 file areas and 1399 message areas, the wall
# time from starting zonepick to the caller having the first list (goal: below
# 3 ms; aim: 1.5 times exec to the end of /bin/true, printed beside it), and
# the bytes a caller gets for one bar move (goal: the two rows and the
# shortest colour and cursor codes).
#
# monitor_bench: zonepick-monitor watching a door that waits, 10 seconds of
# an unchanging screen (goal: below 3 ms of CPU, about one run a second: it
# sleeps until the door tells of a change), and the time from a status page
# switched through the keys FIFO to the monitor having drawn it (goal: within
# 20 ms).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" output_bench line_bench session_watch_bench picker_bench monitor_bench >/dev/null
"$build/bench/output_bench"
"$build/bench/line_bench"
"$build/bench/session_watch_bench"
"$build/bench/picker_bench"
"$build/bench/monitor_bench"

#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need, when it is
# missing (Debian; strace counts the benchmarks' system calls).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libncurses-dev libvterm-dev
  socat inetutils-telnet clang-16 libclang-rt-16-dev dpkg-dev strace)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "Installing with apt-get${sudo:+ (through sudo)}: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" >&2
fi

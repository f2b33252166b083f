#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures, builds and runs every test through CTest.
# Usage: Scripts/test.sh [preset]   (default, debug or sanitize; default when omitted)
set -euo pipefail
cd "$(dirname "$0")/.."
Preset="${1:-default}"

Packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev)
Missing=()
for Package in "${Packages[@]}"; do
  dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q 'install ok installed' || Missing+=("$Package")
done
if [ ${#Missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${Missing[@]}"
  else
    echo "missing Debian packages: ${Missing[*]} (install them with: sudo apt-get install ${Missing[*]})" >&2
    exit 1
  fi
fi

cmake --preset "$Preset" >/dev/null
cmake --build --preset "$Preset"
ctest --preset "$Preset"

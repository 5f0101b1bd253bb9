#!/usr/bin/env bash
# Configures and builds everything in build/ (or $TUNEBENCH_BUILD_DIR), with $TUNEBENCH_JOBS
# parallel jobs (default: one per processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEBENCH_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
. "$root/scripts/compiler-cache.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" -- -j"${TUNEBENCH_JOBS:-$(nproc)}" "$@"

#!/usr/bin/env bash
# Builds and starts the windowed program. Its writable tree (settings, logs, caches) goes to
# $QUORDIR_RW, or to ~/.local/share/tunebench when that is not set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEBENCH_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh" tunebench tunebench-console
if [ -z "${QUORDIR_RW:-}" ]; then
  export QUORDIR_RW="${XDG_DATA_HOME:-$HOME/.local/share}/tunebench"
fi
mkdir -p "$QUORDIR_RW"
program=tunebench
[ "${1:-}" = "--console" ] && { program=tunebench-console; shift; }
exec "$build/bin/$program" "$@"

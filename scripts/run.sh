#!/usr/bin/env bash
# Builds and starts the windowed program. Its writable tree (settings, logs, caches) goes to
# $QUORDIR_RW, or to ~/.local/share/tunebench when that is not set.
#
# While no ECU port is set in that tree, a simulated K5 is started on a pseudo-terminal first
# and its path written into the connection settings, so a first start has an ECU to talk to
# and never opens a real serial port. The simulator keeps what was burned in
# $QUORDIR_RW/simulator/k5-state.bin and stops when the program ends.
#
#   scripts/run.sh [--console] [--no-simulator] [program arguments]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEBENCH_BUILD_DIR:-$root/build}"

program=tunebench
simulate=1
while [ $# -gt 0 ]; do
  case "$1" in
    --console) program=tunebench-console; shift ;;
    --no-simulator) simulate=0; shift ;;
    *) break ;;
  esac
done

targets=(tunebench tunebench-console)
[ "$simulate" = 1 ] && targets+=(tb_ecusim_program)
"$root/scripts/build.sh" "${targets[@]}"
if [ -z "${QUORDIR_RW:-}" ]; then
  export QUORDIR_RW="${XDG_DATA_HOME:-$HOME/.local/share}/tunebench"
fi
mkdir -p "$QUORDIR_RW"

[ "$simulate" = 1 ] || exec "$build/bin/$program" "$@"

settings="$QUORDIR_RW/config/k5gui.cfg"
simdir="$QUORDIR_RW/simulator"
marker="$simdir/port"

# The value of a key in a group of the settings file ("" is the root), or nothing.
setting() {
  [ -f "$settings" ] || return 0
  awk -v want="$1" -v key="$2" '
    /^\[.*\][ \t\r]*$/ { group = $0; sub(/^\[/, "", group); sub(/\][ \t\r]*$/, "", group); next }
    group == want && index($0, key "=") == 1 { value = substr($0, length(key) + 2); sub(/\r$/, "", value) }
    END { if (value != "") print value }' "$settings"
}

# Sets a root key of the settings file, in place of its old line or at the top.
set_root() {
  mkdir -p "$(dirname "$settings")"
  # A file made here ends as the program ends one it saved whole: its first start reads it so.
  [ -e "$settings" ] || printf '[file_end]\nwritten_whole=1\n' > "$settings"
  local tmp="$settings.tmp.$$"
  awk -v key="$1" -v value="$2" '
    BEGIN { done = 0 }
    !done && /^\[/ { print key "=" value; done = 1 }
    !done && index($0, key "=") == 1 { print key "=" value; done = 1; next }
    { print }
    END { if (!done) print key "=" value }' "$settings" > "$tmp"
  mv "$tmp" "$settings"
}

port="$(setting "" port)"
mode="$(setting communication mode)"
ours=""
[ -f "$marker" ] && ours="$(cat "$marker")"
if [ -n "$mode" ] && [ "$mode" != SERIAL ] || { [ -n "$port" ] && [ "$port" != "$ours" ]; }; then
  # A connection the user has set is theirs: no simulator, and nothing written.
  exec "$build/bin/$program" "$@"
fi

mkdir -p "$simdir"
simlog="$simdir/simulator.log"
# Made here, not by the background start's own redirection, which may come after the first look.
: > "$simlog"
"$build/bin/tb_ecusim" --pty --state "$simdir/k5-state.bin" > "$simlog" 2>&1 &
sim=$!
trap 'kill "$sim" 2> /dev/null || true; wait "$sim" 2> /dev/null || true' EXIT
pty=""
# A loaded machine can take seconds to start it.
for _ in $(seq 150); do
  pty="$(awk '/^pty /{ print $2; exit }' "$simlog")"
  [ -n "$pty" ] && break
  kill -0 "$sim" 2> /dev/null || break
  sleep 0.1
done
if [ -z "$pty" ]; then
  echo "run.sh: the simulated K5 did not start (see $simlog); starting $program without it" >&2
  trap - EXIT
  kill "$sim" 2> /dev/null || true
  exec "$build/bin/$program" "$@"
fi
echo "run.sh: simulated K5 on $pty (state in $simdir)"
set_root port "$pty"
[ -n "$(setting "" timeout)" ] || set_root timeout 200
echo "$pty" > "$marker"
"$build/bin/$program" "$@"

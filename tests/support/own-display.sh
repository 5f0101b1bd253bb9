#!/usr/bin/env bash
# Runs a test program on an X server of its own: a test that moves the pointer, takes the
# focus or reads the screen then shares them with nobody, so it need not run alone.
# The server picks a free display number itself (-displayfd), so many can start at once.
set -euo pipefail

# Listing the tests needs no display.
for arg in "$@"; do
  if [[ $arg == --gtest_list_tests ]]; then
    exec "$@"
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/tb-display.XXXXXX")
server=
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/number" 2>"$dir/server.log" &
server=$!
number=
# The server writes its number once it takes connections; a server that cannot start closes
# the pipe without one.
if ! read -r -t 20 number <"$dir/number" || [[ -z $number ]]; then
  echo "own-display.sh: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"

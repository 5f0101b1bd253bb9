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
wm=
program=
# Ends a process: TERM, sent again every half second, then KILL when it is still there after
# $2 tenths of a second. The X server can take a TERM in the instant before it goes to sleep
# and then sleep on for minutes; the next TERM wakes it.
end_process() {
  local pid=$1 tenths=$2 what=$3 i
  for ((i = 0; i < tenths; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    ((i % 5 == 0)) && kill "$pid" 2>/dev/null
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "own-display.sh: $what did not end on TERM; killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  [[ -n $program ]] && end_process "$program" 20 "the test program"
  [[ -n $wm ]] && end_process "$wm" 20 "the window manager"
  [[ -n $server ]] && end_process "$server" 50 "the X server"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$dir/number"
# A test of how windows fit a smaller screen names its size (WIDTHxHEIGHTxDEPTH).
screen=${TUNEBENCH_OWN_DISPLAY_SCREEN:-1280x1024x24}
# The server's own output goes to its log: it must not hold the test's output open.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/number" >"$dir/server.log" 2>&1 &
server=$!
number=
# The server writes its number once it takes connections; a server that cannot start closes
# the pipe without one.
if ! read -r -t 20 number <"$dir/number" || [[ -z $number ]]; then
  echo "own-display.sh: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
export DISPLAY=":$number" TUNEBENCH_OWN_DISPLAY=1

# A test of what a desktop's window manager changes names one (openbox): it manages the
# display before the test starts, as on a desktop, and ends with the server.
if [[ -n ${TUNEBENCH_OWN_DISPLAY_WM:-} ]]; then
  if ! command -v "$TUNEBENCH_OWN_DISPLAY_WM" >/dev/null 2>&1; then
    echo "own-display.sh: the window manager $TUNEBENCH_OWN_DISPLAY_WM is not installed" >&2
    exit 1
  fi
  # Its cache and settings stay out of the user's home.
  XDG_CACHE_HOME="$dir" XDG_CONFIG_HOME="$dir" "$TUNEBENCH_OWN_DISPLAY_WM" --startup "touch $dir/wm-ready" \
    >"$dir/wm.log" 2>&1 &
  wm=$!
  for ((i = 0; i < 200; ++i)); do
    [[ -e $dir/wm-ready ]] && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -e $dir/wm-ready ]]; then
    echo "own-display.sh: the window manager did not start:" >&2
    cat "$dir/wm.log" >&2
    exit 1
  fi
  # A test of a manager that answers late holds it up for a while.
  export TUNEBENCH_OWN_DISPLAY_WM_PID=$wm
fi

# A test that still runs shortly before CTest's time-out shows where its threads stand, so a
# rare hang leaves a trace in the log, and is then ended.
watch_seconds=${TUNEBENCH_OWN_DISPLAY_WATCH:-1470}
"$@" &
program=$!
for ((waited = 0; waited < watch_seconds * 10; ++waited)); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  echo "own-display.sh: the test program still runs after $watch_seconds s; its threads:" >&2
  if command -v gdb >/dev/null 2>&1; then
    timeout 60 gdb -p "$program" -batch -nx -ex "thread apply all bt" </dev/null >&2 2>&1 || true
  fi
  end_process "$program" 20 "the test program"
fi
status=0
wait "$program" || status=$?
program=
exit "$status"

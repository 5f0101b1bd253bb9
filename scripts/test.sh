#!/usr/bin/env bash
# Builds everything and runs every test, three times over:
#   1. the ordinary build (build/, or $TUNEBENCH_BUILD_DIR);
#   2. a Debug build with clang checked by AddressSanitizer (leaks included) and
#      UndefinedBehaviorSanitizer, in build-sanitize/ (or $TUNEBENCH_SANITIZE_BUILD_DIR),
#      stopping at the first report;
#   3. the fuzz targets, built with clang in build-fuzz/ (or $TUNEBENCH_FUZZ_BUILD_DIR), each run
#      for $TUNEBENCH_FUZZ_SECONDS (30) from its seed corpus; one that ran clean as long before,
#      unchanged, is not run again (TUNEBENCH_FUZZ_AGAIN=1 runs it).
# First it checks that no area includes a later one and that fuzz/README.md lists every fuzz
# target. The second and third trees are unity builds (a few large sources per target), which
# halves their build; the first builds its areas one source at a time, so a missing include
# still shows there. The test programs are unity builds in every tree.
# $TUNEBENCH_JOBS sets the parallel jobs of the builds (default: one per processor) and
# $TUNEBENCH_TEST_JOBS the tests run at once (default: eight for every five processors). No test
# starts while the machine's load is above $TUNEBENCH_TEST_LOAD (default: one per processor), so
# that beside other work, another copy of this command included, the tests that wait on windows
# and timers are not starved.
# Tests that need a display run under Xvfb. Extra arguments go to CTest in both suites
# (`scripts/test.sh -R Logger`); the fuzz runs are left out then.
# Each suite of a test program is one CTest test; its program forks a process for each case.
# A test that fails is run once more (a loaded machine can keep a GUI test from reaching the
# display); one that passes only then is named at the end, so a flaky test is seen.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEBENCH_BUILD_DIR:-$root/build}"
sanitize_build="${TUNEBENCH_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
fuzz_build="${TUNEBENCH_FUZZ_BUILD_DIR:-$root/build-fuzz}"
fuzz_seconds="${TUNEBENCH_FUZZ_SECONDS:-30}"
jobs="${TUNEBENCH_JOBS:-$(nproc)}"
export TUNEBENCH_JOBS="$jobs"
# A test mostly waits on windows, timers and devices: at one test per processor the suites kept
# about nine of fifteen processors busy.
test_jobs="${TUNEBENCH_TEST_JOBS:-$(( (jobs * 8 + 4) / 5 ))}"
test_load="${TUNEBENCH_TEST_LOAD:-$jobs}"

"$root/scripts/install-deps.sh"
. "$root/scripts/compiler-cache.sh"
python3 "$root/scripts/check-layers.py" "$root/src"
python3 "$root/scripts/check-fuzz-readme.py" "$root/fuzz"

# GTK programs under test must not wait for an accessibility bus that is not there. The X
# server is not reset when its last client goes, or a program started just then cannot connect.
export NO_AT_BRIDGE=1

passed_total=0
cases_total=0
flaky=()
stages=()

# timed LABEL COMMAND...: runs the command and notes how long it took, for the summary.
timed() {
  local label="$1" start=$SECONDS
  shift
  "$@"
  stages+=("$label: $((SECONDS - start)) s, from $start s")
}

# run_suite LABEL DIR [ctest args...]: all tests, then the failed ones once more.
run_suite() {
  local label="$1" dir="$2"
  shift 2
  local log="$dir/ctest-output.log"
  # CTest starts the tests that took longest last time first; a new tree has no such record,
  # and its slowest tests, which come last by number, would run alone at the end.
  local costs="$dir/Testing/Temporary/CTestCostData.txt"
  if [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp "$root/tests/ctest-costs.txt" "$costs"
  fi
  echo "== $label: running the tests"
  if (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --output-on-failure -j"$test_jobs" --test-load "$test_load" --timeout 600 "$@") 2>&1 | tee "$log"; then
    :
  else
    local failed="$dir/Testing/Temporary/LastTestsFailed.log"
    if [ ! -s "$failed" ]; then
      echo "== $label: CTest failed without naming a failed test" >&2
      return 1
    fi
    local names
    names="$(sed -e 's/^[0-9]*://' "$failed")"
    echo "== $label: running the failed tests once more"
    local rerun_env=()
    if [ -n "${LSAN_OPTIONS_RERUN:-}" ]; then
      rerun_env=(env "LSAN_OPTIONS=$LSAN_OPTIONS_RERUN")
    fi
    if ! (cd "$dir" && "${rerun_env[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --output-on-failure -j"$test_jobs" --test-load "$test_load" --timeout 600 --rerun-failed "$@") 2>&1 | tee -a "$log"; then
      echo "== $label: tests failed twice" >&2
      return 1
    fi
    while IFS= read -r name; do
      [ -n "$name" ] && flaky+=("$label: $name")
    done <<< "$names"
  fi
  local total
  total="$(sed -n -e '/tests failed out of/{s/.*out of \([0-9]*\).*/\1/p;q;}' "$log")"
  passed_total=$((passed_total + ${total:-0}))
  # Each suite of a test program is one CTest test; its cases are counted from the lists.
  local cases
  cases="$(find "$dir/tests" -name '*\[1\]_suites.cmake' -exec head -n 1 {} + 2>/dev/null |
    sed -n -e 's/^# [0-9]* suites, \([0-9]*\) cases$/\1/p' | awk '{ n += $1 } END { print n + 0 }')"
  cases_total=$((cases_total + cases))
}

# On CI (CI=true) the three trees must fit the disk together with the cache: each is removed
# once its suite has passed, and the first one's programs carry no debug information. A
# developer's trees stay for the next run.
on_ci=false
[ "${CI:-}" = "true" ] && on_ci=true
sizes=()
# note_size LABEL DIR: the disk a tree takes, for the summary.
note_size() {
  sizes+=("$1: $(du -sh "$2" 2>/dev/null | cut -f1)")
}
prune() {
  if $on_ci; then
    echo "== removing $1, its suite has passed"
    rm -rf "$1"
  fi
}
disk_left() {
  df -h --output=avail "$root" | tail -n 1 | tr -d ' '
}

# The tests mostly wait on windows, timers and devices, and leave most processors idle, while a
# build keeps them all busy: so the next tree builds while a suite runs, at the lowest priority,
# so that the tests still get a processor whenever they want one.
# background LABEL LOG COMMAND...: runs the command in the background at low priority, its
# output in LOG; `finish LABEL` waits for it, shows its output and fails as it did.
# The command runs in a session of its own, so that a failure elsewhere ends all it started.
declare -A bg_pid bg_log bg_start
background() {
  local label="$1" log="$2"
  shift 2
  bg_log[$label]="$log"
  bg_start[$label]=$SECONDS
  # It notes how long it ran: it may end well before the tests it runs beside.
  setsid nice -n 19 bash -c "trap 'echo \$SECONDS > \"$log.took\"' EXIT; set -euo pipefail; $*" > "$log" 2>&1 &
  bg_pid[$label]=$!
}
finish() {
  local label="$1" status=0
  wait "${bg_pid[$label]}" || status=$?
  unset "bg_pid[$label]"
  echo "== $label (ran beside the tests before it):"
  cat "${bg_log[$label]}"
  local took=$((SECONDS - ${bg_start[$label]}))
  [ -s "${bg_log[$label]}.took" ] && took="$(cat "${bg_log[$label]}.took")"
  stages+=("$label: $took s, from ${bg_start[$label]} s, beside the tests")
  if [ "$status" -ne 0 ]; then
    echo "== $label failed" >&2
    return "$status"
  fi
}
# Ends whatever still runs in the background when a stage fails.
logs="$(mktemp -d)"
trap 'for p in "${bg_pid[@]}"; do kill -- "-$p" 2> /dev/null || true; done; rm -rf "$logs"' EXIT

sanitize_configure() {
  # A tree configured before with another compiler cannot change it: it is built anew.
  if [ -f "$sanitize_build/CMakeCache.txt" ] &&
     ! grep -q '^CMAKE_CXX_COMPILER:FILEPATH=.*clang++' "$sanitize_build/CMakeCache.txt"; then
    echo "== the sanitizer tree was built with another compiler: building it anew with clang"
    rm -rf "$sanitize_build"
  fi
  if [ ! -f "$sanitize_build/build.ninja" ]; then
    # Line tables are all a report's stack needs; full debug information made this tree 20 GB.
    # They are not compressed: the leak checker's symbolizer reads every loaded library's tables
    # as a test program ends, and inflating them cost each program about 0.2 s for 0.3 GB saved.
    # Built with clang, as the fuzz tree: it builds this tree in less than half GCC's processor
    # time, and its undefined-behaviour check also covers conversions that overflow and enum
    # values outside their type. The first tree keeps GCC, so both compilers check the code.
    CC=clang CXX=clang++ cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNEBENCH_SANITIZE=ON \
      -DTUNEBENCH_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_C_FLAGS_DEBUG="-g1" \
      -DCMAKE_CXX_FLAGS_DEBUG="-g1"
  fi
  cmake --build "$sanitize_build" -- -j"$jobs"
}
fuzz_stage() {
  if [ ! -f "$fuzz_build/build.ninja" ]; then
    # Precompiled headers only when nothing can come from the compiler cache: clang's hold the
    # tree's own path, so every object built with one misses the cache in another clone. Built
    # from nothing, the tree takes two fifths more processor time without them.
    # Line tables are all a finding's stack needs: the tree builds about a tenth faster.
    local pch=OFF
    [ "${TUNEBENCH_CACHE_COLD:-0}" = 1 ] && pch=ON
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja -DTUNEBENCH_BUILD_FUZZ=ON \
      -DTUNEBENCH_BUILD_TESTS=OFF -DTUNEBENCH_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DTUNEBENCH_USE_PCH="$pch" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  fi
  # Only the targets and what they link: the windows and the programs are not fuzzed.
  local start=$SECONDS
  cmake --build "$fuzz_build" --target tb_fuzz_all -- -j"$jobs"
  # What tb_fuzz_all built and run-all.sh runs is what the README lists.
  python3 "$root/scripts/check-fuzz-readme.py" "$root/fuzz" "$fuzz_build/fuzz/targets.txt"
  echo "== fuzz build: $((SECONDS - start)) s; every target for $fuzz_seconds s"
  "$root/fuzz/run-all.sh" "$fuzz_build" "$fuzz_seconds"
}

export root build sanitize_build fuzz_build fuzz_seconds jobs
export -f sanitize_configure fuzz_stage

# 1. The ordinary build.
if $on_ci && [ ! -f "$build/build.ninja" ]; then
  # Nothing reads debug information of this tree on CI: it is not even built.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--strip-debug
fi
TUNEBENCH_BUILD_DIR="$build" timed "release build" "$root/scripts/build.sh"
note_size "release tree" "$build"
echo "== disk left after the release build: $(disk_left)"
# 2. The sanitizer tree builds while the release suite runs, from before the suite's check: it
# needs nothing of it. Desktop libraries keep some allocations for the life of the process and
# AGG shifts negative numbers inside its own headers: those are passed over by name.
background "sanitize build" "$logs/sanitize-build.log" sanitize_configure
# A test without a time-out of its own could wait for ever under a plain ctest.
"$root/tests/check_test_timeouts.sh" "$build"
timed "release tests" run_suite "release" "$build" "$@"
prune "$build"
finish "sanitize build"
echo "== disk left after the sanitize build: $(disk_left)"
# 3. The fuzz targets build and run while the sanitizer suite runs. They start first: the last
# of their runs ends the whole run, and they need nothing of what is checked next.
if [ $# -eq 0 ]; then
  background "fuzz" "$logs/fuzz.log" fuzz_stage
fi
note_size "sanitize tree" "$sanitize_build"
"$root/tests/check_test_timeouts.sh" "$sanitize_build"
supp="$root/tests/sanitizers"
# The software GL renders on the calling thread: its worker threads, still ending as a GL test
# exits, once crashed the leak checker's stop-the-world pass after the test had passed.
# The leaks of the desktop libraries are passed over by the library's name, which needs no
# symbols; with symbols on, every GUI case's end read the line tables of all the libraries it
# had loaded to name its frames, some 0.3 s of processor time a case. So the suite runs without
# them, and a failed test runs again with them, so that its report names the lines.
# The leak checker's own record of the dynamic thread-local blocks goes wrong with this C
# library: it scanned a range from near address 0 and crashed after an OpenGL test had passed,
# depending only on how the program lay in memory. Without that record it cannot miss a leak,
# only take a block that only such storage holds for one.
LP_NUM_THREADS=0 \
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0" \
LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0:symbolize=0" \
LSAN_OPTIONS_RERUN="suppressions=$supp/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp" \
  timed "sanitize tests" run_suite "sanitize" "$sanitize_build" "$@"
prune "$sanitize_build"
if [ $# -eq 0 ]; then
  finish "fuzz"
  note_size "fuzz tree" "$fuzz_build"
fi

if [ ${#flaky[@]} -gt 0 ]; then
  echo "Flaky tests (failed, then passed on their second try):"
  printf '  %s\n' "${flaky[@]}"
fi
echo "Time per stage (from the start of the run):"
printf '  %s\n' "${stages[@]}"
echo "  whole run: $SECONDS s"
echo "Disk per tree, once built:"
printf '  %s\n' "${sizes[@]}"
echo "suites: $passed_total passed, 0 failed"
if [ $# -eq 0 ]; then
  echo "test cases in those suites: $cases_total"
fi

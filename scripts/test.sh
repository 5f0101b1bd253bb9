#!/usr/bin/env bash
# Builds everything and runs every test; tests that need a display run under Xvfb. A test that
# fails is run once more (a loaded machine can keep a GUI test from reaching the display); both
# results stay in the output.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TUNEBENCH_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"
cd "$build"
# GTK programs under test must not wait for an accessibility bus that is not there.
export NO_AT_BRIDGE=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2 "$@"

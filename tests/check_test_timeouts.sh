#!/usr/bin/env bash
# Fails, naming each one, when a test of a CMake build folder has no TIMEOUT of its own: such
# a test, once hung, waits as long as CTest lets it, which without --timeout is for ever. Fails
# too when two tests share a name or a name holds a space: CTest then mixes up their recorded
# times, which it reads back split at spaces, and a rerun of the failed ones by name.
# Usage: tests/check_test_timeouts.sh BUILD_DIR [ctest options, e.g. -R Logger]
# Placeholders of test programs that are not built (NAME_NOT_BUILT) run nothing and are left out.
set -euo pipefail
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR [ctest options]" >&2
  exit 2
fi
build="$1"
shift
listing="$(mktemp)"
trap 'rm -f "$listing"' EXIT
# CTest has each new test program list its tests as it reads the tree, one program after the
# other: in the sanitizer tree, where each start is slow, that took three minutes. The lists are
# written here first, many at once; whatever fails here CTest does again itself and tells why.
find "$build" -name '*]_include.cmake' -print0 |
  xargs -0 -r -P "${TUNEBENCH_JOBS:-$(nproc)}" -n 1 \
    sh -c 'cmake -DINCLUDE_FILE="$1" -P "$0" > /dev/null 2>&1 || true' "$(cd "$(dirname "$0")" && pwd)/discover_tests.cmake"
(cd "$build" && ctest --show-only=json-v1 "$@") > "$listing"
python3 - "$listing" <<'PY'
import json
import sys

with open(sys.argv[1]) as f:
    tests = json.load(f).get("tests", [])
missing = []
checked = 0
for test in tests:
    name = test.get("name", "?")
    if name.endswith("_NOT_BUILT") and "command" not in test:
        continue
    checked += 1
    timeout = next((p.get("value") for p in test.get("properties", []) if p.get("name") == "TIMEOUT"), None)
    # 0 means no limit to CTest.
    if timeout is None or float(timeout) <= 0:
        missing.append(name)
seen = set()
bad_names = []
for test in tests:
    name = test.get("name", "?")
    if name in seen or " " in name:
        bad_names.append(name)
    seen.add(name)
for name in missing:
    print(f"test without a TIMEOUT: {name}", file=sys.stderr)
for name in sorted(set(bad_names)):
    print(f"test name given twice or holding a space: {name}", file=sys.stderr)
if missing:
    print(f"{len(missing)} of {checked} tests have no TIMEOUT", file=sys.stderr)
if bad_names:
    print(f"{len(set(bad_names))} test names are given twice or hold a space", file=sys.stderr)
if missing or bad_names:
    sys.exit(1)
print(f"all {checked} tests have a TIMEOUT and a name of their own")
PY

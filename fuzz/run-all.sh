#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, each from a temporary copy of its seed
# corpus, several at once.
#
#   fuzz/run-all.sh [build-dir] [seconds-per-target] [parallel-runs]
#
# Defaults: build-fuzz beside the repository root, 30 seconds, one run per processor. New
# crash, leak, time-out and out-of-memory inputs go to <build-dir>/findings/<target>/, with
# the output of every target that failed. Exits non-zero when any target failed.
# A target that ran clean for as long before, with the same program and seed corpus, is not run
# again (a second run of nothing changed); TUNEBENCH_FUZZ_AGAIN=1 runs every target.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${2:-30}
parallel=${3:-$(nproc)}
list="$build/fuzz/targets.txt"
findings="$build/findings"
clean="$build/fuzz-clean"

if [[ ! -f $list ]]; then
    echo "run-all.sh: no fuzz targets in $build (configure it with -DTUNEBENCH_BUILD_FUZZ=ON)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tb-fuzz-run.XXXXXX")
# Stops the runs still going (each by the pid it left), waits for them and removes what
# they leave, but keeps findings. A run that has ended is left alone: the machine reuses its
# number, and a signal sent to it at the end of a run stopped tests running beside it.
cleanup() {
    local dir
    for dir in "$work"/*/; do
        [[ -f $dir/pid && ! -f $dir/status ]] && kill "$(cat "$dir/pid")" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
    rmdir "$findings"/* "$findings" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# What a target's clean run was made of: its program as built, its seed corpus, its limits.
stamp_of() {
    local program=$1 corpus=$2 max_len=$3
    {
        stat -c '%s %Y %i' "$program"
        echo "$seconds $max_len"
        if [[ -d $corpus ]]; then
            (cd "$corpus" && find . -type f -printf '%P %s %T@\n' | sort)
        fi
    } | sha256sum | cut -d' ' -f1
}

# One target: its corpus copy, its own TMPDIR (a run that ends on a finding cannot remove
# its files itself) and its output stay in the work folder; the status goes beside them.
run_one() {
    local name=$1 program=$2 corpus=$3 max_len=$4 stamp=$5
    local dir="$work/$name"
    local limits=()
    # The readers of nested formats need longer inputs than libFuzzer's default to nest deep.
    [[ -n $max_len ]] && limits=(-max_len="$max_len")
    mkdir -p "$dir/corpus" "$dir/tmp" "$findings/$name"
    rm -f "$findings/$name/output.txt"
    if [[ -d $corpus ]]; then
        cp -R "$corpus/." "$dir/corpus/"
    fi
    local status=0
    # The outer limit only catches a target that ignores its own; timeout passes a signal on
    # to the target.
    (cd "$dir" && TMPDIR="$dir/tmp" exec timeout -k 10 $((seconds + 120)) "$program" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${limits[@]}" \
        -artifact_prefix="$findings/$name/" "$dir/corpus") >"$dir/output.txt" 2>&1 &
    echo "$!" >"$dir/pid"
    wait "$!" || status=$?
    echo "$status" >"$dir/status"
    rm -f "$dir/pid"
    mkdir -p "$clean"
    if [[ $status == 0 ]]; then
        echo "$stamp" >"$clean/$name"
    else
        rm -f "$clean/$name"
    fi
}

names=()
unchanged=()
running=0
while IFS=$'\t' read -r name program corpus max_len; do
    [[ -n $name ]] || continue
    if [[ ! -x $program ]]; then
        echo "run-all.sh: $name is not built, skipped"
        continue
    fi
    stamp=$(stamp_of "$program" "$corpus" "$max_len")
    if [[ ${TUNEBENCH_FUZZ_AGAIN:-} != 1 && -f $clean/$name && $(cat "$clean/$name") == "$stamp" ]]; then
        unchanged+=("$name")
        continue
    fi
    names+=("$name")
    if ((running >= parallel)); then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$name" "$program" "$corpus" "$max_len" "$stamp" &
    running=$((running + 1))
done <"$list"
wait || true

failed=()
for name in "${names[@]}"; do
    dir="$work/$name"
    status=$(cat "$dir/status" 2>/dev/null || echo "none")
    stats=$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec):' "$dir/output.txt" 2>/dev/null |
        sed 's/^stat::number_of_executed_units: */runs /; s/^stat::average_exec_per_sec: */exec\/s /' |
        paste -sd' ' - || true)
    if [[ $status == 0 ]]; then
        echo "ok      $name  $stats"
    else
        cp "$dir/output.txt" "$findings/$name/output.txt" 2>/dev/null || true
        echo "FAILED  $name  (exit $status) $stats"
        failed+=("$name")
    fi
done

for name in "${unchanged[@]}"; do
    echo "as before $name  (ran clean for ${seconds} s with this program and seed corpus)"
done
if ((${#failed[@]} > 0)); then
    echo
    echo "${#failed[@]} fuzz target(s) failed:"
    for name in "${failed[@]}"; do
        echo "  $name: output in $findings/$name/output.txt"
    done
    # The tree may be gone before anyone reads the files: the report's end and the inputs
    # that caused it go to the log too, the inputs small enough to be typed back in.
    for name in "${failed[@]}"; do
        echo
        echo "== $name: the end of its output"
        grep -v -E '^#[0-9]+[[:space:]]' "$findings/$name/output.txt" 2>/dev/null | tail -n 60 | sed 's/^/    /' || true
        for input in "$findings/$name"/*; do
            [[ -f $input && $(basename "$input") != output.txt ]] || continue
            echo "== $name: $(basename "$input"), $(stat -c %s "$input") bytes, in hex (the first 512):"
            od -An -tx1 -v -N 512 "$input" | sed 's/^ */    /'
        done
    done
    exit 1
fi
if ((${#names[@]} > 0)); then
    echo "all ${#names[@]} fuzz targets ran for ${seconds} s without a finding"
fi
if ((${#unchanged[@]} > 0)); then
    echo "${#unchanged[@]} unchanged since a clean run as long were not run again (TUNEBENCH_FUZZ_AGAIN=1 runs them)"
fi

#!/usr/bin/env bash
# Builds everything and runs every test. The tests start the servers they need
# (JACK, PulseAudio, Xvfb) themselves as CTest fixtures.
# Extra arguments go to ctest (for example: -L lib).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
rc=0
log="$BUILD_DIR/ctest-output.log"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@" 2>&1 | tee "$log" || rc=$?
# A test that failed and then passed when run again (--repeat until-pass:N) is
# flaky: it is listed in $BUILD_DIR/flaky-tests.txt and said here, so that a
# retry never hides it.
awk 'match($0, /Test +#[0-9]+: [^ ]+ /) {
       split(substr($0, RSTART, RLENGTH), w, " "); name = w[3]
       if ($0 ~ /\*\*\*|Failed|Timeout|Exception/) bad[name] = 1; else if ($0 ~ / Passed /) good[name] = 1
     }
     END { for (n in bad) if (n in good) print n }' "$log" | sort >"$BUILD_DIR/flaky-tests.txt"
if [ -s "$BUILD_DIR/flaky-tests.txt" ]; then
  echo "=== Tests that needed a second run ($BUILD_DIR/flaky-tests.txt): $(tr '\n' ' ' <"$BUILD_DIR/flaky-tests.txt")"
fi
if [ "$rc" -ne 0 ]; then
  # A CI summary keeps only the end of the output: say there again why each
  # failing run failed (every run of a repeated test is in the log).
  echo "=== Why tests failed (from $BUILD_DIR/Testing/Temporary/LastTest.log)"
  grep -a -E -A1 'FAIL!|SUMMARY: [A-Za-z]+Sanitizer|Test Failed|Timeout|Killed|Segmentation|Exception:' \
    "$BUILD_DIR/Testing/Temporary/LastTest.log" | grep -a -v '^--$' | tail -n 40 || true
  exit "$rc"
fi

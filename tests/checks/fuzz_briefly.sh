#!/usr/bin/env bash
# scripts/fuzz as it is, so the fuzz targets cannot stop building unnoticed: builds them with the
# clang that `scripts/bootstrap --fuzz` installs and runs each for a few seconds. The build folder
# stays in the test build, so a second run only rebuilds what changed. Skipped where that clang is
# not installed (only `scripts/bootstrap --fuzz` installs it; the plain one does not). The seed is
# fixed, so what fails here fails again on any machine and comes from the change under test, not
# from the draw; scripts/fuzz run on its own draws a new one each time and searches further.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: fuzz_briefly.sh BUILD_FOLDER}
if ! command -v clang++-16 >/dev/null; then
    echo "SKIP: clang++-16 is not installed (scripts/bootstrap --fuzz installs it)"
    exit 0
fi
log="$build.log"
mkdir -p "$(dirname "$log")"
if ! SPW_FUZZ_NO_BOOTSTRAP=1 SPW_BUILD_DIR="$build" SPW_FUZZ_SECONDS=3 SPW_FUZZ_SEED=1 SPW_FUZZ_JOBS=2 \
    "$root/scripts/fuzz" >"$log" 2>&1; then
    tail -40 "$log"
    echo "FAIL: scripts/fuzz, whole output in $log"
    exit 1
fi
# scripts/fuzz ends with a line per target; a target that never ran has none.
targets=$(sed -n 's/^targets=(\(.*\))$/\1/p' "$root/scripts/fuzz" | wc -w)
ran=$(grep -c '^fuzz: fuzz_[a-z]* ran [1-9][0-9]* inputs' "$log" || true)
if [ "$targets" -eq 0 ] || [ "$ran" -ne "$targets" ]; then
    tail -40 "$log"
    echo "FAIL: expected all $targets targets of scripts/fuzz to run, found $ran"
    exit 1
fi
grep '^fuzz: ' "$log"
echo "PASS"

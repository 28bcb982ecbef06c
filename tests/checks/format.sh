#!/usr/bin/env bash
# Every C++ file of the checkout as .clang-format lays it out, so that formatting never drifts
# one change at a time. Skipped outside a git checkout or without clang-format.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIP: needs clang-format and a git checkout"
    exit 0
fi
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror; then
    echo "FAIL: run clang-format -i on the files above"
    exit 1
fi
echo "PASS"

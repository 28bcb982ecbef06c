#!/usr/bin/env bash
# Lists the library's files that run code before main (a dynamic initialiser, or a destructor to
# register, at namespace scope) and fails on any not named below. Each such function is paged in
# at start-up wherever the linker put it, so a constant written as `const QString` costs the start
# a page of code. docs/architecture.md "Conventions" says how constants are written instead.
set -euo pipefail
library=${1:?usage: startup_initialisers.sh LIBRARY}
if ! command -v nm >/dev/null; then
    echo "SKIP: nm is not installed"
    exit 0
fi
# rcc's resource registration. A sanitizer's own constructors carry a priority in their name
# (_GLOBAL__sub_I_00099_...) and are not ours.
allowed='^(qrc_.*|cmake_pch.*)$'
found=$(nm "$library" | grep -oE '_GLOBAL__sub_I_[^ ]+$' | grep -vE '_GLOBAL__sub_I_[0-9]{5}_' |
    sed -e 's/^_GLOBAL__sub_I_//' -e 's/\.cold$//' | sort -u)
unexpected=$(grep -vE "$allowed" <<<"$found" || true)
echo "initialisers: $(wc -w <<<"$found"), of them allowed: $(grep -E "$allowed" <<<"$found" | tr '\n' ' ')"
if [ -n "$unexpected" ]; then
    echo "FAIL: files with code that runs before main:"
    sed 's/^/  /' <<<"$unexpected"
    exit 1
fi
echo "PASS"

#!/usr/bin/env bash
# The bootstrap checks the packages by their real names, so on a machine where it has run once
# a second run finds everything installed and touches no package tool. apt and sudo are replaced
# by stand-ins that only record being called.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v dpkg-query >/dev/null; then
    echo "SKIP: no dpkg-query on this machine"
    exit 0
fi
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$stubs" > "$stubs/$tool"
    chmod +x "$stubs/$tool"
done
for run in 1 2; do
    PATH="$stubs:$PATH" "$root/scripts/bootstrap" > "$stubs/out.$run" 2>&1 || {
        cat "$stubs/out.$run"
        exit 1
    }
done
if [ -s "$stubs/calls" ]; then
    echo "FAIL: the bootstrap reached for apt with everything installed:"
    cat "$stubs/calls" "$stubs/out.2"
    exit 1
fi
echo "PASS"

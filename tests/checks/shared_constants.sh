#!/usr/bin/env bash
# The main colour, the page grey, the app's notification names and the avatar placeholder's
# picture are each written once: src/common/SPWPalette.h, src/common/SPWNotifications.h and
# src/common/SPWPictures.h. Fails on any other file of src/ that
# writes one of them out again. The platform layer sits below those headers and keeps its own
# defaults (the bar colour, the switch tint, a table page), so it is not searched for colours.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
colours=$(grep -rnE '\b77, *201, *227\b|\b247, *248, *247\b' src --include='*.h' --include='*.cpp' |
    grep -vE '^src/(platform/|common/SPWPalette\.h:)' || true)
names=$(grep -rnE '"(SPWReceivedBroadcastNotification|updateTeacherAndParendInfo|RepeatLoginNotification|kNetworkReachabilityChangedNotification)"' \
    src --include='*.h' --include='*.cpp' | grep -v '^src/common/SPWNotifications\.h:' |
    awk '{ code = $0; sub(/^[^:]*:[0-9]*:/, "", code); sub(/\/\/.*/, "", code) } code ~ /"[A-Za-z]+"/' ||
    true)
pictures=$(grep -rn '"morentouxiang-common"' src --include='*.h' --include='*.cpp' |
    grep -v '^src/common/SPWPictures\.h:' || true)
if [ -n "$colours$names$pictures" ]; then
    [ -z "$colours" ] || printf 'FAIL: use the colours of src/common/SPWPalette.h:\n%s\n' "$colours"
    [ -z "$names" ] || printf 'FAIL: use the names of src/common/SPWNotifications.h:\n%s\n' "$names"
    [ -z "$pictures" ] || printf 'FAIL: use the names of src/common/SPWPictures.h:\n%s\n' "$pictures"
    exit 1
fi
echo "PASS"

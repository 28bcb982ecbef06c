#!/usr/bin/env bash
# A pull let go below the window, on a real display: the teacher's class home of the demo school,
# pressed on a tile of its half-visible bottom row and moved 100 points down in 15 steps, out of
# the window, where the mouse is let go. The tile leaves the list while the pointer is outside the
# window, which the offscreen platform does not play as a display does. Fails when the pull asks
# for no class (the page then stayed pulled down). Needs Xvfb and xdotool (scripts/bootstrap
# installs them); skipped without them.
set -euo pipefail
usage='usage: pull_below_window.sh BUILD_DIR'
build=${1:?$usage}
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 0
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/sproutway-pull.XXXXXX")
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT

# Waits up to $1 seconds for the command after it to succeed.
within() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
asked() { grep -c "path = .*/api/class/getClassInfo" "$work/app.log" || true; }
more_than() { [ "$(asked)" -gt "$1" ]; }
logged() { grep -q "$1" "$work/app.log" 2>/dev/null; }

# A display of its own: the server takes a free number and writes it.
Xvfb -displayfd 3 -screen 0 800x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
within 30 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
within 30 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; exit 1; }

"$build/bin/sproutway_sandbox" --port-file "$work/port" >"$work/sandbox.log" 2>&1 &
pids+=($!)
within 30 test -s "$work/port" || { echo "FAIL: the sandbox wrote no port"; exit 1; }
sandbox="http://127.0.0.1:$(cat "$work/port")"

mkdir -p "$work/home"
# The display's own platform, whatever the tests around run on.
QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" SPWAPP_GATEWAY="$sandbox/" \
    SPWAPP_UPLOAD_HOST="$sandbox/upload" SPWAPP_PUBLIC_BUCKET="$sandbox/bucket" \
    SPWAPP_WEATHER_ADDRESS="$sandbox/" SPWAPP_LOCATION=116.397128,39.916527 \
    "$build/bin/sproutway" >"$work/app.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --name '^Sproutway$' | head -n 1) ||
    { echo "FAIL: the app showed no window"; exit 1; }

# The login screen asks for the relations first; then the teacher of 小一班 logs in.
within 60 logged getParenthoodList || { echo "FAIL: the login screen asked for nothing"; exit 1; }
xdotool mousemove --window "$window" 200 296 click 1
xdotool type --delay 20 13800000002
xdotool mousemove --window "$window" 200 349 click 1
xdotool type --delay 20 sprout2026
xdotool mousemove --window "$window" 187 421 click 1
# The home's chain ends with today's leave; the page is drawn once the log goes quiet.
within 60 logged getTodaySubmitLeaveRecords || { echo "FAIL: the class home did not load"; exit 1; }
quiet() {
    local size
    size=$(stat -c %s "$work/app.log")
    sleep 1
    [ "$(stat -c %s "$work/app.log")" = "$size" ]
}
within 30 quiet || { echo "FAIL: the class home did not settle"; exit 1; }

before=$(asked)
steps=()
for i in $(seq 1 15); do
    steps+=(mousemove --window "$window" 187 $((655 + i * 100 / 15)))
done
xdotool mousemove --window "$window" 187 655 mousedown 1 "${steps[@]}" mouseup 1
if ! within 20 more_than "$before"; then
    echo "FAIL: a pull let go below the window asked for no class"
    exit 1
fi
echo "a pull let go below the window asked for the class again"

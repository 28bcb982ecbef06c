#!/usr/bin/env bash
# Only the model layer starts a request: screens, their view models, widgets and the application
# delegate send through spw_send, spw_sender or spw_sendWithoutScreen (src/widgets/SPWScreenRequest.h),
# which keep the progress, the toast, the removed-from-class rule and the closed-screen rule in
# one place. Fails on any file of src/ outside src/models that names SPWSession::addHandler, sets
# a completion handler by hand (setCompletionHandler) or reaches the request queue
# (handlerQueue()), in code; comments may speak of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

# Word edges spelt out: awk has no \b.
pattern='(^|[^A-Za-z0-9_])((addHandler|setCompletionHandler)([^A-Za-z0-9_]|$)|handlerQueue *\()'
found=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' |
    grep -v '^src/models/' |
    awk '{ code = $0; sub(/^[^:]*:[0-9]*:/, "", code); sub(/\/\/.*/, "", code) }
        code !~ /^[[:space:]]*\*/ && code ~ pattern' pattern="$pattern" || true)
if [ -n "$found" ]; then
    printf 'FAIL: outside src/models, send through spw_send (src/widgets/SPWScreenRequest.h):\n%s\n' \
        "$found"
    exit 1
fi
senders=$(grep -rlE '\bspw_send(er|WithoutScreen)?\(' src --include='*.cpp' | grep -c . || true)
echo "files sending through spw_send: $senders"
echo "PASS"

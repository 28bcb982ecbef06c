#!/usr/bin/env bash
# Only the model layer starts a request: screens, their view models, widgets, the tools and the
# application delegate send through spw_send, spw_sender or spw_sendWithoutScreen
# (src/widgets/SPWScreenRequest.h), which keep the progress, the toast, the removed-from-class rule
# and the closed-screen rule in one place. Fails, in code (comments may speak of them), on any
# file of src/ outside src/models that
# - names SPWSession::addHandler, sets a completion handler by hand (setCompletionHandler) or
#   reaches the request queue (handlerQueue()) or the session's HTTP client (sessionMgr());
# - calls a send() of the session's (SPWSession::send, or any "->send(" or ".send("), but for
#   src/widgets/SPWScreenRequest.cpp, whose spw_send is the one way there;
# and on any file outside src/models and src/platform that names the HTTP client or the transport
# under it (HttpClient, HttpTransport), Qt's own fetchers (QNetworkAccessManager and its requests
# and replies, QRestAccessManager, the sockets) or libcurl's calls, which would fetch past the
# session altogether.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
sender=src/widgets/SPWScreenRequest.cpp

# The lines of the files given that match `pattern` in code: line comments and the lines of a
# block comment ("*" first) are left out. Word edges spelt out: awk has no \b.
in_code() {
    local pattern=$1
    shift
    grep -nHE "$pattern" "$@" |
        awk '{ code = $0; sub(/^[^:]*:[0-9]*:/, "", code); sub(/\/\/.*/, "", code) }
            code !~ /^[[:space:]]*\*/ && code ~ pattern' pattern="$pattern" || true
}
sources() { find src "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort; }

edge='(^|[^A-Za-z0-9_])'
# shellcheck disable=SC2046 # file names of the checkout, without spaces
models=$(in_code "$edge((addHandler|setCompletionHandler)([^A-Za-z0-9_]|\$)|(handlerQueue|sessionMgr) *\\()" \
    $(sources -path src/models -prune -o))
# shellcheck disable=SC2046
sends=$(in_code '(->|\.)[[:space:]]*send[[:space:]]*\(|SPWSession[[:space:]]*::[[:space:]]*send([^A-Za-z0-9_]|$)' \
    $(sources -path src/models -prune -o) | grep -v "^$sender:" || true)
fetchers='Http(Client|Transport)|QNetwork(AccessManager|Request|Reply)|QRest(AccessManager|Reply)'
fetchers+='|Q(Abstract|Tcp|Ssl|Udp)Socket|curl_(easy|multi|share|url)_[a-z_]+'
# shellcheck disable=SC2046
transport=$(in_code "${edge}($fetchers)([^A-Za-z0-9_]|\$)" \
    $(sources \( -path src/models -o -path src/platform \) -prune -o))

if [ -n "$models$sends$transport" ]; then
    [ -z "$models$sends" ] ||
        printf 'FAIL: outside src/models, send through spw_send (src/widgets/SPWScreenRequest.h):\n%s\n' \
            "$(printf '%s\n' "$models" "$sends" | grep .)"
    [ -z "$transport" ] ||
        printf 'FAIL: above the models, no request goes past the session; send through spw_send:\n%s\n' \
            "$transport"
    exit 1
fi
senders=$(grep -rlE '\bspw_send(er|WithoutScreen)?\(' src --include='*.cpp' | grep -c . || true)
echo "files sending through spw_send: $senders"
echo "PASS"

#!/usr/bin/env bash
# Fails on an include that reaches up the layer table of docs/architecture.md ("Layers"): each
# folder of src/ may include its own layer and those it depends on, never one above it.
set -euo pipefail
src=${1:?usage: layers.sh SOURCE_DIR}
cd "$src"

platform='platform/foundation platform/ui platform/services'
screens='account school records family'
declare -A may=(
    [platform/foundation]='platform/foundation'
    [platform/ui]='platform/foundation platform/ui'
    # Services hand pictures (Image) and show the album's own view.
    [platform/services]="$platform"
    [common]="$platform common"
    [models]="$platform common models"
    [widgets]="$platform common models widgets"
    [screens]="$platform common models widgets $screens"
    [app]="$platform common models widgets $screens app"
)

# One pass over every include: the layer of a path below src/ is its platform part, its area for
# a folder of screens, else its first folder (models/handlers is models).
allowed=$(for from in "${!may[@]}"; do echo "$from ${may[$from]}"; done)
grep -rnoE --include='*.cpp' --include='*.h' '^#include "[a-z]+/[^"]+"' . |
    sed -E 's|^\./||; s|:#include "([^"]+)"$|:\1|' |
    awk -F: -v allowed="$allowed" '
        function layer(path, parts) {
            split(path, parts, "/")
            if (parts[1] == "platform")
                return parts[1] "/" parts[2]
            return parts[1]
        }
        BEGIN {
            n = split(allowed, rows, "\n")
            for (i = 1; i <= n; ++i) {
                m = split(rows[i], words, " ")
                for (j = 2; j <= m; ++j)
                    may[words[1], words[j]] = 1
                known[words[1]] = 1
            }
            split("account school records family", areas, " ")
            for (i in areas)
                screen[areas[i]] = 1
        }
        {
            from = layer($1)
            if (from in screen)
                from = "screens"
            if (!(from in known))
                next
            target = layer($3)
            ++checked
            if (!((from, target) in may)) {
                printf "FAIL: %s:%s includes \"%s\" (%s may not include %s)\n", $1, $2, $3, from, target
                failed = 1
            }
        }
        END {
            print "includes checked: " checked
            if (failed)
                exit 1
            print "PASS"
        }'

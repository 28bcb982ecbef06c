#!/usr/bin/env bash
# Screens are opened by type: the storyboard and identifier names live in the storyboards' table
# (src/app/SPWStoryboards.h and .cpp) alone, where its tests check each row, so that a misspelt
# name cannot leave a tap doing nothing. Fails on any other file of src/ that writes a storyboard
# name, or an identifier of the table that is not a class's name, as a string literal (in any
# spelling: "…", u"…", QStringLiteral, _L1), on a screen asked for by its storyboard's name
# outside the application and the registry (src/app, src/platform/ui), and on one asked for by
# class name (instantiateClass) outside the tools and the registry (src/common, src/platform/ui):
# code opens one with `Storyboard::make<T>()`, and the tools, below the screens, by class name.
# make<T>() compiles for a class that declares STORYBOARD_ROW(T) (src/platform/ui/Storyboard.h),
# and the table's rows for such a class alone; fails on a class of src/ that declares it without
# a row in the table.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
table='src/app/SPWStoryboards'

# Every text written in the table's header (the storyboards, the named identifiers) and every
# identifier of its screens, less those that are a class of src/ (a screen's own name, written
# for other ends too).
screens=$(sed -n '/kScreens\[\] = {/,/^};/p' "$table.cpp")
[ -n "$screens" ] || { echo "FAIL: no kScreens table in $table.cpp"; exit 1; }
names=$( { grep -oE '"[A-Za-z0-9_]+"' "$table.h"; grep -oE '"[A-Za-z0-9_]+"_L1' <<<"$screens"; } |
    tr -d '"' | sed 's/_L1$//' | sort -u |
    while read -r name; do [ -n "$(find src -name "$name.h" -print -quit)" ] || echo "$name"; done)
[ -n "$names" ] || { echo "FAIL: no storyboard names read from $table.h"; exit 1; }
pattern="\"($(paste -sd'|' <<<"$names"))\""

code_of() { awk '{ code = $0; sub(/^[^:]*:[0-9]*:/, "", code); sub(/\/\/.*/, "", code) }
    code !~ /^[[:space:]]*\*/ && code ~ pattern' pattern="$1"; }
literals=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' |
    grep -vE "^$table\.(h|cpp):" | code_of "$pattern" || true)
by_name=$(grep -rnE 'Storyboard::(instantiate|contains)\(' src --include='*.h' --include='*.cpp' |
    grep -vE '^src/(app|platform/ui)/' | code_of 'Storyboard::(instantiate|contains)\\(' || true)
# Any mention in code, called or taken as a function, however qualified.
class_pattern='(^|[^A-Za-z0-9_])instantiateClass([^A-Za-z0-9_]|$)'
by_class=$(grep -rnE "$class_pattern" src --include='*.h' --include='*.cpp' |
    grep -vE '^src/(common|platform/ui)/' | code_of "$class_pattern" || true)

# The classes that say they have a row, and the rows' classes.
declared=$(grep -rhoE '^[[:space:]]*STORYBOARD_ROW\([A-Za-z0-9_]+\)' src --include='*.h' --include='*.cpp' |
    sed -E 's/.*\(([A-Za-z0-9_]+)\)/\1/' | sort -u)
rows=$(grep -oE '\<screen<[A-Za-z0-9_]+>' <<<"$screens" | sed -E 's/screen<(.*)>/\1/' | sort -u)
[ -n "$rows" ] || { echo "FAIL: no screen<T> rows read from $table.cpp"; exit 1; }
rowless=$(comm -23 <(printf '%s\n' "$declared") <(printf '%s\n' "$rows") | grep . || true)

if [ -n "$literals$by_name$by_class$rowless" ]; then
    [ -z "$literals" ] ||
        printf 'FAIL: storyboard names belong to %s.h/.cpp; open the screen with Storyboard::make<T>():\n%s\n' \
            "$table" "$literals"
    [ -z "$by_name" ] ||
        printf 'FAIL: a screen asked for by name outside src/app; use Storyboard::make<T>():\n%s\n' \
            "$by_name"
    [ -z "$by_class" ] ||
        printf 'FAIL: a screen asked for by class name outside src/common; use Storyboard::make<T>():\n%s\n' \
            "$by_class"
    [ -z "$rowless" ] ||
        printf 'FAIL: STORYBOARD_ROW declared for a class without a row in %s.cpp:\n%s\n' \
            "$table" "$rowless"
    exit 1
fi
echo "names held to the table: $(wc -w <<<"$names"), classes with a row: $(wc -w <<<"$rows")"
echo "PASS"

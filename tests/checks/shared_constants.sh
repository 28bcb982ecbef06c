#!/usr/bin/env bash
# A colour, a notification name or the avatar placeholder's picture that more than one file uses
# is written once, in its header: src/common/SPWPalette.h, src/common/SPWNotifications.h and
# src/common/SPWPictures.h. Fails on
# - a colour written in two files of src/ outside the palette headers, in any spelling:
#   QColor(r, g, b), QColor(r, g, b, a), a QColor declared with its values, QColor::fromRgb(F),
#   setRgb(F), qRgb(a), a style sheet's rgb()/rgba(), "#rgb", "#rrggbb", "#aarrggbb", 0xrrggbb; the
#   same red, green and blue at another opacity is the same colour;
# - a colour of SPWPalette.h written out again anywhere else in src/;
# - a name of SPWNotifications.h, or the placeholder's picture, written out again.
# The platform layer sits below those headers and keeps its own defaults (the bar colour, the
# switch tint, a table page, the phone's own colours in src/platform/ui/SystemColors.h), so it is
# not searched for colours. A colour that one screen alone uses stays in that screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
palette=src/common/SPWPalette.h

# Every colour written in the files given, one line each: "r,g,b<TAB>file:line". Line comments are
# left out (a "//" inside a text ends the line early, which can only hide a colour, never add one).
colours_in() {
    awk '
        function byte(text) { return text + 0 }
        function hexbyte(text,    i, n, digit) {
            n = 0
            text = tolower(text)
            for (i = 1; i <= length(text); ++i)
                n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return n
        }
        function found(rgb) { print rgb "\t" FILENAME ":" FNR }
        # The first three numbers of `text`, as a colour; as fractions of 1 when `fractions`.
        function numbers(text, fractions,    parts, n, i, out) {
            gsub(/[^0-9.]+/, " ", text)
            sub(/^ +/, "", text)
            n = split(text, parts, " ")
            out = ""
            for (i = 1; i <= 3 && i <= n; ++i)
                out = out (i > 1 ? "," : "") (fractions ? int(parts[i] * 255 + 0.5) : byte(parts[i]))
            return out
        }
        # The colour of a hexadecimal spelling: rgb, rrggbb, or aarrggbb.
        function hex(digits,    n) {
            n = length(digits)
            if (n == 3)
                digits = substr(digits, 1, 1) substr(digits, 1, 1) substr(digits, 2, 1) \
                         substr(digits, 2, 1) substr(digits, 3, 1) substr(digits, 3, 1)
            else if (n == 8)
                digits = substr(digits, 3)
            else if (n != 6)
                return ""
            return hexbyte(substr(digits, 1, 2)) "," hexbyte(substr(digits, 3, 2)) "," \
                   hexbyte(substr(digits, 5, 2))
        }
        BEGIN {
            n = "[0-9]+"
            s = "[ \t]*"
            triple = s n s "," s n s "," s n
            # QColor(…), QColor{…}, QColor name(…), QColor name{…}, QColor name = {…}
            declared = "QColor([ \t]+[A-Za-z_][A-Za-z0-9_]*)?" s "=?" s "[({]" triple
            called = "(fromRgba?|setRgba?|qRgba?|[^A-Za-z0-9_]rgba?)" s "\\(" triple
            fraction = "[0-9.]+f?"
            floats = "(fromRgbF|setRgbF)" s "\\(" s fraction s "," s fraction s "," s fraction
            quoted = "\"[^\"]*#[0-9A-Fa-f]+"
            word = "0[xX][0-9A-Fa-f]+"
        }
        {
            line = $0
            sub(/\/\/.*/, "", line)
            if (line ~ /^[ \t]*\*/)
                next
            # Strip what precedes the numbers so that numbers() reads the three values alone.
            rest = line
            while (match(rest, declared)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^({]*[({]/, "", text)
                found(numbers(text, 0))
            }
            rest = line
            while (match(rest, called)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^(]*\(/, "", text)
                found(numbers(text, 0))
            }
            rest = line
            while (match(rest, floats)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^(]*\(/, "", text)
                found(numbers(text, 1))
            }
            rest = line
            while (match(rest, quoted)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^.*#/, "", text)
                if ((value = hex(text)) != "")
                    found(value)
            }
            rest = line
            while (match(rest, word)) {
                text = substr(rest, RSTART + 2, RLENGTH - 2)
                before = substr(rest, 1, RSTART - 1)
                rest = substr(rest, RSTART + RLENGTH)
                # Six digits are a colour anywhere; eight only where a colour is made of them.
                if (length(text) == 6 || (length(text) == 8 && before ~ /(QColor|fromRgba?|QRgb[^;]*=)[ \t(]*$/))
                    found(hex(text))
            }
        }' "$@"
}

sources=$(find src -path src/platform -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
    grep -vxF "$palette" | sort)
# shellcheck disable=SC2086 # file names of the checkout, without spaces
written=$(colours_in $sources)
named=$(colours_in "$palette" | cut -f1 | sort -u)
colours=$(awk -F'\t' -v named="$named" '
    BEGIN { n = split(named, list, "\n"); for (i = 1; i <= n; ++i) palette[list[i]] = 1 }
    {
        split($2, place, ":")
        if (!(($1, place[1]) in seen)) {
            seen[$1, place[1]] = 1
            ++files[$1]
        }
        where[$1] = where[$1] "|  " $2
    }
    END {
        for (rgb in files)
            if (files[rgb] > 1 || (rgb in palette))
                printf "(%s)%s in %d file(s)%s\n", rgb, (rgb in palette) ? ", a colour of the palette," : "", files[rgb], where[rgb]
    }' <<<"$written" | sort | tr '|' '\n')

notifications=$(grep -oE '\{"[A-Za-z]+"\}' src/common/SPWNotifications.h | tr -d '{}"' | paste -sd'|')
[ -n "$notifications" ] || { echo "FAIL: no names read from src/common/SPWNotifications.h"; exit 1; }
names=$(grep -rnE "\"($notifications)\"" src --include='*.h' --include='*.cpp' |
    grep -v '^src/common/SPWNotifications\.h:' |
    awk '{ code = $0; sub(/^[^:]*:[0-9]*:/, "", code); sub(/\/\/.*/, "", code) } code ~ /"[A-Za-z]+"/' ||
    true)
pictures=$(grep -rn '"morentouxiang-common"' src --include='*.h' --include='*.cpp' |
    grep -v '^src/common/SPWPictures\.h:' || true)
if [ -n "$colours$names$pictures" ]; then
    [ -z "$colours" ] || printf 'FAIL: name these colours by their role in %s:\n%s\n' "$palette" "$colours"
    [ -z "$names" ] || printf 'FAIL: use the names of src/common/SPWNotifications.h:\n%s\n' "$names"
    [ -z "$pictures" ] || printf 'FAIL: use the names of src/common/SPWPictures.h:\n%s\n' "$pictures"
    exit 1
fi
echo "colours written outside the palette: $(cut -f1 <<<"$written" | sort -u | grep -c . || true)," \
    "each in one file; palette colours: $(grep -c . <<<"$named")"
echo "PASS"

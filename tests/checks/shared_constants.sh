#!/usr/bin/env bash
# A colour, a notification name or the avatar placeholder's picture that more than one file uses
# is written once, in its header: src/common/SPWPalette.h, src/common/SPWNotifications.h and
# src/common/SPWPictures.h. Fails on
# - a colour written in two files of src/ outside the palette headers, in any spelling:
#   QColor(r, g, b), QColor(r, g, b, a), a QColor declared with its values, QColor::fromRgb(F),
#   setRgb(F), qRgb(a), a style sheet's rgb()/rgba(), "#rgb", "#rrggbb", "#aarrggbb", 0xrrggbb,
#   each value in decimal or hexadecimal (0x4d), a call or declaration over several lines; the
#   same red, green and blue at another opacity is the same colour;
# - a colour written in another model (fromHsv, setHsl, fromCmyk, a style sheet's hsv()/hsl(), with
#   or without F): written so, it cannot be compared, so red, green and blue it is;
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
# A colour whose values span lines is read as one, at its first line: lines are joined while a
# QColor or a call that makes one is open, up to eight of them.
colours_in() {
    awk '
        function hexbyte(text,    i, n) {
            n = 0
            text = tolower(text)
            for (i = 1; i <= length(text); ++i)
                n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return n
        }
        # A number written in decimal, in hexadecimal ("0x4d") or as a float ("0.3f").
        function value(text) { return text ~ /^0[xX]/ ? hexbyte(substr(text, 3)) : text + 0 }
        function round(x) { return int(x + 0.5) }
        function found(rgb) { print rgb "\t" where }
        # The first three numbers of `text`.
        function numbers(text, parts,    n) {
            gsub(/[^0-9A-Za-z.]+/, " ", text)
            sub(/^ +/, "", text)
            n = split(text, parts, " ")
            parts[1] = value(parts[1]); parts[2] = value(parts[2]); parts[3] = value(parts[3])
            return n
        }
        function rgb(text, fractions,    p) {
            numbers(text, p)
            if (fractions)
                return round(p[1] * 255) "," round(p[2] * 255) "," round(p[3] * 255)
            return p[1] "," p[2] "," p[3]
        }
        # The hexadecimal spelling: rgb, rrggbb, or aarrggbb.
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
        # How deep `text` stands in parentheses, and in the braces of a QColor, its texts aside.
        # Whether `text` ends inside a colour'"'"'s values: a QColor or a call that makes one, opened
        # and not yet closed, or its name alone at the end of the line.
        function open(text) { return text ~ unfinished }
        function scan(line,    rest, text) {
            rest = line
            while (match(rest, declared)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^({]*[({]/, "", text)
                found(rgb(text, 0))
            }
            rest = line
            while (match(rest, called)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^(]*\(/, "", text)
                found(rgb(text, 0))
            }
            rest = line
            while (match(rest, floats)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^[^(]*\(/, "", text)
                found(rgb(text, 1))
            }
            if (match(line, cylindrical))
                found("not rgb")
            rest = line
            while (match(rest, quoted)) {
                text = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                sub(/^.*#/, "", text)
                if ((text = hex(text)) != "")
                    found(text)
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
        }
        function flush() {
            if (pending != "")
                scan(pending)
            pending = ""
            joined = 0
        }
        BEGIN {
            n = "(0[xX][0-9A-Fa-f]+|[0-9]+)"
            s = "[ \t]*"
            triple = s n s "," s n s "," s n
            # QColor(…), QColor{…}, QColor name(…), QColor name{…}, QColor name = {…}
            declared = "QColor([ \t]+[A-Za-z_][A-Za-z0-9_]*)?" s "=?" s "[({]" triple
            called = "(fromRgba?|setRgba?|qRgba?|[^A-Za-z0-9_]rgba?)" s "\\(" triple
            fraction = "[0-9.]+f?"
            fractions = s fraction s "," s fraction s "," s fraction
            floats = "(fromRgbF|setRgbF)" s "\\(" fractions
            # Another model than red, green and blue: in code or in a style sheet.
            cylindrical = "(from|set)(Hsv|Hsl|Cmyk)F?" s "\\(|[^A-Za-z0-9_](hsva?|hsla?)" s "\\("
            quoted = "\"[^\"]*#[0-9A-Fa-f]+"
            word = "0[xX][0-9A-Fa-f]+"
            maker = "(QColor|fromRgba?F?|setRgba?F?|qRgba?|[^A-Za-z0-9_]rgba?)"
            unfinished = "(QColor([ \t]+[A-Za-z_][A-Za-z0-9_]*)?" s "=?" s "[({][^(){};]*|" \
                         maker s "\\([^()]*|" maker s "(::)?" s ")$"
        }
        FNR == 1 { flush() }
        {
            line = $0
            sub(/\/\/.*/, "", line)
            if (line ~ /^[ \t]*\*/)
                next
            if (pending == "") {
                pending = line
                where = FILENAME ":" FNR
            } else {
                pending = pending " " line
                ++joined
            }
            if (!open(pending) || joined >= 8)
                flush()
        }
        END { flush() }' "$@"
}

sources=$(find src -path src/platform -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
    grep -vxF "$palette" | sort)
# shellcheck disable=SC2086 # file names of the checkout, without spaces
written=$(colours_in $sources)
models=$(awk -F'\t' '$1 == "not rgb" { print $2 }' <<<"$written")
written=$(awk -F'\t' '$1 != "not rgb"' <<<"$written")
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
if [ -n "$colours$models$names$pictures" ]; then
    [ -z "$colours" ] || printf 'FAIL: name these colours by their role in %s:\n%s\n' "$palette" "$colours"
    [ -z "$models" ] || printf 'FAIL: write these colours as red, green and blue, to be compared:\n%s\n' "$models"
    [ -z "$names" ] || printf 'FAIL: use the names of src/common/SPWNotifications.h:\n%s\n' "$names"
    [ -z "$pictures" ] || printf 'FAIL: use the names of src/common/SPWPictures.h:\n%s\n' "$pictures"
    exit 1
fi
echo "colours written outside the palette: $(cut -f1 <<<"$written" | sort -u | grep -c . || true)," \
    "each in one file; palette colours: $(grep -c . <<<"$named")"
echo "PASS"

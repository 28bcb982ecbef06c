#!/usr/bin/env bash
# Holds every include of src/ to the layer table of docs/architecture.md ("Layers"), read from the
# document itself: a row's folders are its second column, what they may include besides
# themselves the folders its last column names (both in backticks, a folder covering those below
# it). Fails on an include that reaches a layer its row does not name, on an include that climbs
# ("../", "./"), which would hide where it lands, and on a source file in a folder no row names.
# Quoted includes are found beside the including file first, then below src/, as the compiler
# finds them; angle includes below src/ only; what is found in neither is not ours (Qt, the
# system, moc's output).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
table=docs/architecture.md

# One line per source file, then one per include: "file<TAB>line<TAB>delimiter<TAB>path".
{
    find src -type f \( -name '*.cpp' -o -name '*.h' \) -printf 'file\t%p\n'
    grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src |
        sed -nE 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]*)[">].*$/include\t\1\t\2\t\3\t\4/p'
} | awk -F'\t' -v table="$table" '
    function folders(text, into,    n, rest) {
        n = 0
        rest = text
        while (match(rest, /`src(\/[a-z]+)*`/)) {
            into[++n] = substr(rest, RSTART + 1, RLENGTH - 2)
            rest = substr(rest, RSTART + RLENGTH)
        }
        return n
    }
    function under(path, folder) {
        return folder == "src" || index(path, folder "/") == 1
    }
    # The row whose folder holds the file most closely, or "" when none does.
    function layer(path,    i, best, length_) {
        best = ""
        length_ = 0
        for (i = 1; i <= nfolders; ++i)
            if (under(path, folder[i]) && length(folder[i]) > length_) {
                best = owner[i]
                length_ = length(folder[i])
            }
        return best
    }
    function allowed(row, path,    i) {
        for (i = 1; i <= nfolders; ++i)
            if (owner[i] == row && under(path, folder[i]))
                return 1
        for (i = 1; i <= nmay[row]; ++i)
            if (under(path, may[row, i]))
                return 1
        return 0
    }
    function fail(message) {
        print "FAIL: " message
        failed = 1
    }
    BEGIN {
        while ((getline line < table) > 0) {
            if (line ~ /^### /)
                inside = line == "### Layers"
            else if (inside && line ~ /^\|/) {
                if (++rowline <= 2) # the heading and its rule
                    continue
                ncells = split(line, cells, "|")
                row = cells[2]
                gsub(/^ +| +$/, "", row)
                n = folders(cells[3], found)
                for (i = 1; i <= n; ++i) {
                    folder[++nfolders] = found[i]
                    owner[nfolders] = row
                }
                nmay[row] = folders(cells[ncells - 1], found)
                for (i = 1; i <= nmay[row]; ++i)
                    may[row, i] = found[i]
                ++rows
            }
        }
        if (!rows) {
            print "FAIL: no layer table under \"### Layers\" in " table
            exit 2
        }
    }
    $1 == "file" {
        known[$2] = 1
        if (layer($2) == "")
            fail($2 " is in a folder the layer table of " table " does not name")
        next
    }
    {
        file = $2
        path = $5
        if (("/" path "/") ~ /\/\.\.?\//) {
            fail(file ":" $3 " includes \"" path "\": name the file from src/, without climbing")
            next
        }
        here = file
        sub(/\/[^\/]*$/, "", here)
        if ($4 == "\"" && ((here "/" path) in known))
            target = here "/" path
        else if (("src/" path) in known)
            target = "src/" path
        else
            next
        ++checked
        from = layer(file)
        if (from != "" && !allowed(from, target))
            fail(file ":" $3 " includes \"" path "\" (" from " may not include " layer(target) ")")
    }
    END {
        if (!rows)
            exit 2
        if (!failed)
            print "layers: " rows ", includes checked: " checked
        if (failed)
            exit 1
        print "PASS"
    }'

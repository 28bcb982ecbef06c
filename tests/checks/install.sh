#!/usr/bin/env bash
# Installs the build into an empty prefix and checks that it runs from there alone: the app and
# the demo server with what they read at run time in the folders the build was configured with,
# the app's own libcurl in its private folder (and the system's in its place when that copy is cut
# short or is another library), every program's library search relative to its own folder, and no
# file naming the build folder or the checkout (which a packager's machine does not have).
set -euo pipefail
usage='usage: install.sh BUILD_DIR SOURCE_DIR OWN_CURL(0|1) BINDIR PRIVATE_LIBDIR DATADIR'
build=${1:?$usage}
source_dir=${2:?$usage}
own_curl=${3:?$usage}
bindir=${4:?$usage}
libdir=${5:?$usage}
datadir=${6:?$usage}
for tool in readelf grep; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 0
    fi
done
prefix=$(mktemp -d "${TMPDIR:-/tmp}/sproutway-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
for file in "$bindir/sproutway" "$bindir/sproutway_sandbox" "$datadir/deployment.ini" \
    "$datadir/sandbox/pictures/director.svg"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
curl_copy=$prefix/$libdir/libcurl.so.4
if [ "$own_curl" = 1 ]; then
    if [ ! -f "$curl_copy" ] || [ -L "$curl_copy" ]; then
        fail "$libdir/libcurl.so.4 is not installed as a file"
    elif ! readelf -d "$curl_copy" | grep -q 'SONAME.*\[libcurl\.so\.4\]'; then
        fail "$libdir/libcurl.so.4 is not libcurl"
    fi
elif [ -e "$curl_copy" ]; then
    fail "a build without its own libcurl installed one"
fi

# Each program and library finds what it links from its own folder or the system's, never from
# a path fixed at the build.
while IFS= read -r -d '' file; do
    head -c 4 "$file" | grep -q 'ELF' || continue
    paths=$(readelf -d "$file" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
    for path in ${paths//:/ }; do
        case $path in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "${file#"$prefix"/} searches $path" ;;
        esac
    done
done < <(find "$prefix" -type f -print0)

# As bytes and as UTF-16, the form of a QStringLiteral. In a program the sanitizers built, the
# name of a source the compiler read, from the checkout or the build folder (a moc file, the
# precompiled header), as a whole C string, is their record of what it compiled, which they keep
# for their reports whatever the compiler is told to map: no run opens it, so it is passed over.
# Any other mention, a folder, a data file, the source a log line or the debug information
# names, fails. The build folder may lie inside the checkout, so a mention is taken for the
# longest folder it names.
named=$(find "$prefix" -type f -exec perl -e '
    my %kind;
    for my $i (0 .. 3) {
        $kind{$ARGV[$i]} = $i < 2 ? "build folder" : "checkout";
    }
    my @folders = sort { length($b) <=> length($a) } keys %kind;
    local $/;
    for my $file (@ARGV[4 .. $#ARGV]) {
        open(my $in, "<:raw", $file) or next;
        my $bytes = <$in>;
        my $sanitized = index($bytes, "__asan_init") >= 0 || index($bytes, "__ubsan_handle_") >= 0;
        # In one pass, so that a name which climbs from the build folder into the checkout
        # (".../moc/../../src/x.h") goes whole.
        my $passed = join("|", map { quotemeta } @folders);
        $bytes =~ s#(?:$passed)/[^\0/]+(?:/[^\0/]+)*\.(?:c|cpp|cxx|h|hxx|hpp)\0##g if $sanitized;
        my %names;
        for my $folder (@folders) {
            my $wide = join("", map { "$_\0" } split //, $folder);
            my $count = ($bytes =~ s#\Q$folder\E(?![\w.-])##g) + ($bytes =~ s#\Q$wide\E(?![\w.-]\0)##g);
            $names{$kind{$folder}} = 1 if $count;
        }
        print "$file (", join(", ", sort keys %names), ")\n" if %names;
    }' "$build" "$(cd "$build" && pwd -P)" "$source_dir" "$(cd "$source_dir" && pwd -P)" {} +)
[ -z "$named" ] || fail "files naming the build folder or the checkout: ${named//$prefix\//}"

# Starts the installed app (its first request, the gateway lookup, goes to a port nobody serves)
# and waits until it has mapped a libcurl that is not the one in its private folder (or any, with
# "any"), or has ended; then sets loaded to the libcurl files its memory map names and alive to
# whether it still runs, stops it and leaves its log in $data/log.
maps_another_libcurl() {
    [ -n "$loaded" ] && grep -qvxF "$curl_copy" <<<"$loaded"
}
data=$(mktemp -d "${TMPDIR:-/tmp}/sproutway-data.XXXXXX")
trap 'rm -rf "$prefix" "$data"' EXIT
run_app() {
    local wanted=$1 app
    QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data \
        SPWAPP_GATEWAY=http://127.0.0.1:9/ "$prefix/$bindir/sproutway" >"$data/log" 2>&1 &
    app=$!
    loaded=
    alive=
    for _ in $(seq 1 1200); do
        loaded=$(grep -o '/[^ ]*libcurl[^ ]*' "/proc/$app/maps" 2>/dev/null | sort -u || true)
        if ! kill -0 "$app" 2>/dev/null; then
            break
        fi
        if [ "$wanted" = any ] && [ -n "$loaded" ]; then
            alive=1
            break
        fi
        if [ "$wanted" = system ] && maps_another_libcurl; then
            alive=1
            break
        fi
        sleep 0.1
    done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
}

# The installed app loads the libcurl installed beside it: its memory map names the file.
if [ "$own_curl" = 1 ] && [ -x "$prefix/$bindir/sproutway" ] && [ -f "$curl_copy" ]; then
    run_app any
    if [ "$loaded" != "$curl_copy" ]; then
        fail "the installed app loaded ${loaded:-no libcurl} instead of $curl_copy"
        tail -20 "$data/log"
    fi

    # A copy it cannot use, cut short (the loader would fault on the missing bytes) or another
    # library in its place (without libcurl's functions), is passed over for the system's, which
    # the app runs on, with a log line that says why.
    whole=$data/libcurl.so.4
    cp "$curl_copy" "$whole"
    other=$(ldd "$whole" | awk '$2 == "=>" && $3 ~ /^\// { print $3; exit }')
    for damage in "its libcurl cut short" "another library in its libcurl's place"; do
        case $damage in
        *"cut short")
            head -c "$(($(stat -c %s "$whole") / 2))" "$whole" >"$curl_copy"
            reason='not loaded (cut short'
            ;;
        *)
            cp "$other" "$curl_copy"
            reason='not loaded (it has no curl_'
            ;;
        esac
        run_app system
        if [ -z "$alive" ] || ! maps_another_libcurl; then
            fail "with $damage, the installed app loaded ${loaded:-no libcurl} and" \
                "${alive:+still ran}${alive:-ended}, instead of running on the system's libcurl"
            tail -20 "$data/log"
        elif ! grep -qF "$reason" "$data/log"; then
            fail "with $damage, the installed app did not say why it passed it over"
            tail -20 "$data/log"
        fi
    done
    cp "$whole" "$curl_copy"
fi
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
[ "$failed" = 0 ] && echo "PASS"
exit "$failed"

#!/usr/bin/env bash
# Installs the build into an empty prefix and checks that it runs from there alone: the app and
# the demo server with what they read at run time, the app's own libcurl in its private folder,
# every program's library search relative to its own folder, and no file naming the build folder
# (which a packager's machine does not have).
set -euo pipefail
build=${1:?usage: install.sh BUILD_DIR OWN_CURL(0|1)}
own_curl=${2:?}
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
for file in bin/sproutway bin/sproutway_sandbox share/sproutway/deployment.ini \
    share/sproutway/sandbox/pictures/director.svg; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
curl_copy=$prefix/lib/sproutway/libcurl.so.4
if [ "$own_curl" = 1 ]; then
    if [ ! -f "$curl_copy" ] || [ -L "$curl_copy" ]; then
        fail "lib/sproutway/libcurl.so.4 is not installed as a file"
    elif ! readelf -d "$curl_copy" | grep -q 'SONAME.*\[libcurl\.so\.4\]'; then
        fail "lib/sproutway/libcurl.so.4 is not libcurl"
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

# As bytes and as UTF-16, the form of a QStringLiteral. The name of a source the compiler read
# from the build folder (a moc file, the precompiled header), as a whole C string, is its record
# of what it compiled, which the sanitizers keep for their reports: no run opens it, so it is
# passed over. Any other mention, a folder or a data file, fails.
named=$(find "$prefix" -type f -exec perl -e '
    my @folders = @ARGV[0, 1];
    my @forms = map { ($_, join("", map { "$_\0" } split //, $_)) } @folders;
    local $/;
    for my $file (@ARGV[2 .. $#ARGV]) {
        open(my $in, "<:raw", $file) or next;
        my $bytes = <$in>;
        for my $folder (@folders) {
            $bytes =~ s#\Q$folder\E/[^\0/]+(?:/[^\0/]+)*\.(?:cpp|cxx|h|hxx|hpp)\0##g;
        }
        for my $form (@forms) {
            if (index($bytes, $form) >= 0) { print "$file\n"; last }
        }
    }' "$build" "$(cd "$build" && pwd -P)" {} +)
[ -z "$named" ] || fail "files naming the build folder: ${named//$prefix\//}"

# The installed app loads the libcurl installed beside it (its first request, the gateway lookup,
# goes to a port nobody serves): its memory map names the file.
if [ "$own_curl" = 1 ] && [ -x "$prefix/bin/sproutway" ] && [ -f "$curl_copy" ]; then
    data=$(mktemp -d "${TMPDIR:-/tmp}/sproutway-data.XXXXXX")
    QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data \
        SPWAPP_GATEWAY=http://127.0.0.1:9/ "$prefix/bin/sproutway" >"$data/log" 2>&1 &
    app=$!
    loaded=
    for _ in $(seq 1 1200); do
        loaded=$(grep -o '/[^ ]*libcurl[^ ]*' "/proc/$app/maps" 2>/dev/null | sort -u || true)
        [ -z "$loaded" ] && kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    if [ "$loaded" != "$curl_copy" ]; then
        fail "the installed app loaded ${loaded:-no libcurl} instead of $curl_copy"
        tail -20 "$data/log"
    fi
    rm -rf "$data"
fi
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
[ "$failed" = 0 ] && echo "PASS"
exit "$failed"

#!/usr/bin/env bash
# Compiles files of the build again as the build compiles them, with debug information added (the
# test build carries none), and fails when an object names the build folder or the checkout, as
# the debug information of a Debug or RelWithDebInfo build would in every installed program and
# in what a distribution splits off. Each FILE is compiled from its line in the compile database
# DATABASE (compile_commands.json) of its build: a test source of the checkout that includes its
# moc output from the build folder, and a source of the app's own libcurl, built apart with its
# own flags. The sanitizers' options are left out: they keep the source's name for their reports
# whatever the compiler is told to map, and nothing built with them ships (checks/install passes
# over those names).
set -euo pipefail
usage='usage: debug_paths.sh BUILD_DIR SOURCE_DIR DATABASE FILE [DATABASE FILE]...'
build=${1:?$usage}
source_dir=${2:?$usage}
shift 2
if [ $# -lt 2 ] || [ $(($# % 2)) != 0 ]; then
    echo "$usage" >&2
    exit 2
fi
if ! command -v perl >/dev/null || ! perl -MJSON::PP -e 1 2>/dev/null; then
    echo "SKIP: perl with JSON::PP is not installed"
    exit 0
fi
objects=$(mktemp -d "${TMPDIR:-/tmp}/sproutway-debug-paths.XXXXXX")
trap 'rm -rf "$objects"' EXIT

perl -MJSON::PP -MText::ParseWords=shellwords -e '
    my ($objects, @forms) = splice(@ARGV, 0, 5);
    my %kind = map { $forms[$_] => ($_ < 2 ? "build folder" : "checkout") } 0 .. 3;
    # The build folder may lie inside the checkout: a mention is taken for the longer folder.
    my @folders = sort { length($b) <=> length($a) } keys %kind;
    my $failed = 0;
    my $count = 0;
    while (my ($database, $file) = splice(@ARGV, 0, 2)) {
        my $entries = eval {
            open(my $in, "<:raw", $database) or die "$!\n";
            local $/;
            decode_json(<$in>);
        };
        my ($entry) = grep { $_->{file} eq $file } @{ $entries || [] };
        if (!$entry) {
            print "FAIL: no line compiles $file in $database\n";
            $failed = 1;
            next;
        }
        my @words = $entry->{arguments} ? @{ $entry->{arguments} } : shellwords($entry->{command});
        my $object = "$objects/" . ++$count . ".o";
        my @line;
        while (@words) {
            my $word = shift @words;
            if ($word =~ /^-(?:o|MF|MT|MQ)$/) {
                shift @words;
            } elsif ($word !~ /^-(?:MM?D$|f(?:no-)?sanitize|Winvalid-pch$)/) {
                push @line, $word;
            }
        }
        # A precompiled header built without debug information is passed over for its text.
        push @line, "-g", "-o", $object;
        my $pid = fork() // die "fork: $!\n";
        if ($pid == 0) {
            chdir($entry->{directory}) or die "$entry->{directory}: $!\n";
            exec { $line[0] } @line or die "$line[0]: $!\n";
        }
        waitpid($pid, 0);
        if ($? != 0) {
            print "FAIL: $file did not compile with debug information\n";
            $failed = 1;
            next;
        }
        open(my $in, "<:raw", $object) or die "$object: $!\n";
        my $bytes = do { local $/; <$in> };
        my (%names, @strings);
        for my $folder (@folders) {
            push @strings, grep { index($_, $folder) >= 0 } split(/\0/, $bytes);
            $names{ $kind{$folder} } = 1 if $bytes =~ s#\Q$folder\E(?![\w.-])##g;
        }
        if (%names) {
            my %seen;
            @strings = grep { !$seen{$_}++ } @strings;
            splice(@strings, 5) if @strings > 5;
            print "FAIL: $file compiled with debug information names the ",
                join(" and the ", sort keys %names), ":\n", map { "  $_\n" } @strings;
            $failed = 1;
        } else {
            print "$file: names neither folder\n";
        }
    }
    print "PASS\n" unless $failed;
    exit $failed;
' "$objects" "$build" "$(cd "$build" && pwd -P)" "$source_dir" "$(cd "$source_dir" && pwd -P)" "$@"

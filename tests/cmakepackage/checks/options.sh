#!/bin/sh
# Stands in for tessarin: writes the arguments it was given, one a line, as a C comment into the
# file after -o.
output=
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && output=$argument
    previous=$argument
done
[ -n "$output" ] || exit 2
{
    echo "/*"
    for argument in "$@"; do
        echo "[$argument]"
    done
    echo "*/"
} >"$output"

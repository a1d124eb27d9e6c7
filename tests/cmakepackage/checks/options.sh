#!/bin/sh
# Stands in for tessarin: writes the arguments it was given, one a line, as a C comment to its
# standard output, or into the file after -o.
output=/dev/stdout
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && output=$argument
    previous=$argument
done
{
    echo "/*"
    for argument in "$@"; do
        echo "[$argument]"
    done
    echo "*/"
} >"$output"

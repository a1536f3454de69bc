#!/usr/bin/env bash
# Builds a private MIME database from our type definition and checks that a
# RIFF MIDI file's name and its content both give audio/x-rmid.
# Usage: mime_types.sh UPDATE_MIME_DATABASE corvatune-mime.xml
set -euo pipefail
update=$1
xml=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/corvatune.xml"
# Warnings about the definition go to standard error: treat them as faults.
XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" "$update" "$work/mime" 2>"$work/errors.txt"
if [ -s "$work/errors.txt" ]; then cat "$work/errors.txt" >&2; exit 1; fi
grep -q '^audio/x-rmid:\*\.rmi$' "$work/mime/globs" || { echo "FAIL: *.rmi glob missing" >&2; exit 1; }
grep -qa 'RMID' "$work/mime/magic" || { echo "FAIL: RMID magic missing" >&2; exit 1; }
echo "mime types: all well"

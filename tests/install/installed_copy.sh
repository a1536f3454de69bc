#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there, as a user of an installed copy would: the batch tool finds the
# conversion tools under libexec/corvatune, the GUI keeps its settings in
# $XDG_CONFIG_HOME/corvatune and writes nothing beside itself.
# Usage: installed_copy.sh BUILD_DIR TEST_DATA_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
work=$(mktemp -d)
gui_pid=
cleanup() {
  if [ -n "$gui_pid" ]; then kill "$gui_pid" 2>/dev/null || true; wait "$gui_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/corvatune bin/corvatune-cli libexec/corvatune/zaruvoz libexec/corvatune/doru0zi1 \
         libexec/corvatune/dero1ze0 libexec/corvatune/dedurara \
         "share/corvatune/CVT help.rtf" share/corvatune/res-gm.mid share/corvatune/ZARUVOZ.DOC; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

(cd "$prefix" && find . | sort) >"$work/installed.txt"

# A user with a fresh home; nothing may point at the build.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME"
unset CORVATUNE_HOME
cd "$work"

song=$work/song.mid
cp "$data/04-FrereJacques.mid" "$song"
"$prefix/bin/corvatune-cli" summary "$song" >"$work/summary.txt" || fail "summary exited with $?"
[ -s "$work/summary.txt" ] || fail "summary printed nothing"
# The repair runs a tool from libexec/corvatune through the program folder.
"$prefix/bin/corvatune-cli" convert repair "$song" >"$work/convert.txt" 2>&1 || { cat "$work/convert.txt" >&2; fail "convert repair exited with $?"; }

# The GUI, offscreen: it starts, creates its settings in the config folder.
QT_QPA_PLATFORM=offscreen CORVATUNE_AUDIO_DRIVER=none "$prefix/bin/corvatune" >"$work/gui.log" 2>&1 &
gui_pid=$!
for _ in $(seq 1 600); do
  [ -f "$XDG_CONFIG_HOME/corvatune/Corvatune.ini" ] && break
  kill -0 "$gui_pid" 2>/dev/null || { cat "$work/gui.log" >&2; fail "the GUI ended at start-up"; }
  sleep 0.1
done
[ -f "$XDG_CONFIG_HOME/corvatune/Corvatune.ini" ] || fail "no settings file in $XDG_CONFIG_HOME/corvatune"
kill -0 "$gui_pid" 2>/dev/null || fail "the GUI ended at start-up"

# A second launch hands its file to the running window and ends.
status=0
QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/corvatune" "$song" >"$work/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$work/second.log" >&2; fail "the second launch did not hand over its file (status $status)"; }
kill -0 "$gui_pid" 2>/dev/null || fail "the running GUI ended on the hand-over"

# Nothing was written beside the installed programs.
(cd "$prefix" && find . | sort) >"$work/after.txt"
cmp -s "$work/installed.txt" "$work/after.txt" || fail "written into the install prefix: $(comm -13 "$work/installed.txt" "$work/after.txt")"
echo "installed copy: all well"

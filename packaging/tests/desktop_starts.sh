#!/usr/bin/env bash
# Starts programs of the installed suite as the desktop starts them, on the X server of the
# caller (check_install.sh runs it under xvfb-run): each entry's command line from its desktop
# entry, a file in place of %f, in a home folder that holds no installation. Passes when each
# program shows its main window, and the window's class is the entry's StartupWMClass, so that
# the desktop groups the window under the entry and its icon.
#
# Usage: desktop_starts.sh APPLICATIONS_FOLDER STARTS_FILE HOME_FOLDER
#   STARTS_FILE: one line per start: the entry's name, the file for %f (or -), and the text the
#   main window's title begins with.
set -uo pipefail
applications="$1"
starts="$2"
home="$3"

# "title": ("instance" "class") of every window on the screen.
windows() { xwininfo -root -tree 2> /dev/null | grep -o '"[^"]*": ("[^"]*" "[^"]*")' | sort -u; }

status=0
while read -r entry file title; do
  desktop="$applications/$entry.desktop"
  if [ ! -f "$desktop" ]; then
    echo "skip: $entry is not in this build"
    continue
  fi
  command="$(sed -n 's/^Exec=//p' "$desktop")"
  class="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
  if [ "$file" = "-" ]; then
    command="${command//%f/}"
  else
    command="${command//%f/\"$file\"}"
  fi
  (cd "$home" && exec bash -c "exec $command") > "$home/$entry.log" 2>&1 &
  pid=$!
  found=""
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2> /dev/null || break
    found="$(windows | grep -F "\"$title" | head -n 1)"
    [ -n "$found" ] && break
    sleep 0.1
  done
  if [ -z "$found" ]; then
    echo "FAIL: $entry started in a home folder shows no window \"$title...\"; windows: $(windows | tr '\n' ' ')"
    cat "$home/$entry.log"
    status=1
  elif [ -z "$class" ] || [[ "$found" != *" \"$class\")" ]]; then
    echo "FAIL: $entry: the window's class is not the entry's StartupWMClass ($class): $found"
    status=1
  else
    echo "ok:   $entry started in a home folder shows $found"
  fi
  kill "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
done < "$starts"
exit $status

#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR, prefix /usr as in the package) and checks
# the installed tree: every program and library of this build where the programs look for it,
# links that lead to them, desktop entries, icons, metainfo and file types that validate, the
# installed launcher started on a copy of the installed demo installation, a demo programming
# file that the file type database gives to the program editor, and the editor and the tools
# started from their desktop entries in a home folder that holds no installation.
# A program that this build does not have is reported as skipped; everything present is checked.
#
# Usage: check_install.sh BUILD_FOLDER CONTENTS_FILE
#   CONTENTS_FILE is written by the configure step (cmake/JexInstall.cmake): what this build
#   installs, and where.
set -uo pipefail

build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=/dev/null
source "$2"

work="$(mktemp -d "${TMPDIR:-/tmp}/jex-install-test.XXXXXX")"
launcher_pid=""
cleanup() {
  if [ -n "$launcher_pid" ]; then
    kill "$launcher_pid" 2> /dev/null
    wait "$launcher_pid" 2> /dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }
skip() { echo "skip: $*"; }

need() {
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "FAIL: $tool is missing (scripts/deps.sh installs it)"
      exit 1
    fi
  done
}
need desktop-file-validate appstreamcli update-mime-database update-desktop-database gio ldd readelf

root="$work/root"
usr="$root/usr"
programs="$usr/$JEX_PROGRAMDIR"

# ---- install ---------------------------------------------------------------------------------
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
pass "installed into $root"

# Every file the install wrote lies below the prefix (the manifest names them without DESTDIR).
manifest="$build/install_manifest.txt"
if [ ! -s "$manifest" ]; then
  fail "no install manifest"
else
  outside="$(grep -v "^/usr/" "$manifest"; find "$root" -mindepth 1 -maxdepth 1 ! -path "$usr")"
  if [ -n "$outside" ]; then
    fail "written outside the prefix:"
    echo "$outside"
  else
    pass "$(wc -l < "$manifest") files, all below the prefix"
  fi
fi

# ---- programs and libraries --------------------------------------------------------------------
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = "177ELF" ]; }

for program in $JEX_ALL_PROGRAMS; do
  if [[ " $JEX_PROGRAMS " != *" $program "* ]]; then
    skip "$program is not in this build"
    continue
  fi
  file="$programs/$program"
  if [ ! -x "$file" ] || ! is_elf "$file"; then
    fail "$program: no program at $file"
    continue
  fi
  link="$usr/$JEX_BINDIR/$program"
  target="$(readlink "$link")"
  if [ -z "$target" ]; then
    fail "$program: $link is not a link"
  elif [[ "$target" == /* ]]; then
    fail "$program: $link leads to an absolute path ($target)"
  elif [ "$(cd "$(dirname "$link")" && realpath "$target")" != "$(realpath "$file")" ]; then
    fail "$program: $link leads to $target instead of the program folder"
  else
    pass "$program in the program folder, $JEX_BINDIR/$program leads to it"
  fi
done

for library in $JEX_ALL_OUTSIDE_LIBRARIES; do
  name="${JEX_OUTSIDE_LIBRARY_FILES[$library]:-}"
  if [ -z "$name" ]; then
    skip "$library is not in this build"
  elif [ -f "$programs/$name" ] && is_elf "$programs/$name"; then
    pass "$name beside the programs"
  else
    fail "$name is not in the program folder"
  fi
done

# The text files the check window editors read beside their program, where the build has them.
for text in funckey.txt imessage.txt; do
  if [ ! -f "$build/bin/$text" ]; then
    skip "$text: not in this build"
  elif cmp -s "$build/bin/$text" "$programs/$text"; then
    pass "$text beside the programs"
  else
    fail "$text is not in the program folder"
  fi
done

# Each program and library finds the libraries it links in the program folder, never in the
# build folder, and carries no search path but its own folder.
for file in "$programs"/*; do
  is_elf "$file" || continue
  name="$(basename "$file")"
  deps="$(env -u LD_LIBRARY_PATH ldd "$file" 2>&1)"
  if grep -q "not found" <<< "$deps"; then
    fail "$name: $(grep "not found" <<< "$deps" | tr -s ' \t' ' ')"
  fi
  if grep -qF "$build" <<< "$deps"; then
    fail "$name loads from the build folder: $(grep -F "$build" <<< "$deps" | tr -s ' \t' ' ')"
  fi
  own="$(grep -o 'libJex[^ ]* => [^ ]*' <<< "$deps" | grep -vF "=> $programs/")"
  if [ -n "$own" ]; then
    fail "$name: a library of the suite found outside the program folder: $own"
  fi
  paths="$(readelf -d "$file" | grep -E 'RPATH|RUNPATH' | sed 's/.*\[\(.*\)\]/\1/')"
  if [ -n "$paths" ] && [ "$paths" != '$ORIGIN' ]; then
    fail "$name: search path $paths"
  fi
done
pass "linked libraries resolved in the program folder"

# The model profiles beside the program folder, as in the build folder.
for profile in $JEX_PROFILES; do
  if [ -f "$usr/$JEX_SUITEDIR/Env/$profile" ]; then
    pass "profile Env/$profile beside the program folder"
  else
    fail "profile $profile is not in $JEX_SUITEDIR/Env"
  fi
done

# ---- desktop entries, icons, metainfo ------------------------------------------------------------
applications="$usr/$JEX_DATADIR/applications"
for pair in $JEX_ENTRIES; do
  program="${pair%%=*}"
  entry="${pair#*=}"
  desktop="$applications/$entry.desktop"
  if [ ! -f "$desktop" ]; then
    fail "$program: no desktop entry $entry.desktop"
    continue
  fi
  if ! out="$(desktop-file-validate "$desktop" 2>&1)" || [ -n "$out" ]; then
    fail "$entry.desktop does not validate: $out"
  else
    pass "$entry.desktop validates"
  fi
  exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
  [ -x "$usr/$JEX_BINDIR/$exec_name" ] || fail "$entry.desktop starts $exec_name, which is not installed"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    png="$usr/$JEX_DATADIR/icons/hicolor/$size/apps/$icon.png"
    if [ ! -f "$png" ]; then
      fail "$entry: no icon $size"
    elif [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8}')" != "$size" ]; then
      fail "$entry: the $size icon is not $size pixels"
    fi
  done
  [ -f "$usr/$JEX_DATADIR/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no scalable icon"
done
for desktop in "$applications"/*.desktop; do
  [ -e "$desktop" ] || continue
  [[ " $JEX_ENTRIES " == *"=$(basename "$desktop" .desktop) "* ]] || fail "$(basename "$desktop") is installed for a program this build does not have"
done
if [ -z "$JEX_ENTRIES" ]; then
  skip "desktop entries: this build has no screens"
fi

if [ -n "$JEX_METAINFO" ]; then
  metainfo="$usr/$JEX_DATADIR/metainfo/$JEX_METAINFO"
  if [ ! -f "$metainfo" ]; then
    fail "no metainfo file $JEX_METAINFO"
  elif ! out="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
    fail "metainfo does not validate: $out"
  else
    pass "$JEX_METAINFO validates"
  fi
  # With the tree: the desktop entry it launches and the icons are there.
  if ! out="$(appstreamcli validate-tree --no-net "$usr" 2>&1)"; then
    fail "the installed tree does not validate: $out"
  else
    pass "the installed tree validates (metainfo, desktop entry, icons)"
  fi
fi

# ---- file types --------------------------------------------------------------------------------
# A database of its own built from the installed file, beside the system's; the user's own
# settings are kept out.
xdg="$work/xdg"
mkdir -p "$xdg/mime/packages" "$xdg/applications" "$work/home/data" "$work/home/config"
cp "$usr/$JEX_DATADIR/mime/packages/"*.xml "$xdg/mime/packages/"
update-mime-database "$xdg/mime" > /dev/null 2>&1 || fail "update-mime-database refuses the installed file"
if [ -d "$applications" ]; then
  cp "$applications/"*.desktop "$xdg/applications/" 2> /dev/null
fi
update-desktop-database "$xdg/applications" 2> /dev/null
# The desktop entries start the programs by name, as found on the PATH.
in_desktop() {
  env -u XDG_CURRENT_DESKTOP PATH="$usr/$JEX_BINDIR:$PATH" XDG_DATA_DIRS="$xdg:/usr/share" XDG_DATA_HOME="$work/home/data" \
    XDG_CONFIG_HOME="$work/home/config" GIO_USE_VFS=local "$@"
}
content_type() { in_desktop gio info -a standard::content-type "$1" 2> /dev/null | sed -n 's/.*content-type: //p'; }
default_app() { in_desktop gio mime "$1" 2> /dev/null | sed -n 's/^Default application[^:]*: *//p'; }

# kind sample type program desktop-entry
check_type() {
  local kind="$1" sample="$2" type="$3" program="$4" entry="$5"
  local found
  found="$(content_type "$sample")"
  if [ "$found" = "$type" ]; then
    pass "$kind $(basename "$sample") is $type"
  else
    fail "$kind $(basename "$sample") is '$found', not $type"
  fi
  if [[ " $JEX_PROGRAMS " != *" $program "* ]] || [ -z "$JEX_ENTRIES" ]; then
    skip "$type opened by $program: not in this build"
    return
  fi
  found="$(default_app "$type")"
  if [ "$found" = "$entry.desktop" ]; then
    pass "$type opens in $program"
  else
    fail "$type opens in '$found', not $entry.desktop"
  fi
}
samples="$work/samples"
mkdir -p "$samples"
demo_file="$(find "$usr/$JEX_DATADIR/jex/demo/Data" -name 'FILE???P.TXT' | sort | head -n 1)"
if [ -z "$demo_file" ]; then
  fail "the installed demo has no programming file"
else
  check_type "demo file" "$demo_file" text/x-jex-ecr-program Jex_Pgmedit org.jexproject.Jex.Pgmedit
  # Names in lower case (a Windows-made copy) and a copy under another name, known by its lines.
  cp "$demo_file" "$samples/file002p.txt"
  check_type "lower-case copy" "$samples/file002p.txt" text/x-jex-ecr-program Jex_Pgmedit org.jexproject.Jex.Pgmedit
  cp "$demo_file" "$samples/plu-prices"
  check_type "renamed copy" "$samples/plu-prices" text/x-jex-ecr-program Jex_Pgmedit org.jexproject.Jex.Pgmedit
fi
printf '"C","n:Z0058:"\r\n"H","32","01","0000","080315","0930","0001","00","02"\r\n' > "$samples/080315.01t"
check_type "journal" "$samples/080315.01t" text/x-jex-ecr-journal Jex_EJ_VIEWER org.jexproject.Jex.EjViewer
# A text file that is neither stays plain text.
printf 'shopping list\r\n' > "$samples/notes.txt"
[ "$(content_type "$samples/notes.txt")" = "text/plain" ] || fail "a plain text file is no longer text/plain"

# ---- the installed suite on the installed demo -------------------------------------------------
demo="$work/demo"
cp -R "$usr/$JEX_DATADIR/jex/demo" "$demo"
chmod -R u+w "$demo"
cd "$demo" || exit 1
printed="$(env -u LD_LIBRARY_PATH "$usr/$JEX_BINDIR/Jex_Orlak" --print 2>&1)"
if grep -q "^Data folder: .*Data" <<< "$printed" && grep -q "Eastgate" <<< "$printed"; then
  pass "Jex_Orlak --print reads the demo installation"
else
  fail "Jex_Orlak --print on the demo: $printed"
fi
# Where there is none, it says so and where it looked, rather than blaming a Base.ini.
mkdir -p "$work/nowhere" "$work/nowhere-config"
printed="$(cd "$work/nowhere" && env -u LD_LIBRARY_PATH XDG_CONFIG_HOME="$work/nowhere-config" \
  "$usr/$JEX_BINDIR/Jex_Orlak" --print 2>&1)"
if [ $? -ne 0 ] && grep -q "^No Base.ini was found" <<< "$printed" && grep -qF "$work/nowhere" <<< "$printed" &&
   grep -qF "$programs" <<< "$printed"; then
  pass "Jex_Orlak --print without an installation names the places it looked in"
else
  fail "Jex_Orlak --print without an installation: $printed"
fi

if [ -n "$JEX_ENTRIES" ]; then
  # It records the installation it works on in the user's configuration: the test's own.
  env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/home/config" \
    "$usr/$JEX_BINDIR/Jex_Orlak" > "$work/launcher.log" 2>&1 &
  launcher_pid=$!
  # Started: the screens library is mapped from the program folder and the launcher runs on.
  started=""
  for _ in $(seq 1 100); do
    if ! kill -0 "$launcher_pid" 2> /dev/null; then
      break
    fi
    if grep -qF "$programs/libJexScr.so" "/proc/$launcher_pid/maps" 2> /dev/null; then
      started=yes
      break
    fi
    sleep 0.1
  done
  sleep 1
  if [ -n "$started" ] && kill -0 "$launcher_pid" 2> /dev/null; then
    stray="$(grep -o '/[^ ]*libJex[^ ]*\.so' "/proc/$launcher_pid/maps" | sort -u | grep -vF "$programs/")"
    if [ -n "$stray" ]; then
      fail "the launcher maps a library of the suite from elsewhere: $stray"
    else
      pass "the installed launcher runs offscreen on the demo with the libraries of its program folder"
    fi
  else
    fail "the installed launcher did not start: $(cat "$work/launcher.log")"
  fi
  kill "$launcher_pid" 2> /dev/null
  wait "$launcher_pid" 2> /dev/null
  launcher_pid=""
fi

# ---- started from the desktop's menu and a file manager, in a home folder ------------------------
# The editor on a demo file as a file manager opens it, and the tools from the menu, in a home
# folder without an installation: each finds the file's installation, or the one the launcher
# recorded above, and shows its window under its entry's class. (-noreset: the X server would
# otherwise start afresh each time its last program ends, and refuse the next one meanwhile.)
if [ -n "$JEX_ENTRIES" ] && [ -n "$started" ]; then
  need xvfb-run xwininfo
  user_home="$work/home/user"
  mkdir -p "$user_home"
  printf '%s\n' \
    "org.jexproject.Jex.Pgmedit $demo/Data/ECR_Def/Eastgate/PROGRAM/FILE005P.TXT Auto Program Edit" \
    "org.jexproject.Jex.Autopgm - Auto Program" \
    "org.jexproject.Jex.Ej - Electronic Journal" \
    "org.jexproject.Jex.FullChkWnd - Full Check Window - Eastgate" > "$work/desktop-starts"
  if out="$(cd "$user_home" && env -u LD_LIBRARY_PATH -u QT_QPA_PLATFORM PATH="$usr/$JEX_BINDIR:$PATH" \
      HOME="$user_home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
      timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$here/desktop_starts.sh" \
      "$applications" "$work/desktop-starts" "$user_home" 2>&1)"; then
    echo "$out"
  else
    echo "$out"
    fail "programs started from the desktop in a home folder"
  fi
fi

# The communication library, loaded as the transfer engine loads it: from the program folder,
# never from the current folder (which holds a broken file of that name here).
if [ -n "$JEX_PROBE" ] && [ -n "${JEX_OUTSIDE_LIBRARY_FILES[JexNetlink]:-}" ]; then
  cp "$JEX_PROBE" "$programs/"
  probe="$programs/$(basename "$JEX_PROBE")"
  echo "not a library" > "$demo/${JEX_OUTSIDE_LIBRARY_FILES[JexNetlink]}"
  card="$work/card"
  mkdir -p "$card"
  sent="$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen timeout 60 "$probe" Eastgate 1 "$card" 2>&1)"
  if ! grep -qx "program folder: $programs" <<< "$sent"; then
    fail "the installed program folder is not the running program's: $sent"
  elif ! grep -qx "profiles: $usr/$JEX_SUITEDIR/Env" <<< "$sent"; then
    fail "the model profiles are not looked for beside the program folder: $sent"
  elif ! grep -qx "sent" <<< "$sent"; then
    fail "a file could not be sent through the installed communication library: $sent"
  elif ! cmp -s "$(find "$card" -type f | head -n 1)" "$demo/Data/ECR_Def/Eastgate/PROGRAM/FILE001P.TXT"; then
    fail "the file on the card is not the demo's FILE001P.TXT: $(ls "$card")"
  else
    pass "a demo file sent to the card through the communication library of the program folder"
  fi
  rm -f "$probe" "$demo/${JEX_OUTSIDE_LIBRARY_FILES[JexNetlink]}"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree: every check passed"

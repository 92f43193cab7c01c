#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Windows installer as a user meets it, under Wine in a prefix of its own (a fresh machine):
# installed with Enter on its pages, its last page starts the program; installed again silently, it
# puts the program and its run-time folders under Program Files, a Start
# menu entry that starts in the install folder and an uninstaller registered with Windows with its
# publisher and size; the installed program starts and shows its main window, and its Options,
# chosen and saved with keys on the display, go to the user's application data, leaving Program
# Files as installed; uninstalled silently, all of it is gone again but a file the user put there.
#   installer_test.sh INSTALLER WINE_RUN WORK_DIR
set -euo pipefail
# The last argument is a folder this removes: an argument more or less must not shift another into it.
[ $# -eq 3 ] || { echo "usage: $0 INSTALLER WINE_RUN WORK_DIR" >&2; exit 2; }
installer=$(realpath "$1") wine_run=$(realpath "$2") work=$3
state=${KELVANE_WINE_STATE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvane}
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix"
# No desktop entries for the shortcuts in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
wineserver=${KELVANE_WINESERVER:-/usr/lib/wine/wineserver}
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
program=
finish() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
}
trap finish EXIT
folder="$WINEPREFIX/drive_c/Program Files/Kelvane"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelvane"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane'

# Windows on the display Wine draws on. Other runs may draw there too: a window is this run's when
# its process runs in this run's prefix.
display=${DISPLAY:-:$(cat "$state/xvfb.display")}
ours() { # pid
  tr '\0' '\n' <"/proc/$1/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"
}
# Wine makes a window's X window before it shows it: keys and focus go only to one on the screen
# (the display refuses the focus to one not mapped).
shown() { # window id
  DISPLAY=$display xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
our_window() { # caption pattern, program: prints the id of a window of this run's with that caption
  local id pid
  for id in $(DISPLAY=$display xwininfo -root -tree 2>/dev/null |
      sed -n "s/^ *\\(0x[0-9a-f]*\\) \"$1\": (\"$2\".*/\\1/p"); do
    pid=$(DISPLAY=$display xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$pid" ] && ours "$pid" && shown "$id" && { echo "$id"; return 0; }
  done
  return 1
}
wait_for_window() { # caption pattern, program, pid of the run it comes from: prints its id once shown
  local id
  for _ in $(seq 1 600); do
    id=$(our_window "$1" "$2") && { echo "$id"; return 0; }
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Keys to a window, as a person gives them: a click on its caption makes it Wine's foreground
# window, and the display's focus is put on it (no window manager does that here).
keys_to() { # window id, keys...
  local id=$1
  shift
  DISPLAY=$display xdotool mousemove --window "$id" --sync 150 8 click 1 windowfocus --sync "$id" key --delay 100 "$@"
}
main_window='[^"]*Kelvane[^"]*'

# By hand: Enter on the folder page installs; once it has (the uninstaller registered, the last
# thing it does), Enter on the last page, whose "Run Kelvane" box is ticked, starts the program.
# An Enter that came before that page showed is pressed again, as a person would.
"$wine_run" "$installer" >"$work/setup.txt" 2>&1 &
program=$!
setup=$(wait_for_window 'Kelvane [^"]* Setup *' '[^"]*setup.exe' "$program") || { echo "the installer showed no window"; exit 1; }
keys_to "$setup" Return
for _ in $(seq 1 600); do
  [ -f "$folder/uninstall.exe" ] && [ -f "$menu/Kelvane.lnk" ] && break
  sleep 0.2
done
started=
for turn in $(seq 0 600); do
  started=$(our_window "$main_window" kelvane.exe) && break
  if [ $((turn % 25)) -eq 0 ] && kill -0 "$program" 2>/dev/null; then
    keys_to "$setup" Return 2>/dev/null || true
  fi
  sleep 0.2
done
[ -n "$started" ] || { echo "the installer's last page started no Kelvane"; cat "$work/setup.txt"; exit 1; }
pid=$(DISPLAY=$display xprop -id "$started" _NET_WM_PID | sed -n 's/.* = //p')
kill "$pid" 2>/dev/null || true
wait "$program" 2>/dev/null || true
program=

"$wine_run" "$installer" /S
for file in kelvane.exe uninstall.exe help.chm soap-schemas/catalog.xml make/Make.rules lib/src/tessaro_socket.c \
    lib/bin/win32/tessaroMTD.lib example/calculator.wsdl config/SyntaxEdit.ini; do
  [ -f "$folder/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ -f "$menu/Kelvane.lnk" ] && [ -f "$menu/Uninstall Kelvane.lnk" ]
"$wine_run" reg query "$key" /reg:64 | tr -d '\r' | tee "$work/key.txt"
grep -q 'UninstallString.*C:\\Program Files\\Kelvane\\uninstall.exe' "$work/key.txt"
grep -q 'Publisher *REG_SZ *Kelvane Developers$' "$work/key.txt"
# EstimatedSize in KB: the program alone is larger than 1 MB.
size=$(sed -n 's/.*EstimatedSize *REG_DWORD *0x\([0-9a-f]*\)$/\1/p' "$work/key.txt")
[ -n "$size" ] && [ $((16#$size)) -gt 1024 ] || { echo "no EstimatedSize of the installed files"; exit 1; }
# The shortcut's working folder (a shell link's WORKING_DIR string) is the install folder.
start_in=$(python3 - "$menu/Kelvane.lnk" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 20)[0]
at = 76
if flags & 0x1:
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & 0x2:
    at += struct.unpack_from("<I", data, at)[0]
wide = flags & 0x80
for bit in (0x4, 0x8, 0x10):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if wide else 1)
        text = data[at + 2:at + 2 + size].decode("utf-16-le" if wide else "latin-1")
        at += 2 + size
        if bit == 0x10:
            print(text)
PY
)
[ "$start_in" = 'C:\Program Files\Kelvane' ] || { echo "the shortcut starts in '$start_in'"; exit 1; }
installed=$(cd "$folder" && find . -type f -print0 | sort -z | xargs -0 md5sum)

# The installed program starts: its main window appears.
"$wine_run" 'C:\Program Files\Kelvane\kelvane.exe' >"$work/program.txt" 2>&1 &
program=$!
main=$(wait_for_window "$main_window" kelvane.exe "$program") || { echo "kelvane.exe showed no window"; cat "$work/program.txt"; exit 1; }

# Options chosen from the Tools menu and saved with Enter: the settings go to the user's
# application data, and Program Files stays as it was installed.
keys_to "$main" alt+t Return
options=$(wait_for_window Options kelvane.exe "$program") || { echo "Alt+T, Enter showed no Options"; exit 1; }
keys_to "$options" Return
config=
for _ in $(seq 1 600); do
  config=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Kelvane/config.ini' 2>/dev/null | head -n1)
  [ -n "$config" ] && grep -q compiler_kind "$config" && break
  sleep 0.2
done
[ -n "$config" ] || { echo "the Options saved no config.ini in the user's application data"; exit 1; }
kill "$program"
wait "$program" 2>/dev/null || true
program=
[ "$(cd "$folder" && find . -type f -print0 | sort -z | xargs -0 md5sum)" = "$installed" ] ||
  { echo "the program changed Program Files:"; ls -R "$folder"; exit 1; }

# Run as it is, the uninstaller goes on in a copy of itself and returns at once. A caller that
# waits runs a copy from elsewhere with _?= naming the folder: it returns once it is done. The
# folder is read from the command line as it stands, unquoted: Wine joins the arguments with a
# space and quotes only one that holds a space, so the path goes as two. A file the user left
# there keeps the folder, and only it.
echo kept >"$folder/user-notes.txt"
cp "$folder/uninstall.exe" "$work/uninstall-copy.exe"
"$wine_run" "$work/uninstall-copy.exe" /S '_?=C:\Program' 'Files\Kelvane'
[ "$(ls -A "$folder")" = user-notes.txt ] || { echo "left after uninstalling:"; ls -R "$folder"; exit 1; }
[ ! -e "$menu" ]
if "$wine_run" reg query "$key" /reg:64 >/dev/null 2>&1; then
  echo "the uninstaller left its registry key"
  exit 1
fi
echo "installed, started and uninstalled under Wine"

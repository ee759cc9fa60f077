#!/usr/bin/env bash
# tests/app/smoke.sh PROGRAM: starts the real tarvel-go on a virtual X server and uses it as a
# person would, with real mouse clicks and key presses: closes the about dialog, plays two stones,
# saves the board picture through the save dialog, checks the BMP file that comes out, makes a game
# library in the library window, imports two game files into it and opens one onto the board with
# a double click, plays a stone in it and closes the window, answering the save question with "否";
# the program must end with status 0.
#
# Exits 77 (skipped) where the X tools are missing. Every wait is bounded; a step that fails says
# which one, lists the windows on screen and shows what the program printed.
set -euo pipefail

SKIP=77
program="$(realpath "$1")"

# Outside: check the tools, then run this same script again under xvfb-run.
if [ -z "${SMOKE_DISPLAY_READY:-}" ]; then
  for tool in xvfb-run Xvfb xauth xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "smoke: $tool is not installed (scripts/setup installs it); skipped"
      exit "$SKIP"
    fi
  done
  export SMOKE_DISPLAY_READY=1
  exec timeout -k 5 150 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$@"
fi

# ---------------------------------------------------------------- surroundings

# A home of its own, so no settings of the user's (the file dialog's last folder) take part.
work="$(mktemp -d)"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/out"
chmod 700 "$XDG_RUNTIME_DIR"
# The virtual X server, whatever session the test was started from, and the toolkit's own dialogs
# in their plain style at scale 1, so that the positions below hold.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
log="$work/program.log"
pid=""

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The longest wait for any one thing to happen; a sanitizer build on a busy machine is slow.
WAIT_SECONDS=30

# ---------------------------------------------------------------- helpers

step() { echo "smoke: $*"; }

# fail WHAT: reports on standard error (helpers that print a result call it in a subshell).
fail() {
  {
    echo "smoke: FAILED: $*"
    echo "smoke: windows on screen:"
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      echo "  $window '$(xdotool getwindowname "$window" 2>/dev/null)'"
    done
    echo "smoke: the program printed:"
    sed 's/^/  /' "$log" 2>/dev/null || true
  } >&2
  exit 1
}

# wait_window TITLE-REGEX: waits until a window with that title is on screen; prints its id.
wait_window() {
  local found
  found="$(timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1)" \
    || fail "no window titled '$1' appeared within $WAIT_SECONDS s"
  [ -n "$found" ] || fail "no window titled '$1' appeared"
  echo "$found"
}

# wait_gone TITLE-REGEX: waits until no window with that title is on screen.
wait_gone() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "the window titled '$1' did not close within $WAIT_SECONDS s"
    sleep 0.1
  done
}

# click WINDOW X Y: moves the pointer to (X, Y) of the window's client area and clicks there.
click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# focus WINDOW: gives the window the keyboard, as a window manager does for the window in front.
focus() {
  xdotool windowfocus --sync "$1"
}

still_running() {
  kill -0 "$pid" 2>/dev/null || fail "the program ended unexpectedly"
}

# request_close WINDOW: asks the window to close, as a window manager's close box does (the
# WM_DELETE_WINDOW message of the window's WM_PROTOCOLS).
request_close() {
  python3 - "$1" <<'PY' || fail "could not send the close request"
import ctypes, sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
assert display, "no display"
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# wait_exit: waits until the program has ended and fails unless it ended with status 0.
wait_exit() {
  local deadline=$((SECONDS + WAIT_SECONDS)) status=0
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end within $WAIT_SECONDS s"
    sleep 0.1
  done
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# ---------------------------------------------------------------- the main window's layout

MAIN_TITLE='^Tarvel围棋 0\.99 测试版$'
ABOUT_TITLE='^关于Tarvel$'
PICTURE_DIALOG_TITLE='^存图像$'
SAVE_QUESTION_TITLE='^保存文件$'

# point COLUMN ROW: the window position of a board point (0..18 from the top left), the centre of
# its 21-pixel cell.
point() { echo "$((31 + 21 * $1)) $((31 + 21 * $2))"; }

# The side panel sits at (470, 304); its buttons are 66 x 21, its check boxes 16 high.
SAVE_PICTURE_BUTTON=(503 370)  # "存图像", top 56
BLINK_CHECK_BOX=(490 415)      # "落子闪烁", top 103

# ---------------------------------------------------------------- steps

start_program() {
  step "starting $program"
  "$program" >"$log" 2>&1 &
  pid=$!
  main="$(wait_window "$MAIN_TITLE")"
}

# The window manager of a desktop makes the new main window active, which brings up the about
# dialog once; a bare X server has no window manager, so the test gives the window the focus.
dismiss_about() {
  step "closing the about dialog"
  focus "$main"
  local about
  about="$(wait_window "$ABOUT_TITLE")"
  focus "$about"
  xdotool key Return
  wait_gone "$ABOUT_TITLE"
}

# The newest stone blinks for a few seconds; while it is hidden the picture would lack it.
stop_blinking() {
  step "switching the blinking off"
  click "$main" "${BLINK_CHECK_BOX[@]}"
}

play_two_moves() {
  step "playing black at (3, 3) and white at (15, 15)"
  click "$main" $(point 3 3)
  click "$main" $(point 15 15)
}

# save_picture NAME: "存图像", then the file name typed into the save dialog and Enter.
save_picture() {
  step "saving the picture as $1"
  click "$main" "${SAVE_PICTURE_BUTTON[@]}"
  local dialog
  dialog="$(wait_window "$PICTURE_DIALOG_TITLE")"
  focus "$dialog"
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_gone "$PICTURE_DIALOG_TITLE"
}

# wait_file FILE BYTES: waits until the file is there and has its full size.
wait_file() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$2" ]; do
    ((SECONDS < deadline)) || fail "$1 was not written with $2 bytes (found: $(ls -l "$1" 2>&1))"
    sleep 0.1
  done
}

# check_picture FILE: a 462 x 441 24-bit BMP of the board with the two stones played above.
check_picture() {
  step "checking $1"
  python3 - "$1" $(point 3 3) $(point 15 15) <<'PY' || fail "the picture is not right"
import struct, sys

name, bx, by, wx, wy = sys.argv[1], *map(int, sys.argv[2:])
data = open(name, "rb").read()
assert data[:2] == b"BM", "not a BMP file"
width, height = struct.unpack_from("<ii", data, 18)
bits = struct.unpack_from("<H", data, 28)[0]
offset = struct.unpack_from("<I", data, 10)[0]
assert (width, height, bits) == (462, 441, 24), f"picture is {width}x{height} at {bits} bits"
row_bytes = (width * 3 + 3) & ~3

def pixel(x, y):  # rows are stored from the bottom up, each pixel blue, green, red
    at = offset + (height - 1 - y) * row_bytes + x * 3
    b, g, r = data[at:at + 3]
    return r, g, b

def brightness(x, y):
    return sum(pixel(x, y)) / 3

# The last stone carries the red last-move mark at its centre, so it is looked at beside it.
black, white = pixel(bx, by), pixel(wx - 5, wy)
assert brightness(bx, by) < 80, f"no black stone at ({bx}, {by}): {black}"
assert min(white) > 170, f"no white stone at ({wx - 5}, {wy}): {white}"
mark = pixel(wx, wy)
assert mark[0] > 200 and mark[1] < 60 and mark[2] < 60, f"no last-move mark at ({wx}, {wy}): {mark}"
# Nowhere else is there a stone: beside every other point the board colour shows.
for col in range(19):
    for row in range(19):
        x, y = 31 + 21 * col, 31 + 21 * row
        if (x, y) not in ((bx, by), (wx, wy)):
            r, g, b = pixel(x + 4, y + 4)
            assert r > 200 and b < 80, f"unexpected stone at point ({col}, {row}): {(r, g, b)}"
PY
}

# ---------------------------------------------------------------- the library window

LIBRARY_TITLE='^Tarvel棋谱库管理$'
CREATE_DIALOG_TITLE='^创建新棋谱库$'
IMPORT_DIALOG_TITLE='^导入棋谱文件\(\*\.sgf;\*\.mgt\)$'
LIBRARY_BUTTON=(502 242)   # "棋谱库" in the button column, top 224
# In the library window: the menu bar is 20 high, the tool bar 30 below it, the grid's titles 19.
CREATE_BUTTON=(19 34)      # the tool bar's first button
IMPORT_BUTTON=(112 34)     # "导入SGF、MGT文件"
FIRST_ROW=(70 79)
# The first game written below, as the main window's title shows it.
GAME_TITLE='^名人战 \[白中盘胜\]  2001-05-06于东京$'

# write_games FOLDER: two game files with GBK texts, as Chinese game files are.
write_games() {
  mkdir -p "$1"
  python3 - "$1" <<'PY' || fail "could not write the game files"
import sys
folder = sys.argv[1]
games = {
    "a.sgf": "(;GN[名人战]PB[赵治勋]PW[小林光一]RE[W+R]DT[2001-05-06]PC[东京];B[pd];W[dp];B[pp])",
    "b.sgf": "(;GN[应氏杯]PB[聂卫平]PW[曹薰铉]RE[B+R]PC[北京];B[dd])",
}
for name, text in games.items():
    with open(f"{folder}/{name}", "wb") as out:
        out.write(text.encode("gbk"))
PY
}

# type_into_dialog TITLE TEXT: the text typed into the file dialog of that title, then Enter.
type_into_dialog() {
  local dialog
  dialog="$(wait_window "$1")"
  focus "$dialog"
  xdotool type --delay 10 "$2"
  xdotool key Return
  wait_gone "$1"
}

# Opens the library window, makes a new library, imports both files in one dialog and opens the
# first game with a double click; the changed game on the board is given up with "否".
library_game_onto_board() {
  local folder="$work/in" library="$work/out/games"
  write_games "$folder"
  step "opening the library window"
  click "$main" "${LIBRARY_BUTTON[@]}"
  local window
  window="$(wait_window "$LIBRARY_TITLE")"
  focus "$window"
  step "creating the library $library"
  click "$window" "${CREATE_BUTTON[@]}"
  type_into_dialog "$CREATE_DIALOG_TITLE" "$library"
  wait_file "$library.dbf" 673
  step "importing two game files"
  click "$window" "${IMPORT_BUTTON[@]}"
  type_into_dialog "$IMPORT_DIALOG_TITLE" "\"$folder/a.sgf\" \"$folder/b.sgf\""
  # Two rows of 413 bytes after the 673 of the header, and a block of 700 bytes each.
  wait_file "$library.dbf" 1499
  wait_file "$library.Dat" 1400
  # The import ends with its report ("导入 2 局，跳过重复 0 局"), a box over the library window.
  step "closing the import report"
  local report=""
  for _ in $(seq 1 $((WAIT_SECONDS * 10))); do
    report="$(xdotool search --onlyvisible --name "$LIBRARY_TITLE" 2>/dev/null | grep -vx "$window" | tail -n 1 || true)"
    [ -n "$report" ] && break
    sleep 0.1
  done
  [ -n "$report" ] || fail "no import report appeared within $WAIT_SECONDS s"
  focus "$report"
  xdotool key Return
  focus "$window"
  step "opening the first game onto the board"
  xdotool mousemove --sync --window "$window" "${FIRST_ROW[@]}" click --repeat 2 --delay 80 1
  local question
  question="$(wait_window "$SAVE_QUESTION_TITLE")"
  focus "$question"
  xdotool key n
  wait_gone "$LIBRARY_TITLE"
  wait_window "$GAME_TITLE" >/dev/null
}

# The game has changed, so closing asks whether to save it; "否" lets the program end.
close_without_saving() {
  step "closing the window and discarding the game"
  request_close "$main"
  local question
  question="$(wait_window "$SAVE_QUESTION_TITLE")"
  focus "$question"
  xdotool key n
  wait_exit
}

# ---------------------------------------------------------------- the run

start_program
dismiss_about
stop_blinking
play_two_moves
picture="$work/out/board"
save_picture "$picture"
# The name had no extension, so ".bmp" was added.
wait_file "$picture.bmp" 612162
check_picture "$picture.bmp"
still_running
library_game_onto_board
step "playing white at (9, 9) in the game from the library"
click "$main" $(point 9 9)
close_without_saving
step "passed"

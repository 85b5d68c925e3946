#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of the running program, end to end: starts a virtual display (Xvfb),
# a session bus with the accessibility bus, the local demo service and Quorbit signed in as the
# demo user, then reads the program over AT-SPI as a screen reader does and checks that
#   - the timeline list has one accessible item per row it shows, each named with its status text;
#   - the compose box's text edit is named by its prompt.
# The program runs in English, whose texts the checks name. Everything it starts is ended by its process id on every way out. Needs a built tree
# (build/default) and the packages of scripts/install-deps.sh. Exit code 0 when both hold.
#
#     scripts/check-accessibility.sh            # display :133
#     DISPLAY_NUMBER=140 scripts/check-accessibility.sh
set -uo pipefail
cd "$(dirname "$0")/.."
bin=$PWD/build/default/bin
display=":${DISPLAY_NUMBER:-133}"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorbit-a11y.XXXXXX")
pids=()

clean_up() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[$i]}" 2>/dev/null
    wait "${pids[$i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Waits up to five seconds for a command to succeed.
wait_for() {
  for _ in $(seq 50); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for xdotool getmouselocation || { echo "no display $display" >&2; exit 1; }
read -r address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
  paste -sd' ')
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$address
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
password="demo-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
export QUORBIT_DEMO_PASSWORD=$password QUORBIT_PASSWORD=$password
"$bin/quorbit-service" --port 0 >"$work/service.out" 2>"$work/service.err" &
pids+=($!)
wait_for grep -q listening "$work/service.out" || { cat "$work/service.err" >&2; exit 1; }
port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$work/service.out")
base="http://127.0.0.1:$port/"
curl -s -u "demo:$password" "${base}statuses/friends_timeline.xml" >"$work/friends.xml"

LANG=C.UTF-8 LANGUAGE= LC_ALL= QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin/Quorbit" --service "$base" --sign-in-from-env demo \
  >"$work/quorbit.out" 2>&1 &
pids+=($!)

/usr/bin/python3 - "$work/friends.xml" <<'PY'
import html
import sys, time
import xml.etree.ElementTree as ET
import subprocess
import pyatspi

def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Quorbit":
            return app
    return None

def nodes(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)

def first(root, role):
    return next((n for n in nodes(root) if n.getRole() == role), None)

def until(find, what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit("not found: " + what)

# The text of a status comes with its HTML entities, which the rows show decoded.
statuses = [html.unescape(s.findtext("text"))
            for s in ET.parse(sys.argv[1]).getroot().iter("status")]
app = until(program, "Quorbit on the accessibility bus")
rows = until(lambda: (lambda l: l if l is not None and l.childCount > 0 else None)(
    first(app, pyatspi.ROLE_LIST)), "the timeline list with its rows")
names = [rows.getChildAtIndex(i).name for i in range(rows.childCount)]
problems = []
if len(names) != len(statuses):
    problems.append(f"{len(names)} accessible rows for {len(statuses)} statuses")
for name, text in zip(names, statuses):
    if text not in name:
        problems.append(f"row {name!r} does not name its status {text!r}")
print(f"list: {len(names)} rows, each named with its status" if not problems else "list: wrong")

# The left soft key of the main window opens the compose box.
window = subprocess.run(["xdotool", "search", "--name", "^Quorbit - "], capture_output=True,
                        text=True).stdout.split()
if window:
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], capture_output=True)
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Return"], check=True)
def compose_edit():
    for i in range(app.childCount):
        top = app.getChildAtIndex(i)
        if top is not None and top.name.endswith(": new status"):
            return first(top, pyatspi.ROLE_TEXT)
    return None
edit = until(compose_edit, "the compose box's text edit")
if edit.name != "What are you doing?":
    problems.append(f"the compose edit is named {edit.name!r}, not by its prompt")
else:
    print("compose: the edit is named by its prompt")
subprocess.run(["xdotool", "key", "Escape"], check=False)
for problem in problems:
    print("  " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

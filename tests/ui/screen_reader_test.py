#!/usr/bin/python3
"""The window as a screen reader reads it, through AT-SPI.

Starts a private X server (Xvfb) and a private session bus, opens a sizing in
the window program with Qt's accessibility on, and reads every cell box and
the monthly chart with pyatspi, the library screen readers such as Orca use
on Linux. The figures read must equal the cells `gunes-hesap-cli --json`
gives for the fresh entry of the same inputs (a script ending in
"recompute"): the window brings what a cascade leaves stale to it in the
same action. Read once the file is open, after the litres are typed again,
after İZMİR is picked after ANKARA (key by key down the list), after the
persons go from 4 to 5, after an undo in that box, after a keystroke
typed into it, and after a keystroke that brings up a range message, which
must be readable too. Every wait is a bounded poll for a condition.

Usage: screen_reader_test.py APP CLI CELL_TITLES WORKDIR
(APP the window program, CLI the scripting tool, CELL_TITLES the program
printing "control TAB title" lines, WORKDIR a scratch directory).
Needs Xvfb, dbus-run-session, at-spi2-core, python3-pyatspi and xdotool.
"""

import json
import os
import select
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

MONTHS = ["OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
          "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"]
CHART_TITLE = "AYLIK ENERJİ VE KARŞILAMA"
RANGE_MESSAGE = "Lütfen 0-1 arası bir değer giriniz"
# Generous bounds for a loaded machine; a pass never waits for them.
START_TIMEOUT = 180
CHANGE_TIMEOUT = 120


class Failure(Exception):
    pass


def wait_for(what, condition, timeout, pump=None):
    """Polls `condition` until it gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        if pump:
            pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.1)


# ---------------------------------------------------------------- outer part

def start_xvfb(log):
    """Starts Xvfb on a free display (it picks and reports the number)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + START_TIMEOUT
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or server.poll() is not None:
            server.kill()
            raise Failure("Xvfb did not start")
        ready, _, _ = select.select([read_end], [], [], left)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                server.kill()
                raise Failure("Xvfb did not report its display")
            number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def outer(args):
    app, cli, titles, workdir = args
    work = Path(workdir)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    with open(work / "xvfb.log", "wb") as log:
        server, display = start_xvfb(log)
        try:
            env = dict(os.environ, DISPLAY=display)
            for name in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
                env.pop(name, None)
            # A private session bus, gone with the test: the accessibility
            # bus and its registry are started on it when first asked for.
            return subprocess.run(["dbus-run-session", "--", sys.executable, __file__, "--inner", *args],
                                  env=env, timeout=900).returncode
        finally:
            server.terminate()
            try:
                server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                server.kill()


# ---------------------------------------------------------------- inner part

def inner(args):
    app_path, cli, titles_program, workdir = args
    work = Path(workdir)
    import pyatspi
    from gi.repository import GLib

    def pump():
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    titles = {}
    for line in subprocess.run([titles_program], capture_output=True, text=True, check=True).stdout.splitlines():
        control, title = line.split("\t")
        titles[control] = title
    control_of = {title: control for control, title in titles.items()}
    assert len(control_of) == len(titles), "two cells share a title"

    def cli_cells(*extra, script=None):
        command = [cli, "--open", str(sizing), "--json"]
        if script is not None:
            path = work / "script.txt"
            path.write_text(script, encoding="utf-8")
            command.append(str(path))
        run = subprocess.run(command + list(extra), capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            raise Failure(f"{command} failed: {run.stderr}")
        return json.loads(run.stdout)["cells"]

    # The sizing of the README's example: Ankara, four persons.
    sizing = work / "ankara.gunes"
    subprocess.run([cli, "--model", "TORVANA S QT2", "--city", "ankara", "--persons", "4", "--litres", "50",
                    "--temp", "45", "--occupancy", "1/1/1/1/1/1/1/0,5/1/1/1/1", "--month", "mart",
                    "--district", "ANKARA", "--save", str(sizing)],
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    opened = cli_cells()

    # Text changes heard, as a screen reader listens for them; listened for
    # before the program starts, so that it sends them from the first.
    heard = []

    def on_text_changed(event):
        try:
            heard.append((event.type, event.source.name, event.any_data))
        except Exception:  # the source went away meanwhile
            pass
    pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    app_log = open(work / "app.log", "wb")
    app = subprocess.Popen([app_path, str(sizing)], env=env, stdout=app_log, stderr=app_log)
    try:
        return run_checks(pyatspi, pump, app, cli, titles, control_of, opened, cli_cells, heard)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        app_log.flush()
        print("program output:\n" + (work / "app.log").read_text(errors="replace"), file=sys.stderr)
        return 1
    finally:
        if app.poll() is None:
            app.terminate()
            try:
                app.wait(timeout=30)
            except subprocess.TimeoutExpired:
                app.kill()
                app.wait()
        app_log.close()


def safe(call, default=None):
    """An AT-SPI call; an object that went away or is not there yet gives `default`."""
    try:
        return call()
    except Exception:
        return default


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(safe(lambda: desktop.childCount, 0)):
        candidate = safe(lambda: desktop.getChildAtIndex(index))
        if candidate is not None and safe(lambda: candidate.get_process_id()) == pid:
            return candidate
    return None


def collect(pyatspi, application, control_of):
    """The text boxes named after cells (a list cell's line edit too) and the chart."""
    boxes, chart = {}, None
    stack = [application]
    while stack:
        node = stack.pop()
        role = safe(node.getRole)
        if role == pyatspi.ROLE_TEXT:
            name = safe(lambda: node.name)
            if name in control_of:
                boxes[control_of[name]] = node
            continue
        if role == pyatspi.ROLE_CHART and safe(lambda: node.name) == CHART_TITLE:
            chart = node
            continue
        count = safe(lambda: node.childCount, 0)
        if role == pyatspi.ROLE_COMBO_BOX:
            # The items first, the line edit last; the items are no boxes.
            last = safe(lambda: node.getChildAtIndex(count - 1)) if count else None
            if last is not None:
                stack.append(last)
            continue
        for index in range(count):
            child = safe(lambda: node.getChildAtIndex(index))
            if child is not None:
                stack.append(child)
    return boxes, chart


def read_text(node):
    return safe(lambda: node.queryText().getText(0, -1))


def chart_text(cells, control_of):
    """What the chart says for `cells`, month by month."""
    def figure(title, unit):
        text = cells[control_of[title]]
        return f"{text} {unit}" if text else "değer yok"
    sentences = [CHART_TITLE + "."]
    for month in MONTHS:
        sentences.append(
            f"{month}: GEREKLİ ENERJİ {figure(month + ' GEREKLİ ENERJİ', 'kcal/gün')}, "
            f"SİSTEMİN ÜRETTİĞİ ENERJİ {figure(month + ' SİSTEMİN TOPLAM ÜRETTİĞİ ENERJİ', 'kcal/gün')}, "
            f"KARŞILAMA {figure(month + ' KARŞILAMA ORANI', '%')}.")
    return " ".join(sentences)


def run_checks(pyatspi, pump, app, cli, titles, control_of, opened, cli_cells, heard):
    def started():
        if app.poll() is not None:
            raise Failure(f"the program ended with exit code {app.returncode}")
        return find_application(pyatspi, app.pid)
    application = wait_for("the program on the accessibility bus", started, START_TIMEOUT, pump)

    def gathered():
        boxes, chart = collect(pyatspi, application, control_of)
        return (boxes, chart) if len(boxes) == len(titles) and chart is not None else None
    boxes, chart = wait_for("every cell box and the chart", gathered, START_TIMEOUT, pump)

    def read_all():
        return {control: read_text(node) for control, node in boxes.items()}

    def compare(what, expected, timeout):
        """Waits until the boxes and the chart read `expected`, or fails with the differences."""
        want_chart = chart_text(expected, control_of)
        last = {}

        def matches():
            last["cells"] = read_all()
            last["chart"] = read_text(chart)
            return last["cells"] == expected and last["chart"] == want_chart
        try:
            wait_for(what, matches, timeout, pump)
        except Failure:
            lines = [f"{what}: the screen reader reads other figures than the tool computes"]
            for control in titles:
                if last["cells"].get(control) != expected.get(control):
                    lines.append(f"  {control} ({titles[control]}): read {last['cells'].get(control)!r},"
                                 f" tool {expected.get(control)!r}")
            if last["chart"] != want_chart:
                lines.append(f"  chart: read {last['chart']!r}\n         want {want_chart!r}")
            raise Failure("\n".join(lines))
        filled = sum(1 for text in expected.values() if text)
        print(f"{what}: {len(expected)} cells ({filled} not empty) and the chart read as the tool computes")

    def type_keys(control, keysyms):
        box = boxes[control]
        safe(lambda: box.queryComponent().grabFocus())
        wait_for(f"the focus in {titles[control]}",
                 lambda: safe(lambda: box.getState().contains(pyatspi.STATE_FOCUSED)), CHANGE_TIMEOUT, pump)
        for keysym in keysyms:
            pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    END, RETURN, BACKSPACE, DOWN = 0xff57, 0xff0d, 0xff08, 0xff54

    # What the actions so far did, as a script; the window's figures are
    # those of its fresh entry.
    done = []

    def fresh(*lines):
        done.extend(lines)
        return cli_cells(script="".join(line + "\n" for line in done) + "recompute\n")

    # 1. The opened sizing.
    compare("opened sizing", opened, START_TIMEOUT)

    # 2. The litres typed again: "50" erased key by key and typed anew; the
    # cascade alone would leave the flow temperatures at 545 °C.
    type_keys("Edit4", [END, BACKSPACE, BACKSPACE, ord("5"), ord("0")])
    compare("after typing the litres again", fresh("set Edit4 50"), CHANGE_TIMEOUT)

    # 3. İZMİR after ANKARA, one item at a time with the Down key.
    items = subprocess.run([cli, "--list-items", "COMBOBOX2"], capture_output=True, text=True,
                           check=True, timeout=120).stdout.splitlines()
    izmir, ankara = items.index("İZMİR"), items.index("ANKARA")
    type_keys("COMBOBOX2", [DOWN] * (izmir - ankara))
    compare("after picking İZMİR after ANKARA", fresh(f"choose COMBOBOX2 {izmir}"), CHANGE_TIMEOUT)

    # 4. Persons 4 -> 5.
    type_keys("Edit3", [END, BACKSPACE, ord("5")])
    compare("after changing the persons from 4 to 5", fresh("set Edit3 5"), CHANGE_TIMEOUT)

    # 5. Undo in that box (Ctrl+Z): the figures follow whatever it brings back.
    before_undo = read_text(boxes["Edit3"])
    # AT-SPI synthesises no held modifier on Xvfb; the key goes to the X
    # server as a keyboard's would.
    subprocess.run(["xdotool", "key", "ctrl+z"], check=True, timeout=CHANGE_TIMEOUT)
    def changed_by_undo():
        text = read_text(boxes["Edit3"])
        return [text] if text not in (None, before_undo) else None  # "" is a text too
    undone, = wait_for("the undo in KİŞİ SAYISI", changed_by_undo, CHANGE_TIMEOUT, pump)
    compare(f"after the undo in KİŞİ SAYISI ({undone!r})", fresh(f"set Edit3 {undone}"), CHANGE_TIMEOUT)

    # 6. A keystroke: "6" after the persons' text.
    heard.clear()
    type_keys("Edit3", [END, ord("6")])
    typed = fresh("type Edit3 6")
    compare("after typing 6 into KİŞİ SAYISI", typed, CHANGE_TIMEOUT)
    # The computed boxes told of their new texts as text changes.
    daily = titles["Edit42"]
    wait_for(f"a text change of {daily}",
             lambda: any(kind.startswith("object:text-changed:insert") and name == daily and data == typed["Edit42"]
                         for kind, name, data in heard), CHANGE_TIMEOUT, pump)
    print(f"text change heard: {daily} {typed['Edit42']}")

    # 7. A keystroke that makes January's occupancy 15: the range message is
    # read, OK closes it, and the ratio is back at 1.
    windows_before = safe(lambda: application.childCount, 0)
    type_keys("Edit30", [END, ord("5")])

    def message_read():
        for index in range(safe(lambda: application.childCount, 0)):
            window = safe(lambda: application.getChildAtIndex(index))
            if window is None:
                continue
            stack = [window]
            while stack:
                node = stack.pop()
                if safe(lambda: node.getRole()) == pyatspi.ROLE_LABEL and safe(lambda: node.name) == RANGE_MESSAGE:
                    return window
                if safe(lambda: node.getRole()) == pyatspi.ROLE_COMBO_BOX:
                    continue
                for child in range(min(safe(lambda: node.childCount, 0), 200)):
                    found = safe(lambda: node.getChildAtIndex(child))
                    if found is not None:
                        stack.append(found)
        return None
    box = wait_for("the range message on the accessibility bus", message_read, CHANGE_TIMEOUT, pump)
    print(f"range message read: {safe(lambda: box.getRoleName())} {RANGE_MESSAGE!r}")
    pyatspi.Registry.generateKeyboardEvent(RETURN, None, pyatspi.KEY_SYM)
    wait_for("the range message to close", lambda: message_read() is None, CHANGE_TIMEOUT, pump)
    compare("after typing 5 into OCAK DOLULUK ORANI", fresh("type Edit30 5"), CHANGE_TIMEOUT)
    if safe(lambda: application.childCount, 0) != windows_before:
        raise Failure("a window is left open after the range message")
    print("PASS")
    return 0


if __name__ == "__main__":
    try:
        if sys.argv[1:2] == ["--inner"]:
            sys.exit(inner(sys.argv[2:]))
        if len(sys.argv) != 5:
            sys.exit(__doc__)
        sys.exit(outer(sys.argv[1:]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)

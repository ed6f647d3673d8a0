#!/usr/bin/python3
"""Reads the program's accessibility tree, as a screen reader sees it, for the end-to-end tests.

    a11y.py wait-app PID [SECONDS]            waits until the program's windows are in the tree
    a11y.py focused PID                       the focused control: ROLE|NAME|DESCRIPTION|WxH
    a11y.py dialog PID TITLE [SECONDS]        waits for a top-level box named TITLE and prints
                                              its texts ("label|TEXT") and buttons
                                              ("button|NAME|X Y W H", screen coordinates)
    a11y.py paste PID FILE                    inserts the text of FILE (UTF-8) at the caret of
                                              the focused text box, as a paste would, and
                                              prints the box's new length in characters

Needs a session bus with the accessibility bus on it and the program started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Exits with status 1 when what it waits for does not come.
"""

import sys
import time

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clearCache()
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                app.clearCache()
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def poll(seconds, look):
    deadline = time.monotonic() + seconds
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.05)


def wait_app(pid, seconds=20.0):
    app = poll(seconds, lambda: (lambda a: a if a is not None and a.childCount > 0 else None)(application(pid)))
    if app is None:
        print(f"process {pid} has no windows in the accessibility tree", file=sys.stderr)
        return 1
    print(app.name)
    return 0


def focused(pid):
    app = application(pid)
    if app is None:
        print(f"process {pid} is not in the accessibility tree", file=sys.stderr)
        return 1
    for node in walk(app):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSED) and states.contains(pyatspi.STATE_FOCUSABLE):
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(f"{node.getRoleName()}|{node.name}|{node.description}|{extents.width}x{extents.height}")
            return 0
    print("nothing has the focus", file=sys.stderr)
    return 1


def dialog(pid, title, seconds=20.0):
    def look():
        app = application(pid)
        if app is None:
            return None
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title and window.getRole() in (
                pyatspi.ROLE_ALERT,
                pyatspi.ROLE_DIALOG,
                pyatspi.ROLE_FRAME,
            ):
                labels = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
                if labels:  # the box is filled in
                    return window
        return None

    window = poll(seconds, look)
    if window is None:
        print(f"no box titled {title!r} in the accessibility tree", file=sys.stderr)
        return 1
    for node in walk(window):
        role = node.getRole()
        if role == pyatspi.ROLE_LABEL and node.name:
            print(f"label|{node.name}")
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(f"button|{node.name}|{e.x} {e.y} {e.width} {e.height}")
    return 0


def paste(pid, path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    app = application(pid)
    if app is None:
        print(f"process {pid} is not in the accessibility tree", file=sys.stderr)
        return 1
    for node in walk(app):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSED) and states.contains(pyatspi.STATE_EDITABLE):
            box = node.queryEditableText()
            box.insertText(box.caretOffset, text, len(text))
            print(node.queryText().characterCount)
            return 0
    print("no editable text box has the focus", file=sys.stderr)
    return 1


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid = argv[1], int(argv[2])
    if command == "wait-app":
        return wait_app(pid, *(float(a) for a in argv[3:4]))
    if command == "focused":
        return focused(pid)
    if command == "dialog":
        return dialog(pid, argv[3], *(float(a) for a in argv[4:5]))
    if command == "paste" and len(argv) == 4:
        return paste(pid, argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

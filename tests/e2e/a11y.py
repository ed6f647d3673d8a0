#!/usr/bin/python3
"""Reads the program's accessibility tree, as a screen reader sees it, for the end-to-end tests.

    a11y.py wait-app PID [SECONDS]            waits until the program's windows are in the tree
    a11y.py focused PID                       the focused control: ROLE|NAME|DESCRIPTION|WxH
    a11y.py dialog PID TITLE [SECONDS]        waits for a top-level box named TITLE and prints
                                              its texts ("label|TEXT") and buttons
                                              ("button|NAME|X Y W H", screen coordinates)
    a11y.py controls PID                      the main window's text boxes and buttons, one a
                                              line: ROLE|NAME|DESCRIPTION|X Y W H, the extents
                                              relative to the main window's client area
    a11y.py listen PID EVENT SECONDS          prints "ready" once it listens, then for SECONDS
                                              each EVENT (e.g. object:children-changed) that the
                                              program raises: TYPE|DETAIL1|NAME OF ITS OBJECT|
                                              NAME OF ITS SOURCE
    a11y.py focused-text PID                 prints the text of the focused text box
    a11y.py scroll-bar PID                   prints the transcript's scroll bar: "scroll bar|VALUE|MIN|MAX"
    a11y.py transcript PID COUNT [INDEX...]   waits up to 20 s for the transcript to have COUNT
                                              items (any number when COUNT is "-") and prints
                                              it: "list|NAME|ITEMS|X Y W H",
                                              then for each INDEX (negative ones count from the
                                              end) "item|INDEX|NAME|DESCRIPTION|X Y W H|STATES";
                                              extents are relative to the main window's client
                                              area, STATES are those of showing, visible and
                                              focused that the item has
    a11y.py flow PID INDEX...                 for each INDEX (negative ones count from the end)
                                              the transcript item's reading flow, as a reader
                                              that reads on goes: "flow|INDEX|NAME OF THE ITEM
                                              IT FLOWS FROM|NAME OF THE ONE IT FLOWS TO" ("-"
                                              for none); fails unless both are list items of
                                              the transcript itself
    a11y.py length PID NAME                   the length in characters of the text box named NAME
    a11y.py paste PID FILE                    inserts the text of FILE (UTF-8) at the caret of
                                              the focused text box, as a paste would, and
                                              prints the box's new length in characters

Needs a session bus with the accessibility bus on it and the program started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Exits with status 1 when what it waits for does not come.
Every wait is for as many seconds as it says on a quiet machine and a normal build, times
E2E_SLOW (set by tests/e2e/lib.sh for the build and the machine's load).
"""

import os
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


# How many times longer than on a quiet machine and a normal build a wait may take.
SLOW = max(float(os.environ.get("E2E_SLOW", "1")), 1.0)


def poll(seconds, look):
    deadline = time.monotonic() + seconds * SLOW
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


def main_window(app):
    """The program's main window: its first top-level child that holds a list."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and find_list(window) is not None:
            return window
    return None


def find_list(node):
    """The first list below node, without walking into any list's items."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LIST:
            return child
        found = find_list(child)
        if found is not None:
            return found
    return None


def extents(node, origin=(0, 0)):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{e.x - origin[0]} {e.y - origin[1]} {e.width} {e.height}"


def controls(pid):
    app = application(pid)
    window = main_window(app) if app is not None else None
    if window is None:
        print(f"process {pid} has no main window in the accessibility tree", file=sys.stderr)
        return 1
    w = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    origin = (w.x, w.y)
    for node in walk(window):
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON):
            print(f"{node.getRoleName()}|{node.name}|{node.description}|{extents(node, origin)}")
    return 0


def scroll_bar_of(lst):
    """The transcript's scroll bar while it is shown, or None: the list's next sibling, whose
    parent is the list's parent (the bar is not among the list's children, which are the
    messages)."""
    parent = lst.parent
    index = lst.getIndexInParent()
    if parent is None or index < 0 or index + 1 >= parent.childCount:
        return None
    bar = parent.getChildAtIndex(index + 1)
    if bar is None or bar.getRole() != pyatspi.ROLE_SCROLL_BAR:
        return None
    if bar.parent != parent:
        print("the scroll bar's parent is not the list's", file=sys.stderr)
        return None
    return bar


def message_count(lst):
    """The number of messages: the list's children, every one of them a list item."""
    n = lst.childCount
    last = lst.getChildAtIndex(n - 1) if n > 0 else None
    if last is not None and last.getRole() != pyatspi.ROLE_LIST_ITEM:
        print(f"the list's last child is a {last.getRoleName()}, not a message", file=sys.stderr)
        return -1
    return n


def scroll_bar(pid):
    """Prints the transcript's scroll bar as "scroll bar|VALUE|MIN|MAX", or fails without one."""
    app = application(pid)
    window = main_window(app) if app is not None else None
    lst = find_list(window) if window is not None else None
    bar = scroll_bar_of(lst) if lst is not None else None
    if bar is None:
        print("the transcript has no scroll bar in the tree", file=sys.stderr)
        return 1
    value = bar.queryValue()
    print(f"scroll bar|{value.currentValue:.0f}|{value.minimumValue:.0f}|{value.maximumValue:.0f}")
    return 0


def transcript(pid, args):
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    count = None if args[0] == "-" else int(args[0])
    args = args[1:]

    def look():
        app = application(pid)
        window = main_window(app) if app is not None else None
        found = find_list(window) if window is not None else None
        if found is None or (count is not None and message_count(found) != count):
            return None
        return window, found

    found = poll(20.0, look)
    if found is None:
        print(f"no transcript with {count if count is not None else 'any number of'} items", file=sys.stderr)
        return 1
    window, lst = found
    w = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    origin = (w.x, w.y)
    n = message_count(lst)
    print(f"list|{lst.name}|{n}|{extents(lst, origin)}")
    for arg in args:
        index = int(arg)
        if index < 0:
            index += n
        item = lst.getChildAtIndex(index)
        if item is None:
            print(f"item|{index}|(none)")
            continue
        states = item.getState()
        shown = [name for state, name in ((pyatspi.STATE_SHOWING, "showing"), (pyatspi.STATE_VISIBLE, "visible"),
                                          (pyatspi.STATE_FOCUSED, "focused")) if states.contains(state)]
        print(f"item|{index}|{item.name}|{item.description}|{extents(item, origin)}|{' '.join(shown)}")
    return 0


def flow(pid, args):
    app = application(pid)
    window = main_window(app) if app is not None else None
    lst = find_list(window) if window is not None else None
    if lst is None:
        print("no transcript", file=sys.stderr)
        return 1
    n = message_count(lst)
    for arg in args:
        index = int(arg)
        if index < 0:
            index += n
        item = lst.getChildAtIndex(index)
        if item is None:
            print(f"no item {index}", file=sys.stderr)
            return 1
        ends = {pyatspi.RELATION_FLOWS_FROM: "-", pyatspi.RELATION_FLOWS_TO: "-"}
        for relation in item.getRelationSet():
            kind = relation.getRelationType()
            if kind not in ends:
                continue
            if relation.getNTargets() != 1:
                print(f"item {index} flows to or from {relation.getNTargets()} objects", file=sys.stderr)
                return 1
            target = relation.getTarget(0)
            if target.getRole() != pyatspi.ROLE_LIST_ITEM or target.parent != lst:
                print(f"item {index} flows to or from a {target.getRoleName()} outside the transcript", file=sys.stderr)
                return 1
            ends[kind] = target.name
        print(f"flow|{index}|{ends[pyatspi.RELATION_FLOWS_FROM]}|{ends[pyatspi.RELATION_FLOWS_TO]}")
    return 0


def listen(pid, event, seconds):
    from gi.repository import GLib

    def on_event(e):
        try:
            if e.host_application is None or e.host_application.get_process_id() != pid:
                return
            data = e.any_data
            name = data.name if data is not None and hasattr(data, "name") else ""
            source = e.source.name if e.source is not None else ""
        except Exception:  # an object that went away while we looked
            return
        print(f"{e.type}|{e.detail1}|{name}|{source}", flush=True)

    pyatspi.Registry.registerEventListener(on_event, event)
    GLib.timeout_add(int(seconds * SLOW * 1000), lambda: pyatspi.Registry.stop())
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
    return 0


def focused_text(pid):
    """Prints the text of the focused text box (the transcript's items are not looked into)."""
    app = application(pid)
    if app is None:
        print(f"process {pid} is not in the accessibility tree", file=sys.stderr)
        return 1
    todo = [app]
    while todo:
        node = todo.pop()
        if node is None:
            continue
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSED) and states.contains(pyatspi.STATE_EDITABLE):
            print(node.queryText().getText(0, -1))
            return 0
        if node.getRole() != pyatspi.ROLE_LIST:
            todo.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    print("no editable text box has the focus", file=sys.stderr)
    return 1


def length(pid, name):
    app = application(pid)
    if app is None:
        print(f"process {pid} is not in the accessibility tree", file=sys.stderr)
        return 1
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TEXT and node.name == name:
            print(node.queryText().characterCount)
            return 0
    print(f"no text box named {name!r}", file=sys.stderr)
    return 1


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
    if command == "controls":
        return controls(pid)
    if command == "listen":
        return listen(pid, argv[3], float(argv[4]))
    if command == "transcript":
        return transcript(pid, argv[3:])
    if command == "focused-text":
        return focused_text(pid)
    if command == "scroll-bar":
        return scroll_bar(pid)
    if command == "flow":
        return flow(pid, argv[3:])
    if command == "dialog":
        return dialog(pid, argv[3], *(float(a) for a in argv[4:5]))
    if command == "length" and len(argv) == 4:
        return length(pid, argv[3])
    if command == "paste" and len(argv) == 4:
        return paste(pid, argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

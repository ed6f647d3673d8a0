#!/usr/bin/python3
"""Reads the rows of Qt Designer's property editor from the accessibility tree.

    designer_properties.py PID      prints "PROPERTY|VALUE", one row a line, in the editor's
                                    order; a group's heading (the class that declares the
                                    properties below it) has an empty value

Needs what a11y.py needs. Exits with status 1 when Designer shows no property editor.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402

from a11y import application, walk  # noqa: E402


def find_near_top(root, name, depth=4):
    """Breadth-first down to depth: the dock is a child of the main window, and the widget
    box beside it holds hundreds of objects not worth walking."""
    level = [root]
    for _ in range(depth):
        below = []
        for node in level:
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                if child.name == name:
                    return child
                below.append(child)
        level = below
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    app = application(int(argv[1]))
    dock = find_near_top(app, "Property Editor") if app is not None else None
    if dock is None:
        print("no property editor in the accessibility tree", file=sys.stderr)
        return 1
    for node in walk(dock):
        if node.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE):
            cells = [c.name for c in walk(node) if c.getRole() == pyatspi.ROLE_TABLE_CELL]
            for name, value in zip(cells[0::2], cells[1::2]):
                print(f"{name}|{value}")
            return 0
    print("the property editor shows no tree", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

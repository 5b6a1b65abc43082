#!/usr/bin/python3
# Prints what a screen reader sees of one running program, read through AT-SPI:
# one line per object, "<depth>\t<role>\t<name>\t<description>\t<value>\t<states>" (the
# value as minimum/current/maximum, empty unless the object has one; the states that
# tell a control's kind and place, such as horizontal or vertical, divided by spaces).
import sys

import pyatspi


def walk(obj, depth, out):
    try:
        role, name, description = obj.getRoleName(), obj.name, obj.description
    except Exception as e:  # an object that went away while being read
        print(f"atspi_tree.py: {e}", file=sys.stderr)
        return
    told = ((pyatspi.STATE_HORIZONTAL, "horizontal"), (pyatspi.STATE_VERTICAL, "vertical"),
            (pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_CHECKED, "checked"))
    try:
        states = obj.getState()
        state = " ".join(word for s, word in told if states.contains(s))
    except Exception:
        state = ""
    value = ""
    try:
        v = obj.queryValue()
        value = f"{v.minimumValue:g}/{v.currentValue:g}/{v.maximumValue:g}"
    except NotImplementedError:
        pass
    out.append(f"{depth}\t{role}\t{name}\t{description}\t{value}\t{state}")
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            out = []
            walk(app, 0, out)
            print("\n".join(out))
            return 0
    print(f"atspi_tree.py: no application with process {pid}", file=sys.stderr)
    return 1


sys.exit(main())

#!/usr/bin/env python3
"""Lists every top-level window class of the source tree and fails for one that nothing opens.

    scripts/check-window-roads.py [SRC_DIR]

A top-level window class derives, directly or through other classes of the tree, from
wxFrame, wxDialog, wxMiniFrame or wxWizard. It has a road when a source file other than its own
names it (a construction, a static that shows it, a factory's template argument), when a class
derived from it has one, or when ROADS below names the road the scan cannot see. WITHOUT_ROAD
holds the classes known to have none, each with why; a class in neither list that nothing
names fails the check, as does an entry of WITHOUT_ROAD that has come to have a road. Exit
status 1 lists them.
"""

import os
import re
import sys

TOOLKIT_BASES = {"wxFrame", "wxDialog", "wxMiniFrame", "wxWizard"}

# Roads a text scan cannot follow: the class, then who opens it.
ROADS = {
}

# Windows nothing opens, and why.
WITHOUT_ROAD = {
    "TF": "developer frame of the canvas toolkit; nothing creates it by design",
    "TestFrame": "developer frame for the anti-aliased text; nothing creates it by design",
    "bcParentFrame": "the canvas toolkit's frame base; only TF derives from it",
    "wxAggColorTestFrame": "developer frame for judging colours; nothing creates it by design",
    "wxWebBrowserDummy": "the browser without a page view; nothing creates it by design",
    "AggToolTipFrame": "its one user, the log-playback position slider, is not in the tree; the route gauge "
                       "and the log graph draw the bubble into their own canvases",
    "ArrayEditorDialog": "nothing opens it by design; a table's header menu inserts axis rows through its "
                         "own axis header dialogs",
    "ConfigEditFrame": "no main-window command opens it; File > Firmware Parameters opens the general settings "
                       "frame's parameters page, which edits the same parameters over their defaults",
    "EnvironmentEditFrame": "nothing opens it by design; Preferences > Environment Config opens the general "
                            "settings frame's page over the same environment group",
    "GaugeValueSelector": "nothing opens it by design; no gauge hands it a choice list or a target",
    "TorqueConfigFrame": "nothing opens it by design; Dev > Torque config opens the general settings frame, "
                         "whose torque pages edit the same groups",
    "wxSQLite3ExceptionMessageBox": "nothing opens it by design; the application's exception guard shows a "
                                    "database exception in a message box of its own",
}

CLASS_RE = re.compile(r"\bclass\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{", re.S)
BASE_RE = re.compile(r"(?:public|protected|private)?\s*(?:virtual\s+)?([\w:]+)(?:<[^>]*>)?")


def sources(root):
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield path, f.read()


def window_classes(texts):
    bases = {}
    homes = {}
    for path, text in texts:
        if not path.endswith(".h"):
            continue
        for match in CLASS_RE.finditer(text):
            name = match.group(1)
            listed = [BASE_RE.match(part.strip()).group(1).split("::")[-1] for part in match.group(2).split(",")
                      if part.strip()]
            bases[name] = listed
            homes[name] = os.path.splitext(os.path.basename(path))[0]
    windows = set()
    changed = True
    while changed:
        changed = False
        for name, listed in bases.items():
            if name not in windows and any(b in TOOLKIT_BASES or b in windows for b in listed):
                windows.add(name)
                changed = True
    return windows, bases, homes


def named(name, texts, home, own):
    # Its own files and those of the classes built on it open nothing.
    pattern = re.compile(r"\b%s\b" % re.escape(name))
    for path, text in texts:
        stem = os.path.splitext(os.path.basename(path))[0]
        if stem == home or stem in own or not path.endswith(".cpp"):
            continue
        for line in text.splitlines():
            stripped = line.strip()
            if stripped.startswith(("#include", "//", "class ")):
                continue
            if pattern.search(line):
                return True
    return False


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    texts = list(sources(root))
    windows, bases, homes = window_classes(texts)
    derived = {name: {homes[other] for other in windows if name in bases[other]} for name in windows}
    opened = {name for name in windows if name in ROADS or named(name, texts, homes[name], derived[name])}
    # A base is reached through every class built on it.
    changed = True
    while changed:
        changed = False
        for name in windows - opened:
            if any(name in bases[other] for other in opened):
                opened.add(name)
                changed = True
    missing = sorted(windows - opened - set(WITHOUT_ROAD))
    found = sorted(name for name in WITHOUT_ROAD if name in opened)
    gone = sorted(name for name in list(WITHOUT_ROAD) + list(ROADS) if name not in windows)
    print("%d top-level window classes, %d with a road, %d listed without one"
          % (len(windows), len(opened), len(WITHOUT_ROAD)))
    for name in sorted(WITHOUT_ROAD):
        print("  without a road: %s: %s" % (name, WITHOUT_ROAD[name]))
    for name in missing:
        print("no road opens %s (%s.h)" % (name, homes[name]))
    for name in found:
        print("%s has a road now: take it out of WITHOUT_ROAD" % name)
    for name in gone:
        print("%s is no window class of the tree: take it out of the lists" % name)
    return 1 if missing or found or gone else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

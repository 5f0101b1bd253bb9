#!/usr/bin/env python3
"""Writes the gauge groups and gauge placements the program starts with.

    tools/make_gauge_layout.py [RESOURCE_DIR]

RESOURCE_DIR defaults to resources/gaugelayout. Two SQL texts, built into the configuration
folder of the program tree and copied into a writable tree on its first start:

    k5groups.sql            the groups file (tables groups and multigauge)
    gauges-1280x1024.sql    the gauges file for a 1280 by 1024 reference screen

The gauges show output channels of the sample firmware description that
tools/make_k5_samples.py writes; a name that description lacks stops this script. Uses only
the standard library and writes the same bytes on every run.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_k5_samples  # noqa: E402  (the channel names come from the one description)

REFERENCE = (1280, 1024)

# The output channels of the sample description, computed ones included.
CHANNELS = {name for name, *_ in make_k5_samples.CHANNELS} | {"lambda", "dutyCycle"}

# Descriptors of resources/gaugedescriptors/GaugeDesc.sql, by channel.
DESCRIPTORS = {
    "rpm": "rpmGauge",
    "map": "pressureGauge",
    "clt": "temperatureGauge",
    "mat": "temperatureGauge",
    "tps": "percentGauge",
    "lambda": "lambdaGauge",
    "batt": "voltageGauge",
    "advance": "angleGauge",
    "egoCorr": "correctionGauge",
    "warmCorr": "enrichmentGauge",
    "veCurr": "efficiencyGauge",
}

# name, short name, hot key, show when online / with a log / with a configuration file.
# The first group is the start-up group of every mode; the others are chosen from the menu.
# No hot keys: the user gives them in the group editor, so none takes a key the user has.
GROUPS = [
    ("Engine", "ENG", "", True),
    ("Log review", "LOG", "", False),
    ("Warm-up", "WRM", "", False),
]

# group, type, channel (or the graph's profile), x, y, width, height.
GAUGES = [
    ("Engine", "QuorGauge", "rpm", 0, 0, 220, 220),
    ("Engine", "QuorGauge", "map", 230, 0, 220, 220),
    # The arc bar keeps 3:1 and writes its title and unit along its bottom edge.
    ("Engine", "ArcBar", "clt", 460, 0, 300, 100),
    ("Engine", "ArcBar", "tps", 460, 120, 300, 100),
    # The digital gauge keeps 2:1 (its theme's frame) and its digits fill the height.
    ("Engine", "Digital", "lambda", 770, 0, 220, 110),
    ("Engine", "Digital", "map", 770, 120, 220, 110),
    # The log graph: the log opened in the main window, or the live data, over time.
    # As wide as the gauges above: the page scales the layout to its width. Low enough that
    # the default window's page (about 1000 x 510) still gives the dials above 200 pixels,
    # the least at which their texts read at 9 points clear of each other.
    ("Engine", "MultiGraph", "graph", 0, 240, 990, 290),
    ("Log review", "MultiGraph", "graph", 0, 0, 980, 480),
    ("Log review", "Digital", "map", 0, 490, 220, 110),
    ("Log review", "Digital", "tps", 230, 490, 220, 110),
    ("Log review", "Digital", "lambda", 460, 490, 220, 110),
    ("Log review", "Digital", "clt", 690, 490, 220, 110),
    ("Warm-up", "QuorGauge", "clt", 0, 0, 220, 220),
    ("Warm-up", "QuorGauge", "mat", 230, 0, 220, 220),
    ("Warm-up", "ArcBar", "warmCorr", 460, 0, 300, 100),
    ("Warm-up", "ArcBar", "egoCorr", 460, 120, 300, 100),
    ("Warm-up", "Digital", "batt", 770, 0, 220, 110),
]


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def groups_sql():
    lines = [
        "-- The gauge groups the program starts with; made by tools/make_gauge_layout.py.",
        "BEGIN TRANSACTION;",
        "",
        "CREATE TABLE groups (",
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,",
        "  name VARCHAR(64),",
        "  short_name VARCHAR(32),",
        "  hotkey VARCHAR(16),",
        "  sticked INTEGER(1) DEFAULT '0',",
        "  theme VARCHAR(32),",
        "  show_on_startup INTEGER(1) DEFAULT '0',",
        "  show_on_startup_offline_cfg INTEGER(1) DEFAULT '0',",
        "  show_on_startup_online INTEGER(1) DEFAULT '0',",
        "  floated INTEGER(1) DEFAULT '1',",
        "  settofocus_gaugeid INTEGER DEFAULT '-1'",
        ");",
        "",
        "CREATE TABLE multigauge (",
        "  id INTEGER PRIMARY KEY AUTOINCREMENT,",
        "  gauge_id INTEGER,",
        "  type VARCHAR(32),",
        "  name VARCHAR(32)",
        ");",
        "",
    ]
    for number, (name, short, hotkey, startup) in enumerate(GROUPS, 1):
        flag = 1 if startup else 0
        # Docked: the group is a page of the main window's tabbed area.
        lines.append(
            "INSERT INTO groups (id, name, short_name, hotkey, sticked, theme, show_on_startup, "
            "show_on_startup_offline_cfg, show_on_startup_online, floated, settofocus_gaugeid) "
            "VALUES (%d, %s, %s, %s, 0, 'Gold', %d, %d, %d, 0, -1);"
            % (number, quoted(name), quoted(short), quoted(hotkey), flag, flag, flag))
    lines += ["", "COMMIT;", ""]
    return "\n".join(lines)


def gauges_sql():
    group_ids = {name: number for number, (name, *_) in enumerate(GROUPS, 1)}
    lines = [
        "-- Where the gauges of the shipped groups stand on a %dx%d screen; made by"
        % REFERENCE,
        "-- tools/make_gauge_layout.py. Other screens scale these by their width.",
        "BEGIN TRANSACTION;",
        "",
        "CREATE TABLE gauges (",
        "  id INTEGER PRIMARY KEY,",
        "  name VARCHAR(64),",
        "  type VARCHAR(32),",
        "  x INTEGER,",
        "  y INTEGER,",
        "  width INTEGER,",
        "  height INTEGER,",
        "  descriptor VARCHAR(64),",
        "  theme VARCHAR(32),",
        "  group_id INTEGER",
        ");",
        "",
    ]
    for number, (group, kind, name, x, y, width, height) in enumerate(GAUGES, 1):
        if kind == "MultiGraph":
            descriptor = "1"  # the first graph profile of the shipped multi-graph store
        else:
            if name not in CHANNELS:
                raise SystemExit("%s is no output channel of the sample description" % name)
            descriptor = DESCRIPTORS[name]
        # An empty theme is the group's.
        lines.append(
            "INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) "
            "VALUES (%d, %s, %s, %d, %d, %d, %d, %s, '', %d);"
            % (number, quoted(name), quoted(kind), x, y, width, height, quoted(descriptor),
               group_ids[group]))
    lines += ["", "COMMIT;", ""]
    return "\n".join(lines)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "gaugelayout")
    write(os.path.join(folder, "k5groups.sql"), groups_sql())
    write(os.path.join(folder, "gauges-%dx%d.sql" % REFERENCE), gauges_sql())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the expressions the VE tools start with.

    tools/make_expressions.py [RESOURCE_DIR]

RESOURCE_DIR defaults to resources/expressions. One SQL text, built into the configuration
folder of the program tree and copied into a writable tree on its first start (later starts
keep what the user changed there):

    expressiondb.sql        the expression store (tables expressions and expression_colors)

The live VE analyser and "VE Tune by statistics" both collect the entry named
"default_expression": the VE the engine ran with, corrected by the measured lambda against
the lambda aimed at. The sample description has no channel for that aim, so the text holds
it as a number the user can change (1.0, stoichiometric). The names come from the sample
firmware description that tools/make_k5_samples.py writes; a name that description lacks
stops this script. Uses only the standard library and writes the same bytes on every run.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_k5_samples  # noqa: E402  (the channel names come from the one description)

# The output channels of the sample description, computed ones included.
CHANNELS = {name for name, *_ in make_k5_samples.CHANNELS} | {"lambda", "dutyCycle"}

# name, text; isexpression 1.
EXPRESSIONS = [
    ("default_expression", "veCurr * lambda / 1.0"),
]


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def check_names(text):
    for word in re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text):
        if word not in CHANNELS:
            sys.exit("make_expressions.py: %r names no channel of the sample description" % word)


def store_sql():
    lines = [
        "-- The expressions the program starts with; made by tools/make_expressions.py.",
        "BEGIN TRANSACTION;",
        "",
        "CREATE TABLE expressions ( coloring_type INTEGER , expression_name VARCHAR(255) NOT NULL, "
        "expression TEXT, isexpression INTEGER DEFAULT '0' NULL);",
        "CREATE TABLE expression_colors ( coloring_type INTEGER, value FLOAT, color VARCHAR(6) );",
        "",
    ]
    for name, text in EXPRESSIONS:
        check_names(text)
        lines.append("INSERT INTO expressions (expression_name, expression, isexpression) VALUES (%s, %s, 1);"
                     % (quoted(name), quoted(text)))
    lines += ["", "COMMIT;", ""]
    return "\n".join(lines)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "expressions")
    write(os.path.join(folder, "expressiondb.sql"), store_sql())


if __name__ == "__main__":
    main()

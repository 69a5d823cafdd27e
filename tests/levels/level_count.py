#!/usr/bin/env python3
"""Prints how many levels the Gameplay scene lists (its LevelManager's GameLevels).

    tests/levels/level_count.py ASSETS/scenes/Gameplay.json
"""
import json
import sys

# The scene files allow whole-line // comments, which JSON does not.
text = "\n".join(l for l in open(sys.argv[1]).read().split("\n") if not l.lstrip().startswith("//"))
for o in json.loads(text)["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "LevelManager":
            print(len(c["GameLevels"]))

#!/usr/bin/env python3
"""Writes the task levels' end cut-scenes, assets/templates/cutscenes/End<Room>.json.

Each is the wife (templates/cutscenes/ChasingWife.json) chasing the mosquito along a path
through one room of the house, seen from a corner, with a caption line near the end. The
mosquito's heading along its path is worked out here. Run: python3 assets/source/cutscenes/make_end_scenes.py
"""
import json
import math
import os

DURATION = 6
CAPTION_AT = 3.6
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "templates", "cutscenes")

# name: room, caption, wife start (x, z, yaw), camera (x, y, z), mosquito keys (t, x, y, z)
SCENES = {
    "EndKitchen": ("kitchen", "What a mess!", (0.8, -1.3, 90), (3.3, 2.0, -4.15),
                   [(0, 2.2, 1.3, -1.3), (1, 3.4, 1.25, -1.8), (2, 3.0, 1.2, -2.9),
                    (3, 1.8, 1.1, -2.6), (4, 1.2, 1.0, -2.4), (5, 2.0, 0.9, -1.7),
                    (6, 2.9, 1.1, -2.3)]),
    "EndLiving": ("living room", "Not again!", (-1.0, -1.8, -90), (-6.5, 1.8, -3.9),
                  [(0, -2.3, 1.3, -1.8), (1, -3.6, 1.3, -1.75), (2, -4.3, 1.2, -2.2),
                   (3, -4.0, 1.1, -3.8), (4, -2.5, 1.0, -3.95), (5, -1.2, 1.0, -3.6),
                   (6, -1.0, 1.2, -2.4)]),
    "EndBedroom": ("parents' bedroom", "No sleep tonight!", (-2.5, 2.0, -90), (-6.5, 1.9, 4.6),
                   [(0, -3.7, 1.3, 2.0), (1, -4.9, 1.25, 2.1), (2, -5.4, 1.2, 1.8),
                    (3, -4.4, 1.1, 2.55), (4, -3.0, 1.0, 2.3), (5, -2.7, 1.1, 3.3),
                    (6, -3.0, 1.3, 4.2)]),
    "EndHall": ("hall", "Missed again!", (-4.0, 0.5, 90), (6.3, 1.9, 1.1),
                [(0, -3.0, 1.4, 0.5), (1, -1.0, 1.35, 0.55), (2, 1.0, 1.3, 0.45),
                 (3, 2.8, 1.25, 0.5), (4, 3.4, 1.1, 0.9), (5, 2.6, 0.9, 0.3),
                 (6, 1.8, 1.1, 0.8)]),
}


def headings(keys):
    """Yaw in degrees along each leg, unwrapped so the track never spins the long way."""
    yaws = []
    for a, b in zip(keys, keys[1:]):
        yaw = math.degrees(math.atan2(b[1] - a[1], b[3] - a[3]))
        if yaws:
            while yaw - yaws[-1] > 180:
                yaw -= 360
            while yaw - yaws[-1] < -180:
                yaw += 360
        yaws.append(yaw)
    return yaws + yaws[-1:]


def scene(name, room, caption, wife, camera, keys):
    yaws = headings(keys)
    track = [{"time": t, "position": [x, y, z], "rotation": [0, round(yaw, 1), 0]}
             for (t, x, y, z), yaw in zip(keys, yaws)]
    first = track[0]
    return {
        "name": name,
        "components": [
            {"type": "CutscenePlayer", "duration": DURATION,
             "activationTracks": [{"target": f"{name}/Canvas/Caption", "start": CAPTION_AT,
                                   "end": DURATION, "postPlayback": "Inactive"}],
             "transformTracks": [{"target": f"{name}/Mosquito", "worldSpace": True,
                                  "keys": track}],
             "animatorCues": [{"time": 0, "target": f"{name}/Mosquito/Model:Animator",
                               "parameter": "Vertical", "value": 3}]},
            {"type": "CutsceneSkipper"},
            {"type": "EndCinematic"},
        ],
        "children": [
            {"name": "Mosquito", "template": "templates/cutscenes/ChasedMosquito.json",
             "position": first["position"], "rotation": first["rotation"]},
            {"name": "Wife", "template": "templates/cutscenes/ChasingWife.json",
             "position": [wife[0], 0, wife[1]], "rotation": [0, wife[2], 0],
             "overrides": {"": {"components": {"HumanChaseMosquito": {
                 "mosquito": f"{name}/Mosquito", "movingSpeed": 1.8, "fallTimer": 3.2}}}}},
            {"name": "Camera", "position": list(camera),
             "components": [
                 {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05,
                  "farClipPlane": 40, "depth": 10, "backgroundColor": [0.72, 0.84, 0.95, 1]},
                 {"type": "CutsceneAim", "target": f"{name}/Wife",
                  "alsoTarget": f"{name}/Mosquito", "offset": [0, 0.3, 0],
                  "damping": 0.35}]},
            {"name": "Canvas", "template": "templates/cutscenes/CutsceneCanvas.json",
             "overrides": {"Caption/Line": {"components": {"Text": {"text": caption}}}}},
        ],
    }, room


def main():
    for name, (room, caption, wife, camera, keys) in SCENES.items():
        data, room = scene(name, room, caption, wife, camera, keys)
        header = (f"// A task level's end cut-scene in the {room}: the wife chases the mosquito, "
                  f"trips, and \"{caption}\".\n"
                  "// Made by assets/source/cutscenes/make_end_scenes.py: change it there.\n")
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(header + json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    main()

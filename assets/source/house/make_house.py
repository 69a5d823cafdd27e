#!/usr/bin/env python3
"""Writes the family house as designer data: assets/templates/House.json and its materials.

    python3 assets/source/house/make_house.py

The house is about 14 x 10 m, x east, z north, y up, the floor's top at y = 0. Everything the
levels refer to is named here; docs/house.md lists the names and layers. Edit this file, not
the JSON it writes.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", ".."))

sys.path.insert(0, HERE)
from house_layout import (  # noqa: E402
    CEILING, DOORS, FURNITURE, ROOMS, SAFE_AREAS, TASK_SPOTS, ANCHORS, WALLS, LAMP_SHADES,
    WINDOW_BOTTOM, WINDOW_TOP, DOOR_HEIGHT, DOOR_OPEN_YAW, NAV, MODELS, SUN)

MATERIAL_DIR = "materials/house"
materials = {}


def material(name, color, shader="Lit", **pattern):
    """A material asset path for a colour (and a painted pattern), written once per name."""
    materials[name] = {"type": "Material", "color": color, "shader": shader, **pattern}
    return f"{MATERIAL_DIR}/{name}.json"


def rnd(v):
    return [round(x, 4) for x in v]


def box_visual(name, center, size, mat, primitive="Cube", rotation=None):
    o = {"name": name, "position": rnd(center), "scale": rnd(size),
         "components": [{"type": "MeshFilter", "primitive": primitive},
                        {"type": "MeshRenderer", "materials": [mat]}]}
    if rotation:
        o["rotation"] = rnd(rotation)
    return o


def solid(name, center, size, layer, nav="NotWalkable", visual=None):
    """A collider box (and navigation source) with an optional visual of the same box."""
    comps = [{"type": "BoxCollider", "size": rnd(size)}]
    if nav:
        comps.append({"type": "NavMeshSource", "kind": nav, "size": rnd(size)})
    o = {"name": name, "layer": layer, "position": rnd(center), "components": comps}
    if visual:
        o["children"] = [box_visual("Look", [0, 0, 0], size, visual)]
    return o


# ---- Rooms: floors (walkable, "Ground") and ceilings ------------------------------------

def room_objects():
    out = []
    for r in ROOMS:
        (x0, z0), (x1, z1) = r["min"], r["max"]
        cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        # Planks or tiles painted by the material, seams in the second colour.
        floor_mat = material(f"Floor{r['name']}", r["floor"], pattern=r["pattern"].capitalize(),
                             patternScale=0.18 if r["pattern"] == "planks" else 0.4,
                             patternColor=r["seam"])
        ceil_mat = material("Ceiling", "#FBF6EE")
        out.append({"name": r["name"], "children": [
            {"name": "Floor", "layer": "Ground", "position": rnd([cx, -0.05, cz]),
             "components": [
                 {"type": "BoxCollider", "size": rnd([sx, 0.1, sz])},
                 {"type": "NavMeshSource", "kind": "Walkable", "size": rnd([sx, 0.1, sz])}],
             "children": [box_visual("Look", [0, 0, 0], [sx, 0.1, sz], floor_mat)]},
            {"name": "Ceiling", "layer": "Wall", "position": rnd([cx, CEILING + 0.05, cz]),
             "components": [{"type": "BoxCollider", "size": rnd([sx, 0.1, sz])}],
             "children": [box_visual("Look", [0, 0, 0], [sx, 0.1, sz], ceil_mat)]},
        ]})
    return out


# ---- Walls with doorways and windows -----------------------------------------------------

def wall_objects():
    """Each wall runs along x or z; openings cut it into pieces. A piece is one collider with a
    painted half on each side, so every room keeps its own colour."""
    out, glass = [], []
    glass_mat = material("Glass", [0.75, 0.88, 0.95, 0.28], "Transparent")
    for w in WALLS:
        along, at, a0, a1, t = w["axis"], w["at"], w["from"], w["to"], w["thickness"]
        holes = sorted(w.get("openings", []), key=lambda o: o["center"])
        pieces = []  # (a_start, a_end, y0, y1)
        cursor = a0
        for h in holes:
            s, e = h["center"] - h["width"] / 2, h["center"] + h["width"] / 2
            if s > cursor:
                pieces.append((cursor, s, 0.0, CEILING))
            bottom = 0.0 if h["kind"] == "door" else h.get("bottom", WINDOW_BOTTOM)
            top = DOOR_HEIGHT if h["kind"] == "door" else h.get("top", WINDOW_TOP)
            if bottom > 0:
                pieces.append((s, e, 0.0, bottom))
            pieces.append((s, e, top, CEILING))
            if h["kind"] == "window":
                glass.append((w, (s + e) / 2, e - s, bottom, top))
            cursor = e
        if cursor < a1:
            pieces.append((cursor, a1, 0.0, CEILING))
        for i, (s, e, y0, y1) in enumerate(pieces):
            out.append(wall_piece(f"{w['name']}_{i}", w, (s + e) / 2, e - s, y0, y1))
    for i, (w, c, width, y0, y1) in enumerate(glass):
        center, size = wall_box(w, c, width, y0, y1, 0.02)
        sill = wall_box(w, c, width + 0.1, y0 - 0.04, y0, w["thickness"] + 0.08)
        out.append({"name": f"Window_{w['name']}_{i}", "children": [
            solid("Glass", center, size, "Wall", nav=None) | {"children": [
                box_visual("Look", [0, 0, 0], size, glass_mat)]},
            solid("Sill", sill[0], sill[1], "Furniture", nav=None,
                  visual=material("WindowSill", "#FFFFFF")),
        ]})
    return out


def wall_box(w, c, length, y0, y1, thickness):
    if w["axis"] == "x":
        return [c, (y0 + y1) / 2, w["at"]], [length, y1 - y0, thickness]
    return [w["at"], (y0 + y1) / 2, c], [thickness, y1 - y0, length]


def wall_piece(name, w, c, length, y0, y1):
    t = w["thickness"]
    center, size = wall_box(w, c, length, y0, y1, t)
    o = solid(name, center, size, "Wall")
    looks = []
    for side, color in (("Minus", w["minus"]), ("Plus", w["plus"])):
        sign = -1 if side == "Minus" else 1
        mat = material(f"Paint{color[0]}", color[1])
        offset = sign * t / 4
        local = [0, 0, offset] if w["axis"] == "x" else [offset, 0, 0]
        half = [length, y1 - y0, t / 2] if w["axis"] == "x" else [t / 2, y1 - y0, length]
        looks.append(box_visual(f"Paint{side}", local, half, mat))
    if y0 == 0.0:  # a skirting board along both faces
        skirt = material("Skirting", "#F4EDE1")
        for sign in (-1, 1):
            local = [0, 0.06 - (y1 - y0) / 2, sign * (t / 2 + 0.006)] if w["axis"] == "x" \
                else [sign * (t / 2 + 0.006), 0.06 - (y1 - y0) / 2, 0]
            sz = [length, 0.12, 0.012] if w["axis"] == "x" else [0.012, 0.12, length]
            looks.append(box_visual(f"Skirting{'Minus' if sign < 0 else 'Plus'}", local, sz, skirt))
    o["children"] = looks
    return o


# ---- Doors: one per doorway; the hinge turns the leaf ---------------------------------------

def door_objects():
    out = []
    leaf_mat = material("DoorLeaf", "#E9D2B0")
    knob_mat = material("DoorKnob", "#C9A24A")
    for d in DOORS:
        # hinge: -1 at the wall's low end (world x or z), +1 at its high end; swing: the side
        # (-1 low, +1 high) the leaf opens into.
        width = d["width"]
        yaw = 0 if d["axis"] == "x" else 90
        # Turned by 90 degrees, the door's own x runs along world -z.
        hinge = d["hinge"] if d["axis"] == "x" else -d["hinge"]
        # In the door's own space x runs along the wall; the closed leaf spans the doorway.
        hinge_x = hinge * width / 2
        leaf_len = width - 0.03
        leaf_center = [-hinge * leaf_len / 2, DOOR_HEIGHT / 2 - 0.01, 0]
        leaf_size = [leaf_len, DOOR_HEIGHT - 0.03, 0.04]
        swung_yaw = round(DOOR_OPEN_YAW * d["swing"] * hinge, 2)
        open_yaw = swung_yaw if d.get("open", True) else 0
        pos = [d["center"], 0, d["at"]] if d["axis"] == "x" else [d["at"], 0, d["center"]]
        # The doorway opens and shuts its leaf by turning the hinge (the level's doors table).
        doorway = {"type": "DoorOpenClose", "DoorsToOpenClose": [{
            "doorObject": "House/Doors/%s/Hinge" % d["name"],
            "DoorOpenRot": [0, swung_yaw, 0], "DoorCloseRot": [0, 0, 0]}]}
        out.append({
            "name": d["name"], "position": rnd(pos), "rotation": [0, yaw, 0],
            "components": [doorway],
            "children": [{
                "name": "Hinge", "position": rnd([hinge_x, 0, 0]),
                "rotation": [0, round(open_yaw, 2), 0],
                "children": [{
                    "name": "Leaf", "layer": "Wall", "position": rnd(leaf_center),
                    "components": [
                        {"type": "BoxCollider", "size": rnd(leaf_size)},
                        {"type": "NavMeshSource", "kind": "NotWalkable", "size": rnd(leaf_size)}],
                    "children": [
                        box_visual("Look", [0, 0, 0], leaf_size, leaf_mat),
                        box_visual("Knob", [-hinge * (leaf_len / 2 - 0.08), -0.05, 0],
                                   [0.05, 0.05, 0.1], knob_mat, "Sphere")]}]}],
        })
    return out


# ---- Furniture: collider boxes on "Furniture" (landing allowed), one footprint each -------

def furniture_objects():
    rooms = {}
    for f in FURNITURE:
        yaw = f.get("yaw", 0)
        model = MODELS.get((f["room"], f["name"]))
        parts = []
        lo, hi = [1e9] * 3, [-1e9] * 3
        for p in f["parts"]:
            name, center, size, color = p["name"], p["at"], p["size"], p["color"]
            mat = material(p.get("material", f"{f['room']}{f['name']}{name}"), color,
                           p.get("shader", "Lit"))
            prim = p.get("primitive", "Cube")
            collide = p.get("collide", True)
            o = {"name": name, "position": rnd(center)}
            comps = []
            if model and not collide:
                continue  # only drawn, and the model draws it
            if collide:
                o["layer"] = "Furniture"
                comps.append({"type": "BoxCollider", "size": rnd(size)})
                for k in range(3):
                    lo[k] = min(lo[k], center[k] - size[k] / 2)
                    hi[k] = max(hi[k], center[k] + size[k] / 2)
            o["components"] = comps
            if not model:
                o["children"] = [box_visual("Look", [0, 0, 0], size, mat, prim,
                                            p.get("rotation"))]
            parts.append(o)
        if model:
            parts.append(model_child(model))
        comps = []
        if f.get("nav", True) and lo[0] < hi[0]:
            foot = f.get("footprint")
            if foot:
                c, s = foot["at"], foot["size"]
            else:
                c = [(lo[k] + hi[k]) / 2 for k in range(3)]
                s = [hi[k] - lo[k] for k in range(3)]
            comps.append({"type": "NavMeshSource", "kind": "NotWalkable", "center": rnd(c),
                          "size": rnd(s)})
        item = {"name": f["name"], "position": rnd(f["at"]), "rotation": [0, yaw, 0],
                "components": comps, "children": parts}
        rooms.setdefault(f["room"], []).append(item)
    for shade in LAMP_SHADES:
        rooms.setdefault(shade["room"], []).append(lamp_shade(shade))
    return [{"name": room, "children": items} for room, items in rooms.items()]


def model_child(model):
    """The piece's model, its origin on the floor under the piece, facing the piece's front."""
    return {"name": "Model", "model": f"models/furniture/{model}.glb"}


def lamp_shade(s):
    """An open-bottomed shade with a closed top as a triangle mesh, so the creature can fly in
    from below; a stand or cord holds it."""
    n, r0, r1, h = 16, s["bottom_radius"], s["top_radius"], s["height"]
    verts, tris = [], []
    for i in range(n):
        a = 2 * math.pi * i / n
        verts.append([r0 * math.cos(a), 0, r0 * math.sin(a)])
        verts.append([r1 * math.cos(a), h, r1 * math.sin(a)])
    verts.append([0, h, 0])
    top = len(verts) - 1
    for i in range(n):
        j = (i + 1) % n
        a, b, c, d = 2 * i, 2 * i + 1, 2 * j, 2 * j + 1
        tris += [a, b, c, c, b, d, b, top, d]
    shade_mat = material(f"Shade{s['name']}", s["color"])
    stem_mat = material("LampStem", "#8A7B6A")
    children = [{
        "name": "Shade", "layer": "Furniture", "position": rnd([0, s["bottom"], 0]),
        "components": [{"type": "MeshCollider", "vertices": [rnd(v) for v in verts],
                        "triangles": tris}],
        "children": [box_visual("Look", [0, h / 2, 0], [r0 + r1, h, r0 + r1], shade_mat,
                                "Cylinder")]}]
    stem = s.get("stem")
    if stem:
        y0, y1, radius = stem
        children.append({"name": "Stem", "layer": "Furniture",
                         "position": rnd([0, (y0 + y1) / 2, 0]),
                         "components": [{"type": "CapsuleCollider", "radius": radius,
                                         "height": y1 - y0}],
                         "children": [box_visual("Look", [0, 0, 0], [radius * 2, y1 - y0,
                                                                     radius * 2], stem_mat,
                                                 "Cylinder")]})
        children.append(box_visual("Bulb", [0, s["bottom"] + h * 0.45, 0], [0.08, 0.1, 0.08],
                                   material("Bulb", "#FFF4C8", "Unlit"), "Sphere"))
    comps = []
    if s.get("base"):
        c, size = s["base"]
        children.append(solid("Base", c, size, "Furniture", nav=None,
                              visual=material("LampBase", "#7B6A5A")))
        comps.append({"type": "NavMeshSource", "kind": "NotWalkable", "center": rnd(c),
                      "size": rnd(size)})
    model = MODELS.get((s["room"], s["name"]))
    if model:  # the colliders stay; the model draws shade, stem, base and bulb
        for c in children:
            c.pop("children", None)
        children = [c for c in children if c["name"] != "Bulb"] + [model_child(model)]
    return {"name": s["name"], "position": rnd(s["at"]), "components": comps,
            "children": children}


# ---- Safe areas: "Inside" marks the safe volume, "Exit_*" strips the ways out --------------

def safe_area_objects():
    out = []
    for a in SAFE_AREAS:
        children = [{"name": "Inside", "layer": "SafeArea", "position": rnd(a["inside"][0]),
                     "components": [{"type": "BoxCollider", "isTrigger": True,
                                     "size": rnd(a["inside"][1])}]}]
        for name, (c, s) in a["exits"].items():
            children.append({"name": f"Exit_{name}", "layer": "SafeArea", "position": rnd(c),
                             "components": [{"type": "BoxCollider", "isTrigger": True,
                                             "size": rnd(s)}]})
        out.append({"name": a["name"], "tag": "SafeArea", "children": children})
    return out


# ---- Anchors ---------------------------------------------------------------------------------

def task_components(t):
    """The spot's task (docs/house.md) and the looping sound it plays while somebody works."""
    components = []
    if t["sound"]:
        components.append({"type": "AudioSource", "clip": f"data/tasks/{t['sound']}.json",
                           "loop": True, "playOnAwake": False, "volume": 0.6})
    components.append({"type": "EnemyAiTask", "MyTask": t["task"],
                       "BloodSuckingDirection": t["side"], "MyTaskDuration": t["duration"],
                       "EndPos": f"House/Anchors/TaskSpots/{t['name']}/EndPos"})
    return components


def anchor_objects():
    spots = []
    for t in TASK_SPOTS:
        # EndPos is a child: its world place turned into the spot's own space.
        a = math.radians(t["yaw"])
        dx, dz = t["end"][0] - t["at"][0], t["end"][2] - t["at"][2]
        local = [dx * math.cos(a) - dz * math.sin(a), t["end"][1] - t["at"][1],
                 dx * math.sin(a) + dz * math.cos(a)]
        spots.append({"name": t["name"], "tag": "TaskSpot", "position": rnd(t["at"]),
                      "rotation": [0, t["yaw"], 0], "components": task_components(t),
                      "children": [{"name": "EndPos", "position": rnd(local)}]})
    groups = [{"name": "TaskSpots", "children": spots}]
    for group, entries in ANCHORS.items():
        groups.append({"name": group, "children": [
            {"name": n, "position": rnd(p)} | ({"rotation": [0, y, 0]} if y else {})
            for n, p, y in entries]})
    return groups


def lights():
    """The afternoon sun, low from the south-east so it falls in through the south and east
    windows; a warm sky/ground ambient keeps the rooms without sun readable."""
    return {"name": "Sun", "rotation": SUN["rotation"], "components": [
        {"type": "Light", **SUN["light"]}, {"type": "SceneLighting", **SUN["ambient"]}]}


def garden():
    """Lawn and a hedge round the house, only to be seen through the windows."""
    grass = material("Lawn", "#8CC474")
    hedge = material("Hedge", "#5E9E55")
    return {"name": "Garden", "children": [
        box_visual("Lawn", [0, -0.06, 0], [60, 0.1, 60], grass),
        box_visual("HedgeSouth", [0, 0.6, -9], [30, 1.2, 1.0], hedge),
        box_visual("HedgeNorth", [0, 0.6, 9], [30, 1.2, 1.0], hedge),
        box_visual("HedgeEast", [12, 0.6, 0], [1.0, 1.2, 18], hedge),
        box_visual("HedgeWest", [-12, 0.6, 0], [1.0, 1.2, 18], hedge),
    ]}


def house():
    return {
        "name": "House",
        "components": [{"type": "NavMeshSurface", "collectObjects": "Children", **NAV}],
        "children": [
            {"name": "Rooms", "children": room_objects()},
            {"name": "Walls", "children": wall_objects()},
            {"name": "Doors", "children": door_objects()},
            {"name": "Furniture", "children": furniture_objects()},
            {"name": "SafeAreas", "children": safe_area_objects()},
            {"name": "Anchors", "children": anchor_objects()},
            lights(),
            garden(),
        ],
    }


def write_json(rel, data, header=None):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, separators=(",", ": "))
    with open(path, "w") as f:
        if header:
            f.write(header)
        f.write(text + "\n")


def main():
    doc = house()
    # The walk-through scene's stand-in creature.
    material("MosquitoBody", "#4A3B32")
    material("MosquitoWing", [0.85, 0.9, 0.95, 0.45], "Transparent")
    header = ("// Generated by assets/source/house/make_house.py; edit that script and run it again.\n"
              "// The names and layers in here are listed in docs/house.md.\n")
    write_json("templates/House.json", doc, header)
    mat_dir = os.path.join(ASSETS, MATERIAL_DIR)
    os.makedirs(mat_dir, exist_ok=True)
    for old in os.listdir(mat_dir):
        if old.endswith(".json") and old[:-5] not in materials:
            os.remove(os.path.join(mat_dir, old))
    for name, m in sorted(materials.items()):
        write_json(f"{MATERIAL_DIR}/{name}.json", m)
    print(f"House.json written with {len(materials)} materials")


if __name__ == "__main__":
    main()

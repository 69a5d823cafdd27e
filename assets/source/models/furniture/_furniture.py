"""Builds a piece of the house's furniture from the same parts its colliders come from.

The parts live in assets/source/house/house_layout.py (the piece's own space: x right, y up,
front towards +z, metres). Each part becomes a bevelled box, a cylinder or a ball here, so a
model always fits its colliders; a few pieces add rounder details. A model script is:

    import os, sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import _furniture
    _furniture.build("DoubleBed")
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
d = HERE
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "house")))
import modelkit as mk  # noqa: E402
import house_layout as layout  # noqa: E402


def linear(v):
    """The layout's colours are display (sRGB) values; Blender and glTF want linear ones."""
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def rgba(color):
    if isinstance(color, str):
        c = color.lstrip("#")
        color = [int(c[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    rgb = tuple(linear(v) for v in color[:3])
    return rgb + (color[3] if len(color) > 3 else 1.0,)


def to_blender(v):
    """The layout's (x, y up, z front) as Blender's (x, y back, z up): the front faces -Y."""
    return (v[0], -v[2], v[1])


def material(name, color, **kw):
    r, g, b, a = rgba(color)
    glass = a < 1
    return mk.material(name, (r, g, b), alpha=a, double_sided=glass,
                       roughness=kw.get("roughness", 0.25 if glass else 0.65),
                       emission=kw.get("emission"))


# Rounder edges for soft things, crisp ones for cabinets.
SOFT = {"Seat", "SeatLeft", "SeatRight", "Back", "ArmLeft", "ArmRight", "Base", "Mattress",
        "Duvet", "Pillow0", "Pillow1", "Cushion"}


def part_shape(piece, p):
    name = p["name"]
    size = (p["size"][0], p["size"][2], p["size"][1])
    at = to_blender(p["at"])
    mat = material(p.get("material", f"{piece}{name}"), p["color"])
    prim = p.get("primitive", "Cube")
    if prim == "Cylinder":
        return mk.cylinder(name, size[0] / 2, size[2], at, vertices=24,
                           bevel=min(0.02, size[2] * 0.2), material=mat)
    if prim == "Sphere":
        return mk.sphere(name, 0.5, at, scale=size, segments=20, rings=10, material=mat)
    soft = name in SOFT
    bevel = min(0.07 if soft else 0.018, min(size) * (0.45 if soft else 0.3))
    return mk.rounded_box(name, size, at, bevel=bevel, segments=3 if soft else 2, material=mat)


def leaves(piece, part):
    """A plant's foliage as a cluster of leafy blobs in two greens around the part's box."""
    cx, cy, cz = to_blender(part["at"])
    sx, sz, sy = part["size"][0], part["size"][1], part["size"][2]
    dark = material(f"{piece}Leaves", part["color"])
    light = material(f"{piece}LeavesLight", "#7CC26A")
    blobs = []
    for i in range(9):
        a = i * 2.399963  # golden angle: an even spread without randomness
        r = 0.28 * math.sqrt((i + 0.5) / 9)
        h = cz - sz * 0.3 + sz * 0.6 * ((i * 0.37) % 1.0)
        blobs.append(mk.sphere(f"Leaf{i}", 0.17 + 0.04 * (i % 3),
                               (cx + r * sx * math.cos(a), cy + r * sy * math.sin(a), h),
                               scale=(1.0, 0.85, 1.15), segments=12, rings=6,
                               material=dark if i % 2 else light))
    return blobs


def lamp(shade):
    """A lamp: a cone shade (emissive inside), its stem or cord, a base, a glowing bulb."""
    parts = []
    bottom, h = shade["bottom"], shade["height"]
    cloth = material(f"{shade['name']}Shade", shade["color"])
    o = mk.cylinder("Shade", shade["bottom_radius"], h, (0, 0, bottom + h / 2), vertices=24,
                    radius_top=shade["top_radius"], material=cloth)
    parts.append(o)
    bulb = mk.material("Bulb", (1.0, 0.95, 0.78), emission=(1.0, 0.86, 0.55), emission_strength=3)
    parts.append(mk.sphere("Bulb", 0.045, (0, 0, bottom + h * 0.45), scale=(1, 1, 1.25),
                           material=bulb))
    stem = shade.get("stem")
    if stem:
        y0, y1, r = stem
        parts.append(mk.cylinder("Stem", max(r, 0.008), y1 - y0, (0, 0, (y0 + y1) / 2),
                                 vertices=12, material=material("LampStem", "#8A7B6A")))
    if shade.get("base"):
        c, size = shade["base"]
        parts.append(mk.cylinder("Base", size[0] / 2, size[1], to_blender(c), vertices=24,
                                 bevel=0.01, material=material("LampBase", "#7B6A5A")))
    return parts


def find_piece(name):
    for f in layout.FURNITURE:
        if f["name"] == name or f"{f['room']}{f['name']}" == name:
            return f
    raise SystemExit(f"_furniture: no piece '{name}' in house_layout.FURNITURE")


def find_lamp(name):
    for s in layout.LAMP_SHADES:
        if s["name"] == name:
            return s
    return None


def build(name, source=None):
    """Builds the piece `source` (default: `name`) of the layout, exports it as `name`."""
    mk.reset()
    shade = find_lamp(source or name)
    if shade:
        objects = lamp(shade)
    else:
        piece = find_piece(source or name)
        objects = []
        for p in piece["parts"]:
            if p["name"] == "Leaves":
                objects += leaves(name, p)
            else:
                objects.append(part_shape(name, p))
    mk.join(name, objects)
    out = mk.out_path()
    if mk.preview_path():
        mk.preview(mk.preview_path(), target=(0, 0, 0.5), distance=4.0, yaw=-35, pitch=20)
    mk.export_glb(out)

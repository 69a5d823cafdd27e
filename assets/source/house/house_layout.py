"""The family house as numbers: rooms, walls, doorways, furniture, safe areas and anchors.

World metres; x east, z north, y up; floor top at 0. Furniture parts are in the piece's own
space, its front towards +z (yaw 0: front faces north, 180: south, 90: east, -90: west).
"""

CEILING = 2.6
DOOR_HEIGHT = 2.1
DOOR_OPEN_YAW = 92
WINDOW_BOTTOM = 0.9
WINDOW_TOP = 2.1

# The humans' navigation: body radius 0.3 m, 1.8 m tall.
NAV = {"agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.3, "agentMaxSlope": 40,
       "cellSize": 0.1, "cellHeight": 0.05, "cacheFile": "House.navmesh"}

# The key light: its object's rotation (pitch down, then yaw; it shines along its forward).
SUN = {
    "rotation": [38, -50, 0],
    "light": {"color": "#FFE6C4", "intensity": 0.75, "shadows": "Soft", "shadowStrength": 0.8,
              "shadowDistance": 18},
    "ambient": {"ambientSky": "#C9C4D6", "ambientGround": "#9C8572", "fog": True,
                "fogColor": "#F3E6D3", "fogStart": 9, "fogEnd": 32},
}

PAINT = {
    "Exterior": "#F3E6D3", "Living": "#F5DDB4", "Kitchen": "#CFE9D6", "Hall": "#EBDCC6",
    "Parents": "#DCCDEA", "Child": "#A9D5F2", "Bathroom": "#BFE4E4",
}


def paint(name):
    return (name, PAINT[name])


ROOMS = [
    {"name": "Living", "min": (-7.0, -5.0), "max": (0.0, -0.4), "floor": "#C98F5A",
     "pattern": "planks", "seam": "#A9733F"},
    {"name": "Kitchen", "min": (0.0, -5.0), "max": (7.0, -0.4), "floor": "#EFE5D5",
     "pattern": "tiles", "seam": "#C7B69E"},
    {"name": "Hall", "min": (-7.0, -0.4), "max": (7.0, 1.4), "floor": "#B8834F",
     "pattern": "planks", "seam": "#976535"},
    {"name": "Parents", "min": (-7.0, 1.4), "max": (-2.0, 5.0), "floor": "#C48C58",
     "pattern": "planks", "seam": "#A06C3C"},
    {"name": "Bathroom", "min": (-2.0, 1.4), "max": (2.0, 5.0), "floor": "#F2F2EC",
     "pattern": "tiles", "seam": "#AFC4C8"},
    {"name": "Child", "min": (2.0, 1.4), "max": (7.0, 5.0), "floor": "#D8AA74",
     "pattern": "planks", "seam": "#B68850"},
]


def window(center, width, bottom=WINDOW_BOTTOM, top=WINDOW_TOP):
    return {"kind": "window", "center": center, "width": width, "bottom": bottom, "top": top}


def doorway(center, width=1.0):
    return {"kind": "door", "center": center, "width": width}


OUTER, INNER = 0.2, 0.12
# axis "x": the wall runs along x at z = at; "minus" paints the side towards lower z.
# axis "z": along z at x = at; "minus" paints the side towards lower x.
WALLS = [
    {"name": "WallSouthLiving", "axis": "x", "at": -5.0, "from": -7.1, "to": 0.0,
     "thickness": OUTER, "minus": paint("Exterior"), "plus": paint("Living"),
     "openings": [window(-6.3, 0.8), window(-2.5, 1.4)]},
    {"name": "WallSouthKitchen", "axis": "x", "at": -5.0, "from": 0.0, "to": 7.1,
     "thickness": OUTER, "minus": paint("Exterior"), "plus": paint("Kitchen"),
     "openings": [window(1.0, 1.0, 1.1), window(5.5, 1.4)]},
    {"name": "WallNorthParents", "axis": "x", "at": 5.0, "from": -7.1, "to": -2.0,
     "thickness": OUTER, "minus": paint("Parents"), "plus": paint("Exterior"),
     "openings": [window(-4.2, 1.0, 1.2)]},
    {"name": "WallNorthBathroom", "axis": "x", "at": 5.0, "from": -2.0, "to": 2.0,
     "thickness": OUTER, "minus": paint("Bathroom"), "plus": paint("Exterior"),
     "openings": [window(0.0, 0.7, 1.5)]},
    {"name": "WallNorthChild", "axis": "x", "at": 5.0, "from": 2.0, "to": 7.1,
     "thickness": OUTER, "minus": paint("Child"), "plus": paint("Exterior"),
     "openings": [window(4.9, 1.0)]},
    {"name": "WallWestLiving", "axis": "z", "at": -7.0, "from": -4.9, "to": -0.4,
     "thickness": OUTER, "minus": paint("Exterior"), "plus": paint("Living"),
     "openings": [window(-2.7, 1.2)]},
    {"name": "WallWestHall", "axis": "z", "at": -7.0, "from": -0.4, "to": 1.4,
     "thickness": OUTER, "minus": paint("Exterior"), "plus": paint("Hall"),
     "openings": [window(0.5, 0.8)]},
    {"name": "WallWestParents", "axis": "z", "at": -7.0, "from": 1.4, "to": 4.9,
     "thickness": OUTER, "minus": paint("Exterior"), "plus": paint("Parents"),
     "openings": [window(4.1, 0.8)]},
    {"name": "WallEastKitchen", "axis": "z", "at": 7.0, "from": -4.9, "to": -0.4,
     "thickness": OUTER, "minus": paint("Kitchen"), "plus": paint("Exterior"),
     "openings": [window(-2.7, 1.2)]},
    {"name": "WallEastHall", "axis": "z", "at": 7.0, "from": -0.4, "to": 1.4,
     "thickness": OUTER, "minus": paint("Hall"), "plus": paint("Exterior"),
     "openings": [window(0.5, 0.8)]},
    {"name": "WallEastChild", "axis": "z", "at": 7.0, "from": 1.4, "to": 4.9,
     "thickness": OUTER, "minus": paint("Child"), "plus": paint("Exterior"),
     "openings": [window(3.3, 1.2)]},
    # Inside walls.
    {"name": "WallLivingHall", "axis": "x", "at": -0.4, "from": -6.9, "to": -0.06,
     "thickness": INNER, "minus": paint("Living"), "plus": paint("Hall"),
     "openings": [doorway(-2.5)]},
    {"name": "WallKitchenHall", "axis": "x", "at": -0.4, "from": -0.06, "to": 6.9,
     "thickness": INNER, "minus": paint("Kitchen"), "plus": paint("Hall"),
     "openings": [doorway(2.5)]},
    {"name": "WallHallParents", "axis": "x", "at": 1.4, "from": -6.9, "to": -2.06,
     "thickness": INNER, "minus": paint("Hall"), "plus": paint("Parents"),
     "openings": [doorway(-2.75)]},
    {"name": "WallHallBathroom", "axis": "x", "at": 1.4, "from": -2.06, "to": 2.06,
     "thickness": INNER, "minus": paint("Hall"), "plus": paint("Bathroom"),
     "openings": [doorway(0.0)]},
    {"name": "WallHallChild", "axis": "x", "at": 1.4, "from": 2.06, "to": 6.9,
     "thickness": INNER, "minus": paint("Hall"), "plus": paint("Child"),
     "openings": [doorway(2.75)]},
    {"name": "WallLivingKitchen", "axis": "z", "at": 0.0, "from": -4.9, "to": -0.46,
     "thickness": INNER, "minus": paint("Living"), "plus": paint("Kitchen"),
     "openings": [doorway(-2.7, 1.2)]},
    {"name": "WallParentsBathroom", "axis": "z", "at": -2.0, "from": 1.46, "to": 4.9,
     "thickness": INNER, "minus": paint("Parents"), "plus": paint("Bathroom")},
    {"name": "WallBathroomChild", "axis": "z", "at": 2.0, "from": 1.46, "to": 4.9,
     "thickness": INNER, "minus": paint("Bathroom"), "plus": paint("Child")},
]

# One door per doorway. hinge: the doorway end the leaf turns on (-1 low x/z, +1 high);
# swing: the side it opens into (-1 towards low z/x, +1 high). Doors stand open; a level
# closes one by turning its Hinge back to 0.
DOORS = [
    {"name": "Door_HallLiving", "axis": "x", "at": -0.4, "center": -2.5, "width": 1.0,
     "hinge": 1, "swing": -1},
    {"name": "Door_HallKitchen", "axis": "x", "at": -0.4, "center": 2.5, "width": 1.0,
     "hinge": -1, "swing": -1},
    {"name": "Door_LivingKitchen", "axis": "z", "at": 0.0, "center": -2.7, "width": 1.2,
     "hinge": 1, "swing": 1},
    {"name": "Door_HallParents", "axis": "x", "at": 1.4, "center": -2.75, "width": 1.0,
     "hinge": 1, "swing": 1},
    {"name": "Door_HallBathroom", "axis": "x", "at": 1.4, "center": 0.0, "width": 1.0,
     "hinge": 1, "swing": 1},
    {"name": "Door_HallChild", "axis": "x", "at": 1.4, "center": 2.75, "width": 1.0,
     "hinge": -1, "swing": 1},
]


# ---- Furniture builders (parts in the piece's own space, front towards +z) ----------------

def part(name, at, size, color, **kw):
    return {"name": name, "at": list(at), "size": list(size), "color": color, **kw}


def legs(w, d, h, t, color, inset=0.03):
    x, z = w / 2 - t / 2 - inset, d / 2 - t / 2 - inset
    return [part(f"Leg{i}", (sx * x, h / 2, sz * z), (t, h, t), color, material="Leg" + color[1:])
            for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]


def bed(width, length, frame, duvet, clearance=0.32):
    top = clearance + 0.2
    return (legs(width, length, clearance, 0.08, frame) + [
        part("Frame", (0, clearance + 0.1, 0), (width, 0.2, length), frame),
        part("Mattress", (0, top + 0.09, 0), (width - 0.08, 0.18, length - 0.08), "#FAF7F0"),
        part("Duvet", (0, top + 0.2, 0.25 * length / 2), (width - 0.04, 0.05, 0.62 * length),
             duvet),
        part("Headboard", (0, 0.55, -length / 2 + 0.04), (width + 0.1, 1.1, 0.08), frame),
    ] + [part(f"Pillow{i}", (x, top + 0.23, -length / 2 + 0.3), (min(0.55, width - 0.2), 0.1, 0.34),
              "#FFFFFF")
         for i, x in enumerate([-width / 4, width / 4] if width > 1.2 else [0])])


def sofa(width, depth, color, cushion):
    c = 0.3  # clearance under the base
    return (legs(width, depth, c, 0.06, "#6B4A2E") + [
        part("Base", (0, c + 0.07, 0), (width, 0.14, depth), color),
        part("SeatLeft", (-width / 4 + 0.04, c + 0.21, 0.1), (width / 2 - 0.2, 0.14, depth - 0.28),
             cushion),
        part("SeatRight", (width / 4 - 0.04, c + 0.21, 0.1), (width / 2 - 0.2, 0.14, depth - 0.28),
             cushion),
        part("Back", (0, c + 0.39, -depth / 2 + 0.11), (width, 0.5, 0.22), color),
        part("ArmLeft", (-width / 2 + 0.09, c + 0.28, 0), (0.18, 0.28, depth), color),
        part("ArmRight", (width / 2 - 0.09, c + 0.28, 0), (0.18, 0.28, depth), color),
    ])


def table(width, depth, height, color, leg_color=None):
    return legs(width, depth, height - 0.05, 0.06, leg_color or color, 0.06) + [
        part("Top", (0, height - 0.025, 0), (width, 0.05, depth), color)]


def chair(color, seat=0.44, high=0.45):
    return legs(seat, seat, high - 0.02, 0.04, color, 0.01) + [
        part("Seat", (0, high, 0), (seat, 0.05, seat), color),
        part("Back", (0, high + 0.25, -seat / 2 + 0.02), (seat, 0.45, 0.04), color)]


def cabinet(width, depth, height, color, top_color, plinth=0.08):
    return [part("Plinth", (0, plinth / 2, -0.02), (width - 0.04, plinth, depth - 0.06), "#5E5044"),
            part("Body", (0, plinth + (height - plinth - 0.04) / 2, 0),
                 (width, height - plinth - 0.04, depth), color),
            part("Worktop", (0, height - 0.02, 0.01), (width + 0.02, 0.04, depth + 0.03), top_color)]


BOOKS = ["#C0392B", "#2E86C1", "#F1C40F", "#27AE60", "#8E44AD", "#E67E22"]


def shelf(width, depth, height, color, rows):
    parts = [part("Body", (0, height / 2, 0), (width, height, depth), color)]
    for r in range(rows):
        y = (r + 0.5) * height / rows
        for i in range(5):
            x = -width / 2 + 0.12 + i * (width - 0.24) / 4
            parts.append(part(f"Books{r}_{i}", (x, y, depth / 2 + 0.005), (0.12, 0.22, 0.01),
                              BOOKS[(r + i) % len(BOOKS)], collide=False,
                              material="Book" + BOOKS[(r + i) % len(BOOKS)][1:]))
    return parts


def plant(pot, leaves, height=0.9):
    return [part("Pot", (0, 0.2, 0), (0.36, 0.4, 0.36), pot, primitive="Cylinder"),
            part("Leaves", (0, 0.4 + (height - 0.4) / 2, 0), (0.6, height - 0.3, 0.6), leaves,
                 primitive="Sphere", collide=False)]


def heater(width, height, y):
    return [part("Panel", (0, y, 0), (width, height, 0.08), "#F7F7F2")] + [
        part(f"Fin{i}", (-width / 2 + (i + 0.5) * width / 8, y, 0.045), (0.03, height - 0.06, 0.01),
             "#E2E2DA", collide=False, material="HeaterFin") for i in range(8)]


def picture(width, height, y, frame, canvas, motif):
    """A framed picture hanging on the wall behind it (its back at z = 0, facing +z)."""
    return [part("Frame", (0, y, 0.015), (width, height, 0.03), frame),
            part("Canvas", (0, y, 0.031), (width - 0.08, height - 0.08, 0.004), canvas,
                 collide=False),
            part("Motif", (width * 0.12, y + height * 0.08, 0.034),
                 (min(width, height) * 0.38, min(width, height) * 0.38, 0.004), motif,
                 primitive="Sphere", collide=False)]


def F(room, name, at, yaw, parts, **kw):
    return {"room": room, "name": name, "at": [at[0], 0, at[1]], "yaw": yaw, "parts": parts, **kw}


WOOD, DARK_WOOD, WHITE = "#B07A4A", "#7A5232", "#F4F1EA"

FURNITURE = [
    # Living room: sofa on the hall wall facing the TV, armchair, coffee table, shelf, plant.
    F("Living", "Sofa", (-5.0, -0.96), 180, sofa(2.2, 0.9, "#D9695A", "#E98B7C")),
    F("Living", "CoffeeTable", (-5.0, -2.6), 0, table(1.1, 0.6, 0.42, WOOD, DARK_WOOD)),
    F("Living", "TvStand", (-5.0, -4.7), 0, cabinet(1.5, 0.4, 0.5, "#8C6A4F", "#6E5240") + [
        part("Tv", (0, 0.88, -0.05), (1.2, 0.68, 0.06), "#2B2D33"),
        part("TvFoot", (0, 0.52, -0.05), (0.3, 0.04, 0.2), "#2B2D33", collide=False)]),
    F("Living", "Armchair", (-2.5, -3.0), -90, legs(0.85, 0.85, 0.12, 0.05, DARK_WOOD) + [
        part("Base", (0, 0.27, 0), (0.85, 0.3, 0.85), "#4F8FBF"),
        part("Seat", (0, 0.47, 0.06), (0.55, 0.1, 0.62), "#6AA7D3"),
        part("Back", (0, 0.7, -0.33), (0.85, 0.56, 0.2), "#4F8FBF"),
        part("ArmLeft", (-0.35, 0.52, 0), (0.15, 0.2, 0.85), "#4F8FBF"),
        part("ArmRight", (0.35, 0.52, 0), (0.15, 0.2, 0.85), "#4F8FBF")]),
    F("Living", "Bookshelf", (-0.24, -4.2), -90, shelf(1.2, 0.35, 1.9, "#9C6B43", 4)),
    F("Living", "Rug", (-5.0, -2.4), 0, [
        part("Rug", (0, 0.004, 0), (2.3, 0.008, 1.6), "#E7C46A", collide=False)], nav=False),
    F("Living", "Picture", (-5.0, -0.46), 180, picture(0.9, 0.6, 1.6, "#8C6A4F", "#F2E2B6",
                                                         "#E07A3F"), nav=False),
    F("Living", "Plant", (-0.45, -0.9), 0, plant("#C1663F", "#4E9A4A", 1.1)),
    F("Living", "Heater", (-2.5, -4.86), 0, heater(1.0, 0.55, 0.4)),
    # Kitchen: the counter run on the south wall, fridge, the dining corner to the east.
    F("Kitchen", "CounterLeft", (0.95, -4.6), 0, cabinet(1.7, 0.6, 0.9, "#F6F0E4", "#8C7A66") + [
        part("Basin", (0.05, 0.9, 0.02), (0.5, 0.02, 0.38), "#B9C3C9", collide=False),
        part("Tap", (0.05, 1.0, -0.22), (0.04, 0.2, 0.04), "#C9CFD3", primitive="Cylinder")]),
    F("Kitchen", "Stove", (2.1, -4.6), 0, cabinet(0.6, 0.6, 0.9, "#E9E9E4", "#2A2A2A") + [
        part("OvenDoor", (0, 0.45, 0.305), (0.5, 0.4, 0.02), "#3A3A3A", collide=False),
        part("Pot", (0.13, 0.99, 0.1), (0.26, 0.16, 0.26), "#C0392B", primitive="Cylinder"),
        part("PotHandle", (0.13, 1.07, 0.1), (0.3, 0.02, 0.03), "#2A2A2A", collide=False)]),
    F("Kitchen", "CounterRight", (3.0, -4.6), 0, cabinet(1.2, 0.6, 0.9, "#F6F0E4", "#8C7A66")),
    F("Kitchen", "Fridge", (3.95, -4.55), 0, [
        part("Body", (0, 0.925, 0), (0.7, 1.85, 0.65), "#F2F4F5"),
        part("Handle", (0.28, 1.2, 0.34), (0.03, 0.5, 0.03), "#AAB2B7", collide=False)]),
    F("Kitchen", "DiningTable", (5.5, -2.7), 0, table(1.4, 0.9, 0.75, "#C8935F", DARK_WOOD)),
    F("Kitchen", "ChairNorthWest", (5.15, -1.97), 180, chair("#D98C3F")),
    F("Kitchen", "ChairNorthEast", (5.85, -1.97), 180, chair("#D98C3F")),
    F("Kitchen", "ChairSouthWest", (5.15, -3.43), 0, chair("#D98C3F")),
    F("Kitchen", "ChairSouthEast", (5.85, -3.43), 0, chair("#D98C3F")),
    # The soup chair is walked to: it is no obstacle to the humans' navigation.
    F("Kitchen", "ChairSoup", (4.45, -2.7), 90, chair("#D98C3F"), nav=False),
    F("Kitchen", "Clock", (4.5, -0.46), 180, [
        part("Face", (0, 1.9, 0.02), (0.34, 0.34, 0.04), "#FFFFFF", primitive="Sphere"),
        part("Hands", (0.04, 1.92, 0.045), (0.12, 0.02, 0.005), "#2B2D33", collide=False)],
      nav=False),
    F("Kitchen", "Plant", (6.6, -4.6), 0, plant("#3E7CB1", "#5DAA52")),
    # Hall.
    F("Hall", "Console", (-5.5, 1.16), 180, table(1.0, 0.35, 0.8, "#9C6B43")),
    F("Hall", "Runner", (0.0, 0.5), 0, [
        part("Rug", (0, 0.004, 0), (7.0, 0.008, 0.8), "#B5514B", collide=False)], nav=False),
    F("Hall", "PictureWest", (-5.5, 1.34), 180, picture(0.6, 0.8, 1.6, "#2B2D33", "#E9C46A",
                                                         "#2A9D8F"), nav=False),
    F("Hall", "PictureEast", (5.0, 1.34), 180, picture(0.8, 0.6, 1.6, "#2B2D33", "#F4A261",
                                                        "#264653"), nav=False),
    F("Hall", "Plant", (6.6, 0.0), 0, plant("#C1663F", "#3F8F4A", 1.2)),
    # Parents' bedroom.
    F("Parents", "DoubleBed", (-4.2, 3.9), 180, bed(1.6, 2.0, "#8D6748", "#7FA7D9")),
    F("Parents", "NightstandLeft", (-5.35, 4.68), 180, cabinet(0.45, 0.4, 0.5, WOOD, WOOD, 0.04)),
    F("Parents", "NightstandRight", (-3.05, 4.68), 180, cabinet(0.45, 0.4, 0.5, WOOD, WOOD, 0.04)),
    F("Parents", "Wardrobe", (-6.25, 2.4), 90, [
        part("Plinth", (0, 0.03, 0), (1.76, 0.06, 0.56), "#5E5044"),
        part("Body", (0, 1.07, 0), (1.8, 2.02, 0.6), "#E8D6BC"),
        part("DoorLeft", (-0.45, 1.07, 0.305), (0.87, 1.9, 0.02), "#DCC4A3", collide=False),
        part("DoorRight", (0.45, 1.07, 0.305), (0.87, 1.9, 0.02), "#DCC4A3", collide=False),
        part("Handles", (0, 1.1, 0.325), (0.12, 0.2, 0.02), "#C9A24A", collide=False)]),
    F("Parents", "Rug", (-4.2, 2.5), 0, [
        part("Rug", (0, 0.004, 0), (1.8, 0.008, 1.0), "#9FC7A9", collide=False)], nav=False),
    F("Parents", "Heater", (-6.86, 4.1), 90, heater(0.8, 0.5, 0.4)),
    F("Parents", "Picture", (-2.06, 3.3), -90, picture(0.7, 0.5, 1.55, "#FFFFFF", "#9FC7D9",
                                                        "#4E7F52"), nav=False),
    # Bathroom: toilet, sink, standing shower, jacuzzi.
    F("Bathroom", "Toilet", (-1.5, 4.57), 180, [
        part("Bowl", (0, 0.2, 0.05), (0.38, 0.4, 0.5), WHITE),
        part("Seat", (0, 0.41, 0.06), (0.4, 0.03, 0.46), "#FFFFFF", collide=False),
        part("Tank", (0, 0.62, -0.23), (0.42, 0.42, 0.18), WHITE)]),
    F("Bathroom", "Sink", (-0.6, 4.68), 180, [
        part("Pedestal", (0, 0.38, 0), (0.14, 0.76, 0.14), WHITE, primitive="Cylinder"),
        part("Basin", (0, 0.82, 0.02), (0.56, 0.14, 0.42), WHITE),
        part("Mirror", (0, 1.5, -0.2), (0.5, 0.6, 0.02), "#CFE6EE", collide=False)]),
    F("Bathroom", "Shower", (1.49, 4.45), 0, [
        part("Tray", (0, 0.03, 0), (0.9, 0.06, 0.9), WHITE),
        part("Glass", (0.2, 1.01, -0.45), (0.5, 1.9, 0.02), [0.8, 0.92, 0.98, 0.3],
             shader="Transparent"),
        part("Pipe", (0.3, 1.45, 0.42), (0.03, 0.9, 0.03), "#C9CFD3", primitive="Cylinder"),
        part("Head", (0.3, 1.95, 0.32), (0.16, 0.04, 0.16), "#C9CFD3", primitive="Cylinder")],
      footprint={"at": [0.2, 1.01, -0.45], "size": [0.5, 1.9, 0.02]}),
    F("Bathroom", "Jacuzzi", (-1.34, 2.41), 90, [
        part("Tub", (0, 0.26, 0), (1.7, 0.52, 1.2), WHITE),
        part("Water", (0, 0.525, 0), (1.5, 0.02, 1.0), [0.45, 0.75, 0.9, 0.7], shader="Transparent",
             collide=False),
        part("Rim", (0, 0.54, -0.55), (1.7, 0.04, 0.1), "#E9F2F4", collide=False)]),
    F("Bathroom", "TowelHeater", (1.9, 2.6), -90, heater(0.5, 0.9, 0.9)),
    F("Bathroom", "Mat", (-0.3, 3.6), 0, [
        part("Mat", (0, 0.004, 0), (0.8, 0.008, 0.5), "#7FC4C9", collide=False)], nav=False),
    # Child's room.
    F("Child", "ChildBed", (6.4, 3.9), 180, bed(0.9, 1.9, "#E6B84A", "#F08A9A")),
    F("Child", "Nightstand", (6.6, 2.55), -90, cabinet(0.4, 0.4, 0.5, "#F3D27A", "#F3D27A", 0.04)),
    F("Child", "Desk", (3.2, 4.62), 180, table(1.1, 0.55, 0.72, "#F3D27A", "#5DA7D6")),
    F("Child", "DeskChair", (3.2, 4.02), 180, chair("#5DA7D6")),
    F("Child", "Bookshelf", (2.22, 3.35), 90, shelf(0.9, 0.3, 1.2, "#F0A35E", 2)),
    F("Child", "ToyBox", (4.6, 4.65), 180, [
        part("Box", (0, 0.2, 0), (0.6, 0.4, 0.4), "#E85D75"),
        part("Lid", (0, 0.415, 0), (0.62, 0.03, 0.42), "#F39C4A", collide=False)]),
    F("Child", "PictureRainbow", (5.0, 1.46), 0, picture(0.8, 0.6, 1.5, "#FFFFFF", "#7EC8E3",
                                                          "#FFD23F"), nav=False),
    F("Child", "PictureRocket", (2.06, 2.3), 90, picture(0.5, 0.7, 1.55, "#E85D75", "#2E4A7D",
                                                          "#F5F5F5"), nav=False),
    F("Child", "Rug", (4.5, 3.1), 0, [
        part("Rug", (0, 0.004, 0), (1.4, 0.008, 1.4), "#9FD08E", primitive="Cylinder",
             collide=False)], nav=False),
]

# Shades open at the bottom with a closed top (the creature flies in from below).
LAMP_SHADES = [
    {"room": "Living", "name": "FloorLamp", "at": [-6.55, 0, -0.9], "bottom": 1.45, "height": 0.36,
     "bottom_radius": 0.24, "top_radius": 0.17, "color": "#F7E3B5", "stem": (0.04, 1.6, 0.02),
     "base": ([0, 0.02, 0], [0.32, 0.04, 0.32])},
    {"room": "Parents", "name": "TableLampLeft", "at": [-5.35, 0, 4.68], "bottom": 0.75,
     "height": 0.26, "bottom_radius": 0.17, "top_radius": 0.12, "color": "#F4C9C0",
     "stem": (0.5, 0.95, 0.015), "base": ([0, 0.52, 0], [0.14, 0.04, 0.14])},
    {"room": "Parents", "name": "TableLampRight", "at": [-3.05, 0, 4.68], "bottom": 0.75,
     "height": 0.26, "bottom_radius": 0.17, "top_radius": 0.12, "color": "#F4C9C0",
     "stem": (0.5, 0.95, 0.015), "base": ([0, 0.52, 0], [0.14, 0.04, 0.14])},
    {"room": "Child", "name": "TableLamp", "at": [6.6, 0, 2.55], "bottom": 0.75, "height": 0.26,
     "bottom_radius": 0.17, "top_radius": 0.12, "color": "#BDE5A8", "stem": (0.5, 0.95, 0.015),
     "base": ([0, 0.52, 0], [0.14, 0.04, 0.14])},
    {"room": "Kitchen", "name": "PendantLamp", "at": [5.5, 0, -2.7], "bottom": 1.78, "height": 0.3,
     "bottom_radius": 0.26, "top_radius": 0.12, "color": "#F2B35C", "stem": (2.06, 2.6, 0.01)},
]


def inside(center, size, open_sides):
    return {"inside": (list(center), list(size)), "open": open_sides}


# The volume out of a standing human's reach ("Inside") and the open sides ways lead out by.
SAFE_AREA_VOLUMES = {
    "SafeArea_UnderParentsBed": inside((-4.2, 0.155, 4.15), (0.44, 0.25, 1.3), "WES"),
    "SafeArea_UnderChildBed": inside((6.66, 0.155, 4.15), (0.28, 0.25, 1.2), "WS"),
    "SafeArea_UnderSofa": inside((-5.0, 0.15, -0.74), (1.1, 0.24, 0.32), "WES"),
    "SafeArea_BehindWardrobe": inside((-6.725, 1.05, 1.76), (0.3, 1.9, 0.48), "N"),
    "SafeArea_InFloorLamp": inside((-6.55, 1.64, -0.9), (0.2, 0.24, 0.2), "D"),
    "SafeArea_InTableLampLeft": inside((-5.35, 0.88, 4.68), (0.14, 0.14, 0.14), "D"),
    "SafeArea_InTableLampRight": inside((-3.05, 0.88, 4.68), (0.14, 0.14, 0.14), "D"),
    "SafeArea_InChildTableLamp": inside((6.6, 0.88, 2.55), (0.14, 0.14, 0.14), "D"),
    "SafeArea_InPendantLamp": inside((5.5, 1.92, -2.7), (0.2, 0.18, 0.2), "D"),
}

EXIT_DEPTH = 0.12
SIDES = {"W": (0, -1), "E": (0, 1), "D": (1, -1), "U": (1, 1), "S": (2, -1), "N": (2, 1)}
SIDE_NAMES = {"W": "West", "E": "East", "D": "Below", "U": "Above", "S": "South", "N": "North"}


def exits(center, size, open_sides):
    out = {}
    for s in open_sides:
        axis, sign = SIDES[s]
        c, sz = list(center), list(size)
        c[axis] += sign * (size[axis] / 2 + EXIT_DEPTH / 2)
        sz[axis] = EXIT_DEPTH
        out[SIDE_NAMES[s]] = (c, sz)
    return out


SAFE_AREAS = [{"name": n, "inside": v["inside"], "exits": exits(*v["inside"], v["open"])}
              for n, v in SAFE_AREA_VOLUMES.items()]

# Task spots: where the human walks to ("at", facing "yaw" while working) and the end
# position it is put at, both on the humans' navigation mesh at the furniture's edge.
# A task spot: where the human walks to ("at", turned "yaw"), where it is put to work ("end"),
# and the task done there: its AiTasks name, seconds of work, the body side left open to the
# mosquito ("Front", "Back", "" for both) and the looping sound while it works.
TASK_SPOTS = [
    {"name": "Sleeping", "at": [-5.5, 0, 3.7], "yaw": 90, "end": [-5.4, 0, 3.9],
     "task": "Sleeping", "duration": 20, "side": "Front", "sound": "Snore"},
    {"name": "SleepingOnSide", "at": [-2.75, 0, 3.7], "yaw": -90, "end": [-3.0, 0, 3.9],
     "task": "SleepingOnSide", "duration": 20, "side": "Back", "sound": "Snore"},
    {"name": "Sleeping_Child", "at": [5.4, 0, 3.7], "yaw": 90, "end": [5.62, 0, 3.9],
     "task": "Sleeping", "duration": 20, "side": "Front", "sound": "Snore"},
    {"name": "ReadingNewspaper", "at": [-3.45, 0, -3.0], "yaw": -90, "end": [-3.32, 0, -3.0],
     "task": "ReadingNewspaper", "duration": 15, "side": "Front", "sound": "Pages"},
    {"name": "ReadingBook", "at": [-5.0, 0, -1.88], "yaw": 180, "end": [-5.0, 0, -1.8],
     "task": "ReadingBook", "duration": 15, "side": "Front", "sound": "Pages"},
    {"name": "LookingInWardrobe", "at": [-5.45, 0, 2.4], "yaw": -90, "end": [-5.62, 0, 2.4],
     "task": "LookingInWardrobe", "duration": 8, "side": "Back", "sound": None},
    {"name": "Cooking", "at": [2.1, 0, -3.8], "yaw": 180, "end": [2.1, 0, -3.9],
     "task": "Cooking", "duration": 15, "side": "Back", "sound": "Sizzle"},
    {"name": "SittingOnToilet", "at": [-1.5, 0, 3.75], "yaw": 180, "end": [-1.5, 0, 3.92],
     "task": "SittingOnToilet", "duration": 10, "side": "Front", "sound": None},
    {"name": "TakingShowerStanding", "at": [1.4, 0, 4.45], "yaw": 0, "end": [1.5, 0, 4.5],
     "task": "TakingShowerStanding", "duration": 10, "side": "", "sound": "Shower"},
    {"name": "Cleaning", "at": [3.0, 0, -3.8], "yaw": 180, "end": [3.0, 0, -3.9],
     "task": "Cleaning", "duration": 12, "side": "Back", "sound": "Scrub"},
    {"name": "ShowerInJacquize", "at": [-0.3, 0, 2.4], "yaw": -90, "end": [-0.43, 0, 2.4],
     "task": "ShowerInJacquize", "duration": 15, "side": "Front", "sound": "Shower"},
    {"name": "EatingSoup", "at": [4.05, 0, -2.7], "yaw": 90, "end": [4.45, 0, -2.7],
     "task": "EatingSoup", "duration": 12, "side": "Back", "sound": "Slurp"},
]

# Named places for the level templates; (name, position, yaw or None). Floor places sit on the
# humans' navigation mesh, places in the air are clear of every collider.
ANCHORS = {
    "MosquitoSpawns": [
        ("Spawn_Living", (-3.5, 1.3, -2.0), 0), ("Spawn_Kitchen", (3.0, 1.4, -2.0), 0),
        ("Spawn_Hall", (-1.0, 1.5, 0.5), 90), ("Spawn_Parents", (-3.0, 1.5, 2.4), 0),
        ("Spawn_Child", (4.5, 1.5, 3.0), 0), ("Spawn_Bathroom", (0.6, 1.6, 3.2), 0)],
    "BloodBagPlaces": [
        ("BloodBag_Kitchen", (3.95, 1.85, -4.55), None), ("BloodBag_Living", (-0.24, 1.9, -4.2), None),
        ("BloodBag_Hall", (-5.5, 0.8, 1.16), None), ("BloodBag_Child", (3.55, 0.72, 4.62), None)],
    "BloodMachinePlaces": [
        ("BloodMachine_Hall", (-6.4, 0, 0.5), 90), ("BloodMachine_Living", (-1.0, 0, -4.3), 0)],
    "FanPlaces": [
        ("Fan_Living", (-1.2, 0, -1.3), 180), ("Fan_Parents", (-4.2, 0, 2.3), 0),
        ("Fan_Child", (4.6, 0, 2.2), 0), ("Fan_Kitchen", (6.3, 0, -0.9), 180),
        ("Fan_Bathroom", (0.9, 0, 3.0), -90)],
    "CoilPlaces": [
        ("Coil_Stove", (2.1, 0.92, -4.6), None), ("Coil_LivingHeater", (-2.5, 0.7, -4.82), None),
        ("Coil_TowelHeater", (1.88, 1.36, 2.6), None), ("Coil_Parents", (-6.0, 0, 4.3), None),
        ("Coil_Child", (5.2, 0, 4.5), None)],
    "FrogPlaces": [
        ("Frog_Bathroom", (-1.34, 0.52, 2.41), None), ("Frog_Kitchen", (0.6, 0.9, -4.6), None),
        ("Frog_Living", (-3.8, 0, -3.8), None)],
    "PickupPlaces": [
        ("Pickup_CoffeeTable", (-5.2, 0.42, -2.6), None), ("Pickup_DiningTable", (5.8, 0.75, -2.5), None),
        ("Pickup_Desk", (3.0, 0.72, 4.62), None), ("Pickup_Counter", (3.2, 0.9, -4.6), None),
        ("Pickup_Nightstand", (-5.2, 0.5, 4.68), None), ("Pickup_Console", (-5.2, 0.8, 1.16), None)],
    "CupPlaces": [
        ("Cup_CoffeeTable", (-4.8, 0.42, -2.6), None), ("Cup_DiningTable", (5.2, 0.75, -2.9), None),
        ("Cup_Nightstand", (-3.0, 0.5, 4.6), None), ("Cup_Desk", (3.5, 0.72, 4.7), None)],
    "HealZones": [
        ("Heal_Living", (-3.5, 1.0, -3.8), None), ("Heal_Hall", (4.0, 1.2, 0.5), None),
        ("Heal_Parents", (-6.3, 1.2, 4.3), None), ("Heal_Kitchen", (5.5, 1.3, -4.3), None)],
    "TeleportPoints": [
        ("Teleport_Living", (-4.0, 1.8, -3.5), None), ("Teleport_Kitchen", (3.0, 1.8, -2.5), None),
        ("Teleport_Hall", (5.5, 1.8, 0.5), None), ("Teleport_Parents", (-4.2, 1.8, 2.3), None),
        ("Teleport_Child", (4.5, 1.8, 3.5), None), ("Teleport_Bathroom", (0.5, 2.0, 3.0), None)],
    "Waypoints": [
        ("Waypoint_Living0", (-3.5, 0, -2.0), None), ("Waypoint_Living1", (-1.5, 0, -4.0), None),
        ("Waypoint_Kitchen0", (2.5, 0, -2.0), None), ("Waypoint_Kitchen1", (6.0, 0, -1.2), None),
        ("Waypoint_Hall0", (-4.0, 0, 0.5), None), ("Waypoint_Hall1", (4.5, 0, 0.5), None),
        ("Waypoint_Parents0", (-3.0, 0, 2.6), None), ("Waypoint_Parents1", (-6.3, 0, 3.9), None),
        ("Waypoint_Child0", (4.5, 0, 3.0), None), ("Waypoint_Child1", (3.2, 0, 2.2), None),
        ("Waypoint_Bathroom0", (0.6, 0, 3.2), None), ("Waypoint_Bathroom1", (-1.0, 0, 3.75), None)],
}

# Pieces drawn by a model (assets/models/furniture/<model>.glb, built from the same parts by
# assets/source/models/furniture/); the others draw their parts as boxes.
MODELS = {
    ("Living", "Sofa"): "Sofa", ("Living", "CoffeeTable"): "CoffeeTable",
    ("Living", "TvStand"): "TvStand", ("Living", "Armchair"): "Armchair",
    ("Living", "Bookshelf"): "Bookshelf", ("Living", "Rug"): "Rug", ("Living", "Plant"): "Plant",
    ("Living", "Heater"): "Heater", ("Living", "FloorLamp"): "FloorLamp",
    ("Kitchen", "CounterLeft"): "KitchenCounterSink", ("Kitchen", "Stove"): "Stove",
    ("Kitchen", "CounterRight"): "KitchenCounter", ("Kitchen", "Fridge"): "Fridge",
    ("Kitchen", "DiningTable"): "DiningTable", ("Kitchen", "ChairNorthWest"): "Chair",
    ("Kitchen", "ChairNorthEast"): "Chair", ("Kitchen", "ChairSouthWest"): "Chair",
    ("Kitchen", "ChairSouthEast"): "Chair", ("Kitchen", "ChairSoup"): "Chair",
    ("Kitchen", "PendantLamp"): "PendantLamp",
    ("Hall", "Console"): "Console", ("Hall", "Plant"): "Plant",
    ("Parents", "DoubleBed"): "DoubleBed", ("Parents", "NightstandLeft"): "Nightstand",
    ("Parents", "NightstandRight"): "Nightstand", ("Parents", "Wardrobe"): "Wardrobe",
    ("Parents", "TableLampLeft"): "TableLamp", ("Parents", "TableLampRight"): "TableLamp",
    ("Bathroom", "Toilet"): "Toilet", ("Bathroom", "Sink"): "Sink",
    ("Bathroom", "Shower"): "Shower", ("Bathroom", "Jacuzzi"): "Jacuzzi",
    ("Bathroom", "TowelHeater"): "TowelHeater",
    ("Child", "ChildBed"): "ChildBed", ("Child", "Desk"): "Desk",
    ("Child", "DeskChair"): "DeskChair", ("Child", "ToyBox"): "ToyBox",
}

"""The family's shared humanoid: one rig, one body builder, one set of actions.

Human.py, Husband.py, Wife.py and Child.py each call build(NAME). Every variant has the same
bone names and clips; only proportions, hair and clothes differ. Rest pose: standing, arms
slightly out (an A pose), feet on the origin, facing -Y (glTF +Z).
"""

import math

import bmesh
import bpy
from mathutils import Vector

import modelkit as mk

FPS = 30

# Proportions in metres (Blender axes). z values are heights above the floor.
VARIANTS = {
    "Human": dict(ankle=0.09, knee=0.47, hip=0.85, pelvis=0.9, spine=1.06, chest=1.24,
                  neck=1.4, head_r=0.235, shoulder=(0.24, 1.34), elbow=(0.31, 1.09),
                  wrist=(0.36, 0.86), hip_x=0.1, torso=((0.17, 0.14), (0.19, 0.17), (0.2, 0.15)),
                  limb=(0.065, 0.055, 0.085, 0.07), hand_r=0.055, foot=(0.1, 0.22, 0.08),
                  skin=(0.93, 0.72, 0.58), top=(0.8, 0.8, 0.78), bottom=(0.35, 0.36, 0.42),
                  shoes=(0.25, 0.2, 0.18), hair=(0.3, 0.22, 0.16), hair_style="short",
                  sleeves="long", legwear="trousers"),
    "Husband": dict(ankle=0.09, knee=0.49, hip=0.89, pelvis=0.94, spine=1.1, chest=1.29,
                    neck=1.46, head_r=0.24, shoulder=(0.26, 1.4), elbow=(0.33, 1.14),
                    wrist=(0.38, 0.9), hip_x=0.105,
                    torso=((0.19, 0.16), (0.23, 0.22), (0.22, 0.17)),
                    limb=(0.07, 0.058, 0.09, 0.072), hand_r=0.058, foot=(0.11, 0.24, 0.08),
                    skin=(0.92, 0.7, 0.55), top=(0.22, 0.45, 0.85), bottom=(0.28, 0.27, 0.3),
                    shoes=(0.3, 0.2, 0.14), hair=(0.24, 0.16, 0.1), hair_style="short",
                    sleeves="long", legwear="trousers"),
    "Wife": dict(ankle=0.085, knee=0.45, hip=0.82, pelvis=0.87, spine=1.01, chest=1.18,
                 neck=1.34, head_r=0.23, shoulder=(0.22, 1.28), elbow=(0.29, 1.05),
                 wrist=(0.33, 0.83), hip_x=0.1,
                 torso=((0.18, 0.15), (0.17, 0.15), (0.185, 0.145)),
                 limb=(0.055, 0.047, 0.08, 0.062), hand_r=0.05, foot=(0.09, 0.2, 0.07),
                 skin=(0.96, 0.78, 0.66), top=(0.3, 0.68, 0.35), bottom=(0.3, 0.68, 0.35),
                 shoes=(0.75, 0.25, 0.3), hair=(0.55, 0.25, 0.12), hair_style="long",
                 sleeves="short", legwear="skirt"),
    "Child": dict(ankle=0.065, knee=0.29, hip=0.52, pelvis=0.56, spine=0.65, chest=0.76,
                  neck=0.87, head_r=0.215, shoulder=(0.16, 0.83), elbow=(0.21, 0.67),
                  wrist=(0.24, 0.52), hip_x=0.075,
                  torso=((0.13, 0.11), (0.14, 0.125), (0.14, 0.11)),
                  limb=(0.045, 0.04, 0.06, 0.05), hand_r=0.045, foot=(0.08, 0.16, 0.065),
                  skin=(0.97, 0.8, 0.66), top=(0.98, 0.82, 0.2), bottom=(0.25, 0.4, 0.75),
                  shoes=(0.85, 0.3, 0.25), hair=(0.8, 0.6, 0.3), hair_style="tuft",
                  sleeves="short", legwear="shorts"),
}

# Bones the upper-body layer may move (the Swat clip keys only these).
UPPER_BODY = ["Spine", "Chest", "Neck", "Head", "Brow.L", "Brow.R", "Back",
              "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R"]


def _skeleton(v):
    head_base = v["neck"] + 0.06
    head_c = head_base + v["head_r"] * 0.85
    sx, sz = v["shoulder"]
    ex, ez = v["elbow"]
    wx, wz = v["wrist"]
    hx = v["hip_x"]
    eye_z = head_c + 0.02
    bones = [
        dict(name="Hips", head=(0, 0, v["pelvis"]), tail=(0, 0, v["spine"])),
        dict(name="Spine", head=(0, 0, v["spine"]), tail=(0, 0, v["chest"]), parent="Hips",
             connect=True),
        dict(name="Chest", head=(0, 0, v["chest"]), tail=(0, 0, v["neck"]), parent="Spine",
             connect=True),
        dict(name="Neck", head=(0, 0, v["neck"]), tail=(0, 0, head_base), parent="Chest",
             connect=True),
        dict(name="Head", head=(0, 0, head_base), tail=(0, 0, head_c + v["head_r"]),
             parent="Neck", connect=True),
        dict(name="Back", head=(0, v["torso"][2][1] + 0.01, v["chest"]),
             tail=(0, v["torso"][2][1] + 0.01, v["chest"] + 0.12), parent="Chest", deform=False),
    ]
    for side, s in (("L", 1), ("R", -1)):
        bones += [
            dict(name=f"Brow.{side}", head=(s * 0.075, -v["head_r"] * 0.86, eye_z + 0.075),
                 tail=(s * 0.075, -v["head_r"] * 0.86 - 0.04, eye_z + 0.075), parent="Head"),
            dict(name=f"UpperArm.{side}", head=(s * sx, 0, sz), tail=(s * ex, 0.01, ez),
                 parent="Chest"),
            dict(name=f"LowerArm.{side}", head=(s * ex, 0.01, ez), tail=(s * wx, 0, wz),
                 parent=f"UpperArm.{side}", connect=True),
            dict(name=f"Hand.{side}", head=(s * wx, 0, wz),
                 tail=(s * (wx + 0.015), -0.005, wz - 2.2 * v["hand_r"]),
                 parent=f"LowerArm.{side}", connect=True),
            dict(name=f"UpperLeg.{side}", head=(s * hx, 0, v["hip"]), tail=(s * hx, -0.01, v["knee"]),
                 parent="Hips"),
            dict(name=f"LowerLeg.{side}", head=(s * hx, -0.01, v["knee"]),
                 tail=(s * hx, 0, v["ankle"]), parent=f"UpperLeg.{side}", connect=True),
            dict(name=f"Foot.{side}", head=(s * hx, 0, v["ankle"]),
                 tail=(s * hx, -v["foot"][1] * 0.7, 0.025), parent=f"LowerLeg.{side}",
                 connect=True),
        ]
    return bones, head_c, eye_z


def _nearest(arm, p, names):
    best = None
    for n in names:
        b = arm.data.bones[n]
        h, t = b.head_local, b.tail_local
        ab = t - h
        f = max(0.0, min(1.0, (p - h).dot(ab) / max(ab.length_squared, 1e-12)))
        d = (h + ab * f - p).length
        if best is None or d < best[0]:
            best = (d, n, f)
    return best[1], best[2]


def _build_body(name, v, arm, head_c, eye_z, mats):
    sx, sz = v["shoulder"]
    ex, ez = v["elbow"]
    wx, wz = v["wrist"]
    hx = v["hip_x"]
    ua, la, ul, ll = v["limb"]
    t0, t1, t2 = v["torso"]
    verts = [(0, 0.0, v["pelvis"]), (0, -0.01, v["spine"]), (0, 0.0, v["chest"]),
             (0, 0, v["neck"] + 0.04)]
    # The skin modifier's subdivided result comes out thinner than its radii: scale up.
    k = 1.4
    t0, t1, t2 = [(a * k, b * k) for a, b in (t0, t1, t2)]
    ua, la, ul, ll = [x * 1.3 for x in (ua, la, ul, ll)]
    radii = [t0, t1, t2, 0.075 * v["head_r"] / 0.22]
    edges = [(0, 1), (1, 2), (2, 3)]
    for s in (1, -1):
        b = len(verts)
        verts += [(s * hx, 0, v["hip"] - 0.03), (s * hx, -0.01, v["knee"]), (s * hx, 0, v["ankle"] - 0.01)]
        radii += [ul, ul * 0.85, ll * 0.8]
        edges += [(0, b), (b, b + 1), (b + 1, b + 2)]
        b = len(verts)
        verts += [(s * (sx - 0.02), 0, sz), (s * ex, 0.01, ez), (s * wx, 0, wz + 0.02)]
        radii += [ua, la, la * 0.8]
        edges += [(2, b), (b, b + 1), (b + 1, b + 2)]
    body = mk.skin_body(name, verts, edges, radii, subdivisions=2, branch_smoothing=0.3)

    # Regions of the vertex skeleton: which part of the body each skeleton edge grows.
    segs = []
    for i, (a, b) in enumerate(edges):
        ra = radii[a] if isinstance(radii[a], (int, float)) else sum(radii[a]) / 2
        rb = radii[b] if isinstance(radii[b], (int, float)) else sum(radii[b]) / 2
        segs.append((_seg_region(i), Vector(verts[a]), Vector(verts[b]), ra, rb))

    def classify(c):
        best = None
        for name, a, b, ra, rb in segs:
            ab = b - a
            f = max(0.0, min(1.0, (c - a).dot(ab) / max(ab.length_squared, 1e-12)))
            d = (a + ab * f - c).length / (ra + (rb - ra) * f)
            if best is None or d < best[0]:
                best = (d, name, f)
        return best[1], best[2]

    belt = v["pelvis"] + 0.02
    collar = v["neck"] - 0.01
    short_sleeve, long_sleeve, shorts = 0.55, 0.9, 0.55
    # Straight hems: cut the mesh where the clothes end before painting.
    _bisect(body, (0, 0, belt), (0, 0, 1))
    _bisect(body, (0, 0, collar), (0, 0, 1))
    for s in (1, -1):
        sh = Vector((s * (sx - 0.02), 0, sz))
        el = Vector((s * ex, 0.01, ez))
        wr = Vector((s * wx, 0, wz + 0.02))
        hip = Vector((s * hx, 0, v["hip"] - 0.03))
        kn = Vector((s * hx, -0.01, v["knee"]))
        side = (lambda c, s=s: c.x * s > 0)
        if v["sleeves"] == "short":
            _bisect(body, sh.lerp(el, short_sleeve), el - sh,
                    lambda c: side(c) and classify(c)[0] == "UpperArm")
        else:
            _bisect(body, el.lerp(wr, long_sleeve), wr - el,
                    lambda c: side(c) and classify(c)[0] == "LowerArm")
        if v["legwear"] == "shorts":
            _bisect(body, hip.lerp(kn, shorts), kn - hip,
                    lambda c: side(c) and classify(c)[0] == "Thigh")

    def pick(c, _n):
        part, f = classify(c)
        if part == "Neck" and c.z > collar:
            return mats["Skin"]
        if part in ("Belly", "Chest", "Neck", "Hip"):
            if v["legwear"] in ("trousers", "shorts") and (c.z < belt or part == "Hip"):
                return mats["Bottom"]
            return mats["Top"]
        if part == "Shoulder":
            return mats["Top"]
        if part == "UpperArm":
            return mats["Top"] if (v["sleeves"] == "long" or f < short_sleeve) else mats["Skin"]
        if part == "LowerArm":
            return mats["Top"] if v["sleeves"] == "long" and f < long_sleeve else mats["Skin"]
        if part == "Thigh":
            if v["legwear"] == "trousers" or (v["legwear"] == "shorts" and f < shorts):
                return mats["Bottom"]
            return mats["Skin"]
        if part == "Shin":
            return mats["Bottom"] if v["legwear"] == "trousers" else mats["Skin"]
        return mats["Skin"]

    mk.paint_faces(body, pick)

    # Heat weights only over the body's own bones (the brows sit in the head).
    brows = [arm.data.bones["Brow.L"], arm.data.bones["Brow.R"]]
    for b in brows:
        b.use_deform = False
    mk.bind_auto(body, arm)
    for b in brows:
        b.use_deform = True

    parts = []
    hr = v["head_r"]
    skin, dark = mats["Skin"], mats["Hair"]
    parts.append((mk.sphere("Head", hr, (0, -0.005, head_c), scale=(1.0, 0.96, 1.0),
                            segments=20, rings=12, material=skin), "Head"))
    for s in (1, -1):
        parts.append((mk.sphere("Ear", hr * 0.2, (s * hr * 0.97, 0.01, head_c - 0.01),
                                scale=(0.6, 1, 1.1), segments=10, rings=6, material=skin), "Head"))
        parts.append((mk.sphere("Eye", hr * 0.2, (s * hr * 0.34, -hr * 0.84, eye_z),
                                scale=(0.85, 0.6, 1.05), segments=14, rings=8,
                                material=mats["Eyes"]), "Head"))
        parts.append((mk.sphere("Pupil", hr * 0.1, (s * hr * 0.33, -hr * 0.95, eye_z - 0.003),
                                scale=(1, 0.6, 1.1), segments=10, rings=6,
                                material=mats["Pupils"]), "Head"))
        parts.append((mk.rounded_box("Brow", (hr * 0.36, 0.022, 0.02),
                                     (s * hr * 0.34, -hr * 0.86, eye_z + 0.075),
                                     rotation=(0, s * 8, 0), bevel=0.008, material=dark),
                      f"Brow.{side_of(s)}"))
        parts.append((mk.sphere("Hand", v["hand_r"], (s * (wx + 0.01), -0.005, wz - v["hand_r"] * 1.1),
                                scale=(0.8, 1.0, 1.15), segments=12, rings=8, material=skin),
                      f"Hand.{side_of(s)}"))
        parts.append((mk.sphere("Thumb", v["hand_r"] * 0.42,
                                (s * (wx - 0.01), -v["hand_r"] * 0.8, wz - v["hand_r"] * 0.6),
                                segments=8, rings=6, material=skin), f"Hand.{side_of(s)}"))
        fw, fl, fh = v["foot"]
        parts.append((mk.rounded_box("Shoe", (fw, fl, fh), (s * hx, -fl * 0.28, fh / 2),
                                     bevel=fh * 0.45, segments=3, material=mats["Shoes"]),
                      f"Foot.{side_of(s)}"))
    parts.append((mk.sphere("Nose", hr * 0.15, (0, -hr * 1.0, head_c - hr * 0.12),
                            scale=(1.0, 0.9, 0.9), segments=10, rings=6, material=skin), "Head"))
    smile = [(hr * 0.25 * math.sin(a), -hr * 0.93 + 0.02 * (1 - math.cos(a)) * 0,
              head_c - hr * 0.42 + hr * 0.1 * (1 - math.cos(a)))
             for a in [math.radians(x) for x in (-70, -35, 0, 35, 70)]]
    smile = [(x, -math.sqrt(max(hr * hr - x * x - (z - head_c) ** 2, 0)) * 0.96 - 0.003, z)
             for x, _, z in smile]
    parts.append((mk.tube("Mouth", smile, [0.008, 0.011, 0.012, 0.011, 0.008], sides=6,
                          material=mats["Mouth"]), "Head"))
    parts += [(h, "Head") for h in _hair(v, head_c, mats["Hair"])]
    body = mk.attach_skinned(body, arm, parts)
    if v["legwear"] == "skirt":
        skirt = _skirt(v, arm, mats["Top"])
        body = mk.join(name, [body, skirt])
    mk.limit_weights(body, 4)
    return body


def _seg_region(i):
    """The body part grown by skeleton edge i (the edge order of _build_body)."""
    if i < 3:
        return ("Belly", "Chest", "Neck")[i]
    return ("Hip", "Thigh", "Shin", "Shoulder", "UpperArm", "LowerArm")[(i - 3) % 6]


def _bisect(obj, co, no, keep=None, clear_below=False):
    """Cuts obj's faces (those whose centre passes keep, or all) along a plane; clear_below
    also removes what lies on the plane's back side."""
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    faces = [f for f in bm.faces if keep is None or keep(f.calc_center_median())]
    edges = list({e for f in faces for e in f.edges})
    verts = list({vv for f in faces for vv in f.verts})
    bmesh.ops.bisect_plane(bm, geom=verts + edges + faces, plane_co=Vector(co),
                           plane_no=Vector(no).normalized(), clear_inner=clear_below)
    bm.to_mesh(obj.data)
    bm.free()


def side_of(s):
    return "L" if s > 0 else "R"


def _hair(v, head_c, mat):
    hr = v["head_r"]
    out = []
    cap = mk.sphere("Hair", hr * 1.07, (0, 0.01, head_c + 0.005), scale=(1.0, 1.0, 1.0),
                    segments=20, rings=12, material=mat)
    # Keep the top and back: the hairline runs high over the brow and low at the nape.
    front = 0.75
    back = 0.95 if v["hair_style"] == "long" else 0.55
    r = hr * 1.07
    # One clean plane from the brow (front, high) to the nape (back, low).
    _bisect(cap, (0, -r, front * r), (0, front + back, 2.0), clear_below=True)
    out.append(cap)
    if v["hair_style"] == "long":
        back = mk.skin_body("HairBack", [(0, hr * 0.55, head_c + 0.02), (0, hr * 0.75, head_c - hr * 0.8),
                                         (0, hr * 0.65, v["neck"] - 0.12)],
                            [(0, 1), (1, 2)], [(hr * 0.95, hr * 0.5), (hr * 0.95, hr * 0.4),
                                               (hr * 0.8, hr * 0.25)],
                            subdivisions=1, material=mat)
        out.append(back)
        for s in (1, -1):
            out.append(mk.skin_body("HairSide", [(s * hr * 0.85, -hr * 0.1, head_c),
                                                 (s * hr * 0.9, -hr * 0.05, head_c - hr * 0.9)],
                                    [(0, 1)], [(hr * 0.22, hr * 0.3), (hr * 0.18, hr * 0.22)],
                                    subdivisions=1, material=mat))
    elif v["hair_style"] == "tuft":
        out.append(mk.cylinder("Tuft", hr * 0.16, hr * 0.4, (0.02, -hr * 0.1, head_c + hr * 1.1),
                               rotation=(-25, 12, 0), radius_top=0.005, vertices=8, material=mat))
        out.append(mk.cylinder("Tuft", hr * 0.13, hr * 0.32, (-0.04, -hr * 0.2, head_c + hr * 1.02),
                               rotation=(-40, -25, 0), radius_top=0.005, vertices=8, material=mat))
    return out


def _skirt(v, arm, mat):
    top_z = v["pelvis"] + 0.06
    bot_z = v["knee"] + 0.02
    skirt = mk.cylinder("Skirt", v["torso"][0][0] * 1.45, top_z - bot_z,
                        (0, 0.0, (top_z + bot_z) / 2), radius_top=v["torso"][0][0] * 1.02,
                        vertices=20, material=mat)
    mk.apply_transform(skirt)
    for vert in skirt.data.vertices:
        f = max(0.0, min(1.0, (top_z - vert.co.z) / (top_z - bot_z)))
        side = "UpperLeg.L" if vert.co.x > 0 else "UpperLeg.R"
        lat = min(1.0, abs(vert.co.x) / (v["torso"][0][0] * 0.8))
        leg_w = f * 0.7 * (0.4 + 0.6 * lat)
        for g, w in (("Hips", 1.0 - leg_w), (side, leg_w)):
            vg = skirt.vertex_groups.get(g) or skirt.vertex_groups.new(name=g)
            if w > 0:
                vg.add([vert.index], w, 'REPLACE')
    return skirt


# ---------------------------------------------------------------- poses

def mirror(r):
    return (r[0], -r[1], -r[2])


def both(p, bone, r_left):
    p[bone + ".L"] = r_left
    p[bone + ".R"] = mirror(r_left)


def stand():
    """Every deforming bone at a relaxed standing pose (arms closer to the body)."""
    p = {"Hips": {"r": (0, 0, 0), "t": (0, 0, 0)}, "Spine": (0, 0, 0),
         "Chest": {"r": (0, 0, 0), "t": (0, 0, 0)}, "Neck": (0, 0, 0), "Head": (0, 0, 0)}
    both(p, "UpperArm", (0, 14, 0))
    both(p, "LowerArm", (-12, 0, 0))
    both(p, "Hand", (0, 0, 0))
    both(p, "UpperLeg", (0, 0, 0))
    both(p, "LowerLeg", (0, 0, 0))
    both(p, "Foot", (0, 0, 0))
    both(p, "Brow", (0, 0, 0))
    return p


def _t(p, bone, t):
    r = p[bone]["r"] if isinstance(p[bone], dict) else p[bone]
    p[bone] = {"r": r, "t": t}


def _r(p, bone, r):
    if isinstance(p.get(bone), dict):
        p[bone] = dict(p[bone], r=r)
    else:
        p[bone] = r


def sit(v, lean=-6):
    """Seated on a chair of knee height, feet where the standing feet were."""
    thigh = v["hip"] - v["knee"]
    p = stand()
    p["Hips"] = {"r": (lean, 0, 0), "t": (0, thigh * 0.95, -thigh * 0.96)}
    both(p, "UpperLeg", (-90 - lean, -4, 0))
    both(p, "LowerLeg", (88, 0, 0))
    both(p, "Foot", (0, 0, 0))
    p["Spine"] = (4, 0, 0)
    return p


def lie_on_bed(v, head):
    """On the back across the model's left-right axis, head to its left or right, the
    hips `forward` in front of the origin (the height is set afterwards)."""
    p = stand()
    p["Hips"] = {"r": (-90, 0, -90 if head == "left" else 90), "t": (0, 0, 0)}
    both(p, "UpperArm", (0, 22, 0))
    both(p, "Foot", (-15, 0, 0))
    return p


def lie_back(v):
    """On the back, head towards +Y, the back resting at the origin's height."""
    p = stand()
    p["Hips"] = {"r": (-90, 0, 0), "t": (0, 0.0, v["torso"][0][1] * 1.6 - v["pelvis"])}
    both(p, "UpperArm", (0, 22, 0))
    both(p, "Foot", (-15, 0, 0))
    return p


def add(p, bone, dr):
    """Adds a rotation offset to a pose entry."""
    cur = p[bone]["r"] if isinstance(p[bone], dict) else p[bone]
    new = tuple(a + b for a, b in zip(cur, dr))
    _r(p, bone, new)


def _lift(pose, dz):
    """The pose with the hips raised by dz."""
    out = dict(pose)
    r, t = pose["Hips"]["r"], pose["Hips"].get("t", (0, 0, 0))
    out["Hips"] = {"r": r, "t": (t[0], t[1], t[2] + dz)}
    return out


def _resting(arm, body, fn, floor=0.0, keep=None):
    """fn with the hips moved so its first pose rests on a surface at height floor."""
    dz = floor - mk.lowest_point(arm, body, fn(0.0), keep)
    return lambda t: _lift(fn(t), dz)


# Where the house's furniture is, seen from a task's end position (metres): seats are
# `back` behind and `seat` high; beds `forward` in front with their top at `top`, the
# headboard to the human's left or right; the jacuzzi `forward` in front, its floor `floor`
# high. These match the task spots of the house (docs/house.md).
FURNITURE = {
    "Sleeping": dict(top=0.72, forward=0.8, head="left"),
    "SleepingOnSide": dict(top=0.72, forward=0.8, head="right"),
    "ReadingNewspaper": dict(seat=0.52, back=0.62),
    "ReadingBook": dict(seat=0.58, back=0.62),
    "SittingOnToilet": dict(seat=0.425, back=0.55),
    "EatingSoup": dict(seat=0.475, back=0.08),
    "ShowerInJacquize": dict(floor=0.15, forward=1.12),
}


def _seated(arm, body, v, fn, seat, back):
    """fn moved onto a seat: the seat of the trousers `seat` high and `back` behind the
    origin, the knees bent so the feet reach the floor (or hang, when they cannot)."""
    def shifted(t):
        p = fn(t)
        r, tt = p["Hips"]["r"], p["Hips"]["t"]
        p["Hips"] = {"r": r, "t": (tt[0], back, tt[2])}
        return p

    above_knee = (lambda c: c.z > v["knee"] + 0.1 and c.z < v["chest"] and
                  abs(c.x) < v["torso"][0][0] * 1.5)
    placed = _resting(arm, body, shifted, seat, above_knee)
    p0 = placed(0.0)
    lean = p0["Hips"]["r"][0]
    thigh0 = p0["UpperLeg.L"][0]
    knee0 = p0["LowerLeg.L"][0]
    # Thighs as level as they can be while the feet reach the floor.
    best = None
    for drop in range(0, 40, 4):
        for bend in range(30, 135, 3):
            q = dict(p0)
            both(q, "UpperLeg", (thigh0 + drop, -4, 0))
            both(q, "LowerLeg", (bend, 0, 0))
            ankle = mk.pose_points(arm, q)["Foot.L"][0].z
            miss = abs(ankle - v["ankle"]) if ankle >= v["ankle"] - 0.01 else 1 + v["ankle"] - ankle
            score = miss + drop * 0.0004
            if best is None or score < best[0]:
                best = (score, drop, bend)
    _, drop, bend = best

    def fitted(t):
        p = placed(t)
        for side in "LR":
            add(p, f"UpperLeg.{side}", (drop, 0, 0))
            add(p, f"LowerLeg.{side}", (bend - knee0, 0, 0))
            thigh = p[f"UpperLeg.{side}"][0]
            knee = p[f"LowerLeg.{side}"][0]
            p[f"Foot.{side}"] = (-(lean + thigh + knee), 0, 0)  # soles flat
        return p
    return fitted


def build_actions(arm, v, body):
    sinw = math.sin
    tau = 2 * math.pi
    feet = {"Foot.L": (v["ankle"], 0.025), "Foot.R": (v["ankle"], 0.025)}
    thigh = v["hip"] - v["knee"]
    size = v["pelvis"] / 0.94  # bob heights scale with the body

    def idle(t):
        p = stand()
        b = sinw(tau * t)
        p["Chest"] = {"r": (-1.5 * b, 0, 0), "t": (0, 0, 0.006 * size * (0.5 + 0.5 * b))}
        p["Hips"] = {"r": (0, 1.2 * sinw(tau * t + 0.8), 0), "t": (0, 0, 0)}
        add(p, "Head", (1.5 * b, 0, 2 * sinw(tau * t + 1.5)))
        add(p, "UpperArm.L", (1.5 * b, -1.5 * b, 0))
        add(p, "UpperArm.R", (1.5 * b, 1.5 * b, 0))
        return p

    def gait(t, amp, knee, lean, bob, arm_amp, elbow):
        a = tau * t
        s, c = sinw(a), math.cos(a)
        p = stand()
        p["Hips"] = {"r": (lean * 0.3, 2 * c, -6 * s * amp / 25),
                     "t": (0, 0, bob * size * math.cos(2 * a))}
        p["Spine"] = (lean * 0.5, 0, 3 * s * amp / 25)
        p["Chest"] = {"r": (lean * 0.5, 0, 5 * s * amp / 25), "t": (0, 0, 0)}
        p["Head"] = (-lean * 0.6, 0, -2 * s)
        for side, ph in (("L", 0.0), ("R", math.pi)):
            ss, cc = sinw(a + ph), math.cos(a + ph)
            p[f"UpperLeg.{side}"] = (-amp * ss - lean * 0.3, 0, 0)
            p[f"LowerLeg.{side}"] = (6 + knee * max(0.0, cc) ** 1.5, 0, 0)
            p[f"Foot.{side}"] = (-10 * max(0.0, ss) + 8 * max(0.0, -ss) * (amp / 25), 0, 0)
            arm_r = (arm_amp * ss, 12 if side == "L" else -12, 0)
            p[f"UpperArm.{side}"] = arm_r
            p[f"LowerArm.{side}"] = (-elbow - 10 * max(0.0, -ss), 0, 0)
        return p

    def look(t):
        p = stand()
        a = tau * t
        turn = sinw(a) * 0.85 + 0.15 * sinw(3 * a)
        p["Chest"] = {"r": (4, 0, 14 * turn), "t": (0, 0, 0)}
        p["Neck"] = (0, 0, 16 * turn)
        p["Head"] = (6 + 4 * sinw(2 * a), -5 * turn, 38 * turn)
        both(p, "Brow", (0, 0, 0))
        p["Brow.L"] = (0, -8, 0)
        p["Brow.R"] = (0, 8, 0)
        both(p, "UpperArm", (6, 10, 0))
        both(p, "LowerArm", (-25, 0, 0))
        return p

    mk.action_curve(arm, "Idle", 90, idle, step=3, ground=feet)
    mk.action_curve(arm, "Walk", 30, lambda t: gait(t, 25, 40, 3, 0.018, 20, 15), ground=feet)
    mk.action_curve(arm, "Run", 18, lambda t: gait(t, 45, 95, 14, 0.04, 45, 80), ground=feet)
    mk.action_curve(arm, "LookAround", 120, look, step=3, ground=feet)

    # Swat (upper body only): raise the right arm, strike down, recover; loops.
    def swat_pose(ph):
        p = {b: (0, 0, 0) for b in UPPER_BODY if b not in ("Back", "Brow.L", "Brow.R")}
        p["Brow.L"], p["Brow.R"] = (0, -15, 0), (0, 15, 0)  # angry: inner ends down
        up = [(0.0, 0.0), (0.45, 1.0), (0.62, -0.2), (1.0, 0.0)]
        k = _interp(up, ph)
        strike = max(0.0, -k) / 0.2
        p["Spine"] = (6 + 10 * strike - 4 * k, 0, -8 * k + 6 * strike)
        p["Chest"] = (4 + 10 * strike - 6 * k, 0, -14 * k + 10 * strike)
        p["Neck"] = (0, 0, 0)
        p["Head"] = (-4 * k, 0, 10 * k - 4 * strike)
        p["UpperArm.R"] = (-60 - 100 * k + 30 * strike, 25 * k, 0)
        p["LowerArm.R"] = (-50 - 40 * k + 30 * strike, 0, 0)
        p["Hand.R"] = (-20 * k + 30 * strike, 0, 0)
        p["UpperArm.L"] = (-30 + 10 * k, 15, 0)
        p["LowerArm.L"] = (-50, 0, 0)
        p["Hand.L"] = (0, 0, 0)
        return p

    mk.action_curve(arm, "Swat", 30, swat_pose)

    # Attack: a lunge on the left foot with an overhead blow; the blow lands at 0.45 s.
    def attack(t):
        k = _interp([(0, 0), (0.3, 1), (0.45, -1), (0.6, -1), (1.0, 0)], t)
        lunge = _interp([(0, 0), (0.3, 0.3), (0.45, 1), (0.7, 1), (1.0, 0)], t)
        p = stand()
        p.update(swat_pose(_interp([(0, 0), (0.3, 0.45), (0.45, 0.62), (0.6, 0.65), (1.0, 1.0)], t)))
        p["Hips"] = {"r": (8 * lunge, 0, -6 * lunge), "t": (0, -0.12 * size * lunge, -0.06 * size * lunge)}
        p["UpperLeg.L"] = (-35 * lunge, 0, 0)
        p["LowerLeg.L"] = (30 * lunge, 0, 0)
        p["Foot.L"] = (5 * lunge, 0, 0)
        p["UpperLeg.R"] = (18 * lunge, 0, 0)
        p["LowerLeg.R"] = (20 * lunge, 0, 0)
        p["Foot.R"] = (-5 * lunge, 0, 0)
        _ = k
        return p

    act = mk.action_curve(arm, "Attack", 30, attack, loop=False, ground=feet)
    act["hit"] = 0.45  # seconds: the moment of the blow, for the OnHitByHuman event

    # Fall backwards to the floor, and get up again from where the fall ends.
    lying = lie_back(v)
    lying["Hips"]["t"] = (0, 0.35 * size, lying["Hips"]["t"][2])
    both(lying, "UpperArm", (0, -35, 0))
    both(lying, "LowerArm", (-30, 0, 0))
    both(lying, "UpperLeg", (-10, -6, 0))
    both(lying, "LowerLeg", (15, 0, 0))
    lying["Head"] = (8, 0, 10)
    lying = _lift(lying, -mk.lowest_point(arm, body, lying))
    stumble = stand()
    stumble["Hips"] = {"r": (-15, 0, 0), "t": (0, 0.1 * size, -0.05 * size)}
    both(stumble, "UpperArm", (-110, -30, 0))
    both(stumble, "LowerArm", (-30, 0, 0))
    stumble["UpperLeg.L"] = (-30, 0, 0)
    stumble["LowerLeg.L"] = (20, 0, 0)
    stumble["Head"] = (15, 0, 0)
    hit_floor = mk.mix_pose(lying, stumble, 0.25)
    hit_floor["Hips"]["t"] = (0, 0.32 * size, lying["Hips"]["t"][2] + 0.03)
    stumble = mk.grounded(arm, stumble, feet, "Hips")
    fall = mk.track([(0, stand()), (8 / 36, stumble), (20 / 36, hit_floor), (1, lying)])
    mk.action_curve(arm, "Fall", 36, fall, loop=False)

    sit_floor = stand()
    sit_floor["Hips"] = {"r": (0, 0, 0), "t": (0, 0.3 * size, v["torso"][0][1] * 0.6 - v["hip"] + 0.04)}
    both(sit_floor, "UpperLeg", (-85, -5, 0))
    both(sit_floor, "LowerLeg", (30, 0, 0))
    both(sit_floor, "UpperArm", (30, -15, 0))
    both(sit_floor, "LowerArm", (-10, 0, 0))
    sit_floor["Spine"] = (10, 0, 0)
    crouch = stand()
    crouch["Hips"] = {"r": (35, 0, 0), "t": (0, 0.12 * size, -thigh * 0.9)}
    both(crouch, "UpperLeg", (-110, -4, 0))
    both(crouch, "LowerLeg", (120, 0, 0))
    both(crouch, "Foot", (-10, 0, 0))
    both(crouch, "UpperArm", (-40, 5, 0))
    both(crouch, "LowerArm", (-40, 0, 0))
    crouch["Head"] = (-25, 0, 0)
    sit_floor = _lift(sit_floor, -mk.lowest_point(arm, body, sit_floor))
    crouch = mk.grounded(arm, crouch, feet, "Hips")
    getup = mk.track([(0, lying), (14 / 48, sit_floor), (30 / 48, crouch), (1, stand())])
    mk.action_curve(arm, "GetUp", 48,
                    lambda t: mk.grounded(arm, getup(t), feet, "Hips", lift_only=True), loop=False)

    # Household tasks: slow loops at the task spot.
    def task_sleep(t):
        p = lie_on_bed(v, FURNITURE["Sleeping"]["head"])
        p["Hips"]["t"] = (0, -FURNITURE["Sleeping"]["forward"], 0)
        b = sinw(tau * t)
        p["Chest"] = {"r": (-2 * b, 0, 0), "t": (0, 0, 0.008 * size * (0.5 + 0.5 * b))}
        p["Head"] = (-5, 0, 14)
        both(p, "Brow", (0, 0, 0))
        both(p, "LowerArm", (-20, 0, 0))
        return p

    def task_side(t):
        p = stand()
        b = sinw(tau * t)
        f = FURNITURE["SleepingOnSide"]
        lat = 0.08 * size * (-1 if f["head"] == "left" else 1)  # keep the head on the bed
        p["Hips"] = {"r": (0, 90 if f["head"] == "left" else -90, 0), "t": (lat, -f["forward"], 0)}
        p["Chest"] = {"r": (-2 * b, 0, 0), "t": (0, 0, 0.006 * size * (0.5 + 0.5 * b))}
        p["Head"] = (12, -10, 0)
        both(p, "UpperLeg", (-55, 0, 0))
        both(p, "LowerLeg", (75, 0, 0))
        both(p, "UpperArm", (-70, 20, 0))
        both(p, "LowerArm", (-60, 0, 0))
        return p

    def task_newspaper(t):
        p = sit(v)
        a = tau * t
        turn = max(0.0, sinw(a * 1) - 0.7) / 0.3  # a page turn once a loop
        both(p, "UpperArm", (-55, 18, 0))
        both(p, "LowerArm", (-55, 0, 22))
        p["UpperArm.R"] = (-55 + 10 * turn, -18 - 20 * turn, 0)
        p["LowerArm.R"] = (-55 - 10 * turn, 0, -22 + 40 * turn)
        p["Head"] = (14, 0, 8 * sinw(2 * a))
        both(p, "Hand", (0, 0, 0))
        return p

    def task_book(t):
        p = sit(v, lean=-10)
        a = tau * t
        both(p, "UpperArm", (-30, 22, 0))
        both(p, "LowerArm", (-70, 0, 20))
        p["Head"] = (24 + 2 * sinw(a), 0, 4 * sinw(2 * a))
        p["Neck"] = (6, 0, 0)
        return p

    def task_wardrobe(t):
        p = stand()
        a = tau * t
        s = sinw(a)
        p["Chest"] = {"r": (8, 0, 6 * s), "t": (0, 0, 0)}
        p["Head"] = (5, 0, 12 * s)
        p["UpperArm.L"] = (-75 - 10 * s, 5, 10 * s)
        p["LowerArm.L"] = (-25, 0, 0)
        p["UpperArm.R"] = (-60 + 15 * s, -10, 10 * s)
        p["LowerArm.R"] = (-35 + 10 * s, 0, 0)
        p["UpperLeg.L"] = (-6, 0, 0)
        return p

    def task_cook(t):
        p = stand()
        a = tau * t
        s, c = sinw(a), math.cos(a)
        p["Chest"] = {"r": (10, 0, -4), "t": (0, 0, 0)}
        p["Head"] = (18, 0, 0)
        p["UpperArm.R"] = (-35 + 8 * s, -10 + 10 * c, 0)
        p["LowerArm.R"] = (-70 + 6 * c, 0, -10 * s)
        p["Hand.R"] = (0, 0, 15 * c)
        p["UpperArm.L"] = (-30, 25, 0)
        p["LowerArm.L"] = (-60, 0, 20)
        return p

    def task_toilet(t):
        p = sit(v, lean=0)
        a = tau * t
        p["Spine"] = (16, 0, 0)
        p["Chest"] = {"r": (12, 0, 0), "t": (0, 0, 0)}
        p["Head"] = (-20 + 4 * sinw(a), 0, 6 * sinw(a))
        both(p, "UpperArm", (-30, 12, 0))
        both(p, "LowerArm", (-100, 0, 25))
        p["LowerLeg.R"] = (88 + 8 * max(0.0, sinw(2 * a)), 0, 0)
        return p

    def task_shower(t):
        p = stand()
        a = tau * t
        s = sinw(a)
        p["Head"] = (-12, 0, 5 * s)
        both(p, "UpperArm", (-120, -30, 0))
        both(p, "LowerArm", (-100, 0, 0))
        p["UpperArm.L"] = (-120 + 10 * s, -30, 8 * s)
        p["UpperArm.R"] = (-120 - 10 * s, 30, 8 * s)
        p["Hips"] = {"r": (0, 2 * s, 0), "t": (0, 0, 0)}
        return p

    def task_clean(t):
        p = stand()
        a = tau * t
        s, c = sinw(a), math.cos(a)
        p["Hips"] = {"r": (20, 0, 0), "t": (0, 0.04 * size, -0.02 * size)}
        both(p, "UpperLeg", (-20, 0, 0))
        both(p, "LowerLeg", (12, 0, 0))
        both(p, "Foot", (8, 0, 0))
        p["Spine"] = (15, 0, 0)
        p["Chest"] = {"r": (10, 0, 5 * c), "t": (0, 0, 0)}
        p["Head"] = (-10, 0, 0)
        p["UpperArm.R"] = (-70 + 14 * s, -5 + 16 * c, 0)
        p["LowerArm.R"] = (-25 - 10 * s, 0, 0)
        p["UpperArm.L"] = (-20, 20, 0)
        p["LowerArm.L"] = (-40, 0, 0)
        return p

    def task_jacuzzi(t):
        p = stand()
        a = tau * t
        s = sinw(a)
        # Sitting in the tub in front, turned to the left, legs along the tub, leaning back.
        p["Hips"] = {"r": (-25, 0, 90),
                     "t": (-0.25 * size, -FURNITURE["ShowerInJacquize"]["forward"], 0)}
        both(p, "UpperLeg", (-65, -6, 0))
        both(p, "LowerLeg", (20, 0, 0))
        p["Spine"] = (5, 0, 0)
        p["Head"] = (10, 0, 10 * s)
        p["UpperArm.R"] = (-145 + 10 * s, 10, 0)
        p["LowerArm.R"] = (-40 - 10 * s, 0, 0)
        p["UpperArm.L"] = (0, -60, 0)
        p["LowerArm.L"] = (-40, 0, 0)
        return p

    def task_soup(t):
        p = sit(v)
        k = _interp([(0, 0), (0.35, 1), (0.55, 1), (0.9, 0), (1, 0)], t)
        p["Spine"] = (8, 0, 0)
        p["Head"] = (12 - 8 * k, 0, 0)
        p["UpperArm.L"] = (-40, 20, 0)
        p["LowerArm.L"] = (-75, 0, 25)
        p["UpperArm.R"] = (-35 - 25 * k, -15, 0)
        p["LowerArm.R"] = (-70 - 55 * k, 0, -20 * k)
        p["Hand.R"] = (-10 * k, 0, 0)
        return p

    tasks = [("Sleeping", 120, task_sleep), ("ReadingNewspaper", 120, task_newspaper),
             ("ReadingBook", 120, task_book), ("LookingInWardrobe", 90, task_wardrobe),
             ("Cooking", 60, task_cook), ("SittingOnToilet", 120, task_toilet),
             ("TakingShowerStanding", 72, task_shower), ("Cleaning", 60, task_clean),
             ("ShowerInJacquize", 90, task_jacuzzi), ("SleepingOnSide", 120, task_side),
             ("EatingSoup", 72, task_soup)]
    for name, frames, fn in tasks:
        f = FURNITURE.get(name, {})
        if "top" in f:
            fn = _resting(arm, body, fn, f["top"])
        elif "floor" in f:
            fn = _resting(arm, body, fn, f["floor"])
        elif "seat" in f:
            fn = _seated(arm, body, v, fn, f["seat"], f["back"])
        mk.action_curve(arm, name, frames, fn, step=3, ground=None if f else feet)


def _interp(points, t):
    """Eased piecewise interpolation through (t, value) points."""
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return mk.ease(v0, v1, (t - t0) / max(t1 - t0, 1e-9))
    return points[-1][1]


CLIPS = ["Idle", "Walk", "Run", "LookAround", "Swat", "Attack", "Fall", "GetUp", "Sleeping",
         "ReadingNewspaper", "ReadingBook", "LookingInWardrobe", "Cooking", "SittingOnToilet",
         "TakingShowerStanding", "Cleaning", "ShowerInJacquize", "SleepingOnSide", "EatingSoup"]


def build(name):
    v = VARIANTS[name]
    mk.reset(fps=FPS)
    mats = {
        "Skin": mk.material("Skin", mk.srgb(v["skin"]), roughness=0.6),
        "Top": mk.material("Top", mk.srgb(v["top"]), roughness=0.8),
        "Bottom": mk.material("Bottom", mk.srgb(v["bottom"]), roughness=0.8),
        "Shoes": mk.material("Shoes", mk.srgb(v["shoes"]), roughness=0.5),
        "Hair": mk.material("Hair", mk.srgb(v["hair"]), roughness=0.7),
        "Eyes": mk.material("Eyes", mk.srgb((0.97, 0.97, 0.95)), roughness=0.3),
        "Pupils": mk.material("Pupils", mk.srgb((0.08, 0.07, 0.09)), roughness=0.2),
        "Mouth": mk.material("Mouth", mk.srgb((0.45, 0.15, 0.15)), roughness=0.6),
    }
    bones, head_c, eye_z = _skeleton(v)
    arm = mk.armature(name, bones)
    body = _build_body("Body", v, arm, head_c, eye_z, mats)
    build_actions(arm, v, body)
    for c in CLIPS:
        assert c in bpy.data.actions, c
    mk.export_glb(mk.out_path())

    shot = mk.preview_path()
    if shot:
        top = head_c + v["head_r"]
        mk.preview(shot, target=(0, 0, top * 0.5), distance=top * 2.3, yaw=-25, pitch=8)
        for clip, frame, yaw in (("Walk", 8, -60), ("Sleeping", 10, -70), ("ReadingNewspaper", 10, -40),
                                 ("Swat", 13, -30)):
            mk.preview(shot.replace(".png", f"_{clip}.png"), target=(0, 0, top * 0.45),
                       distance=top * 2.5, yaw=yaw, pitch=12, action=clip, frame=frame)

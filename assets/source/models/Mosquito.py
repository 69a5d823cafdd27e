# The mosquito: about 3 cm, dark grey-brown, striped abdomen that the game tints as it
# fills ("Abdomen" material), long thin legs, proboscis, big eyes, translucent wings.
# Rest pose: standing on its six feet at the origin, wings spread for flight.
import math
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402
from mathutils import Matrix  # noqa: E402

FPS = 60
CM = 0.01  # shapes are drawn in centimetres, then scaled to metres

mk.reset(fps=FPS)

body_mat = mk.material("Body", mk.srgb((0.23, 0.19, 0.16)), roughness=0.55)
leg_mat = mk.material("Legs", mk.srgb((0.16, 0.13, 0.11)), roughness=0.6)
eye_mat = mk.material("Eyes", mk.srgb((0.32, 0.05, 0.06)), roughness=0.15)
shine_mat = mk.material("EyeShine", mk.srgb((1.0, 1.0, 1.0)), roughness=0.2,
                        emission=mk.srgb((0.6, 0.6, 0.6)))
belly_mat = mk.material("Abdomen", mk.srgb((0.78, 0.70, 0.62)), roughness=0.35)
stripe_mat = mk.material("AbdomenStripes", mk.srgb((0.18, 0.15, 0.13)), roughness=0.5)
wing_mat = mk.material("Wings", mk.srgb((0.85, 0.92, 1.0)), roughness=0.2, alpha=0.4, double_sided=True)


def cm(*v):
    return tuple(x * CM for x in v)


# ---------------------------------------------------------------- skeleton (metres)
LEGS = {  # name: (root y, knee (x, y, z), foot (x, y, z)) in cm, left side
    "Front": (-0.16, (0.42, -0.45, 1.12), (0.66, -0.95, 0.0)),
    "Mid": (0.0, (0.56, 0.0, 1.16), (0.86, 0.05, 0.0)),
    "Back": (0.14, (0.45, 0.45, 1.16), (0.7, 1.0, 0.0)),
}
ROOT_Z = 0.82
bones = [
    dict(name="Thorax", head=cm(0, 0.28, 1.0), tail=cm(0, -0.28, 1.0)),
    dict(name="Head", head=cm(0, -0.32, 1.04), tail=cm(0, -0.6, 1.08), parent="Thorax"),
    dict(name="Proboscis", head=cm(0, -0.55, 0.98), tail=cm(0, -1.2, 0.72), parent="Head"),
    dict(name="Abdomen", head=cm(0, 0.25, 0.98), tail=cm(0, 1.6, 0.86), parent="Thorax"),
    dict(name="Holder", head=cm(0, 0, 0.55), tail=cm(0, 0, 0.25), parent="Thorax", deform=False),
]
for side, sx in (("L", 1), ("R", -1)):
    bones.append(dict(name=f"Wing.{side}", head=cm(sx * 0.1, 0.0, 1.2),
                      tail=cm(sx * 1.35, 0.3, 1.26), parent="Thorax"))
    for leg, (ry, knee, foot) in LEGS.items():
        bones.append(dict(name=f"Leg{leg}Upper.{side}", head=cm(sx * 0.1, ry, ROOT_Z),
                          tail=cm(sx * knee[0], knee[1], knee[2]), parent="Thorax"))
        bones.append(dict(name=f"Leg{leg}Lower.{side}", head=cm(sx * knee[0], knee[1], knee[2]),
                          tail=cm(sx * foot[0], foot[1], foot[2]), parent=f"Leg{leg}Upper.{side}",
                          connect=True))
arm = mk.armature("Mosquito", bones)

# ---------------------------------------------------------------- shapes (centimetres)
parts = []
thorax = mk.sphere("Thorax", 0.36, (0, 0.0, 1.02), scale=(0.85, 1.05, 0.95), material=body_mat,
                   segments=14, rings=9)
parts.append((thorax, "Thorax"))
head = mk.sphere("HeadBall", 0.2, (0, -0.42, 1.05), material=body_mat, segments=12, rings=8)
parts.append((head, "Head"))
for sx in (1, -1):
    parts.append((mk.sphere("Eye", 0.17, (sx * 0.13, -0.5, 1.12), scale=(0.9, 1.0, 1.05),
                            material=eye_mat, segments=14, rings=9), "Head"))
    parts.append((mk.sphere("Shine", 0.04, (sx * 0.17, -0.64, 1.2), material=shine_mat,
                            segments=8, rings=5), "Head"))
    antenna = mk.tube("Antenna", [(sx * 0.05, -0.55, 1.18), (sx * 0.2, -0.75, 1.5),
                                  (sx * 0.3, -0.85, 1.66)], [0.026, 0.02, 0.012],
                      material=leg_mat, sides=5)
    parts.append((antenna, "Head"))
proboscis = mk.tube("ProboscisTube", [(0, -0.55, 0.98), (0, -0.85, 0.86), (0, -1.2, 0.72)],
                    [0.04, 0.03, 0.014], material=leg_mat, sides=6)
parts.append((proboscis, "Proboscis"))

# Legs: thin tubes bent at the knee, each half following its own bone.
legs = []
for side, sx in (("L", 1), ("R", -1)):
    for leg, (ry, knee, foot) in LEGS.items():
        kx, ky, kz = sx * knee[0], knee[1], knee[2]
        fx, fy, fz = sx * foot[0], foot[1], foot[2]
        tube = mk.tube(f"Leg{leg}.{side}",
                       [(sx * 0.1, ry, ROOT_Z), ((sx * 0.1 + kx) / 2, (ry + ky) / 2, kz - 0.05),
                        (kx, ky, kz), (kx * 0.55 + fx * 0.45, ky * 0.55 + fy * 0.45, kz * 0.5),
                        (fx, fy, fz + 0.02)],
                       [0.06, 0.055, 0.048, 0.036, 0.026], material=leg_mat, sides=6)
        legs.append((tube, side, leg))

# Abdomen: a tapering tube painted in bands; its own mesh so the game can find and tint it.
n = 7
ab_verts = [(0, 0.25 + i * 0.21, 0.98 - 0.02 * i - 0.0025 * i * i) for i in range(n)]
ab_radii = [(0.24 - 0.016 * i, 0.24 - 0.016 * i) for i in range(n)]
ab_radii[-1] = (0.06, 0.06)
abdomen = mk.skin_body("Abdomen", ab_verts, [(i, i + 1) for i in range(n - 1)], ab_radii,
                       subdivisions=2)


def band(c, _n):
    return stripe_mat if int((c.y - 0.3) / 0.16) % 2 == 1 and c.y < 1.4 else belly_mat


mk.paint_faces(abdomen, band)

# Wings: flat rounded blades along +X, two-sided.
wings = []
for side, sx in (("L", 1), ("R", -1)):
    pts = []
    k = 14
    for i in range(k):
        a = 2 * math.pi * i / k
        x = 0.65 + 0.62 * math.cos(a)
        y = 0.15 + 0.2 * math.sin(a) + 0.06 * math.cos(a)
        pts.append((sx * (x + 0.08), y, 1.22 + 0.05 * (x / 1.3)))
    faces = [list(range(k)) if sx > 0 else list(reversed(range(k)))]
    w = mk.mesh_from_data(f"Wing.{side}", pts, faces, material=wing_mat)
    wings.append((w, side))

# Scale every shape to metres, then weight and bind.
for o in [p for p, _ in parts] + [t for t, _, _ in legs] + [abdomen] + [w for w, _ in wings]:
    mk.apply_transform(o)
    o.data.transform(Matrix.Scale(CM, 4))

for tube, side, leg in legs:
    mk.weight_nearest(tube, arm, bones=[f"Leg{leg}Upper.{side}", f"Leg{leg}Lower.{side}"],
                      blend=0.002)
legs_obj = mk.join("LegsMesh", [t for t, _, _ in legs])
for w, side in wings:
    mk.weight_rigid(w, f"Wing.{side}")
wings_obj = mk.join("WingsMesh", [w for w, _ in wings])
mk.weight_rigid(abdomen, "Abdomen")

body = mk.join("BodyMesh", [mk.weight_rigid(p, b) for p, b in parts] + [legs_obj])
body.name = "Body"
body.data.name = "Body"


def wrap_uvs(obj, centre_z, y_from, y_to):
    """UVs wrapped around the body's long axis, so skins can paint the head and thorax:
    u goes round (the seam underneath), v runs from the tail end to the head."""
    me = obj.data
    layer = me.uv_layers.new(name="UVMap")
    for poly in me.polygons:
        uvs = []
        for li in poly.loop_indices:
            co = me.vertices[me.loops[li].vertex_index].co
            u = math.atan2(co.x, co.z - centre_z) / (2 * math.pi) + 0.5
            uvs.append([u, (y_to - co.y) / (y_to - y_from)])
        if max(u for u, _ in uvs) - min(u for u, _ in uvs) > 0.5:  # a face across the seam
            for uv in uvs:
                uv[0] += 1 if uv[0] < 0.5 else 0
        for li, uv in zip(poly.loop_indices, uvs):
            layer.data[li].uv = uv


wrap_uvs(body, 1.02 * CM, -0.7 * CM, 0.45 * CM)
for o in (body, abdomen, wings_obj):
    mk.bind_weighted(o, arm)
wings_obj.name = "Wings"
wings_obj.data.name = "Wings"

# ---------------------------------------------------------------- actions (armature axes)
def mirror(r):
    return (r[0], -r[1], -r[2])


LEG_NAMES = [f"Leg{leg}{seg}" for leg in LEGS for seg in ("Upper", "Lower")]


def both(pose, name, value, t=None):
    """Sets a left bone and its mirrored right twin."""
    pose[name + ".L"] = value if t is None else {"r": value, "t": t}
    pose[name + ".R"] = mirror(value) if t is None else {"r": mirror(value), "t": t}


def dangling(pose, swing=0.0):
    # In flight the legs hang back and down; swing adds a slow sway.
    both(pose, "LegFrontUpper", (0, 30, -10 + swing))
    both(pose, "LegFrontLower", (25 - swing, 0, 10))
    both(pose, "LegMidUpper", (0, 40, 20 + swing))
    both(pose, "LegMidLower", (30, 0, 20))
    both(pose, "LegBackUpper", (0, 30, 35 + swing))
    both(pose, "LegBackLower", (40 - swing, 0, 15))


def standing(pose, bend=0.0):
    for n in LEG_NAMES:
        both(pose, n, (0, 0, 0))
    if bend:
        both(pose, "LegMidUpper", (0, -bend, 0))
        both(pose, "LegMidLower", (0, bend * 1.2, 0))


def wings_beat(pose, t, beats, amp=55, sweep=18):
    a = 2 * math.pi * beats * t
    both(pose, "Wing", (0, -amp * math.sin(a), sweep * math.cos(a)))


FOLDED = (0, 12, 80)  # wings laid back over the abdomen


def fly(t):
    p = {"Thorax": {"r": (6 + 2 * math.sin(2 * math.pi * t), 0, 0),
                  "t": (0, 0, 0.0006 * math.sin(2 * math.pi * 2 * t))},
         "Head": (0, 0, 0), "Proboscis": (-10, 0, 0), "Abdomen": (-4, 0, 0)}
    dangling(p, 4 * math.sin(2 * math.pi * t))
    wings_beat(p, t, 6)
    return p


def hover(t):
    s = math.sin(2 * math.pi * t)
    p = {"Thorax": {"r": (-4, 0, 5 * math.sin(2 * math.pi * t + 1)),
                  "t": (0, 0, 0.0015 * s)},
         "Head": (0, 0, 6 * math.sin(2 * math.pi * t)), "Proboscis": (-6, 0, 0),
         "Abdomen": (-6 + 4 * s, 0, 0)}
    dangling(p, 8 * s)
    wings_beat(p, t, 12, amp=48, sweep=14)
    return p


def landed(bend=0.0):
    p = {"Thorax": {"r": (0, 0, 0), "t": (0, 0, 0)}, "Head": (0, 0, 0), "Proboscis": (0, 0, 0),
         "Abdomen": (-8, 0, 0)}
    standing(p, bend)
    both(p, "Wing", FOLDED)
    return p


def land(t):
    # Drops from hover onto the feet; the wing beat slows and the wings fold back.
    h = hover(0.0)
    p = mk.mix_pose(h, landed(6), min(1.0, t * 1.4))
    beat = (1 - t) ** 2 * 40 * math.sin(2 * math.pi * 5 * t)
    fold = mk.ease(0, 1, (t - 0.25) / 0.6)
    both(p, "Wing", (0, -beat * (1 - fold) + FOLDED[1] * fold, FOLDED[2] * fold))
    dz = 0.002 * (1 - mk.ease(0, 1, t / 0.7)) - 0.0008 * math.sin(math.pi * min(1, max(0, (t - 0.6) / 0.4)))
    p["Thorax"]["t"] = (0, 0, dz)
    return p


def suck(t):
    s = math.sin(2 * math.pi * t)
    p = landed(10)
    p["Thorax"] = {"r": (14, 0, 0), "t": (0, 0, -0.0012)}
    p["Head"] = (8 + 2 * s, 0, 0)
    p["Proboscis"] = (30, 0, 0)
    p["Abdomen"] = {"r": (-14 - 4 * s, 0, 0), "s": 1.0 + 0.06 * (0.5 + 0.5 * s)}
    both(p, "LegFrontUpper", (-10, 0, 0))
    both(p, "LegFrontLower", (16, 0, 0))
    return p


def hit(t):
    # A swat knocks it tumbling sideways, then it rights itself into a hover.
    k = math.exp(-4 * t)
    w = math.sin(2 * math.pi * 3 * t)
    p = hover(0.0)
    p["Thorax"] = {"r": (-25 * k * w, 70 * k * math.sin(2 * math.pi * 1.5 * t), 30 * k * w),
                 "t": (0.006 * k * math.sin(math.pi * t * 2), 0.002 * k, -0.004 * k * math.sin(math.pi * t))}
    both(p, "Wing", (0, 70 * k * math.sin(2 * math.pi * 8 * t), 30 * k))
    both(p, "LegFrontUpper", (-40 * k, -30 * k, 0))
    both(p, "LegBackUpper", (40 * k, -30 * k, 0))
    p["Abdomen"] = (-20 * k * w, 0, 0)
    return p


mk.action_curve(arm, "Fly", 24, fly)          # 0.4 s, six beats
mk.action_curve(arm, "Hover", 48, hover)      # 0.8 s, twelve beats
mk.action_curve(arm, "Land", 30, land, loop=False)      # 0.5 s, ends landed
mk.action_curve(arm, "Suck", 72, suck, step=2)  # 1.2 s
mk.action_curve(arm, "Hit", 30, hit, loop=False)        # 0.5 s, ends hovering

mk.export_glb(mk.out_path())

shot = mk.preview_path()
if shot:
    mk.preview(shot, target=(0, 0.002, 0.008), distance=0.07, yaw=-40, pitch=20)
    mk.preview(shot.replace(".png", "_suck.png"), target=(0, 0.002, 0.008), distance=0.07,
               yaw=-70, pitch=10, action="Suck", frame=20)
    mk.preview(shot.replace(".png", "_fly.png"), target=(0, 0.002, 0.008), distance=0.07,
               yaw=-20, pitch=25, action="Fly", frame=3)

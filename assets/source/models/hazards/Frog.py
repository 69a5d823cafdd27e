# The frog: a squat green body about 0.3 m long, pale belly, big eyes on top with lids that
# blink, a wide mouth whose jaw drops when it strikes, and a pink tongue resting inside.
# Faces -Y (the game's +z); the mouth's front is 0.16 m ahead of the origin, 0.1 m up.
# Clips: "Idle" (3 s loop: the throat breathes twice, the eyes blink once) and "Strike"
# (0.6 s: the jaw drops open and closes again).
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402

FPS = 30
mk.reset(fps=FPS)

skin = mk.material("FrogSkin", mk.srgb((0.33, 0.66, 0.24)), roughness=0.45)
spots = mk.material("FrogSpots", mk.srgb((0.2, 0.45, 0.16)), roughness=0.5)
belly = mk.material("FrogBelly", mk.srgb((0.88, 0.9, 0.6)), roughness=0.5)
eye = mk.material("FrogEye", mk.srgb((0.95, 0.8, 0.2)), roughness=0.15)
pupil = mk.material("FrogPupil", mk.srgb((0.03, 0.03, 0.03)), roughness=0.1)
mouth_mat = mk.material("FrogMouth", mk.srgb((0.55, 0.12, 0.18)), roughness=0.6)
tongue_mat = mk.material("Tongue", mk.srgb((0.95, 0.42, 0.55)), roughness=0.4)

EYE_Z = 0.17
bones = [
    dict(name="Body", head=(0, 0.05, 0.0), tail=(0, 0.05, 0.1)),
    dict(name="Head", head=(0, -0.02, 0.1), tail=(0, -0.14, 0.12), parent="Body"),
    dict(name="Jaw", head=(0, 0.0, 0.075), tail=(0, -0.15, 0.06), parent="Body"),
    dict(name="Throat", head=(0, -0.07, 0.045), tail=(0, -0.07, 0.02), parent="Body"),
]
for side, sx in (("L", 1), ("R", -1)):
    bones.append(dict(name=f"Lid.{side}", head=(sx * 0.065, -0.06, EYE_Z),
                      tail=(sx * 0.065, -0.06, EYE_Z + 0.04), parent="Head"))
arm = mk.armature("Frog", bones)

parts = []
body = mk.sphere("Back", 0.12, (0, 0.03, 0.09), scale=(1.05, 1.3, 0.7), material=skin,
                 segments=20, rings=12)
parts.append((body, "Body"))
for i, (x, y) in enumerate(((0.05, 0.06), (-0.04, 0.1), (0.0, -0.01), (0.07, -0.03))):
    parts.append((mk.sphere(f"Spot{i}", 0.018, (x, y, 0.165), scale=(1, 1, 0.35),
                            material=spots, segments=10, rings=5), "Body"))
parts.append((mk.sphere("Belly", 0.1, (0, 0.0, 0.06), scale=(0.95, 1.2, 0.55), material=belly,
                        segments=18, rings=10), "Body"))
parts.append((mk.sphere("HeadTop", 0.1, (0, -0.07, 0.115), scale=(1.05, 0.9, 0.55),
                        material=skin, segments=18, rings=10), "Head"))
parts.append((mk.sphere("Lip", 0.095, (0, -0.085, 0.085), scale=(1.05, 0.85, 0.18),
                        material=mouth_mat, segments=18, rings=8), "Head"))
parts.append((mk.sphere("JawSkin", 0.094, (0, -0.08, 0.065), scale=(1.0, 0.85, 0.35),
                        material=belly, segments=18, rings=8), "Jaw"))
parts.append((mk.sphere("Tongue", 0.035, (0, -0.11, 0.08), scale=(1.0, 1.4, 0.4),
                        material=tongue_mat, segments=10, rings=6), "Jaw"))
parts.append((mk.sphere("ThroatSac", 0.05, (0, -0.08, 0.04), scale=(1.2, 1.0, 0.6),
                        material=belly, segments=12, rings=7), "Throat"))
for side, sx in (("L", 1), ("R", -1)):
    parts.append((mk.sphere(f"Eye.{side}", 0.034, (sx * 0.065, -0.06, EYE_Z), material=eye,
                            segments=14, rings=8), "Head"))
    parts.append((mk.sphere(f"Pupil.{side}", 0.016, (sx * 0.075, -0.087, EYE_Z + 0.006),
                            scale=(1.3, 0.6, 0.8), material=pupil, segments=10, rings=6), "Head"))
    # The lid is a green shell just over the eye, shrunk into it while the eye is open.
    parts.append((mk.sphere(f"LidSkin.{side}", 0.037, (sx * 0.065, -0.06, EYE_Z), material=skin,
                            segments=14, rings=8), f"Lid.{side}"))
    # Legs: folded thighs at the back, small front legs under the chin.
    parts.append((mk.sphere(f"Thigh.{side}", 0.055, (sx * 0.1, 0.08, 0.05),
                            scale=(0.7, 1.3, 0.7), material=skin, segments=12, rings=7), "Body"))
    parts.append((mk.sphere(f"Foot.{side}", 0.03, (sx * 0.13, -0.0, 0.012),
                            scale=(1.4, 2.0, 0.4), material=skin, segments=10, rings=5), "Body"))
    parts.append((mk.capsule(f"Arm.{side}", (sx * 0.06, -0.09, 0.06), (sx * 0.08, -0.13, 0.012),
                             0.014, material=skin), "Body"))
    parts.append((mk.sphere(f"Hand.{side}", 0.022, (sx * 0.085, -0.14, 0.008),
                            scale=(1.4, 1.4, 0.4), material=skin, segments=10, rings=5), "Body"))

frog = mk.join("FrogMesh", [mk.weight_rigid(p, b) for p, b in parts])
frog.name = "Frog"
frog.data.name = "Frog"
mk.bind_weighted(frog, arm)

OPEN = {"s": 0.01}
SHUT = {"s": 1.0}


def pose(throat=1.0, lid=OPEN, jaw=0.0):
    return {"Body": (0, 0, 0), "Head": (0, 0, 0), "Jaw": (jaw, 0, 0),
            "Throat": {"r": (0, 0, 0), "s": throat}, "Lid.L": dict(lid), "Lid.R": dict(lid)}


mk.action_keys(arm, "Idle", [
    (0, pose()), (20, pose(1.35)), (40, pose()), (55, pose(1.35)), (70, pose()),
    (74, pose(lid=SHUT)), (78, pose()), (90, pose())], loop=True)
mk.action_keys(arm, "Strike", [
    (0, pose()), (4, pose(jaw=38)), (14, pose(jaw=38)), (18, pose())])

mk.export_glb(mk.out_path())
shot = mk.preview_path()
if shot:
    mk.preview(shot, target=(0, 0, 0.08), distance=0.8, yaw=-35, pitch=20)
    mk.preview(shot.replace(".png", "_strike.png"), target=(0, 0, 0.08), distance=0.8, yaw=-60,
               pitch=10, action="Strike", frame=8)
    mk.preview(shot.replace(".png", "_blink.png"), target=(0, 0, 0.08), distance=0.8, yaw=-35,
               pitch=20, action="Idle", frame=74)

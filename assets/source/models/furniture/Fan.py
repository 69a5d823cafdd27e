# A standing fan: round base, pole, motor and a cage; the blades are their own node
# ("Blades", turning about the model's forward axis) so the game can spin them.
import math
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402
from mathutils import Matrix  # noqa: E402

mk.reset()
body = mk.material("FanBody", (0.93, 0.93, 0.9), roughness=0.4)
accent = mk.material("FanAccent", (0.35, 0.72, 0.86), roughness=0.4)
cage = mk.material("FanCage", (0.8, 0.82, 0.85), roughness=0.3, metallic=0.5)
hub_height = 1.15
frame = [
    mk.cylinder("Base", 0.2, 0.05, (0, 0, 0.025), bevel=0.015, material=body),
    mk.cylinder("Pole", 0.018, hub_height - 0.1, (0, 0, (hub_height - 0.05) / 2 + 0.03),
                material=body),
    mk.capsule("Motor", (0, 0.12, hub_height), (0, 0.02, hub_height), 0.07, material=body),
]
for i, r in enumerate((0.24, 0.16, 0.08)):
    frame.append(mk.torus(f"Ring{i}", r, 0.005, (0, -0.06, hub_height), rotation=(90, 0, 0),
                          material=cage))
frame.append(mk.torus("RingBack", 0.24, 0.005, (0, 0.03, hub_height), rotation=(90, 0, 0),
                      material=cage))
mk.join("Fan", frame)
blades = [mk.sphere("Hub", 0.04, (0, -0.02, 0), scale=(1, 0.6, 1), material=accent)]
for i in range(3):
    blade = mk.sphere(f"Blade{i}", 0.1, (0, 0, 0), scale=(0.55, 0.08, 1.0), material=accent)
    # Out from the hub, then round it: baked into the mesh so the node stays unturned.
    blade.data.transform(Matrix.Rotation(math.radians(120 * i), 4, 'Y') @
                         Matrix.Translation((0, -0.015, 0.11)))
    blades.append(blade)
hub = mk.join("Blades", blades)
hub.location = (0, -0.02, hub_height)
if mk.preview_path():
    mk.preview(mk.preview_path(), target=(0, 0, 0.7), distance=3.0, yaw=-35, pitch=15)
mk.export_glb(mk.out_path())

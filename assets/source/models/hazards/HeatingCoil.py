# A heating coil: a glowing orange spiral of wire on a dark round plate, 0.5 m across and
# 5 cm high, its origin under the plate's centre.
import math
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402

mk.reset()
plate = mk.material("CoilPlate", mk.srgb((0.16, 0.16, 0.18)), roughness=0.5, metallic=0.4)
hot = mk.material("CoilHot", mk.srgb((1.0, 0.42, 0.08)), roughness=0.4,
                  emission=mk.srgb((1.0, 0.35, 0.05)), emission_strength=2.5)
parts = [mk.cylinder("Plate", 0.25, 0.02, (0, 0, 0.01), bevel=0.006, vertices=32, material=plate)]
for i in range(4):
    a = math.radians(90 * i + 45)
    parts.append(mk.cylinder(f"Foot{i}", 0.012, 0.01, (0.2 * math.cos(a), 0.2 * math.sin(a), 0.005),
                             material=plate))
mk.join("Base", parts)
turns, steps = 4.0, 160
points = []
for k in range(steps + 1):
    t = k / steps
    a = 2 * math.pi * turns * t
    r = 0.03 + 0.18 * t
    points.append((r * math.cos(a), r * math.sin(a), 0.032))
mk.tube("Wire", points, [0.009] * len(points), sides=6, material=hot)
if mk.preview_path():
    mk.preview(mk.preview_path(), target=(0, 0, 0.02), distance=1.0, yaw=-30, pitch=40)
mk.export_glb(mk.out_path())
